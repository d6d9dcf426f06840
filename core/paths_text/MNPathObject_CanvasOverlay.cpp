// What point editing draws over the canvas: the selected segments, the outline, and the
// feedback of the action a press would perform (marker, brush circle, rubber band, freehand
// trace). Widths divided by the zoom factor look the same at every zoom.

#include "core/render/MNAppearanceHelper.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPreferenceController.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace {
using platform::Point;

constexpr platform::Color kHighlightColor = platform::Color::rgb(0.1f, 0.6f, 1.0f, 1.0f);
constexpr platform::Color kRemoveColor = platform::Color::rgb(0.75f, 0.0f, 0.0f, 1.0f);

// The line width travels inside the descriptor, because the fill call that strokeShape makes has
// no width parameter.
std::shared_ptr<MNPathDescriptor> strokeOf(const platform::Path& path, double width)
{
    auto descriptor = MNPathDescriptor::create(path);
    descriptor->setPathMode(1);
    descriptor->setStrokeLineWidth(static_cast<float>(width));
    return descriptor;
}

void strokeShape(MNBaseDrawingContext& context, const platform::Path& path, double width,
                 const platform::Color& color, double alpha = 1.0)
{
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(strokeOf(path, width), color,
                                                                                alpha, 0);
}

// A point counts as pending unless both coordinates hold the sentinel, so a real point that shares
// one coordinate with it is still drawn.
bool hasPendingPoint(Point p)
{
    return !(p.x == MNPathObject::kNoPendingPoint && p.y == MNPathObject::kNoPendingPoint);
}
} // namespace

// The object must be in single-object tool mode and be one of the canvas's selected objects,
// compared by identity. Testing the mode first avoids fetching the selection when the answer is
// already no.
bool MNPathObject::needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices& canvas)
{
    if (!isInSingleObjectToolMode())
        return false;
    const auto selected = canvas.selectedObjects();
    return std::any_of(selected.begin(), selected.end(), [this](const auto& o) { return o.get() == this; });
}

void MNPathObject::drawOverlayBackgroundInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices&,
                                                  const platform::Rect& bounds)
{
    if (!MNPreferenceController::userDefaults().boolForKey(
            MondrelCorePreference_FadeOutBackgroundWhenEditingPaths))
        return;
    // Painting at 0.6 alpha dims what already lies under the bounds instead of hiding it.
    context.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        bounds, MNAppearanceHelper::sharedAppearanceHelper()->opaqueBackgroundColor(), 0.6, 0);
}

// Two coordinate spaces meet here. Anchors, the insertion point and the freehand points are local
// and go through the mask transform, while the append point and the brush points are used as they
// are. Transforming the second group too, or leaving out the first, would draw the feedback away
// from the pointer once the object is moved or scaled. Later steps paint over earlier ones.
void MNPathObject::drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& canvas)
{
    const double z = canvas.zoomFactor();
    // The negated form also turns away NaN, which `z <= 0` would let through. The divisions by z
    // below depend on this test.
    if (!(z > 0))
        return;
    const platform::AffineTransform t = maskTransform();
    const platform::Color artwork = MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor();
    const auto justAdded = justAddedPathElement.lock();

    // 1. Highlighted segments.
    std::vector<std::pair<ElementPointer, double>> highlighted;
    // Converted to the handle provider type once, so that the comparison in the loop is between
    // pointers of the same base.
    const MNDocumentCanvasViewHandleProvider* self = this;
    for (const auto& handle : canvas.selectedHandles()) {
        if (!handle || handle->object().get() != self)
            continue;
        // The index is tested for presence, not for its value, so the element at index 0 still
        // counts. A handle can outlive its element's place in the list, and such an element is
        // skipped.
        if (auto element = handle->userData().objectAs<MNPathObjectPathElement>();
            element && indexOfPathElement(element.get()))
            highlighted.emplace_back(element, 0.4);
    }
    // The segment that would receive a new point is drawn at full alpha, against 0.4 for selected
    // ones. It is left out while an element that was just added is still alive.
    if (auto insertion = insertionElement.lock();
        insertion && !justAdded && indexOfPathElement(insertion.get()))
        highlighted.emplace_back(insertion, 1.0);
    for (const auto& [element, alpha] : highlighted)
        if (auto segment = element->pathWithPathElementSegment())
            strokeShape(context, segment->copyByTransforming(t), 5 / z, kHighlightColor, alpha);

    // 2. Outline.
    if (auto constructed = constructPath()) {
        // constructPath hands out its cached descriptor, so the transform and the path mode go
        // onto a copy. Changing the original would distort later uses of the cache.
        auto outline = platform::copyAs<MNPathDescriptor>(*constructed);
        outline->transformPathWithAffineTransform(t);
        outline->setPathMode(0);
        context.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            outline, 1.0, artwork, 0.9, 0);
    }

    // 3. Point marker.
    const std::int32_t action = proposedMouseDownAction;
    if (!justAdded) {
        if (action == ActionInsert) {
            const Point p = insertionPointForElement;
            // The ring is centred on the point: at zoom 2 the box starts 1.5 before it and is 3
            // wide. The local point is mapped by passing the transform to the ellipse, so the
            // object's scale and rotation shape this ring as well.
            strokeShape(
                context,
                platform::Path::fromEllipseInRect(platform::Rect(p.x - 3 / z, p.y - 3 / z, 6 / z, 6 / z), &t),
                1.5 / z, artwork);
        } else if ((action == ActionPrepend || action == ActionAppend) &&
                   hasPendingPoint(appendPointForNewElement)) {
            const Point p = appendPointForNewElement;
            strokeShape(
                context,
                platform::Path::fromEllipseInRect(platform::Rect(p.x - 3 / z, p.y - 3 / z, 6 / z, 6 / z)),
                1.5 / z, artwork);
        }
        // 4. Brush circle.
        const Point brush = action == ActionRemove   ? selectionPointForRemovePoints
                            : action == ActionSelect ? selectionPointForSelectPoints
                                                     : selectionPointForDeselectPoints;
        // A brush point at exactly (0, 0) counts as not set. The action is checked again because
        // the choice above falls back to the deselect point for unrelated actions.
        if ((action == ActionRemove || action == ActionSelect || action == ActionDeselect) &&
            (brush.x != 0 || brush.y != 0))
            strokeShape(context,
                        platform::Path::fromEllipseInRect(
                            platform::Rect(brush.x - 10 / z, brush.y - 10 / z, 20 / z, 20 / z)),
                        1.5 / z, action == ActionSelect ? artwork : kRemoveColor);
    }

    // 5. Rubber band.
    if ((action == ActionPrepend || action == ActionAppend) && !m_pathElements.empty() &&
        hasPendingPoint(appendPointForNewElement)) {
        // Prepending starts the band at the first anchor of the whole list and appending at the
        // last one, whichever run they belong to. The anchor needs the transform, the pointer end
        // does not.
        const auto& from = action == ActionPrepend ? m_pathElements.front() : m_pathElements.back();
        platform::MutablePath band;
        band.moveTo(platform::pointApplyTransform(from->relativePosition(), t));
        band.lineTo(appendPointForNewElement);
        strokeShape(context, band.path(), 2 / z, kHighlightColor);
    }

    // 6. Freehand trace.
    if (action == ActionFreehand && !currentFreehandPointsToAddToPathElements.empty()) {
        const auto& points = currentFreehandPointsToAddToPathElements;
        platform::MutablePath trace;
        trace.addLines(points.data(), points.size(), &t);
        strokeShape(context, trace.path(), 1 / z, artwork);
        // A filled dot marks where the stroke began, which is where its end has to return to close
        // the curve.
        const Point first = points.front();
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            MNPathDescriptor::create(platform::Path::fromEllipseInRect(
                platform::Rect(first.x - 2 / z, first.y - 2 / z, 4 / z, 4 / z), &t)),
            artwork, 1.0, 0);
    }
}
