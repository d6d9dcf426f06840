#include "core/canvas/MNDocumentCanvasViewObjectHighlightLayer.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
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
    m_object = nullptr;
    m_containerLayer = nullptr;
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewObjectHighlightLayer::updatePlacement(bool userIsModifyingObjects)
{
    if (!m_object)
        return;
    constexpr double o = kRequiredFrameOutset;
    if (m_type == 2) {
        platform::AffineTransform transform;
        const auto size = m_object->sizeInCanvasForSelectionMarkerWithReturnTransform(&transform);
        const auto canvas = m_object->objectsContainer();
        setHidden((userIsModifyingObjects && canvas && canvas->hideHandlesDuringObjectModifications()) ||
                  (size.width == 0 && size.height == 0));
        setAdditionalTransform(platform::transformConcat(platform::transformMakeTranslation(-o, -o), transform));
        setFrame(platform::Rect(0, 0, size.width + 2 * o, size.height + 2 * o));
    } else {
        const auto rect = m_object->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
        setHidden(false);
        setFrame(platform::rectInset(rect, -o, -o));
    }
}

void MNDocumentCanvasViewObjectHighlightLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                                   const platform::Rect&)
{
    if (!context || !m_object || !m_containerLayer)
        return;
    constexpr double o = kRequiredFrameOutset;
    if (m_type == 2) {
        const auto color = MNAppearanceHelper::sharedAppearanceHelper()->defaultSelectionColor();
        context->strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect(o, o, frame().size.width - 2 * o, frame().size.height - 2 * o), 2, color, 1, 0);
        return;
    }
    auto outline = m_containerLayer->pathDescriptorToBeUsedForOutlineForObject(*m_object);
    if (!outline)
        return;
    auto path = std::dynamic_pointer_cast<MNPathDescriptor>(outline->copy());
    if (!path)
        return;
    if (frame().origin.x != 0 || frame().origin.y != 0)
        path->transformPathWithAffineTransform(platform::transformMakeTranslation(-frame().origin.x, -frame().origin.y));
    path->setPathMode(0);
    const auto color = m_type == 3 ? platform::Color::rgb(0.4, 0.7, 0.7, 0.75) : platform::Color::rgb(1, 0, 0, 1);
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, m_type == 0 ? 2 : 1,
                                                                                                  color, 1, 0);
}
