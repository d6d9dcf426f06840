/*
 * Runs work for one thread: posted functions, timers, delayed requests, readable file descriptors
 * and end-of-pass observers. Registrations go into a shared RunLoopState under its mutex, and the
 * driver is woken or told of the new schedule. The run methods hand each pass to the driver;
 * processPostedWork, fireDueTimers, fileDescriptorReady and runEndOfPassObservers then pick out
 * what is ready under a lock and call it after unlocking, so callbacks may use the loop again.
 * Observers and their slots have a separate mutex, taken before the state mutex where both are
 * needed. One sequence counter supplies identifiers and breaks ties in ordering.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/HeadlessRunLoopDriver.h"
#include "platform/foundation/RunLoopState.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// In seconds. The floor keeps a repeating timer's interval above zero, which fireDueTimers relies
// on when it divides by it.
constexpr double kMinimumRepeatInterval = 0.0001;

RunLoop::Clock::duration secondsToDuration(double seconds)
{
    // Clamp far dates (distant future) and garbage so the arithmetic cannot overflow.
    constexpr double kLimit = 100.0 * 365 * 24 * 3600;
    // Positive infinity becomes the limit of 100 years; negative infinity and NaN become 0, since
    // neither compares greater than 0.
    if (!std::isfinite(seconds))
        seconds = seconds > 0 ? kLimit : 0.0;
    seconds = std::clamp(seconds, -kLimit, kLimit);
    return std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::duration<double>(seconds));
}

// Made during static initialisation, which runs on the process's initial thread: that thread
// is the main thread even if a worker asks for the main loop first.
[[maybe_unused]] RunLoop& gMainLoopAtStart = RunLoop::main();

} // namespace

RunLoop::RunLoop() : RunLoop(std::make_unique<HeadlessRunLoopDriver>()) {}

RunLoop::RunLoop(std::unique_ptr<RunLoopDriver> driver)
    : m_state(std::make_shared<RunLoopState>()), m_thread(std::this_thread::get_id())
{
    // Going through setDriver gives the first driver the same publishing, attaching and null
    // handling as a later replacement.
    setDriver(std::move(driver));
}

RunLoop::~RunLoop()
{
    std::vector<std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(m_state->mutex);
        // Cleared under the mutex, so that code still holding the shared state finds no driver to
        // wake once the loop is going away.
        m_state->driver = nullptr;
        timers.swap(m_state->timers);
        m_state->performRequests.clear();
        m_state->posted.clear();
        m_state->fileDescriptorSources.clear();
    }
    // Handles returned by addTimer can outlive the loop; marking them invalid tells their holders
    // that they will not fire.
    for (auto& timer : timers)
        timer->m_valid.store(false, std::memory_order_release);
    std::vector<std::shared_ptr<RunLoopObserverEntry>> observers;
    {
        std::lock_guard lock(RunLoopState::observerMutex());
        for (auto& entry : m_state->observers) {
            entry->valid = false;
            // The slot is emptied only if it still holds this entry. Clearing both directions
            // leaves a slot that outlives the loop empty, and no entry pointing at a slot.
            if (entry->slot && entry->slot->m_entry == entry)
                entry->slot->m_entry.reset();
            entry->slot = nullptr;
        }
        observers.swap(m_state->observers);
    }
}

RunLoop& RunLoop::main()
{
    // Never destroyed: workers may still post to it while the process exits.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

void RunLoop::setDriver(std::unique_ptr<RunLoopDriver> driver)
{
    if (!driver)
        driver = std::make_unique<HeadlessRunLoopDriver>();
    {
        std::lock_guard lock(m_state->mutex);
        // The new pointer is published before the old driver is given up. post() wakes the driver
        // under this same mutex, so it cannot reach the old one after this block.
        m_state->driver = driver.get();
    }
    // After the swap the parameter owns the previous driver, which is therefore destroyed on
    // return, once the new one is attached.
    std::swap(m_driver, driver);
    m_driver->attach(*this);
    // Work may have been queued before this driver was attached; the wake-up makes it look.
    m_driver->wakeUp();
}

// Callable from any thread. Functions run in the order they were posted; an empty one is dropped
// here, so processPostedWork can call its entries unchecked.
void RunLoop::post(Function fn)
{
    if (!fn)
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->posted.push_back(std::move(fn));
    if (m_state->driver)
        m_state->driver->wakeUp();
}

std::shared_ptr<Timer> RunLoop::addTimer(Clock::time_point fireTime, double interval, bool repeats,
                                         Timer::Callback callback)
{
    auto timer = std::make_shared<Timer>(m_state, interval, repeats, std::move(callback));
    std::lock_guard lock(m_state->mutex);
    // Fire time and sequence are set under the mutex before the timer is listed, because
    // fireDueTimers reads both under it. The sequence makes timers with equal fire times fire in
    // the order they were added.
    timer->m_fireTime = fireTime;
    timer->m_sequence = m_state->nextSequence++;
    m_state->timers.push_back(timer);
    m_state->notifyScheduleChanged();
    return timer;
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Callback callback)
{
    // A negative or non-finite interval becomes 0, making a one-shot timer due at once; a
    // repeating one is then raised to the minimum.
    if (!std::isfinite(interval) || interval < 0)
        interval = 0;
    if (repeats)
        interval = std::max(interval, kMinimumRepeatInterval);
    return addTimer(Clock::now() + secondsToDuration(interval), interval, repeats, std::move(callback));
}

std::shared_ptr<Timer> RunLoop::scheduleTimerAtDate(Date date, double repeatInterval, Timer::Callback callback)
{
    // A zero, negative or non-finite repeat interval means a one-shot timer.
    const bool repeats = std::isfinite(repeatInterval) && repeatInterval > 0;
    const double interval = repeats ? std::max(repeatInterval, kMinimumRepeatInterval) : 0.0;
    // The date is converted to a clock time once, here. A date in the past gives a fire time
    // before now, so the timer is due at the next check.
    const auto fireTime = Clock::now() + secondsToDuration(date.timeIntervalSinceNow());
    return addTimer(fireTime, interval, repeats, std::move(callback));
}

// Answers false and drops the callback when the slot is already filled, so a slot stands for at
// most one pending observer. Lower orders run first, and equal orders run in registration order.
bool RunLoop::addEndOfPassObserver(RunLoopObserverSlot& slot, Function callback, bool repeats, int order)
{
    std::lock_guard lock(RunLoopState::observerMutex());
    if (slot.m_entry)
        return false;
    auto entry = std::make_shared<RunLoopObserverEntry>();
    entry->slot = &slot;
    entry->callback = std::move(callback);
    entry->repeats = repeats;
    entry->order = order;
    {
        // The state mutex nests inside the observer mutex here. Code that needs both must take
        // them in this order, or two threads could deadlock.
        std::lock_guard stateLock(m_state->mutex);
        entry->sequence = m_state->nextSequence++;
        if (m_state->driver)
            m_state->driver->wakeUp();
    }
    slot.m_entry = entry;
    m_state->observers.push_back(std::move(entry));
    return true;
}

// Does nothing for an empty slot. A callback that runEndOfPassObservers has already taken out may
// still run; one not yet reached is skipped.
void RunLoop::invalidateAndRemoveObserver(RunLoopObserverSlot& slot)
{
    std::function<void()> released; // destroyed outside the lock: captures may have destructors
    std::lock_guard lock(RunLoopState::observerMutex());
    if (!slot.m_entry)
        return;
    // The loop drops invalid entries at its next observer phase.
    slot.m_entry->valid = false;
    slot.m_entry->slot = nullptr;
    released.swap(slot.m_entry->callback);
    slot.m_entry.reset();
}

// Target and argument serve only as identities for cancelling and counting; they are never
// dereferenced here. The request's identifier, not the timer, links the three steps: list,
// schedule, attach.
void RunLoop::performAfterDelay(const void* target, std::string selector, double delay, Function fn,
                                const void* argument)
{
    // The request is listed before its timer exists, so a timer fired at once from another
    // thread still finds it, and a cancel in between is seen when the timer is attached.
    std::uint64_t identifier = 0;
    {
        std::lock_guard lock(m_state->mutex);
        identifier = m_state->nextSequence++;
        m_state->performRequests.push_back({identifier, target, std::move(selector), argument, nullptr});
    }
    // A weak reference, because the state owns the timer and the timer owns this callback; a
    // shared one would form a cycle.
    std::weak_ptr<RunLoopState> weakState = m_state;
    auto timer = scheduleTimer(delay, false, [weakState, identifier, fn = std::move(fn)](Timer&) {
        auto state = weakState.lock();
        if (!state)
            return;
        {
            std::lock_guard lock(state->mutex);
            auto& requests = state->performRequests;
            auto it = std::find_if(requests.begin(), requests.end(),
                                   [&](const auto& r) { return r.identifier == identifier; });
            if (it == requests.end())
                return; // cancelled while the timer was already being fired
            // Removed before fn runs, so fn no longer counts as pending and can schedule the same
            // request again without the two being confused.
            requests.erase(it);
        }
        fn();
    });
    // Stays true when the request is gone, either cancelled or already fired. Invalidating then
    // stops a timer that a cancel could not reach, because request.timer was still null at that
    // moment.
    bool cancelled = true;
    {
        std::lock_guard lock(m_state->mutex);
        for (auto& request : m_state->performRequests) {
            if (request.identifier == identifier) {
                request.timer = timer;
                cancelled = false;
                break;
            }
        }
    }
    if (cancelled)
        timer->invalidate();
}

// Cancels every request that matches on all three values, so duplicates go together; a null
// argument matches only requests made with a null argument.
void RunLoop::cancelPerformRequest(const void* target, std::string_view selector, const void* argument)
{
    std::vector<std::shared_ptr<Timer>> cancelled;
    {
        std::lock_guard lock(m_state->mutex);
        auto& requests = m_state->performRequests;
        for (auto it = requests.begin(); it != requests.end();) {
            if (it->target == target && it->selector == selector && it->argument == argument) {
                cancelled.push_back(std::move(it->timer));
                it = requests.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Timers are invalidated after the mutex is released. A null entry belongs to a request whose
    // timer was not yet attached; performAfterDelay invalidates that one itself.
    for (auto& timer : cancelled)
        if (timer)
            timer->invalidate();
}

// Like cancelPerformRequest, but selector and argument are ignored, so nothing listed for the
// target remains.
void RunLoop::cancelPerformRequestsWithTarget(const void* target)
{
    std::vector<std::shared_ptr<Timer>> cancelled;
    {
        std::lock_guard lock(m_state->mutex);
        auto& requests = m_state->performRequests;
        for (auto it = requests.begin(); it != requests.end();) {
            if (it->target == target) {
                cancelled.push_back(std::move(it->timer));
                it = requests.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& timer : cancelled)
        if (timer)
            timer->invalidate();
}

std::size_t RunLoop::pendingPerformRequestCount(const void* target) const
{
    std::lock_guard lock(m_state->mutex);
    return static_cast<std::size_t>(std::count_if(m_state->performRequests.begin(), m_state->performRequests.end(),
                                                  [&](const auto& r) { return r.target == target; }));
}

RunLoop::SourceId RunLoop::addFileDescriptorSource(int fd, Function onReadable)
{
    std::lock_guard lock(m_state->mutex);
    const SourceId identifier = m_state->nextSequence++;
    // The callback sits behind a shared pointer so that fileDescriptorReady can keep it alive
    // while it runs, even if the source is removed meanwhile.
    m_state->fileDescriptorSources[identifier] = {fd, std::make_shared<Function>(std::move(onReadable))};
    m_state->notifyScheduleChanged();
    return identifier;
}

void RunLoop::removeFileDescriptorSource(SourceId source)
{
    // Declared before the lock so that it is destroyed after unlocking: the callback's captures
    // may have destructors that use the loop.
    std::shared_ptr<Function> released;
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->fileDescriptorSources.find(source);
    if (it == m_state->fileDescriptorSources.end())
        return;
    released = std::move(it->second.callback);
    m_state->fileDescriptorSources.erase(it);
    m_state->notifyScheduleChanged();
}

void RunLoop::runOnePass()
{
    m_driver->runOnePass(std::nullopt);
}

// Runs at least one pass unless maxPasses is 0, and stops at the limit even if work remains.
// Timers due later and repeating observers do not count as work, otherwise the loop would rarely
// be idle.
void RunLoop::runUntilIdle(std::size_t maxPasses)
{
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        m_driver->runOnePass(std::nullopt);
        if (!hasImmediateWork() && !hasPendingOneShotObservers())
            return;
    }
}

// The test comes after the pass, so zero or negative seconds still run one pass.
void RunLoop::runFor(double seconds)
{
    const auto end = Clock::now() + secondsToDuration(seconds);
    do {
        m_driver->runOnePass(end);
    } while (Clock::now() < end);
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    const auto end = Clock::now() + secondsToDuration(timeoutSeconds);
    while (!done()) {
        // done() is asked once more at the deadline, so a condition met since the last check still
        // counts as success.
        if (Clock::now() >= end)
            return done();
        // done() may turn true on another thread without posting anything: look again soon.
        m_driver->runOnePass(std::min(end, Clock::now() + std::chrono::milliseconds(5)));
    }
    return true;
}

bool RunLoop::processPostedWork()
{
    std::deque<Function> work;
    {
        std::lock_guard lock(m_state->mutex);
        // Taking the whole queue leaves work posted by these functions for the next call, so a
        // function that keeps posting itself cannot hold up the pass.
        work.swap(m_state->posted);
    }
    for (auto& fn : work)
        fn();
    return !work.empty();
}

bool RunLoop::fireDueTimers()
{
    const auto now = Clock::now();
    std::vector<std::shared_ptr<Timer>> due;
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto& timer : m_state->timers)
            if (timer->m_fireTime <= now)
                due.push_back(timer);
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
            return a->m_fireTime != b->m_fireTime ? a->m_fireTime < b->m_fireTime : a->m_sequence < b->m_sequence;
        });
    }
    bool fired = false;
    for (auto& timer : due) {
        {
            std::lock_guard lock(m_state->mutex);
            // A nested pass (work that pumps the loop) may have fired or rescheduled it.
            if (!timer->isValid() || timer->m_fireTime > now)
                continue;
            if (timer->m_repeats) {
                const auto interval = secondsToDuration(timer->m_interval);
                // Skips missed firings instead of catching up, and keeps the original rhythm. With
                // a fire time of 10.0 s, an interval of 1 s and now at 12.5 s, missed is 2 and the
                // next fire time is 13.0 s, after a single call.
                const auto missed = (now - timer->m_fireTime) / interval;
                timer->m_fireTime += interval * (missed + 1);
            } else {
                // A one-shot timer is invalidated and unlisted before its callback, so a nested
                // pass inside the callback cannot fire it again.
                timer->m_valid.store(false, std::memory_order_release);
                auto it = std::find(m_state->timers.begin(), m_state->timers.end(), timer);
                if (it != m_state->timers.end())
                    m_state->timers.erase(it);
            }
            m_state->notifyScheduleChanged();
        }
        fired = true;
        if (timer->m_callback)
            timer->m_callback(*timer);
    }
    return fired;
}

bool RunLoop::runEndOfPassObservers()
{
    std::vector<std::shared_ptr<RunLoopObserverEntry>> snapshot;
    {
        std::lock_guard lock(RunLoopState::observerMutex());
        auto& observers = m_state->observers;
        observers.erase(std::remove_if(observers.begin(), observers.end(), [](const auto& e) { return !e->valid; }),
                        observers.end());
        // Observers added by a callback are not in this copy and wait for the next phase.
        snapshot = observers;
    }
    std::stable_sort(snapshot.begin(), snapshot.end(), [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->sequence < b->sequence;
    });
    bool ran = false;
    for (auto& entry : snapshot) {
        std::function<void()> callback;
        {
            std::lock_guard lock(RunLoopState::observerMutex());
            // Checked again for each entry, since an earlier callback, a nested pass or another
            // thread may have removed or used it since the snapshot.
            if (!entry->valid)
                continue;
            if (entry->repeats) {
                // Copied under the lock because invalidateAndRemoveObserver may swap the stored
                // callback out while this one runs.
                callback = entry->callback;
            } else {
                // Empty the slot first so the callback may install a new observer.
                entry->valid = false;
                if (entry->slot && entry->slot->m_entry == entry)
                    entry->slot->m_entry.reset();
                entry->slot = nullptr;
                callback.swap(entry->callback);
            }
        }
        ran = true;
        if (callback)
            callback();
    }
    return ran;
}

void RunLoop::fileDescriptorReady(SourceId source)
{
    std::shared_ptr<Function> callback;
    {
        std::lock_guard lock(m_state->mutex);
        auto it = m_state->fileDescriptorSources.find(source);
        // The source may have been removed after the driver saw its descriptor become readable;
        // such a late report is ignored.
        if (it == m_state->fileDescriptorSources.end())
            return;
        callback = it->second.callback;
    }
    if (callback && *callback)
        (*callback)();
}

// True for posted functions or a timer already due. File descriptors and observers are not
// considered.
bool RunLoop::hasImmediateWork() const
{
    const auto now = Clock::now();
    std::lock_guard lock(m_state->mutex);
    if (!m_state->posted.empty())
        return true;
    return std::any_of(m_state->timers.begin(), m_state->timers.end(),
                       [&](const auto& t) { return t->m_fireTime <= now; });
}

bool RunLoop::hasPendingOneShotObservers() const
{
    std::lock_guard lock(RunLoopState::observerMutex());
    // Spent or removed entries stay listed until the next observer phase, so validity must be
    // tested as well.
    return std::any_of(m_state->observers.begin(), m_state->observers.end(),
                       [](const auto& e) { return e->valid && !e->repeats; });
}

// Empty when no timer is listed. The list is in insertion order, hence the full scan; the result
// may already lie in the past.
std::optional<RunLoop::Clock::time_point> RunLoop::nextTimerDeadline() const
{
    std::lock_guard lock(m_state->mutex);
    std::optional<Clock::time_point> earliest;
    for (const auto& timer : m_state->timers)
        if (!earliest || timer->m_fireTime < *earliest)
            earliest = timer->m_fireTime;
    return earliest;
}

// A copy taken under the mutex, so the caller can wait on the descriptors without holding it. Pass
// the identifier back to fileDescriptorReady.
std::vector<std::pair<RunLoop::SourceId, int>> RunLoop::fileDescriptorSources() const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<std::pair<SourceId, int>> sources;
    for (const auto& [identifier, source] : m_state->fileDescriptorSources)
        sources.emplace_back(identifier, source.fd);
    return sources;
}

} // namespace platform
