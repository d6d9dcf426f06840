/*
 * Draws a disc on the canvas and hands presses on it to a target object. create() gives the layer
 * its size, position and user data, but a press does nothing until both a target and an action
 * have been set. Pointer entry and exit only flip the hidden state, and the drawing depends on
 * nothing but the layer's size. teardown() drops the user data and the action, so later presses
 * are ignored.
 */
#include "core/canvas/MNDocumentCanvasViewPointOfInterestExternalCustomLayer.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

const platform::ClassInfo& MNDocumentCanvasViewPointOfInterestExternalCustomLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewPointOfInterestExternalCustomLayer>(
            "MNDocumentCanvasViewPointOfInterestExternalCustomLayer",
            MNDocumentCanvasViewBaseExternalCustomLayer::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<MNDocumentCanvasViewPointOfInterestExternalCustomLayer>
MNDocumentCanvasViewPointOfInterestExternalCustomLayer::create(
    platform::Point position, const std::shared_ptr<platform::Object>& userData, platform::Size size,
    const std::shared_ptr<MNDocumentCanvasView>& view)
{
    auto layer = std::make_shared<MNDocumentCanvasViewPointOfInterestExternalCustomLayer>();
    layer->initWithPositionAndUserDataAndSizeAndView(position, userData, size, view);
    return layer;
}

void MNDocumentCanvasViewPointOfInterestExternalCustomLayer::initWithPositionAndUserDataAndSizeAndView(
    platform::Point position, const std::shared_ptr<platform::Object>& userData, platform::Size size,
    const std::shared_ptr<MNDocumentCanvasView>& view)
{
    initWithView(view);
    m_userData = userData;
    setSize(size);
    setPositionInObjectsContainer(position);
}

void MNDocumentCanvasViewPointOfInterestExternalCustomLayer::teardown()
{
    m_userData.reset();
    // The action may have captured shared objects; clearing it releases them.
    m_action = nullptr;
    MNDocumentCanvasViewBaseExternalCustomLayer::teardown();
}

void MNDocumentCanvasViewPointOfInterestExternalCustomLayer::mouseDownInLayerAtCanvasPoint(
    platform::Point point)
{
    // The locked pointer keeps the target alive for the whole call, even if the action drops the
    // last other reference to it.
    auto target = m_target.lock();
    if (target && m_action)
        m_action(*target, m_userData, platform::Value(point));
}

void MNDocumentCanvasViewPointOfInterestExternalCustomLayer::mouseEnteredCanvas()
{
    MNDocumentCanvasViewBaseExternalCustomLayer::mouseEnteredCanvas();
    // A redisplay is requested only when the state flips, so a repeated entry costs nothing.
    if (hidden()) {
        setHidden(false);
        requestRedisplay();
    }
}

void MNDocumentCanvasViewPointOfInterestExternalCustomLayer::mouseExitedCanvas()
{
    MNDocumentCanvasViewBaseExternalCustomLayer::mouseExitedCanvas();
    if (!hidden()) {
        setHidden(true);
        requestRedisplay();
    }
}

std::optional<platform::Rect>
MNDocumentCanvasViewPointOfInterestExternalCustomLayer::ellipseRectForBounds(platform::Size size)
{
    // Negated comparisons make a NaN side count as empty too.
    if (!(size.width > 0) || !(size.height > 0))
        return std::nullopt;
    platform::Rect rect(0, 0, size.width, size.height);
    // The inset is half the 3-unit ring, so the ring's outer edge meets the bounds: a 24 by 24
    // layer gives (1.5, 1.5, 21, 21). With a side of 3 or less the inset would leave no area, so
    // the full rectangle is used.
    if (size.width > 3 && size.height > 3)
        rect = platform::Rect(1.5, 1.5, size.width - 3, size.height - 3);
    return rect;
}

void MNDocumentCanvasViewPointOfInterestExternalCustomLayer::drawInContextWithVisibleRectInBounds(
    MNBaseDrawingContext* context, const platform::Rect&)
{
    const auto rect = ellipseRectForBounds(frame().size);
    if (!context || !rect)
        return;
    auto path = MNPathDescriptor::create(platform::Path::fromEllipseInRect(*rect));
    context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        path, platform::Color::rgb(0, 0, 0, 1), 1, 0);
    path->setPathMode(1);
    // The ring is stroked after the fill because its inner half overlaps the disc's edge.
    path->setStrokeLineWidth(3);
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        path, 3, platform::Color::rgb(1, 1, 1, 1), 1, 0);
    path->teardown();
}
