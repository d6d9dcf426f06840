/*
 * Draws a ruler along a canvas edge: tick marks, number labels and a highlight for chosen objects.
 * Marks are stroked from two cached paths, while labels and highlights are sublayers kept in a
 * pool and a map. Marks and labels both take their spacing from tickStepForUnitLengthAndZoom() and
 * cover the visible stretch plus a margin, so short scrolls reuse them. Changing the direction,
 * side or unit has to drop the paths by hand, because the cache check compares only bounds, scale
 * and span. Once set, the unit manager keeps the layer alive until teardown() or another manager
 * replaces it.
 */
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"

#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Inverts the canvas-to-unit conversion: if one canvas point is 0.5 units, a unit is 2 points
// long. A missing manager or a zero conversion gives 0, which the tick step refuses, so no marks
// appear.
double canvasLengthOfOneUnitForMarks(const MNMeasurementUnitManager* manager)
{
    if (!manager)
        return 0;
    const double perPoint = manager->convertLengthFromCanvasToMeasurementUnit(1);
    return perPoint == 0 ? 0 : 1 / perPoint;
}

// Uses the opposite conversion to the marks' helper. Labels land on full marks only as long as the
// two conversions are inverses of each other.
double canvasLengthOfOneUnitForLabels(const MNMeasurementUnitManager* manager)
{
    return manager ? manager->convertLengthToCanvasFromMeasurementUnit(1) : 0;
}

platform::Color rulerColorWithOpacity(const MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    // The fallback of 0.4 matches the one used when drawing the marks, so both fade alike without
    // a canvas.
    const float opacity = owner && owner->objectsContainer() ? owner->objectsContainer()->rulerOpacity() : 0.4f;
    return HVColorHelper::platformColorWithAlpha(MNAppearanceHelper::sharedAppearanceHelper()->rulerColor(), opacity);
}

} // namespace

const platform::ClassInfo& MNDocumentCanvasViewRulerLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewRulerLayer>("MNDocumentCanvasViewRulerLayer",
                                                              MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

MNDocumentCanvasViewRulerLayer::~MNDocumentCanvasViewRulerLayer() = default;

void MNDocumentCanvasViewRulerLayer::initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                                         MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    m_objectsContainerLayer = owner;
    m_labelScaling = 1;
    // The observer holds a weak pointer; a shared one in the callback would keep the layer alive
    // for as long as it stayed registered. shared_from_this() also means that this method needs a
    // layer already owned by a shared_ptr, so it cannot run from a constructor.
    const std::weak_ptr<MNDocumentCanvasViewRulerLayer> weak =
        std::static_pointer_cast<MNDocumentCanvasViewRulerLayer>(shared_from_this());
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock())
                self->appearanceChanged();
        });
    m_observing = true;
}

// Has to run while a shared_ptr still owns the layer: leaving the manager calls
// shared_from_this(), which throws once no owner is left.
void MNDocumentCanvasViewRulerLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    if (m_observing) {
        m_appearanceObserver.remove();
        m_observing = false;
    }
    for (auto& [object, layer] : m_objectsToHighlightLayersMap)
        layer->teardown();
    m_objectsToHighlightLayersMap.clear();
    if (m_measurementUnitManager) {
        // The manager retains its delegates: leaving breaks the cycle.
        m_measurementUnitManager->removeDelegate(std::static_pointer_cast<MNDocumentCanvasViewRulerLayer>(shared_from_this()));
        m_measurementUnitManager.reset();
    }
    for (auto& label : m_labelLayers)
        label->teardown();
    m_labelLayers.clear();
    dropCachedPaths();
    MNAcceleratedContextViewBaseLayer::teardown();
}

// Finds a step, in canvas units, that puts marks 5 or more but less than 25 pixels apart. Tenths
// are taken first, then fives: at zoom 1 a unit of 72 goes to 7.2 and stays, while 28.35 goes to
// 2.835 and then up to 14.175, half a unit. Zero, negative and non-finite input gives no step.
std::optional<double> MNDocumentCanvasViewRulerLayer::tickStepForUnitLengthAndZoom(double u, double z)
{
    if (!(u > 0) || !std::isfinite(u) || !(z > 0) || !std::isfinite(z))
        return std::nullopt;
    // Each loop moves u*z by a constant factor towards [5, 25), so a finite start ends quickly;
    // the bound only guards against arithmetic that would not.
    for (int i = 0; u * z > 10 && i < 4000; ++i)
        u *= 0.1;
    // The test for more than zero ends the loop if the product has underflowed, since multiplying
    // zero by 5 gets nowhere; the check below then rejects it.
    for (int i = 0; u * z > 0 && u * z < 5 && i < 4000; ++i)
        u *= 5;
    if (!(u * z >= 5) || !std::isfinite(u * z))
        return std::nullopt;
    return u;
}

void MNDocumentCanvasViewRulerLayer::setIsHorizontal(bool horizontal)
{
    if (m_isHorizontal == horizontal)
        return;
    m_isHorizontal = horizontal;
    // The direction is not part of the cache check, so stale paths would otherwise be drawn again.
    // Labels keep their places until updateLabels() runs.
    dropCachedPaths();
    requestRedisplay();
}

void MNDocumentCanvasViewRulerLayer::setIsFlipped(bool flipped)
{
    if (m_isFlipped == flipped)
        return;
    m_isFlipped = flipped;
    dropCachedPaths();
    requestRedisplay();
}

void MNDocumentCanvasViewRulerLayer::setMeasurementUnitManager(const std::shared_ptr<MNMeasurementUnitManager>& manager)
{
    if (m_measurementUnitManager == manager)
        return;
    // The old manager is left before the new one is joined; otherwise it would go on holding this
    // layer and reporting its unit changes to it.
    auto self = std::static_pointer_cast<MNDocumentCanvasViewRulerLayer>(shared_from_this());
    if (m_measurementUnitManager)
        m_measurementUnitManager->removeDelegate(self);
    m_measurementUnitManager = manager;
    if (m_measurementUnitManager)
        m_measurementUnitManager->addDelegate(self);
    dropCachedPaths();
    requestRedisplay();
}

void MNDocumentCanvasViewRulerLayer::measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager&)
{
    dropCachedPaths();
    // Called directly because the visible span has not moved, so the span check alone would keep
    // the old numbers.
    updateLabels();
    requestRedisplay();
}

void MNDocumentCanvasViewRulerLayer::appearanceChanged()
{
    // Marks read their colour at drawing time and need only a redraw, with their paths kept.
    // Labels store their colour, so they have to be written again.
    requestRedisplay();
    updateLabels();
}

double MNDocumentCanvasViewRulerLayer::zoom() const
{
    // A zoom of 0, when there is no owner, makes the tick step fail, and with it both marks and
    // labels.
    return m_objectsContainerLayer ? m_objectsContainerLayer->zoomFactorAdjustedForPixelRounding() : 0;
}

double MNDocumentCanvasViewRulerLayer::length() const
{
    return m_isHorizontal ? frame().size.width : frame().size.height;
}

double MNDocumentCanvasViewRulerLayer::heightOfFullMarks() const
{
    // Full marks take a third of the ruler's thickness and minor ones half of that: on a ruler 30
    // thick, 10 and 5.
    return (m_isHorizontal ? frame().size.height : frame().size.width) / 3;
}

double MNDocumentCanvasViewRulerLayer::labelFontScaling() const
{
    // Numbers below 8 points cannot be read; a half-size ruler still has room for 8.
    return std::max(m_labelScaling, kSmallestLabelFontScaling);
}

// Thickness taken up by the marks plus one row of labels; the row is left out below the scaling at
// which updateLabels() stops making labels.
double MNDocumentCanvasViewRulerLayer::usedHeight() const
{
    double used = heightOfFullMarks();
    if (m_labelScaling >= kSmallestLabelScaling)
        used += std::ceil(kLabelFontSize * labelFontScaling());
    return used;
}

// Turns a rectangle into distances from the ruler's origin. On a vertical ruler 500 high, a
// rectangle at y 100 and 50 high becomes 350 to 400.
MNDocumentCanvasViewRulerLayer::Span MNDocumentCanvasViewRulerLayer::spanOfRectInBounds(const platform::Rect& rect) const
{
    if (m_isHorizontal)
        return {rect.origin.x, rect.origin.x + rect.size.width};
    // A vertical ruler counts from its top edge down.
    const double h = frame().size.height;
    return {h - (rect.origin.y + rect.size.height), h - rect.origin.y};
}

MNDocumentCanvasViewRulerLayer::Span MNDocumentCanvasViewRulerLayer::visibleSpan() const
{
    const double extent = std::isfinite(length()) ? std::max(0.0, length()) : 0;
    const auto shown = viewRectInOwnSpace();
    if (!shown)
        return {0, extent};
    // Along the ruler only: a ruler scrolled out of view across its length has its marks ready
    // for when it comes back.
    const Span span = spanOfRectInBounds(*shown);
    // Clamping the end against the already clamped start keeps from <= to. On a ruler 500 long, a
    // view showing 600 to 700 gives the empty span 500 to 500.
    const double from = std::clamp(span.from, 0.0, extent);
    return {from, std::clamp(span.to, from, extent)};
}

MNDocumentCanvasViewRulerLayer::Span MNDocumentCanvasViewRulerLayer::spanAround(const Span& visible) const
{
    const double extent = length();
    if (!std::isfinite(extent) || extent <= 0)
        return {0, 0};
    // One shown length to spare either side (at least a screenful for a sliver in view), so
    // scrolling by less than that needs no new marks or labels.
    const double margin = std::max(visible.to - visible.from, 1000.0);
    // For example, 400 to 900 shown on a ruler 5000 long has a margin of 1000 and gives 0 to 1900.
    return {std::clamp(visible.from - margin, 0.0, extent), std::clamp(visible.to + margin, 0.0, extent)};
}

MNDocumentCanvasViewRulerLayer::Span MNDocumentCanvasViewRulerLayer::spanToCover() const
{
    return spanAround(visibleSpan());
}

MNDocumentCanvasViewRulerLayer::MarkPositions MNDocumentCanvasViewRulerLayer::markPositions() const
{
    // While paths are cached this reports the marks they were built from, even if the view has
    // scrolled since; otherwise it uses the span that would be covered now.
    const Span span = m_cachedLinesPathDescriptor ? m_cachedLinesSpan : spanToCover();
    return markPositionsInSpan(span);
}

MNDocumentCanvasViewRulerLayer::MarkPositions MNDocumentCanvasViewRulerLayer::markPositionsInSpan(const Span& span) const
{
    MarkPositions positions;
    const double z = zoom();
    const auto step = tickStepForUnitLengthAndZoom(canvasLengthOfOneUnitForMarks(m_measurementUnitManager.get()), z);
    const double extent = length();
    if (!step || !std::isfinite(extent) || extent < 0)
        return positions;
    const double pixelsPerMark = *step * z;
    // Too many marks means none at all, not a shortened set.
    if ((span.to - span.from) / pixelsPerMark > kMaximumMarkCount)
        return positions;
    // Mark i lies at i steps from the origin; every tenth counts from the origin, not the span.
    for (auto i = static_cast<std::int64_t>(std::max(0.0, std::floor(span.from / pixelsPerMark)));; ++i) {
        // Each place is multiplied out from its index, so no rounding error builds up along the
        // ruler. With marks 7.2 apart and a span from 230, the loop starts at index 31 (223.2),
        // and the first full mark is 40, at 288.
        const double v = static_cast<double>(i) * pixelsPerMark;
        // Flooring keeps a last mark that lies a fraction past the end: at length 500, a mark at
        // 500.4 is kept and rounds to 500. The extra 1 does the same for rounding at the end of
        // the span.
        if (std::floor(v) > extent || v > span.to + 1)
            break;
        (i % 10 == 0 ? positions.full : positions.minor).push_back(std::round(v));
    }
    return positions;
}

// Places a line so that a stroke of 1 / scale fills exactly one row or column of device pixels. At
// scale 2, an upright line at x 10 moves to 10.25, and its 0.5-wide stroke covers 10 to 10.5.
// Without a context the points are added unchanged.
void MNDocumentCanvasViewRulerLayer::appendHairline(platform::Point from, platform::Point to, platform::MutablePath& path,
                                                    const MNBaseDrawingContext* context)
{
    if (context) {
        from = {std::floor(from.x), std::floor(from.y)};
        to = {std::floor(to.x), std::floor(to.y)};
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        // A line of no length gets a zero direction, which avoids dividing by zero and leaves it
        // unshifted.
        const platform::Point d = length > 0 ? platform::Point(dx / length, dy / length) : platform::Point(0, 0);
        const double scale = context->contentsScale() > 0 ? context->contentsScale() : 1;
        const double o = 0.5 / scale;
        // Absolute values make the shift independent of the drawing direction, so marks drawn from
        // either edge land on the same pixels.
        const platform::Point shift(std::abs(d.y) * o, -std::abs(d.x) * o);
        from = {from.x + shift.x, from.y + shift.y};
        to = {to.x + shift.x, to.y + shift.y};
    }
    path.moveTo(from);
    path.lineTo(to);
}

// Empty descriptors are what forces the next draw to rebuild; the stored bounds, scale and span
// are left as they are.
void MNDocumentCanvasViewRulerLayer::dropCachedPaths()
{
    for (auto* cached : {&m_cachedLinesPathDescriptor, &m_cachedLowerOpacityLinesPathDescriptor}) {
        if (*cached)
            (*cached)->teardown();
        cached->reset();
    }
}

void MNDocumentCanvasViewRulerLayer::rebuildCachedPaths(const MNBaseDrawingContext* context, const Span& span)
{
    dropCachedPaths();
    const double w = frame().size.width, h = frame().size.height;
    m_cachedLinesPathRefValidForBounds = platform::Rect(0, 0, w, h);
    // Part of the cache check because appendHairline() bakes a scale-dependent shift into the
    // points.
    m_cachedLinesContentsScale = context ? context->contentsScale() : 0;
    m_cachedLinesSpan = span;
    const double full = heightOfFullMarks();
    platform::MutablePath fullPath, minorPath;
    const auto positions = markPositionsInSpan(span);
    // Each mark starts at one long edge of the ruler and grows inwards; flipping swaps the edge.
    // On a vertical ruler p counts down from the top, so p 100 on a height of 500 is drawn at y
    // 400.
    auto append = [&](double p, double markLength, platform::MutablePath& path) {
        if (m_isHorizontal) {
            if (m_isFlipped)
                appendHairline({p, h}, {p, h - markLength}, path, context);
            else
                appendHairline({p, 0}, {p, markLength}, path, context);
        } else {
            const double y = h - p;
            if (m_isFlipped)
                appendHairline({0, y}, {markLength, y}, path, context);
            else
                appendHairline({w, y}, {w - markLength, y}, path, context);
        }
    };
    for (double p : positions.full)
        append(p, full, fullPath);
    for (double p : positions.minor)
        append(p, full / 2, minorPath);
    // Descriptors are made even when there are no marks, so an empty ruler also counts as cached.
    m_cachedLinesPathDescriptor = MNPathDescriptor::create(fullPath.path());
    m_cachedLowerOpacityLinesPathDescriptor = MNPathDescriptor::create(minorPath.path());
}

void MNDocumentCanvasViewRulerLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                          const platform::Rect& visibleRectInBounds)
{
    if (!context)
        return;
    const platform::Rect bounds(0, 0, frame().size.width, frame().size.height);
    const Span drawn = spanOfRectInBounds(visibleRectInBounds);
    // The paths are normally rebuilt around the visible span, so nearby draws can reuse them. If
    // the area to draw reaches outside that span, it becomes the centre instead, so that its marks
    // are there.
    if (!m_cachedLinesPathDescriptor || !m_cachedLowerOpacityLinesPathDescriptor ||
        !(m_cachedLinesPathRefValidForBounds == bounds) || m_cachedLinesContentsScale != context->contentsScale() ||
        !m_cachedLinesSpan.contains(drawn))
        rebuildCachedPaths(context, spanAround(visibleSpan().contains(drawn) ? visibleSpan() : drawn));
    const double scale = context->contentsScale() > 0 ? context->contentsScale() : 1;
    const auto color = MNAppearanceHelper::sharedAppearanceHelper()->rulerColor();
    const double opacity =
        m_objectsContainerLayer && m_objectsContainerLayer->objectsContainer() ? m_objectsContainerLayer->objectsContainer()->rulerOpacity() : 0.4;
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(m_cachedLinesPathDescriptor,
                                                                                                 1 / scale, color, opacity, 0);
    // The minor marks have their own path because a stroke takes a single opacity: a ruler at 0.4
    // draws them at 0.14.
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        m_cachedLowerOpacityLinesPathDescriptor, 1 / scale, color, opacity * 0.35, 0);
}

void MNDocumentCanvasViewRulerLayer::updateLabelsIfVisibleSpanMoved()
{
    // Meant for scrolling: the labelled span includes the margin, so small moves return here. It
    // sees only the span, so a new unit, colour or zoom within it needs a direct updateLabels().
    if (!m_labelledSpan || !m_labelledSpan->contains(visibleSpan()))
        updateLabels();
}

// Rewrites the label layers in order from the front of the pool, adds more when it runs out and
// removes the surplus at the end. If no labels can be shown, nothing is marked as used and the
// whole pool is removed.
void MNDocumentCanvasViewRulerLayer::updateLabels()
{
    const double z = zoom();
    const auto* manager = m_measurementUnitManager.get();
    const auto step = tickStepForUnitLengthAndZoom(canvasLengthOfOneUnitForLabels(manager), z);
    std::size_t used = 0;
    const double extent = length();
    const Span span = spanToCover();
    // Recorded even if no labels follow, so that an unlabelled ruler is not worked out again on
    // every small scroll.
    m_labelledSpan = span;
    // A step exists only if there is a manager, since the unit length is 0 without one; the code
    // below relies on this when it dereferences the manager.
    if (m_labelScaling >= kSmallestLabelScaling && step && std::isfinite(extent) && extent >= 0 &&
        (span.to - span.from) / (*step * z) <= kMaximumMarkCount) {
        const auto font = HVFontsHelper::defaultPlattformFontOfSize(std::floor(kLabelFontSize * labelFontScaling()));
        const double e = std::ceil(kLabelFontSize * labelFontScaling());
        const auto color = rulerColorWithOpacity(m_objectsContainerLayer);
        const double full = heightOfFullMarks();
        const double w = frame().size.width, h = frame().size.height;
        auto& formatter = m_measurementUnitManager->numberFormatterForMeasurementUnit();
        auto self = std::static_pointer_cast<MNAcceleratedContextViewBaseLayer>(shared_from_this());
        // Labels sit on the full marks, every ten steps counted from the origin.
        const double pixelsPerLabel = 10 * *step * z;
        // Rounds down to a multiple of ten steps from the origin. With marks 7.2 apart, labels are
        // 72 apart, so a span from 230 starts at index 30, at 216.
        const auto first = static_cast<std::int64_t>(std::max(0.0, std::floor(span.from / pixelsPerLabel))) * 10;
        for (std::int64_t i = first;; i += 10) {
            const double v = static_cast<double>(i) * *step * z;
            // A label is centred on its mark, so one whose mark lies just past the span can still
            // reach into it; hence the allowance of a label's width.
            if (std::floor(v) > extent || v > span.to + kLabelWidth)
                break;
            std::shared_ptr<MNAcceleratedContextViewTextLayer> label;
            if (used < m_labelLayers.size()) {
                label = m_labelLayers[used];
            } else {
                label = std::make_shared<MNAcceleratedContextViewTextLayer>();
                label->initWithView(view());
                addSubLayer(label);
                m_labelLayers.push_back(label);
            }
            ++used;
            label->beginChangingProperties();
            const double rv = std::round(v);
            if (m_isHorizontal) {
                // Centred on the mark and placed beyond the full marks, on the side away from the
                // edge they start at.
                label->setFrame(platform::Rect(std::round(rv - kLabelWidth / 2), m_isFlipped ? h - (e + full) : full + 1,
                                               kLabelWidth, e));
                label->setTextAlignment(2);
            } else {
                label->setFrame(platform::Rect(m_isFlipped ? full : w - kLabelWidth - full, std::round(h - (rv + e / 2)),
                                               kLabelWidth, e));
                label->setTextAlignment(m_isFlipped ? 0 : 1);
            }
            // Converted from the exact canvas distance, not from the rounded pixel position, so
            // the zoom and rounding do not leak into the number.
            const double value = manager->convertFromCanvasToMeasurementUnit(static_cast<double>(i) * *step);
            label->setString(HVTextDrawingHelper::utf16StringFromUTF8String(formatter.stringFromNumber(value)));
            label->setColor(color);
            label->setFont(font);
            label->endChangingProperties();
        }
    }
    while (m_labelLayers.size() > used) {
        auto label = m_labelLayers.back();
        m_labelLayers.pop_back();
        label->removeFromSuperLayer();
        label->teardown();
    }
}

std::shared_ptr<MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer>
MNDocumentCanvasViewRulerLayer::selectionMarkForObject(const std::shared_ptr<MNBaseObject>& object) const
{
    auto found = m_objectsToHighlightLayersMap.find(object);
    return found == m_objectsToHighlightLayersMap.end() ? nullptr : found->second;
}

// Makes the highlight layers match the given list: missing ones are added, existing ones kept and
// the rest removed. No list, or an empty one, removes them all.
void MNDocumentCanvasViewRulerLayer::highlightObjects(const std::optional<MNBaseObjectList>& objects)
{
    const auto container = m_objectsContainerLayer ? m_objectsContainerLayer->objectsContainer() : nullptr;
    std::set<std::shared_ptr<MNBaseObject>> listed;
    if (objects) {
        for (const auto& object : *objects) {
            // An object that already has a mark but no longer passes this test is not listed, so
            // its mark is removed below.
            if (!object || !container || object->objectsContainer() != container || !object->includeInSizeToFitOfCanvas() ||
                !object->hasValidMaskRect())
                continue;
            listed.insert(object);
            // Also covers an object listed twice, which gets a single mark.
            if (m_objectsToHighlightLayersMap.count(object))
                continue;
            auto mark = std::make_shared<MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer>();
            mark->initWithViewAndObjectAndRulerLayer(view(), object, this);
            addSubLayer(mark);
            m_objectsToHighlightLayersMap[object] = mark;
        }
    }
    for (auto it = m_objectsToHighlightLayersMap.begin(); it != m_objectsToHighlightLayersMap.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperLayer();
        it->second->teardown();
        // Erasing invalidates the iterator, so the loop carries on from the one erase() returns.
        it = m_objectsToHighlightLayersMap.erase(it);
    }
    // Kept marks are updated along with new ones, so passing the same list again refreshes them
    // after objects have moved.
    for (auto& [object, mark] : m_objectsToHighlightLayersMap)
        mark->update();
}
