/*
 * Keeps a thin strip layer in step with a ruler guide and the canvas zoom, and draws the guide as
 * a one-pixel line in the middle of the strip. updateLayer() derives the frame from the guide's
 * position and, when labels exist, refreshes their text and places. setIsCurrentlyMoving() creates
 * the labels when a drag starts and removes them when it ends. The owning container layer is held
 * by raw pointer; once teardown() has cleared it, updating and drawing return at once.
 */
#include "core/canvas/MNDocumentCanvasViewRulerGuideLayer.h"

#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

#include <cmath>

const platform::ClassInfo& MNDocumentCanvasViewRulerGuideLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewRulerGuideLayer>("MNDocumentCanvasViewRulerGuideLayer",
                                                                   MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewRulerGuideLayer::initWithRulerGuideAndObjectsContainerLayer(
    const std::shared_ptr<MNObjectsContainerRulerGuide>& guide, MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    // Without an owner, or an owner without a canvas view, the layer is set up with a null view.
    std::shared_ptr<MNAcceleratedContextView> view;
    if (owner && owner->canvasView())
        view = std::static_pointer_cast<MNAcceleratedContextView>(owner->canvasView()->shared_from_this());
    initWithView(view);
    m_objectsContainerLayer = owner;
    m_rulerGuide = guide;
}

void MNDocumentCanvasViewRulerGuideLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    m_measurementUnitManager.reset();
    m_rulerGuide.reset();
    // The loop goes over the addresses of the two fields, so that reset() empties the fields
    // themselves and not copies.
    for (auto* label : {&m_topLabelLayer, &m_bottomLabelLayer}) {
        if (*label) {
            (*label)->removeFromSuperLayer();
            (*label)->teardown();
            label->reset();
        }
    }
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewRulerGuideLayer::setMeasurementUnitManager(const std::shared_ptr<MNMeasurementUnitManager>& manager)
{
    // Only stored: labels already on screen keep their text until the next updateLayer().
    m_measurementUnitManager = manager;
}

void MNDocumentCanvasViewRulerGuideLayer::setIsCurrentlyMoving(bool moving)
{
    if (m_isCurrentlyMoving == moving)
        return;
    m_isCurrentlyMoving = moving;
    if (moving) {
        if (m_topLabelLayer)
            return;
        // The alignment is chosen once, from the guide's direction when the drag starts;
        // updateLayer() changes only text and frames.
        const bool horizontal = m_rulerGuide && m_rulerGuide->isHorizontal();
        const auto font = HVFontsHelper::defaultPlattformFontOfSize(12);
        const auto color = MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor();
        auto make = [&](std::int32_t alignment) {
            auto label = std::make_shared<MNAcceleratedContextViewTextLayer>();
            label->initWithView(view());
            label->beginChangingProperties();
            label->setFont(font);
            label->setColor(color);
            label->setTextAlignment(alignment);
            label->endChangingProperties();
            addSubLayer(label);
            return label;
        };
        m_topLabelLayer = make(horizontal ? 2 : 1);
        m_bottomLabelLayer = make(horizontal ? 2 : 0);
        // The new labels have neither text nor frame until this call fills them in.
        updateLayer();
        requestRedisplay();
    } else {
        for (auto* label : {&m_topLabelLayer, &m_bottomLabelLayer}) {
            if (*label) {
                (*label)->removeFromSuperLayer();
                (*label)->teardown();
                label->reset();
            }
        }
    }
}

void MNDocumentCanvasViewRulerGuideLayer::updateLayer()
{
    if (!m_objectsContainerLayer || !m_rulerGuide || !m_objectsContainerLayer->objectsContainer())
        return;
    // A "horizontal" guide has its position along x, so its line and strip run the full height of
    // the canvas; the other kind has its position along y and runs the full width.
    const double z = m_objectsContainerLayer->zoomFactorAdjustedForPixelRounding();
    const auto size = m_objectsContainerLayer->objectsContainer()->size();
    const double d = m_rulerGuide->position();
    const bool horizontal = m_rulerGuide->isHorizontal();
    // With position 100 and zoom 2 the strip starts at 200 - 3 = 197, and the line drawn 3 units
    // into it falls on 200. Rounding keeps the strip's origin on whole units.
    double f = std::round(d * z - kStripWidth / 2);
    // A guide far off the canvas would give a frame no drawing can use.
    if (!std::isfinite(f))
        f = 0;
    // std::clamp lets NaN through, which is why the finite test has to come first.
    f = std::clamp(f, -1e7, 1e7);
    if (horizontal)
        setFrame(platform::Rect(f, 0, kStripWidth, z * size.height));
    else
        setFrame(platform::Rect(0, f, z * size.width, kStripWidth));
    if (!m_topLabelLayer || !m_bottomLabelLayer)
        return;
    std::u16string text;
    const double extent = horizontal ? size.width : size.height;
    // A guide dragged off the canvas, or one with no unit manager, gets empty labels instead of a
    // number.
    if (m_measurementUnitManager && d >= 0 && d <= extent) {
        // Positions along y are counted from the opposite edge: 100 on a canvas 800 high is
        // converted as 700.
        const double value = m_measurementUnitManager->convertLengthFromCanvasToMeasurementUnit(horizontal ? d : size.height - d);
        text = HVTextDrawingHelper::utf16StringFromUTF8String(
            m_measurementUnitManager->numberFormatterForMeasurementUnit().stringFromNumber(value));
    }
    const double W = frame().size.width, H = frame().size.height;
    m_topLabelLayer->beginChangingProperties();
    m_bottomLabelLayer->beginChangingProperties();
    m_topLabelLayer->setString(text);
    m_bottomLabelLayer->setString(text);
    // The labels lie outside the strip's own bounds, 2 units beyond either end of the line and
    // centred on it. For a line running along x, the "top" label is the one beyond the left end.
    if (horizontal) {
        m_topLabelLayer->setFrame(platform::Rect(W / 2 - 50, -18, 100, 16));
        m_bottomLabelLayer->setFrame(platform::Rect(W / 2 - 50, H + 2, 100, 16));
    } else {
        m_topLabelLayer->setFrame(platform::Rect(-102, H / 2 - 8, 100, 16));
        m_bottomLabelLayer->setFrame(platform::Rect(W + 2, H / 2 - 8, 100, 16));
    }
    m_topLabelLayer->endChangingProperties();
    m_bottomLabelLayer->endChangingProperties();
}

void MNDocumentCanvasViewRulerGuideLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&)
{
    if (!context || !m_rulerGuide || !m_objectsContainerLayer || !m_objectsContainerLayer->objectsContainer())
        return;
    // The line sits at 3, half of kStripWidth, so changing the strip's width means changing these
    // coordinates too.
    const double W = frame().size.width, H = frame().size.height;
    platform::MutablePath path;
    if (m_rulerGuide->isHorizontal())
        MNDocumentCanvasViewRulerLayer::appendHairline({3, 0}, {3, H}, path, context);
    else
        MNDocumentCanvasViewRulerLayer::appendHairline({0, 3}, {W, 3}, path, context);
    // A width of 1 / scale is one device pixel; a scale that is zero or negative counts as 1.
    const double scale = context->contentsScale() > 0 ? context->contentsScale() : 1;
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(path.path()), 1 / scale, m_objectsContainerLayer->objectsContainer()->rulerGuideColor(), 1, 0);
}
