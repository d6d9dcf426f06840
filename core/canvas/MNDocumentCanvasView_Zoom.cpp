// The zoom of the canvas view, its commands, and scrolling canvases and objects into view.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kAutoAdjustZoomLevelIsDefaultKey = "AutoAdjustZoomLevelIsDefault";

} // namespace

// Zooms around the centre of the area left inside the additional insets. The result is false only
// for NaN or infinity; a zoom that gets clamped or equals the current one still gives true.
bool MNDocumentCanvasView::setZoomFactor(double zoom)
{
    if (!std::isfinite(zoom))
        return false;
    const auto inner = innerBoundsWithAdditionalEdgeInsetsAccountedFor();
    setZoomFactorKeepingPointOnViewSteady(
        zoom, platform::Point(inner.origin.x + inner.size.width / 2, inner.origin.y + inner.size.height / 2));
    return true;
}

// Remembers which object-space point of the first container layer lies under viewPoint, changes
// the zoom, then scrolls by the distance that point has moved. If it was at x 100 in the view and
// lands at 150, the scroll offset grows by 50 and brings it back.
void MNDocumentCanvasView::setZoomFactorKeepingPointOnViewSteady(double zoom, platform::Point viewPoint)
{
    if (!std::isfinite(zoom) || zoom == m_zoomFactor)
        return;
    // Must be paired with resumeUpdateScrollers at the end, so an early return belongs above this
    // line.
    suspendUpdateScrollers();
    const auto layers = objectContainerLayers();
    const auto anchorLayer = layers.empty() ? nullptr : layers.front();
    // Has to be read before m_zoomFactor changes, as it depends on the old geometry.
    const platform::Point q = anchorLayer ? anchorLayer->convertViewPointToObjectContainerSpace(viewPoint) : platform::Point();
    m_zoomFactor = std::clamp(zoom, minimumZoomFactor(), maximumZoomFactor());
    // During a live zoom or live resize this step is left out; didEndLiveZoom and
    // viewDidStopLiveResize make up for it.
    if (!isCurrentlyLiveZooming() && !viewIsLiveResizing())
        updateObjectContainerLayerCompositorsForChangedZoomFactor(false);
    // Layout and layer geometry must match the new zoom before the moved point is measured.
    forceSynchronousRelayout();
    updateObjectContainerLayersGeometry();
    if (anchorLayer && q.x != 0 && q.y != 0) {
        const auto moved = anchorLayer->convertObjectSpacePointToView(q);
        const auto offset = scrollOffset();
        setScrollOffsetAndScrollableSizeNotifying(
            platform::Point(offset.x + (moved.x - viewPoint.x), offset.y + (moved.y - viewPoint.y)), scrollableSize());
    }
    makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) {
        d.zoomFactorOfDocumentsCanvasViewDidChange(*this);
        d.geometryOfDocumentsCanvasViewDidChange(*this);
    });
    updateObjectHighlightLayers();
    resumeUpdateScrollers();
}

void MNDocumentCanvasView::willBeginLiveZoom()
{
    if (isCurrentlyLiveZooming())
        return;
    setIsCurrentlyLiveZooming(true);
    updateObjectHighlightLayers();
}

void MNDocumentCanvasView::didEndLiveZoom()
{
    if (!isCurrentlyLiveZooming())
        return;
    setIsCurrentlyLiveZooming(false);
    updateObjectContainerLayerCompositorsForChangedZoomFactor(true);
    updateObjectHighlightLayers();
}

// Only a real change writes the preference. The zoom commands below clear the member directly, so
// they stop the automatic fitting without altering the stored default.
void MNDocumentCanvasView::setAutoAdjustZoomSizeToFitIfViewIsResized(bool adjust)
{
    if (adjust == m_autoAdjustZoomSizeToFit)
        return;
    m_autoAdjustZoomSizeToFit = adjust;
    if (adjust)
        canvasZoomSizeToFit();
    MNPreferenceController::userDefaults().setBoolForKey(adjust, kAutoAdjustZoomLevelIsDefaultKey);
}

void MNDocumentCanvasView::canvasZoomIn()
{
    m_autoAdjustZoomSizeToFit = false;
    setZoomFactor(zoomFactor() * 1.5);
}

void MNDocumentCanvasView::canvasZoomOut()
{
    m_autoAdjustZoomSizeToFit = false;
    // The reciprocal of the zoom-in step: 1 becomes 1.5 and then 1 again, within rounding, unless
    // a limit clamps it.
    setZoomFactor(zoomFactor() * 0.6666666666666666);
}

void MNDocumentCanvasView::canvasZoom100Percent()
{
    m_autoAdjustZoomSizeToFit = false;
    setZoomFactor(1);
    canvasCenter();
}

void MNDocumentCanvasView::canvasZoomSizeToFitButNotOver100Percent()
{
    m_autoAdjustZoomSizeToFit = false;
    const auto content = requiredRectOfAllObjectContainerLayers(false, true, false);
    const double w = content.size.width, h = content.size.height;
    if (w <= 0 || h <= 0)
        return;
    // The smaller ratio makes both sides fit, and 1 caps it. Content of 2000 x 500 in bounds of
    // 1000 x 1000 gives 0.5 and 2, so the zoom is 0.5; content of 500 x 500 stays at 1.
    const float fitX = static_cast<float>(bounds().size.width / w);
    const float fitY = static_cast<float>(bounds().size.height / h);
    setZoomFactor(std::min({fitX, fitY, 1.0f}));
    canvasCenter();
}

void MNDocumentCanvasView::canvasZoomSizeToFitToNearestLevel()
{
    m_autoAdjustZoomSizeToFit = false;
    const auto canvas = activeObjectsContainer();
    if (!canvas)
        return;
    const auto size = canvas->size();
    if (size.width <= 0 || size.height <= 0)
        return;
    const float fit = std::min(static_cast<float>(bounds().size.width / size.width),
                               static_cast<float>(bounds().size.height / size.height));
    // Rounds down to a multiple of 25 %: bounds of 700 for a canvas of 800 give 0.875, so 87 - 12
    // = 75 and a zoom of 0.75. A fit below 25 % gives 0, which setZoomFactor's clamping raises to
    // the minimum zoom.
    const auto percent = static_cast<std::int64_t>(fit * 100.0f);
    setZoomFactor(static_cast<float>((percent - percent % 25) * 0.01f));
    canvasCenter();
}

// Leaves the automatic fitting switched as it is, because viewFrameDidChange calls this on behalf
// of that setting.
void MNDocumentCanvasView::canvasZoomSizeToFit()
{
    canvasZoomSizeToFitForObjectsContainer(nullptr);
    canvasCenter();
}

// Fits one container, or all container layers when it is null, into the bounds less the insets,
// without centring. The extra 1 keeps the content slightly smaller than the area: 1000 wide with
// insets of 100 on both sides and content of 799 gives 800 / 800 = 1.
void MNDocumentCanvasView::canvasZoomSizeToFitForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    const auto size = container ? container->size() : requiredRectOfAllObjectContainerLayers(false, true, false).size;
    if (size.width == 0 || size.height == 0)
        return;
    const auto& insets = additionalEdgeInsets();
    setZoomFactor(std::min((bounds().size.width - (insets.left + insets.right)) / (size.width + 1),
                           (bounds().size.height - (insets.top + insets.bottom)) / (size.height + 1)));
}

void MNDocumentCanvasView::canvasCenter()
{
    const auto all = requiredRectOfAllObjectContainerLayers(true, true, overlappingObjectsExtendScrollableSize());
    const auto canvases = requiredRectOfAllObjectContainerLayers(true, true, false);
    if (!(canvases.size.width > 0 && canvases.size.height > 0))
        return;
    const auto inner = innerBoundsWithAdditionalEdgeInsetsAccountedFor();
    // The canvases' centre is measured from the origin of the whole scrollable content, which
    // overlapping objects may extend. If that content starts at -50 and the canvases at 0 with a
    // width of 400, midX is 250; an inner width of 300 then gives an offset of 100.
    const double midX = canvases.origin.x - all.origin.x + canvases.size.width / 2;
    const double midY = canvases.origin.y - all.origin.y + canvases.size.height / 2;
    setScrollOffsetAndScrollableSizeNotifying(platform::Point(midX - inner.size.width / 2, midY - inner.size.height / 2),
                                              scrollableSize());
}

void MNDocumentCanvasView::scrollObjectsToVisibleIfNecessary(const MNBaseObjectList& objects)
{
    platform::Rect united;
    bool any = false;
    for (const auto& object : objects) {
        const auto container = object ? object->objectsContainer() : nullptr;
        const auto layer = container ? objectsContainerLayerForObjectsContainer(container) : nullptr;
        // Objects without a container layer or a valid mask rect add nothing to the area.
        if (!layer || !object->hasValidMaskRect())
            continue;
        const auto rect = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const auto a = layer->convertObjectSpacePointToRootLayer(rect.origin);
        const auto b = layer->convertObjectSpacePointToRootLayer(
            platform::Point(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height));
        // The conversion may swap the corners, which would give a negative size. Corners at y 300
        // and 100 become y 100 with height 200.
        const auto spanned = platform::rectStandardize(platform::Rect(a.x, a.y, b.x - a.x, b.y - a.y));
        // The first rect replaces the empty one, as a union with it could pull in the origin.
        united = any ? platform::rectUnion(united, spanned) : spanned;
        any = true;
    }
    if (!any || united == platform::Rect())
        return;
    const auto& insets = additionalEdgeInsets();
    // Keeps 8 units of space around the objects in addition to the insets.
    scrollRectInRootLayerToVisibleWithInsets(united, insets.top + 8, insets.bottom + 8, insets.left + 8, insets.right + 8);
}

void MNDocumentCanvasView::willBeginLiveScroll()
{
    MNAcceleratedContextView::willBeginLiveScroll();
    updateObjectHighlightLayers();
}

void MNDocumentCanvasView::didEndLiveScroll()
{
    MNAcceleratedContextView::didEndLiveScroll();
    updateObjectHighlightLayers();
}

void MNDocumentCanvasView::viewDidStopLiveResize()
{
    MNAcceleratedContextView::viewDidStopLiveResize();
    updateObjectContainerLayerCompositorsForChangedZoomFactor(true);
}

void MNDocumentCanvasView::viewFrameDidChange()
{
    MNAcceleratedContextView::viewFrameDidChange();
    // While automatic fitting is on, each frame change fits and centres the content again.
    if (m_autoAdjustZoomSizeToFit)
        canvasZoomSizeToFit();
}
