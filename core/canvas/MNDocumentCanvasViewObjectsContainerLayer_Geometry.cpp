// Where the layer of a canvas and its fixed sublayers sit for the zoom, and how points move
// between the view, the layer and the canvas.

#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNObjectsContainer.h"

#include <cmath>

namespace {

// A point of the layer's local space in its parent's sublayer space.
platform::Point forwardStep(const MNAcceleratedContextViewBaseLayer& layer, platform::Point p)
{
    // The order is fixed: own transform, frame origin, then the parent's transform for its
    // children. With an identity transform, an origin of (10, 20) and a parent scaling by 2, (1,
    // 1) becomes (11, 21) and then (22, 42).
    p = platform::pointApplyTransform(p, layer.additionalTransform());
    p = {p.x + layer.frame().origin.x, p.y + layer.frame().origin.y};
    if (const auto& parent = layer.superLayer())
        p = platform::pointApplyTransform(p, parent->sublayersTransformForExternalCallers());
    return p;
}

// The reverse: a point of the parent's space in the layer's local space.
platform::Point reverseStep(const MNAcceleratedContextViewBaseLayer& layer, platform::Point p)
{
    // Undoes the forward steps last one first, so (22, 42) returns to (1, 1). Both transforms have
    // to be invertible.
    if (const auto& parent = layer.superLayer())
        p = platform::pointApplyTransform(p, platform::transformInvert(parent->sublayersTransformForExternalCallers()));
    p = {p.x - layer.frame().origin.x, p.y - layer.frame().origin.y};
    return platform::pointApplyTransform(p, platform::transformInvert(layer.additionalTransform()));
}

double roundHalfAwayFromZero(double v)
{
    return std::round(v); // std::round rounds halves away from zero
}

} // namespace

// Lowers the zoom slightly so that the canvas width comes out whole: 333 wide at 0.5 is 166.5,
// floored to 166, which gives 166 / 333, about 0.4985. The same factor serves for heights and
// positions, which are floored separately. A zero or non-finite width leaves the zoom as it is.
double MNDocumentCanvasViewObjectsContainerLayer::zoomFactorAdjustedForPixelRounding() const
{
    const double zoom = m_canvasView ? m_canvasView->zoomFactor() : 1.0;
    const double width = m_objectsContainer ? m_objectsContainer->size().width : 0;
    if (width > 0 && std::isfinite(width) && std::isfinite(zoom)) {
        const double rounded = std::floor(width * zoom) / width;
        // A zoom that rounds a narrow canvas down to nothing would collapse the canvas.
        if (rounded > 0)
            return rounded;
    }
    return zoom;
}

double MNDocumentCanvasViewObjectsContainerLayer::scalingForDecorations() const
{
    return std::min(zoomFactorAdjustedForPixelRounding(), 1.0);
}

double MNDocumentCanvasViewObjectsContainerLayer::scalingForRulers() const
{
    // The lower limit is applied after the cap at 1, so the rulers stop shrinking while the canvas
    // may go on.
    return std::max(scalingForDecorations(), kSmallestRulerScaling);
}

int MNDocumentCanvasViewObjectsContainerLayer::innerMarginsToObjectContainerRectIncludingZoom(bool zoomed) const
{
    // Follows the model's setting alone, not whether rulers are drawn. A canvas that becomes
    // inactive loses its rulers but keeps this margin, so its frame does not change size.
    const bool rulers = m_objectsContainer && m_objectsContainer->showRulers();
    const double scaling = rulers ? scalingForRulers() : scalingForDecorations();
    const double margin = (zoomed ? scaling : 1.0) * (rulers ? kInnerMarginWithRulers : kInnerMarginWithoutRulers);
    // The fraction is cut off. A non-finite margin becomes 0 because converting it to int is
    // undefined.
    return std::isfinite(margin) ? static_cast<int>(margin) : 0;
}

// Works in object space, before origin and zoom, so the bare canvas starts at (0, 0). Objects can
// extend it to negative coordinates: a 100 x 100 canvas with an object at {-20, 10, 50, 50} gives
// {-20, 0, 120, 100}. returnTransform may be null and otherwise receives the identity.
platform::Rect MNDocumentCanvasViewObjectsContainerLayer::rectOfObjectsContainerToUseForRequiredRectOnCanvas(
    bool includingOverlappingObjects, platform::AffineTransform* returnTransform)
{
    if (returnTransform)
        *returnTransform = platform::AffineTransform::identity();
    if (!m_objectsContainer)
        return platform::Rect();
    // A canvas of negative size is shown as an empty one.
    const auto size = m_objectsContainer->size();
    platform::Rect rect(0, 0, std::max(0.0, size.width), std::max(0.0, size.height));
    if (includingOverlappingObjects) {
        const auto objects = m_objectsContainer->rectOfAllObjectsIncludingControlPoints();
        // A null or non-finite rectangle is left out, since it would spoil the union and the
        // frames derived from it.
        if (!(objects == platform::Rect()) && !objects.isNull() && std::isfinite(objects.origin.x) &&
            std::isfinite(objects.size.width))
            rect = platform::rectUnion(rect, objects);
    }
    return rect;
}

platform::Rect MNDocumentCanvasViewObjectsContainerLayer::requiredRectOnCanvasZoomed(bool zoomed, bool includingMargins,
                                                                                   bool includingOverlappingObjects,
                                                                                   platform::AffineTransform* returnTransform)
{
    auto r = rectOfObjectsContainerToUseForRequiredRectOnCanvas(includingOverlappingObjects, returnTransform);
    if (m_objectsContainer) {
        const auto origin = m_objectsContainer->originOnCanvas();
        // The origin is rounded before the zoom is applied, and halves go outward: 2.5 becomes 3
        // and -2.5 becomes -3.
        r.origin.x += roundHalfAwayFromZero(origin.x);
        r.origin.y += roundHalfAwayFromZero(origin.y);
    }
    if (zoomed) {
        const double z = zoomFactorAdjustedForPixelRounding();
        const double m = includingMargins ? innerMarginsToObjectContainerRectIncludingZoom(true) : 0;
        // The margin moves the origin out once and enlarges the size twice. With z = 0.5 and m =
        // 20, an x of 11 becomes floor(5.5 - 20) = -15 and a width of 300 becomes 150 + 40 = 190.
        r = platform::Rect(std::floor(r.origin.x * z - m), std::floor(r.origin.y * z - m), std::floor(r.size.width * z + 2 * m),
                           std::floor(r.size.height * z + 2 * m));
    } else if (includingMargins) {
        // The unzoomed rectangle takes the unscaled margin, and the negative inset enlarges it on
        // all sides.
        const double m = innerMarginsToObjectContainerRectIncludingZoom(false);
        r = platform::rectInset(r, -m, -m);
    }
    return r;
}

// Derives the frames from one zoom and one margin, from the outside in: this layer, the canvas,
// the planes and their companions, then the decorations. The point conversions read these frames
// and transforms, so they are right for a new zoom only after this has run.
void MNDocumentCanvasViewObjectsContainerLayer::updateGeometry()
{
    if (!m_canvasView || !m_compositorPlanesContainerLayer)
        return;
    const double z = zoomFactorAdjustedForPixelRounding();
    const double m = innerMarginsToObjectContainerRectIncludingZoom(true);
    const bool overlapping = m_canvasView->overlappingObjectsExtendScrollableSize();
    platform::AffineTransform t;
    setFrame(requiredRectOnCanvasZoomed(true, true, overlapping, &t));
    setZOrder(m_isActive ? 1 : 0);

    // The two origins differ by the room that objects take beyond the left and lower canvas edges.
    // If a starts at x -20 and b at 0, then with z = 0.5 and m = 20 the canvas sits at 20 + 10 =
    // 30 inside this layer.
    const auto a = rectOfObjectsContainerToUseForRequiredRectOnCanvas(overlapping, nullptr);
    const auto b = rectOfObjectsContainerToUseForRequiredRectOnCanvas(false, nullptr);
    const platform::Rect canvasFrame(std::floor(m + (b.origin.x - a.origin.x) * z), std::floor(m + (b.origin.y - a.origin.y) * z),
                                     std::floor(b.size.width * z), std::floor(b.size.height * z));
    m_canvasLayer->setFrame(canvasFrame);

    const auto tc = platform::transformConcat(t, platform::transformMakeScale(z, z));
    auto planesFrame = canvasFrame;
    auto planesTransform = tc;
    // In this mode only the planes get the larger frame and the half-unit shift; the highlight and
    // handle layers keep canvasFrame and tc.
    if (m_canvasView->renderingMode() == 2) {
        planesFrame = platform::rectInset(canvasFrame, -1, -1);
        planesTransform = platform::transformConcat(platform::transformMakeTranslation(0.5, 0.5), tc);
    }
    m_compositorPlanesContainerLayer->setFrame(planesFrame);
    // Compared first, so an unchanged transform is not set again.
    if (!(m_compositorPlanesContainerLayer->sublayersTransformForExternalCallers() == planesTransform))
        m_compositorPlanesContainerLayer->setSublayersTransformForExternalCallers(planesTransform);
    // Used without null tests, so these layers have to exist whenever the planes container does.
    for (const auto& layer : {m_objectHighlightContainerLayer, m_handleContainerLayer}) {
        layer->setFrame(canvasFrame);
        layer->setSublayersTransformForExternalCallers(tc);
    }
    // The snapping feedback takes the transform without the zoom when its work lands.
    for (const auto& layer : {m_snappingDisplayGeometryDrawLayer, m_rulerGuidesContainerLayer})
        layer->setFrame(canvasFrame);
    // The calls from here on need the canvas frame set above. updateRulers has to precede
    // updateName, which places the name over the top ruler.
    layoutDecorationLayers();
    updateRulers();
    updateRulerGuides();
    updateName();
    updateMoveLayer();
}

void MNDocumentCanvasViewObjectsContainerLayer::updateClippingOfCompositorPlaneFromObjectsContainer()
{
    if (!m_compositorPlanesContainerLayer)
        return;
    const bool clip = m_objectsContainer && m_objectsContainer->clipsToBounds() && canClipToObjectsContainerBounds();
    bool changed = false;
    if (m_compositorPlanesContainerLayer->clipsContent() != clip) {
        m_compositorPlanesContainerLayer->setClipsContent(clip);
        changed = true;
    }
    // The two flags are opposites: with clipping on, sublayers are not expected to reach past the
    // bounds. Each is compared separately, and one redisplay covers both.
    if (m_compositorPlanesContainerLayer->expectSubLayersToOverlapBounds() != !clip) {
        m_compositorPlanesContainerLayer->setExpectSubLayersToOverlapBounds(!clip);
        changed = true;
    }
    if (changed)
        requestRedisplay();
}

bool MNDocumentCanvasViewObjectsContainerLayer::drawCanvasLayerBackground() const
{
    // Without a view the background counts as drawn.
    return !(m_canvasView && m_canvasView->forceDisableCanvasObjectLayerBackgroundsAndBorders());
}

platform::Rect MNDocumentCanvasViewObjectsContainerLayer::visibleRectInObjectSpace() const
{
    if (!m_canvasView || !m_objectsContainer)
        return platform::Rect::null();
    const auto& bounds = m_canvasView->bounds();
    // Two opposite corners describe the whole view area as long as the conversion does not rotate.
    const auto first = convertViewPointToObjectContainerSpace(bounds.origin);
    const auto second = convertViewPointToObjectContainerSpace(
        {bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height});
    const platform::Rect visible(first.x, first.y, second.x - first.x, second.y - first.y);
    const auto size = m_objectsContainer->size();
    // The canvas starts at (0, 0) in object space, so this cuts off view area beyond its edges.
    return platform::rectIntersection(visible, platform::Rect(0, 0, size.width, size.height));
}

// --- Conversions --------------------------------------------------------------------------------

platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertViewPointToObjectContainerSpace(platform::Point viewPoint) const
{
    // The conversions answer (0, 0) when a layer or the view they need is absent, which a caller
    // cannot tell from a real origin.
    if (!m_compositorPlanesContainerLayer)
        return {0, 0};
    return platform::pointApplyTransform(
        convertViewPointToCanvasLayer(viewPoint),
        platform::transformInvert(m_compositorPlanesContainerLayer->sublayersTransformForExternalCallers()));
}

// The target is the inside of m_compositorPlanesContainerLayer, not of m_canvasLayer; in rendering
// mode 2 their frames differ by 1 on each side. The zoom is still in the result and is undone by
// convertViewPointToObjectContainerSpace.
platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertViewPointToCanvasLayer(platform::Point viewPoint) const
{
    if (!m_compositorPlanesContainerLayer)
        return {0, 0};
    return reverseStep(*m_compositorPlanesContainerLayer, convertViewPointToSelf(viewPoint));
}

platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertViewPointToSelf(platform::Point viewPoint) const
{
    if (!m_canvasView)
        return {0, 0};
    return convertRootLayerPointToSelf(m_canvasView->convertViewPointToRootLayer(viewPoint));
}

platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertRootLayerPointToSelf(platform::Point rootPoint) const
{
    if (!m_canvasView || !m_canvasView->rootLayer() || !m_canvasView->objectContainerLayersContainerLayer())
        return {0, 0};
    // Each step crosses one level, so the container has to lie directly in the root layer and this
    // layer directly in the container.
    const auto inContainer = reverseStep(*m_canvasView->objectContainerLayersContainerLayer(), rootPoint);
    return reverseStep(*this, inContainer);
}

platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertObjectSpacePointToView(platform::Point objectPoint) const
{
    if (!m_compositorPlanesContainerLayer)
        return {0, 0};
    // The planes' transform for their children is applied here because forwardStep does not
    // include it: that uses the layer's own transform and the one of its parent.
    return convertCanvasLayerToView(
        platform::pointApplyTransform(objectPoint, m_compositorPlanesContainerLayer->sublayersTransformForExternalCallers()));
}

platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertCanvasLayerToView(platform::Point planesPoint) const
{
    if (!m_compositorPlanesContainerLayer)
        return {0, 0};
    return convertSelfPointToView(forwardStep(*m_compositorPlanesContainerLayer, planesPoint));
}

platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertSelfPointToView(platform::Point point) const
{
    if (!m_canvasView)
        return {0, 0};
    return m_canvasView->convertRootLayerPointToView(convertSelfPointToRootLayer(point));
}

platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertSelfPointToRootLayer(platform::Point point) const
{
    if (!m_canvasView || !m_canvasView->objectContainerLayersContainerLayer())
        return {0, 0};
    // The inner call runs first and lifts the point into the container, the outer one into the
    // root layer.
    return forwardStep(*m_canvasView->objectContainerLayersContainerLayer(), forwardStep(*this, point));
}

// Takes the same path as convertObjectSpacePointToView but stops at the root layer, before the
// view's own conversion.
platform::Point MNDocumentCanvasViewObjectsContainerLayer::convertObjectSpacePointToRootLayer(platform::Point objectPoint) const
{
    if (!m_compositorPlanesContainerLayer)
        return {0, 0};
    const auto inPlanes =
        platform::pointApplyTransform(objectPoint, m_compositorPlanesContainerLayer->sublayersTransformForExternalCallers());
    return convertSelfPointToRootLayer(forwardStep(*m_compositorPlanesContainerLayer, inPlanes));
}
