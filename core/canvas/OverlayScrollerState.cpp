/*
 * Keeps the value, hover and fade-out state of one scroller, with opacity computed from a given
 * time and no timer of its own. Value changes and pointer exits first cancel a fade-out and then
 * schedule a new one, so the delay starts over.
 */
#include "core/canvas/OverlayScrollerState.h"

#include <chrono>

double OverlayScrollerState::now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void OverlayScrollerState::setFloatValue(double value, double time)
{
    const bool changed = value != m_value;
    m_value = value;
    if (changed) {
        m_needsDisplay = true;
        forceShow();
    }
    // An unchanged value leaves a fade-out that is already scheduled or running untouched.
    checkIfShouldFadeOut(time);
}

void OverlayScrollerState::setIsOverlayScroller(bool overlay)
{
    if (overlay == m_isOverlayScroller)
        return;
    m_isOverlayScroller = overlay;
    m_needsDisplay = true;
}

void OverlayScrollerState::mouseEntered()
{
    m_mouseIsInside = true;
    forceShow();
}

void OverlayScrollerState::mouseExited(double time)
{
    m_mouseIsInside = false;
    forceShow();
    checkIfShouldFadeOut(time);
}

void OverlayScrollerState::forceShow()
{
    if (m_fadeOutBeginTime)
        m_needsDisplay = true;
    m_fadeOutBeginTime.reset();
}

void OverlayScrollerState::checkIfShouldFadeOut(double time)
{
    if (m_mouseIsInside || !m_isOverlayScroller || m_fadeOutBeginTime)
        return;
    m_fadeOutBeginTime = time + kFadeOutDelay;
}

// With a begin time of 10, time 10.1 gives 1 - 0.1 / 0.25 = 0.6.
double OverlayScrollerState::opacityAtTime(double time) const
{
    if (!m_fadeOutBeginTime || time <= *m_fadeOutBeginTime)
        return 1.0;
    const double elapsed = time - *m_fadeOutBeginTime;
    if (elapsed >= kFadeOutDuration)
        return 0.0;
    return 1.0 - elapsed / kFadeOutDuration;
}

// The new value is stored before the action runs, and hitPart() is reset right after it, so the
// action must read the part during the call.
void OverlayScrollerState::performActionForHitPart(HitPart part, std::optional<double> knobValue)
{
    m_hitPart = part;
    if (knobValue)
        setFloatValue(*knobValue);
    if (m_action)
        m_action(*this);
    m_hitPart = kHitPartNone;
}
