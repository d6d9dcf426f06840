/*
 * Paints one shared image descriptor over the full frame size of the layer. The setters only
 * store, so a new image or interpolation flag takes effect at the next draw.
 */
#include "core/canvas/MNAcceleratedContextViewImageLayer.h"

#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNAcceleratedContextViewImageLayer::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNAcceleratedContextViewImageLayer>(
                                                 "MNAcceleratedContextViewImageLayer",
                                                 MNAcceleratedContextViewBaseLayer::classInfo())
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAcceleratedContextViewImageLayer)

void MNAcceleratedContextViewImageLayer::teardown()
{
    // Released, not torn down: callers may show one image in several layers.
    m_imageDescriptor.reset();
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNAcceleratedContextViewImageLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                              const platform::Rect&)
{
    if (!context || !m_imageDescriptor)
        return;
    // The target starts at zero because drawing happens in the layer's own bounds, not its
    // parent's space: a frame of {30, 40, 200, 100} fills {0, 0, 200, 100}. The visible rectangle
    // is ignored, so a partial pass issues the whole image too.
    context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
        m_imageDescriptor, platform::Rect({0, 0}, frame().size), 0, 1.0f, m_interpolates);
}
