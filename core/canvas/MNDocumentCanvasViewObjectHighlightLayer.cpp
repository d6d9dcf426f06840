/*
 * Places and strokes one outline over a canvas object. updatePlacement must run after init and
 * again whenever the object moves, because drawing takes its geometry from the frame set there.
 * For kind 2 the draw strokes a plain rectangle inside that frame. For the other kinds it strokes
 * a path that comes from the canvas's container layer and is kept between frames in the layer's
 * own coordinates. The kept path is thrown away as soon as one of the values recorded with it
 * differs.
 */
#include "core/canvas/MNDocumentCanvasViewObjectHighlightLayer.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseDrawingContext.h"

void MNDocumentCanvasViewObjectHighlightLayer::initWithObjectToHighlight(
    std::shared_ptr<MNBaseObject> object, int type, std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> containerLayer,
    std::shared_ptr<MNAcceleratedContextView> view)
{
    m_object = std::move(object);
    m_type = type;
    m_containerLayer = std::move(containerLayer);
    initWithView(std::move(view));
}

void MNDocumentCanvasViewObjectHighlightLayer::teardown()
{
    // The kept path is torn down before the references go. With m_object null, later calls to
    // updatePlacement and to the draw method return at once.
    forgetCachedOutline();
    m_object = nullptr;
    m_containerLayer = nullptr;
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewObjectHighlightLayer::updatePlacement(bool userIsModifyingObjects)
{
    if (!m_object)
        return;
    constexpr double o = kRequiredFrameOutset;
    // The marker keeps its untransformed size and leaves rotation or skew to the layer's
    // transform. A 100 by 50 marker gets a 120 by 70 frame, shifted back by 10 so that the marker
    // itself stays in place.
    if (m_type == 2) {
        platform::AffineTransform transform;
        const auto size = m_object->sizeInCanvasForSelectionMarkerWithReturnTransform(&transform);
        const auto canvas = m_object->objectsContainer();
        // Only a marker with both sides zero is hidden here, so a horizontal line with a width and
        // no height still shows its marker. The canvas can also ask for markers to vanish while
        // objects are being modified.
        setHidden((userIsModifyingObjects && canvas && canvas->hideHandlesDuringObjectModifications()) ||
                  (size.width == 0 && size.height == 0));
        setAdditionalTransform(platform::transformConcat(platform::transformMakeTranslation(-o, -o), transform));
        setFrame(platform::Rect(0, 0, size.width + 2 * o, size.height + 2 * o));
    } else {
        const auto rect = m_object->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
        setHidden(false);
        // The negative inset grows the rectangle on all sides to leave room for the stroke: (30,
        // 40, 100, 50) becomes (20, 30, 120, 70).
        setFrame(platform::rectInset(rect, -o, -o));
    }
}

void MNDocumentCanvasViewObjectHighlightLayer::forgetCachedOutline()
{
    // The descriptor is this layer's own copy, so tearing it down leaves the container layer's
    // outline intact.
    if (m_cachedOuterPathDescriptor)
        m_cachedOuterPathDescriptor->teardown();
    m_cachedOuterPathDescriptor = nullptr;
    m_hasCache = false;
}

// Reads m_object without a check, so callers must have made sure it is set. The frame is part of
// the comparison because the kept path is translated by the frame's origin. Exact comparison of
// the zoom works because the stored value was copied from the same source.
bool MNDocumentCanvasViewObjectHighlightLayer::cacheIsCurrent() const
{
    const auto* canvasLayer = m_containerLayer.get();
    const double zoom = canvasLayer && canvasLayer->canvasView() ? canvasLayer->canvasView()->zoomFactor() : 1;
    return m_hasCache && m_cachedIsContentDirtyMagicNumber == m_object->contentIsDirtyMagicNumber() &&
           m_cachedIsGeometryDirtyMagicNumber == m_object->geometryIsDirtyMagicNumber() && m_cachedHighlightLayerType == m_type &&
           m_cachedZoomFactor == zoom && m_cachedFrame == frame();
}

// The first match wins: kind 3 has a fixed colour that labels don't change, then comes the label
// tint, then the default for the kind. An object without a label, or a label without a highlight
// colour, falls through to that default. The tint is made translucent for kind 2 only.
platform::Color MNDocumentCanvasViewObjectHighlightLayer::strokeColor() const
{
    if (m_type == 3)
        return platform::Color::rgb(0.4f, 0.7f, 0.7f, 0.75f);
    if (m_object) {
        const auto canvas = m_object->objectsContainer();
        if (canvas && canvas->tintSelectionAndHighlightColorsAccordingToAssignedLabels())
            if (const auto label = m_object->assignedLabelOrNearestLabelFromSuperObject())
                if (const auto tint = label->highlightColorToUseForLabel())
                    return m_type == 2 ? tint->withAlpha(0.75) : *tint;
    }
    if (m_type == 2)
        return MNAppearanceHelper::sharedAppearanceHelper()->defaultSelectionColor();
    return platform::Color::rgb(1, 0, 0, 1);
}

void MNDocumentCanvasViewObjectHighlightLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                                   const platform::Rect&)
{
    if (!context || !m_object || !m_containerLayer)
        return;
    constexpr double o = kRequiredFrameOutset;
    if (!cacheIsCurrent()) {
        forgetCachedOutline();
        // The values are recorded before the outline is measured, and for kind 2 as well, which
        // never measures one. cacheIsCurrent compares against exactly these fields, so a new
        // condition has to be added in both places.
        m_hasCache = true;
        m_cachedIsContentDirtyMagicNumber = m_object->contentIsDirtyMagicNumber();
        m_cachedIsGeometryDirtyMagicNumber = m_object->geometryIsDirtyMagicNumber();
        m_cachedHighlightLayerType = m_type;
        m_cachedZoomFactor = m_containerLayer->canvasView() ? m_containerLayer->canvasView()->zoomFactor() : 1;
        m_cachedFrame = frame();
    }
    const platform::Color color = strokeColor();
    if (m_type == 2) {
        // Undoes the outset of updatePlacement: in a 120 by 70 frame the stroke follows (10, 10,
        // 100, 50), the marker's own edge.
        context->strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect(o, o, frame().size.width - 2 * o, frame().size.height - 2 * o), 2, color, 1, 0);
        return;
    }
    if (!m_cachedOuterPathDescriptor) {
        ++m_outlineMeasurements;
        auto outline = m_containerLayer->pathDescriptorToBeUsedForOutlineForObject(*m_object);
        // A copy is needed because the path is translated, given another mode and later torn down
        // here, none of which may reach the container layer's descriptor. Without an outline
        // nothing is drawn, and the next draw asks again.
        auto path = outline ? std::dynamic_pointer_cast<MNPathDescriptor>(outline->copy()) : nullptr;
        if (!path)
            return;
        // The outline arrives in canvas coordinates while drawing starts at the frame's corner.
        // With a frame origin of (20, 30), the canvas point (30, 40) moves to (10, 10).
        if (frame().origin.x != 0 || frame().origin.y != 0)
            path->transformPathWithAffineTransform(platform::transformMakeTranslation(-frame().origin.x, -frame().origin.y));
        path->setPathMode(0);
        m_cachedOuterPathDescriptor = path;
    }
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        m_cachedOuterPathDescriptor, m_type == 0 ? 2 : 1, color, 1, 0);
}
