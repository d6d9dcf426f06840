/*
 * Keeps the scroll offset, the scrollable size and the two scrollers in step. Wheel events,
 * scroller actions and requests to show a rectangle all end in setScrollOffsetAndScrollableSize,
 * which clamps the offset, asks for layout or display where needed and refreshes the scrollers. A
 * change of bounds takes its own path through reclampScrollOffsetForBounds. Offsets grow upwards
 * from the bottom, while the vertical scroller's value is 1 at offset 0 and falls to 0 at the
 * largest offset.
 */
#include "core/canvas/MNAcceleratedContextView.h"

#include "core/canvas/MNAcceleratedContextViewHost.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace {

bool isFinitePoint(platform::Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The upper limit is applied first and zero last, so content smaller than the bounds ends at 0:
// bounds 100 and scrollable 80 give -20, then 0. With scrollable 1000, an offset of 950 becomes
// 900.
double clampOffset(double offset, double bounds, double scrollable)
{
    if (offset + bounds > scrollable)
        offset = scrollable - bounds;
    return std::max(offset, 0.0);
}

// How far to move one axis so that [rMin, rMax] comes into [vMin, vMax]: nothing when it fits
// or overhangs on both sides; otherwise the overhanging edge goes to the visible edge, and a
// span wider than the visible one is aligned on its nearer leading edge.
double scrollDelta(double rMin, double rMax, double vMin, double vMax)
{
    // Truncation ignores overhangs of less than one point. With 0 to 100 visible, a span of 120 to
    // 150 gives d1 = 120 and d2 = -50, so the move is 50; a span of 120 to 300 gives 120 and -200,
    // so the move is 120.
    const double d1 = std::trunc(rMin - vMin);
    const double d2 = std::trunc(vMax - rMax);
    if ((d1 < 0) == (d2 < 0))
        return 0;
    return std::fabs(d1) < std::fabs(d2) ? d1 : -d2;
}

// Rounds the two extents towards each other, so a fractional difference does not bring up a
// scroller: 99.4 against 100.6 compares 100 with 100 and gives false. A true result also means the
// scrollable extent is strictly larger, which updateScrollers relies on when it divides by the
// difference.
bool axisNeedsScrolling(double boundsExtent, double scrollableExtent)
{
    return std::ceil(static_cast<float>(boundsExtent)) < std::floor(static_cast<float>(scrollableExtent));
}

} // namespace

bool MNAcceleratedContextView::setScrollOffsetAndScrollableSize(platform::Point offset, platform::Size size)
{
    // False is returned for unusable input only, with nothing changed; a clamped or unchanged
    // offset counts as success.
    if (!isFinitePoint(offset) || !std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 ||
        size.height < 0)
        return false;
    const platform::Size b = m_bounds.size;
    const platform::Point clamped(clampOffset(offset.x, b.width, size.width),
                                  clampOffset(offset.y, b.height, size.height));
    if (clamped == m_scrollOffset && size == m_scrollableSize)
        return true;
    const bool sizeChanged = size != m_scrollableSize;
    // Frames shift the root layer by whole points: only a different shift moves every pixel.
    // A new scrollable size alone moves nothing; the layers it moves report their own damage.
    const auto shift = [](platform::Point p) {
        // Offsets 10.2 and 10.7 both shift by -10, so moving between them stores the new offset
        // without a redisplay; reaching 11 shifts by -11 and asks for one.
        return platform::Point(std::ceil(-static_cast<float>(p.x)), std::ceil(-static_cast<float>(p.y)));
    };
    const bool shifted = shift(clamped) != shift(m_scrollOffset);
    m_scrollOffset = clamped;
    m_scrollableSize = size;
    // A size set during a relayout does not request another one.
    if (sizeChanged && !m_isCurrentlyRelayouting)
        needsRelayout();
    if (shifted)
        needsRedisplay();
    updateScrollers();
    return true;
}

// Does not go through setScrollOffsetAndScrollableSize, because that returns early when offset and
// size are unchanged and would leave the knob proportions of the old bounds in place.
void MNAcceleratedContextView::reclampScrollOffsetForBounds()
{
    // A new size moves the range the offset may take and the knobs' proportions with it.
    const platform::Point clamped(clampOffset(m_scrollOffset.x, m_bounds.size.width, m_scrollableSize.width),
                                  clampOffset(m_scrollOffset.y, m_bounds.size.height, m_scrollableSize.height));
    if (clamped != m_scrollOffset) {
        m_scrollOffset = clamped;
        needsRedisplay();
    }
    updateScrollers();
}

void MNAcceleratedContextView::scrollRectInRootLayerToVisible(const platform::Rect& rect)
{
    scrollRectInRootLayerToVisibleWithInsets(rect, 0, 0, 0, 0);
}

void MNAcceleratedContextView::scrollRectInRootLayerToVisibleWithInsets(const platform::Rect& rect, float top,
                                                                       float bottom, float left, float right)
{
    if (!isFinitePoint(rect.origin) || !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height))
        return;
    const platform::Rect r = platform::rectStandardize(rect);
    // The bottom inset raises the origin while the top one only shortens the height, as y grows
    // upwards: a height of 500 with top 30 and bottom 20 leaves 450, starting 20 above the offset.
    const platform::Rect v(m_bounds.origin.x + std::round(m_scrollOffset.x) + left,
                           m_bounds.origin.y + std::round(m_scrollOffset.y) + bottom,
                           m_bounds.size.width - (left + right), m_bounds.size.height - (top + bottom));
    platform::Point offset = m_scrollOffset;
    offset.x += scrollDelta(r.origin.x, r.origin.x + r.size.width, v.origin.x, v.origin.x + v.size.width);
    offset.y += scrollDelta(r.origin.y, r.origin.y + r.size.height, v.origin.y, v.origin.y + v.size.height);
    setScrollOffsetAndScrollableSize(offset, m_scrollableSize);
}

void MNAcceleratedContextView::scrollWheel(double deltaX, double deltaY, bool hasPreciseScrollingDeltas)
{
    if (!canBeScrolledWithScrollWheel() || !std::isfinite(deltaX) || !std::isfinite(deltaY))
        return;
    // A pending timer means a live scroll is already under way, so the begin call is made once for
    // a run of events. Each event then replaces the timer, and the end is reported only after a
    // pause of kLiveScrollEndDelay.
    if (!m_liveScrollingEndTimerForEvents)
        willBeginLiveScroll();
    if (m_liveScrollingEndTimerForEvents) {
        m_liveScrollingEndTimerForEvents->invalidate();
        m_liveScrollingEndTimerForEvents.reset();
    }
    if (!hasPreciseScrollingDeltas) {
        deltaX *= kLinesPerWheelNotch;
        deltaY *= kLinesPerWheelNotch;
    }
    // The signs differ because a positive deltaY raises the upward-growing offset, while a
    // positive deltaX lowers the horizontal one. Overshoot is clamped by the callee.
    setScrollOffsetAndScrollableSize(platform::Point(m_scrollOffset.x - deltaX, m_scrollOffset.y + deltaY),
                                     m_scrollableSize);
    // The timer holds the view weakly, so a pending end of scroll does not prolong its life.
    const std::weak_ptr<MNAcceleratedContextView> weak =
        std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this());
    m_liveScrollingEndTimerForEvents =
        platform::RunLoop::main().scheduleTimer(kLiveScrollEndDelay, false, [weak](platform::Timer&) {
            if (auto self = weak.lock()) {
                // Cleared before the callback, so that a wheel event arriving from within it
                // starts a new live scroll.
                self->m_liveScrollingEndTimerForEvents.reset();
                self->didEndLiveScroll();
            }
        });
}

// Needs the view to be owned by a shared pointer already, so it cannot run from the constructor.
// Where scrolling is unsupported no scrollers are created, and layoutScrollers and updateScrollers
// then return at once.
void MNAcceleratedContextView::initScrolling()
{
    if (!supportsScrolling())
        return;
    const std::weak_ptr<MNAcceleratedContextView> weak =
        std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this());
    m_verticalScroller = std::make_shared<OverlayScrollerState>(true);
    m_verticalScroller->setFrame(platform::Rect(0, 0, 16, 100));
    m_verticalScroller->setAction([weak](OverlayScrollerState& sender) {
        if (auto self = weak.lock())
            self->verticalScrollerChanged(sender);
    });
    m_horizontalScroller = std::make_shared<OverlayScrollerState>(false);
    m_horizontalScroller->setFrame(platform::Rect(0, 0, 100, 16));
    m_horizontalScroller->setAction([weak](OverlayScrollerState& sender) {
        if (auto self = weak.lock())
            self->horizontalScrollerChanged(sender);
    });
}

void MNAcceleratedContextView::suspendUpdateScrollers()
{
    ++m_suspendUpdateScrollersCounter;
}

void MNAcceleratedContextView::resumeUpdateScrollers()
{
    if (m_suspendUpdateScrollersCounter <= 0)
        return;
    if (--m_suspendUpdateScrollersCounter == 0)
        updateScrollers();
}

void MNAcceleratedContextView::layoutScrollers()
{
    if (!m_horizontalScroller || !m_verticalScroller)
        return;
    const double w = m_host ? m_host->acceleratedContextViewScrollerWidth() : 11.0;
    const platform::Rect b = m_bounds;
    // Each scroller gives up the shared corner only when the other is enabled. With width 11,
    // bounds {0, 0, 800, 600} and both enabled, the vertical one is {789, 11, 11, 589} and the
    // horizontal one {0, 0, 789, 11}.
    const double eh = m_horizontalScroller->isEnabled() ? 1 : 0;
    const double ev = m_verticalScroller->isEnabled() ? 1 : 0;
    const platform::Rect vertical(b.origin.x + b.size.width - w, b.origin.y + eh * w, w, b.size.height - eh * w);
    const platform::Rect horizontal(b.origin.x, b.origin.y, b.size.width - ev * w, w);
    if (m_verticalScroller->frame() != vertical)
        m_verticalScroller->setFrame(vertical);
    if (m_horizontalScroller->frame() != horizontal)
        m_horizontalScroller->setFrame(horizontal);
    if (m_host)
        m_host->acceleratedContextViewScrollersDidChange();
}

void MNAcceleratedContextView::updateScrollers()
{
    if (!m_horizontalScroller || !m_verticalScroller)
        return;
    const bool overlay = m_host ? m_host->acceleratedContextViewPrefersOverlayScrollers() : true;
    m_horizontalScroller->setIsOverlayScroller(overlay);
    m_verticalScroller->setIsOverlayScroller(overlay);
    const platform::Size b = m_bounds.size;
    const platform::Size s = m_scrollableSize;
    const platform::Point o = m_scrollOffset;
    const bool needsHorizontal = axisNeedsScrolling(b.width, s.width);
    const bool needsVertical = axisNeedsScrolling(b.height, s.height);
    if (needsHorizontal) {
        m_horizontalScroller->setKnobProportion(b.width / s.width);
        m_horizontalScroller->setFloatValue(o.x / (s.width - b.width));
    } else {
        m_horizontalScroller->setKnobProportion(1.0);
    }
    if (needsVertical) {
        m_verticalScroller->setKnobProportion(b.height / s.height);
        // The value runs against the offset: height 100, scrollable 300 and offset 50 give 50 /
        // -200 + 1 = 0.75. verticalScrollerChanged inverts this: 200 * (1 - 0.75) = 50.
        m_verticalScroller->setFloatValue(o.y / (b.height - s.height) + 1.0);
    } else {
        m_verticalScroller->setKnobProportion(1.0);
    }
    bool changed = false;
    if (m_horizontalScroller->isEnabled() != needsHorizontal) {
        m_horizontalScroller->setEnabled(needsHorizontal);
        m_horizontalScroller->setHidden(!needsHorizontal);
        changed = true;
    }
    if (m_verticalScroller->isEnabled() != needsVertical) {
        m_verticalScroller->setEnabled(needsVertical);
        m_verticalScroller->setHidden(!needsVertical);
        changed = true;
    }
    // layoutScrollers notifies the host itself, so the host hears of the update once on either
    // path.
    if (changed)
        layoutScrollers();
    else if (m_host)
        m_host->acceleratedContextViewScrollersDidChange();
}

namespace {

// A click beside the knob moves the value by one knob proportion: 0.5 with proportion 0.25 pages
// to 0.75 or 0.25. Other hit parts use the scroller's value as it stands, and the clamp stops
// paging at the ends.
double pagedValue(const OverlayScrollerState& sender)
{
    double value = sender.doubleValue();
    if (sender.hitPart() == OverlayScrollerState::kHitPartDecrementPage)
        value -= sender.knobProportion();
    else if (sender.hitPart() == OverlayScrollerState::kHitPartIncrementPage)
        value += sender.knobProportion();
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

void MNAcceleratedContextView::horizontalScrollerChanged(OverlayScrollerState& sender)
{
    const double value = pagedValue(sender);
    // Stored here because the offset setter returns before updateScrollers when the offset does
    // not change, which would leave the knob at its unpaged value.
    sender.setFloatValue(value);
    const double x = (m_scrollableSize.width - m_bounds.size.width) * value;
    setScrollOffsetAndScrollableSize(platform::Point(x, m_scrollOffset.y), m_scrollableSize);
}

void MNAcceleratedContextView::verticalScrollerChanged(OverlayScrollerState& sender)
{
    const double value = pagedValue(sender);
    sender.setFloatValue(value);
    const double y = (m_scrollableSize.height - m_bounds.size.height) * (1.0 - value);
    setScrollOffsetAndScrollableSize(platform::Point(m_scrollOffset.x, y), m_scrollableSize);
}

// Uses the exact offset, not the whole-point shift of the frames, and is undone by
// convertRootLayerPointToView: with offset (0, 120), the view point (10, 5) becomes (10, 125).
platform::Point MNAcceleratedContextView::convertViewPointToRootLayer(platform::Point point) const
{
    return {point.x + m_scrollOffset.x, point.y + m_scrollOffset.y};
}

platform::Point MNAcceleratedContextView::convertRootLayerPointToView(platform::Point point) const
{
    return {point.x - m_scrollOffset.x, point.y - m_scrollOffset.y};
}
