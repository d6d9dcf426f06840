/*
 * Turns one object's box into a strip along a ruler and paints it. update() measures the object in
 * canvas units, scales the box by the owner's zoom, cuts it to the ruler's length and keeps the
 * result as this layer's frame, plus two flags for the ends that survived the cut. Drawing takes
 * its geometry from that frame and those flags, so update() must run again after a change of zoom,
 * ruler size or object.
 */
#include "core/canvas/MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer.h"

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

#include <cmath>

const platform::ClassInfo& MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer>(
            "MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer", MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer::initWithViewAndObjectAndRulerLayer(
    const std::shared_ptr<MNAcceleratedContextView>& view, const std::shared_ptr<MNBaseObject>& object,
    MNDocumentCanvasViewRulerLayer* ruler)
{
    initWithView(view);
    m_object = object;
    m_rulerLayer = ruler;
}

void MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer::teardown()
{
    m_object.reset();
    // The ruler is a plain pointer that keeps nothing alive; once it is null, update() and drawing
    // return early.
    m_rulerLayer = nullptr;
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer::update()
{
    const auto object = m_object.lock();
    // Leaving here keeps the previous frame and hidden state as they were.
    if (!object || !m_rulerLayer || !object->hasValidMaskRect())
        return;
    // The cached box is in canvas units, so a change of zoom alone reuses it and just the scaling
    // below is redone.
    if (!m_hasCachedRect || object->geometryIsDirtyMagicNumber() != m_cachedObjectRectObjectGeometryMagicNumber ||
        object->contentIsDirtyMagicNumber() != m_cachedObjectRectObjectContentMagicNumber) {
        m_hasCachedRect = true;
        m_cachedObjectRectObjectGeometryMagicNumber = object->geometryIsDirtyMagicNumber();
        m_cachedObjectRectObjectContentMagicNumber = object->contentIsDirtyMagicNumber();
        platform::AffineTransform t;
        // All four corners are transformed because the object may be rotated: a 100 by 50 object
        // turned by 90 degrees needs a box 50 wide and 100 high.
        const auto s = object->sizeInCanvasForSelectionMarkerWithReturnTransform(&t);
        m_cachedObjectRect = HVGeometryHelper::boundsOfPoints({platform::pointApplyTransform({0, 0}, t),
                                                               platform::pointApplyTransform({s.width, 0}, t),
                                                               platform::pointApplyTransform({0, s.height}, t),
                                                               platform::pointApplyTransform({s.width, s.height}, t)});
    }
    m_shoulDrawStartMark = m_shoulDrawEndMark = true;
    const auto* owner = m_rulerLayer->objectsContainerLayer();
    const float z = owner ? static_cast<float>(owner->zoomFactorAdjustedForPixelRounding()) : 1.0f;
    const double W = m_rulerLayer->frame().size.width, H = m_rulerLayer->frame().size.height;
    const auto& r = m_cachedObjectRect;
    double x, y, w, h;
    if (m_rulerLayer->isHorizontal()) {
        x = std::floor(r.origin.x * z);
        w = std::round(r.size.width * z);
        // Cuts off what lies before the ruler's origin. With origin -10, width 40 and zoom 2, x is
        // -20 and w is 80; w becomes 60, x becomes 0 and the start stroke is dropped.
        if (x < 0) {
            m_shoulDrawStartMark = false;
            w += x;
            x = 0;
        }
        // Across the ruler the strip takes a quarter of the thickness: at H = 20 it is 5 high,
        // starting at 14 when flipped and at 1 otherwise.
        y = m_rulerLayer->isFlipped() ? std::round(0.7 * H) : std::round(0.05 * H);
        h = std::ceil(0.25 * H);
        // With W = 500, x = 450 and w = 80 the strip is cut to 50. An object wholly past the end
        // gets a negative length here, which the check below turns into hiding.
        if (std::floor(x + w) > W) {
            m_shoulDrawEndMark = false;
            w = W - x;
        }
    } else {
        x = m_rulerLayer->isFlipped() ? std::round(0.05 * W) : std::round(0.7 * W);
        y = std::floor(r.origin.y * z);
        h = std::ceil(r.size.height * z);
        if (y < 0) {
            m_shoulDrawStartMark = false;
            h += y;
            y = 0;
        }
        w = std::round(0.25 * W);
        if (std::floor(y + h) > H) {
            m_shoulDrawEndMark = false;
            h = H - y;
        }
    }
    // Written as a negated comparison so that a NaN length hides the layer too.
    if (!(w > 0) || !(h > 0)) {
        setHidden(true);
        return;
    }
    // Needed because an earlier call may have hidden the layer while the object was off the ruler.
    setHidden(false);
    setFrame(platform::Rect(x, y, w, h));
}

void MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                                                      const platform::Rect&)
{
    const auto object = m_object.lock();
    if (!context || !object || !m_rulerLayer)
        return;
    const double w = frame().size.width, h = frame().size.height;
    platform::Color color = platform::Color::rgb(0.25, 0.75, 1.0, 1.0);
    const auto container = object->objectsContainer();
    // The blue above stays unless the container asks for label tints, a label is found and that
    // label supplies a colour.
    if (container && container->tintSelectionAndHighlightColorsAccordingToAssignedLabels()) {
        if (const auto label = object->assignedLabelOrNearestLabelFromSuperObject()) {
            if (const auto tint = label->highlightColorToUseForLabel())
                color = *tint;
        }
    }
    // The bar is stroked 1 / scale wide, one device pixel: 0.5 points at scale 2. A scale that is
    // not positive counts as 1, which avoids a division by zero.
    const double scale = context->contentsScale() > 0 ? context->contentsScale() : 1;
    platform::MutablePath bar, marks;
    if (m_rulerLayer->isHorizontal()) {
        const double m = std::round(h / 2);
        bar.moveTo({0.5, m});
        bar.lineTo({w, m});
        if (m_shoulDrawStartMark) {
            // Set in by 1 so the stroke, 2 points wide, covers 0 to 2 and stays inside the layer.
            marks.moveTo({1, 0});
            marks.lineTo({1, h});
        }
        if (m_shoulDrawEndMark) {
            marks.moveTo({w, 0});
            marks.lineTo({w, h});
        }
    } else {
        const double m = std::round(w / 2);
        bar.moveTo({m, 1});
        bar.lineTo({m, h});
        if (m_shoulDrawStartMark) {
            marks.moveTo({0, 1});
            marks.lineTo({w, 1});
        }
        if (m_shoulDrawEndMark) {
            marks.moveTo({0, h});
            marks.lineTo({w, h});
        }
    }
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(bar.path()), 1 / scale, color, 1, 0);
    // Empty when the object runs past both ends of the ruler; then the bar alone is drawn.
    if (!marks.isEmpty())
        context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            MNPathDescriptor::create(marks.path()), 2, color, 1, 0);
}
