#pragma once

// Launch statistics kept in the user defaults, and the rule that decides when asking for a
// review is appropriate.

#include "platform/foundation/Date.h"

#include <cstdint>
#include <optional>

namespace platform {
class UserDefaults;
}

class CrashChecker {
public:
    // Over the standard user defaults, made on first use.
    static CrashChecker& sharedCrashChecker();
    // Tests give their own defaults.
    explicit CrashChecker(platform::UserDefaults& defaults) : m_defaults(defaults) {}

    void appHasStartedUp();
    void appIsAboutToGracefullyExit();

    std::optional<platform::Date> firstLaunchDate() const;
    std::int64_t totalLaunchCount() const;
    std::int64_t totalLaunchesWithCrashBefore() const;
    std::int64_t totalLaunchesAfterLastCrash() const;
    double crashQuote() const;
    bool appropriateToAskForUserReview() const;

private:
    platform::UserDefaults& m_defaults;
};
