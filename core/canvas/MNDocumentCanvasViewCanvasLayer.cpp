/*
 * Paints a canvas's background and the border around it, asking the objects container layer at
 * each draw which of these apply. Initialisation stores that layer as a plain pointer and makes
 * the checkerboard cache; teardown drops both, and drawing does nothing without the pointer. A
 * draw first works out whether the border can touch the part being redrawn, then paints the
 * background group and the faint frame, each under its own switch. Fills cover the canvas bounds,
 * while borders are moved outward so that the two do not overlap.
 */
#include "core/canvas/MNDocumentCanvasViewCanvasLayer.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNCheckerboardDrawCache.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewCanvasLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewCanvasLayer>("MNDocumentCanvasViewCanvasLayer",
                                                               MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

MNDocumentCanvasViewCanvasLayer::~MNDocumentCanvasViewCanvasLayer() = default;

void MNDocumentCanvasViewCanvasLayer::initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                                          MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    // The pointer does not keep the owner alive, so teardown has to run before the owner goes
    // away.
    m_objectsContainerLayer = owner;
    m_checkerboardDrawCache = std::make_shared<MNCheckerboardDrawCache>();
    m_checkerboardDrawCache->setCheckerboardSize(kCheckerboardSize);
    // The border lies just outside the canvas.
    setDrawsContentBeyondBoundsOfLayer(true);
}

void MNDocumentCanvasViewCanvasLayer::teardown()
{
    // From here on drawsSelectionBorder answers false and a draw returns at once, even while the
    // base class is still being torn down.
    m_objectsContainerLayer = nullptr;
    // The test lets teardown run twice, or before initialisation, without touching an absent
    // cache.
    if (m_checkerboardDrawCache) {
        m_checkerboardDrawCache->teardown();
        m_checkerboardDrawCache.reset();
    }
    MNAcceleratedContextViewBaseLayer::teardown();
}

bool MNDocumentCanvasViewCanvasLayer::drawsSelectionBorder() const
{
    const auto* owner = m_objectsContainerLayer;
    const auto* canvasView = owner ? owner->canvasView() : nullptr;
    // With a single canvas there is nothing to tell apart, so even an active, editable canvas gets
    // only the faint border then.
    return canvasView && canvasView->isUserEditable() && (owner->isActive() || owner->isDropTarget()) &&
           canvasView->document() && canvasView->document()->objectsContainers().size() >= 2;
}

void MNDocumentCanvasViewCanvasLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                          const platform::Rect& visible)
{
    if (!context || !m_objectsContainerLayer)
        return;
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    const platform::Rect bounds({0, 0}, frame().size);
    // One device pixel in layer units: at a contents scale of 2 it is 0.5. A scale of zero or less
    // counts as 1.
    const double devicePixel = 1 / (context->contentsScale() > 0 ? context->contentsScale() : 1);
    // The border lies wholly outside the canvas. A part being redrawn that keeps clear of the
    // edges shows none of it, and a translucent border is stroked through a layer of its own,
    // which would cost the frame a pass for each such part.
    const bool borderMayShow = !(visible.size.width > 0 && visible.size.height > 0) ||
                               !platform::rectContainsRect(platform::rectInset(bounds, 2 * devicePixel, 2 * devicePixel),
                                                           visible);
    auto border = [&](double w, const platform::Color& color, double alpha) {
        // An empty visible rectangle counts as a full redraw, so the border is then drawn.
        if (!borderMayShow)
            return;
        // A stroke is centred on its outline, so the outline moves out by half the width. For w =
        // 2 and a canvas of 100 by 50 it starts at (-1, -1) and measures 102 by 52; the stroke
        // then covers -2 to 0 and ends at the canvas edge.
        const platform::Rect outline(-w / 2, -w / 2, bounds.size.width + w, bounds.size.height + w);
        context->strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(outline, w, color,
                                                                                                             alpha, 0);
    };
    if (m_objectsContainerLayer->drawCanvasLayerBackground()) {
        if (drawsSelectionBorder()) {
            // A canvas that is active keeps the full colour even while it is a drop target; half
            // strength is for a target that is not active.
            const bool onlyDropTarget = m_objectsContainerLayer->isDropTarget() && !m_objectsContainerLayer->isActive();
            border(kSelectionBorderWidth, appearance->defaultSelectionColor(), onlyDropTarget ? 0.5 : 1);
        } else {
            border(devicePixel, appearance->invertedOpaqueBackgroundColor(), 0.03);
        }
        const auto* canvasView = m_objectsContainerLayer->canvasView();
        const auto& container = m_objectsContainerLayer->objectsContainer();
        // In this mode neither the container's colour nor the checkerboard is used, so a
        // translucent background does not matter here.
        if (canvasView && canvasView->renderingMode() == 2) {
            context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(bounds, appearance->lineArtworkBackgroundColor(),
                                                                                         1, 0);
        } else if (container) {
            const auto color = container->backgroundColor();
            if (color.alpha() < 1) {
                const double width = container->size().width;
                // The pattern is scaled with the canvas: a container 200 wide shown in bounds 400
                // wide gives 2. A zero width gives 1 instead of a division by zero.
                const double scale = width > 0 ? bounds.size.width / width : 1;
                m_checkerboardDrawCache->drawCheckerboardInContext(context, appearance->canvasBackgroundPatternColor1(),
                                                                  appearance->canvasBackgroundPatternColor2(), scale, bounds);
            }
            // The colour goes over the checkerboard, so the order matters: the pattern shows
            // through as far as the colour is translucent.
            context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(bounds, color, 1, 0);
        }
    }
    // Tested apart from the background switch; the focus mode layer turns the background off and
    // this frame on.
    if (m_objectsContainerLayer->drawCanvasLayerFaintBorder()) {
        context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(bounds, appearance->opaqueBackgroundColor(), 0.1, 0);
        border(devicePixel, appearance->invertedOpaqueBackgroundColor(), 0.1);
    }
}
