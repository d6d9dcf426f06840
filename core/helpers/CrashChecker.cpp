/*
 * Keeps launch and crash counts in the user defaults and derives from them whether to ask for a
 * review. Startup raises a flag that only a graceful exit lowers, so a startup that finds it
 * raised counts a crash for the launch before. Call appHasStartedUp() once per launch: a second
 * call would find its own flag and count a crash.
 */
#include "core/helpers/CrashChecker.h"

#include "platform/foundation/UserDefaults.h"

namespace {
// The names the values are stored under; changing one makes its count or date start afresh.
constexpr const char* kFirstLaunchDate = "firstLaunchDate";
constexpr const char* kTotalLaunchCount = "totalLaunchCount";
constexpr const char* kTotalLaunchesWithCrashBefore = "totalLaunchesWithCrashBefore";
constexpr const char* kTotalLaunchesAfterLastCrash = "totalLaunchesAfterLastCrash";
constexpr const char* kDidExitUngracefully = "didExitUngracefully";
} // namespace

CrashChecker& CrashChecker::sharedCrashChecker()
{
    static CrashChecker checker(platform::UserDefaults::standard());
    return checker;
}

void CrashChecker::appHasStartedUp()
{
    const bool hasFirstLaunch = firstLaunchDate().has_value();
    // Must be read before the flag is raised below. A first launch gives 1 launch and 1 since a
    // crash; if it ends without a graceful exit, the next gives 2 launches, 1 crash and 0 since.
    const bool exitedUngracefully = m_defaults.boolForKey(kDidExitUngracefully);
    const std::int64_t launches = totalLaunchCount();
    const std::int64_t withCrash = totalLaunchesWithCrashBefore();
    const std::int64_t afterCrash = totalLaunchesAfterLastCrash();

    if (!hasFirstLaunch)
        m_defaults.setDateForKey(platform::Date::now(), kFirstLaunchDate);
    if (exitedUngracefully) {
        m_defaults.setIntegerForKey(withCrash + 1, kTotalLaunchesWithCrashBefore);
        m_defaults.setIntegerForKey(0, kTotalLaunchesAfterLastCrash);
    } else {
        m_defaults.setIntegerForKey(afterCrash + 1, kTotalLaunchesAfterLastCrash);
    }
    m_defaults.setIntegerForKey(launches + 1, kTotalLaunchCount);
    m_defaults.setBoolForKey(true, kDidExitUngracefully);
}

void CrashChecker::appIsAboutToGracefullyExit()
{
    m_defaults.setBoolForKey(false, kDidExitUngracefully);
}

std::optional<platform::Date> CrashChecker::firstLaunchDate() const
{
    return m_defaults.dateForKey(kFirstLaunchDate);
}

std::int64_t CrashChecker::totalLaunchCount() const
{
    return m_defaults.integerForKey(kTotalLaunchCount);
}

std::int64_t CrashChecker::totalLaunchesWithCrashBefore() const
{
    return m_defaults.integerForKey(kTotalLaunchesWithCrashBefore);
}

std::int64_t CrashChecker::totalLaunchesAfterLastCrash() const
{
    return m_defaults.integerForKey(kTotalLaunchesAfterLastCrash);
}

double CrashChecker::crashQuote() const
{
    const std::int64_t launches = totalLaunchCount();
    // Avoids dividing by zero before the first counted launch.
    if (launches == 0)
        return 0;
    return static_cast<double>(totalLaunchesWithCrashBefore()) / static_cast<double>(launches);
}

bool CrashChecker::appropriateToAskForUserReview() const
{
    const auto first = firstLaunchDate();
    // The interval to a past date is negative, so negating it gives the age in seconds; at least
    // one day is needed.
    if (!first || !(-first->timeIntervalSinceNow() >= 86400.0))
        return false;
    // The launch that detects a crash resets this to 0, so four more launches must follow without
    // another.
    if (totalLaunchesAfterLastCrash() < 4)
        return false;
    // Strictly below: 1 crash in 20 launches is 0.05 and fails, 1 in 21 passes.
    return crashQuote() < 0.05;
}
