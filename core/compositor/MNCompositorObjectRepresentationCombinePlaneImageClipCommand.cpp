/*
 * Holds one image and uses it as a clip around the commands that follow it in a combine plane. The
 * draw pushes one clip and the reset pops one, so both test the same rendering mode and have to
 * stay in step. The image is treated as owned by the command: replacing it or tearing the command
 * down tears it down too, which is why a copied command gets its own copy of the image.
 */
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneImageClipCommand.h"

#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNCompositorObjectRepresentationCombinePlaneImageClipCommand::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorObjectRepresentationCombinePlaneImageClipCommand>(
            "MNCompositorObjectRepresentationCombinePlaneImageClipCommand",
            MNCompositorObjectRepresentationCombinePlaneBaseCommand::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorObjectRepresentationCombinePlaneImageClipCommand)

std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneImageClipCommand>
MNCompositorObjectRepresentationCombinePlaneImageClipCommand::initWithClipImageDescriptor(
    std::shared_ptr<MNImageDescriptor> descriptor)
{
    auto command = std::make_shared<MNCompositorObjectRepresentationCombinePlaneImageClipCommand>();
    command->m_clipImageDescriptor = std::move(descriptor);
    return command;
}

void MNCompositorObjectRepresentationCombinePlaneImageClipCommand::teardown()
{
    if (m_clipImageDescriptor)
        m_clipImageDescriptor->teardown();
    m_clipImageDescriptor.reset();
    MNCompositorObjectRepresentationCombinePlaneBaseCommand::teardown();
}

void MNCompositorObjectRepresentationCombinePlaneImageClipCommand::setClipImageDescriptor(
    const std::shared_ptr<MNImageDescriptor>& descriptor)
{
    // The comparison has to come first: tearing down a descriptor that is then stored again would
    // leave the command holding a dead image.
    if (descriptor == m_clipImageDescriptor)
        return;
    if (m_clipImageDescriptor)
        m_clipImageDescriptor->teardown();
    m_clipImageDescriptor = descriptor;
}

MNCompositorObjectRepresentationCombinePlaneBaseCommand::CommandPointer
MNCompositorObjectRepresentationCombinePlaneImageClipCommand::newCommandOfSameClass() const
{
    // Copies the descriptor, because with a shared one the teardown of either command would end
    // the image of the other. A command without a descriptor yields one without a descriptor.
    return initWithClipImageDescriptor(m_clipImageDescriptor ? platform::copyAs<MNImageDescriptor>(m_clipImageDescriptor)
                                                             : nullptr);
}

void MNCompositorObjectRepresentationCombinePlaneImageClipCommand::drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
    MNBaseDrawingContext& context, bool, std::int32_t renderingMode, double)
{
    if (renderingMode == MNCompositorObjectRepresentationBasePlane::kRenderingModeWireframe)
        return;
    // The rect is in the combine plane's own coordinates: a 200 by 100 plane at 30, 40 gives 0, 0,
    // 200, 100. If the plane is gone the rect is empty, yet a clip is still added, because the
    // reset removes one without checking for the plane.
    const auto plane = combinePlane();
    const platform::Rect rect =
        plane ? platform::Rect(0, 0, plane->rect().size.width, plane->rect().size.height) : platform::Rect();
    context.addClipToImageWithRect(m_clipImageDescriptor, rect);
}

void MNCompositorObjectRepresentationCombinePlaneImageClipCommand::
    resetCommandAfterDrawingAllOtherCommandsInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool, std::int32_t renderingMode, double)
{
    if (renderingMode != MNCompositorObjectRepresentationBasePlane::kRenderingModeWireframe)
        context.removeLastClip();
}

void MNCompositorObjectRepresentationCombinePlaneImageClipCommand::optimizeForOptimizationMode(std::int32_t mode)
{
    if (mode != 1 || !m_clipImageDescriptor)
        return;
    // A missing plane or compositor does not stop the conversion; it is then requested with a null
    // command buffer.
    const auto plane = combinePlane();
    const auto compositor = plane ? plane->compositor() : nullptr;
    m_clipImageDescriptor
        ->convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            compositor ? compositor->commandBufferForRebuildRender() : nullptr, nullptr);
}
