#pragma once

// The state of one scroller of the accelerated view, apart from the widget that shows it:
// knob proportion and position, enabled and hidden, frame (view points, y up), and the
// overlay behaviour: in the overlay style only the knob is drawn, and the scroller fades out
// 0.6 s after the last knob change once the pointer is outside it (over 0.25 s, then it stays
// invisible until shown again).
//
// Times are seconds on a monotonic clock (`now()` by default), so the fade can be checked
// without waiting.

#include "platform/graphics/Geometry.h"

#include <functional>
#include <optional>

class OverlayScrollerState
{
public:
    // What a press hit, in the numbering the view's actions read.
    enum HitPart { kHitPartNone = 0, kHitPartDecrementPage = 1, kHitPartKnob = 2, kHitPartIncrementPage = 3 };
    static constexpr double kFadeOutDelay = 0.6;
    static constexpr double kFadeOutDuration = 0.25;

    explicit OverlayScrollerState(bool vertical) : m_vertical(vertical) {}

    static double now();

    bool isVertical() const { return m_vertical; }

    // --- Set by the owning view.
    double knobProportion() const { return m_knobProportion; }
    void setKnobProportion(double proportion) { m_knobProportion = proportion; }
    double doubleValue() const { return m_value; }
    // The knob position (0 ... 1). A different value shows the scroller; then the fade-out is
    // scheduled if due.
    void setFloatValue(double value, double time);
    void setFloatValue(double value) { setFloatValue(value, now()); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    const platform::Rect& frame() const { return m_frame; }
    void setFrame(const platform::Rect& frame) { m_frame = frame; }

    // --- Overlay behaviour
    bool isOverlayScroller() const { return m_isOverlayScroller; }
    // A change marks the scroller for redisplay.
    void setIsOverlayScroller(bool overlay);
    bool needsDisplay() const { return m_needsDisplay; }
    void clearNeedsDisplay() { m_needsDisplay = false; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    void mouseEntered();
    void mouseExited(double time);
    void mouseExited() { mouseExited(now()); }
    // Removes a pending or running fade-out.
    void forceShow();
    // Schedules the fade-out unless the pointer is inside, the style is not overlay or one is
    // already scheduled.
    void checkIfShouldFadeOut(double time);
    // When the fade-out starts (delay included), if one is scheduled.
    std::optional<double> fadeOutBeginTime() const { return m_fadeOutBeginTime; }
    // 1 until the fade-out begins, then linearly to 0 over its duration, then 0.
    double opacityAtTime(double time) const;
    bool drawsOnlyKnob() const { return m_isOverlayScroller; }

    // --- Target and action: a press or drag on the scroller reports what it hit.
    using Action = std::function<void(OverlayScrollerState& sender)>;
    void setAction(Action action) { m_action = std::move(action); }
    HitPart hitPart() const { return m_hitPart; }
    // The widget reports a press on a page part, or a knob drag with its new value.
    void performActionForHitPart(HitPart part, std::optional<double> knobValue = std::nullopt);

private:
    bool m_vertical;
    double m_knobProportion = 1.0;
    double m_value = 0.0;
    bool m_enabled = false;
    bool m_hidden = true;
    platform::Rect m_frame;
    bool m_isOverlayScroller = false;
    bool m_needsDisplay = false;
    bool m_mouseIsInside = false;
    std::optional<double> m_fadeOutBeginTime;
    Action m_action;
    HitPart m_hitPart = kHitPartNone;
};
