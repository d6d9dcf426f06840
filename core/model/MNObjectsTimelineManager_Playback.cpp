// Playback advances the current time by the time that really passed between two ticks of a
// 0.01 s timer, so a slow pass does not slow the animation down.

#include "core/model/MNObjectsTimelineManager.h"

#include "core/model/MNPreferenceController.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <optional>

namespace {
double wallClockSeconds()
{
    return platform::Date::now().timeIntervalSinceReferenceDate();
}

// The core defaults register 0.25 at launch; a process that did not register them (a tool, a
// test) steps by the same amount instead of not moving at all.
double stepTime()
{
    const platform::Value stored =
        MNPreferenceController::userDefaults().objectForKey(MondrelCorePreference_TimelineStepForwardOrBackTime);
    const std::optional<double> step = stored.toDouble();
    return step && std::isfinite(*step) ? *step : 0.25;
}
} // namespace

void MNObjectsTimelineManager::play()
{
    if (isPlaying())
        return;
    willChangeValueForKey("isPlaying");
    std::weak_ptr<MNObjectsTimelineManager> weak = sharedManager();
    m_playTimer = platform::RunLoop::main().scheduleTimer(kPlayTimerInterval, true, [weak](platform::Timer&) {
        if (auto manager = weak.lock())
            manager->playTimerFired();
    });
    m_playStopTime = latestPropertyChangeTime();
    if (m_currentTime >= m_playStopTime)
        setCurrentTime(0.0f);
    didChangeValueForKey("isPlaying");
    forEachDelegate([&](MNObjectsTimelineManagerDelegate& d) { d.timeLineManagerDidStartPlaying(*this); });
}

void MNObjectsTimelineManager::playTimerFired()
{
    const double now = m_clock ? m_clock() : wallClockSeconds();
    const double elapsed = m_lastPlayTimerFireDate ? now - *m_lastPlayTimerFireDate : 0.0;
    m_lastPlayTimerFireDate = now;
    const float next = m_currentTime + static_cast<float>(elapsed);
    if (next >= m_playStopTime) {
        setCurrentTime(m_playStopTime);
        stop();
    } else {
        setCurrentTime(next);
    }
}

void MNObjectsTimelineManager::stop()
{
    if (!isPlaying())
        return;
    willChangeValueForKey("isPlaying");
    m_playTimer->invalidate();
    m_playTimer.reset();
    m_lastPlayTimerFireDate.reset();
    didChangeValueForKey("isPlaying");
    forEachDelegate([&](MNObjectsTimelineManagerDelegate& d) { d.timeLineManagerDidStopPlaying(*this); });
}

void MNObjectsTimelineManager::jumpToStart()
{
    stop();
    setCurrentTime(earliestPropertyChangeTime());
}

void MNObjectsTimelineManager::jumpToEnd()
{
    stop();
    setCurrentTime(latestPropertyChangeTime());
}

void MNObjectsTimelineManager::stepForward()
{
    stop();
    setCurrentTime(static_cast<float>(m_currentTime + stepTime()));
}

void MNObjectsTimelineManager::stepBack()
{
    stop();
    setCurrentTime(static_cast<float>(m_currentTime - stepTime()));
}
