/*
 * Fills the layer with the colour behind canvases and then, when there is a placement, lays a
 * checkerboard over it. checkerboardPlacement decides from the canvas view's state whether a
 * pattern is due, at which scale and over which rectangle; the draw method picks the colours and
 * hands the result to the draw cache. That cache lives from initWithView to teardown, and without
 * it there is no placement.
 */
#include "core/canvas/MNDocumentCanvasViewBackgroundLayer.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/helpers/HVColorHelper.h"
#include "core/paint/MNCheckerboardDrawCache.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

#include <cmath>

const platform::ClassInfo& MNDocumentCanvasViewBackgroundLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewBackgroundLayer>("MNDocumentCanvasViewBackgroundLayer",
                                                                   MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

MNDocumentCanvasViewBackgroundLayer::~MNDocumentCanvasViewBackgroundLayer() = default;

void MNDocumentCanvasViewBackgroundLayer::initWithView(std::shared_ptr<MNAcceleratedContextView> view)
{
    MNAcceleratedContextViewBaseLayer::initWithView(std::move(view));
    m_checkerboardDrawCache = std::make_shared<MNCheckerboardDrawCache>();
    m_checkerboardDrawCache->setCheckerboardSize(kCheckerboardSize);
}

void MNDocumentCanvasViewBackgroundLayer::teardown()
{
    if (m_checkerboardDrawCache) {
        m_checkerboardDrawCache->teardown();
        m_checkerboardDrawCache.reset();
    }
    MNAcceleratedContextViewBaseLayer::teardown();
}

std::optional<MNDocumentCanvasViewBackgroundLayer::CheckerboardPlacement>
MNDocumentCanvasViewBackgroundLayer::checkerboardPlacement() const
{
    const auto* canvasView = dynamic_cast<const MNDocumentCanvasView*>(view().get());
    if (!canvasView || !m_checkerboardDrawCache)
        return std::nullopt;
    CheckerboardPlacement placement;
    placement.focusMode = canvasView->isInFocusMode();
    if (!placement.focusMode && !canvasView->alwaysDrawCheckerboardPattern())
        return std::nullopt;
    const double s = canvasView->zoomFactor() * (placement.focusMode ? 1 : 3);
    const double period = 2 * s * m_checkerboardDrawCache->checkerboardSize();
    // The negated comparison also rejects a NaN period, along with zero and negative ones; fmod
    // below needs a finite, non-zero divisor.
    if (!(period > 0) || !std::isfinite(period))
        return std::nullopt;
    // fmod keeps the offset's sign, so ox lies between -period and period; starting one period
    // earlier and adding two to the size covers the frame either way. Outside focus mode at zoom
    // 1, s is 3 and period 42: offset 100 gives ox 16 and a span from -26 to width + 58, offset
    // -100 gives ox -16 and a span from -58 to width + 26.
    const double ox = std::fmod(m_checkerboardOffset.x, period);
    const double oy = std::fmod(m_checkerboardOffset.y, period);
    placement.scale = s;
    placement.rect = platform::Rect(ox - period, oy - period, frame().size.width + 2 * period, frame().size.height + 2 * period);
    return placement;
}

void MNDocumentCanvasViewBackgroundLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&)
{
    if (!context || !view() || !view()->rendersOpaqueBackground())
        return;
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(platform::Rect({0, 0}, frame().size),
                                                                                 appearance->backgroundColorBehindCanvas(), 1, 17);
    const auto placement = checkerboardPlacement();
    if (!placement)
        return;
    auto color1 = appearance->canvasBackgroundPatternColor1();
    auto color2 = appearance->canvasBackgroundPatternColor2();
    if (!placement->focusMode) {
        color1 = HVColorHelper::platformColorWithAlpha(color1, 0.15f);
        color2 = HVColorHelper::platformColorWithAlpha(color2, 0.075f);
    }
    // The cache needs no null check here, because a placement is returned only while it exists.
    m_checkerboardDrawCache->drawCheckerboardInContext(context, color1, color2, placement->scale, placement->rect);
}
