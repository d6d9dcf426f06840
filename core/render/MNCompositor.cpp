/*
 * Hands out the intermediate drawing contexts that planes draw into, and owns the provider, the
 * command buffer and the recorded plane changes of one compositor. A caller asks for a context,
 * begins drawing to it, draws, and then ends it, which yields the image and tears the context
 * down. The requested type decides between the accelerated and the Core Graphics family; the
 * automatic type leaves that to the two mode settings. The provider is set in create, so a
 * compositor built with the bare constructor answers null for Core Graphics contexts.
 */
#include "core/render/MNCompositor.h"

#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNDrawingContextMNImageDescriptorProvider.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"

const platform::ClassInfo& MNCompositor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositor>("MNCompositor", platform::Object::classInfo()).registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositor)

std::shared_ptr<MNCompositor> MNCompositor::create(std::int32_t optimizationMode)
{
    auto compositor = std::make_shared<MNCompositor>();
    compositor->m_optimizationMode = optimizationMode;
    compositor->m_provider = MNDrawingContextProvider::create();
    return compositor;
}

void MNCompositor::teardown()
{
    // The provider is torn down explicitly because others may still share it; dropping the
    // reference alone would not end it.
    if (m_provider)
        m_provider->teardown();
    m_provider.reset();
    {
        // Representations insert into these sets under the same lock, so clearing them without it
        // could corrupt an insertion under way.
        std::lock_guard lock(m_changesRecordingLock);
        m_recordedContentsChangedPlanes.clear();
        m_recordedGeometryChangedPlanes.clear();
        m_recordedAddedPlanes.clear();
        m_recordedRemovedPlanes.clear();
    }
    m_objectsChangedDuringUserChanges.clear();
    m_commandBufferForRebuildRender.reset();
    platform::Object::teardown();
}

std::shared_ptr<platform::gpu::CommandBuffer> MNCompositor::commandBufferForRebuildRender()
{
    // Without a queue the member stays null, so a later call tries again instead of remembering
    // the failure.
    if (!m_commandBufferForRebuildRender) {
        if (auto queue = MNDrawingContextProvider::sharedMetalCommandQueue())
            m_commandBufferForRebuildRender = queue->commandBuffer();
    }
    return m_commandBufferForRebuildRender;
}

std::shared_ptr<MNBaseDrawingContext>
MNCompositor::newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
    std::int64_t width, std::int64_t height, double contentsScale,
    const std::shared_ptr<MNDrawingContextProvider>& provider, bool onlyForTemporaryUse, std::int32_t contextType)
{
    // For the automatic type, optimisation mode 1 with rendering mode 0 gives an accelerated
    // context, while mode 1 with rendering mode 1, or mode 2 with either, gives a Core Graphics
    // one.
    bool accelerated = false;
    if (contextType == MNBaseDrawingContext::kTypeAccelerated)
        accelerated = true;
    else if (contextType == kContextTypeAutomatic)
        accelerated = m_optimizationMode == 1 && m_renderingMode != 1;
    else if (contextType != MNBaseDrawingContext::kTypeCoreGraphics)
        return nullptr;

    if (accelerated) {
        // Accelerated contexts come from the caller's provider, not from m_provider, and a missing
        // one gives null rather than a fall back to Core Graphics.
        if (!provider)
            return nullptr;
        auto context =
            provider
                ->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
                    width, height, contentsScale,
                    onlyForTemporaryUse
                        ? std::optional<std::string>(MNDrawingContextProvider::kTemporaryTexturesHeapIdentifier)
                        : std::nullopt);
        if (auto texture = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(context)) {
            // Kept contexts give up multisampling once half the device's working set is in use.
            const bool full = onlyForTemporaryUse || MNDrawingContextProvider::gpuMemoryPressure() < 0.5;
            // With a sample count of 4, a kept context gets 4 at a pressure of 0.49 and 1 at 0.5.
            // Temporary contexts keep the full count without the pressure being asked for.
            texture->setSampleCount(full ? m_sampleCount : 1);
        }
        return context;
    }
    if (!m_provider)
        return nullptr;
    auto context =
        m_provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
            width, height, contentsScale);
    if (auto cairo = std::dynamic_pointer_cast<MNBaseCoreGraphicsDrawingContext>(context))
        cairo->setShouldAntiAlias(m_antiAliasing);
    return context;
}

void MNCompositor::beginDrawingToDrawingContext(const std::shared_ptr<MNBaseDrawingContext>& context)
{
    // The cast also gives null for a null context, so null needs no check of its own here.
    if (auto target = std::dynamic_pointer_cast<MNDrawingContextMNImageDescriptorProvider>(context))
        target->beginDrawingToImageDescriptor();
}

std::shared_ptr<MNImageDescriptor>
MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(
    const std::shared_ptr<MNBaseDrawingContext>& context)
{
    if (!context)
        return nullptr;
    std::shared_ptr<MNImageDescriptor> image;
    // The image has to be taken before the teardown below, which ends the context even for callers
    // that still hold a pointer to it.
    if (auto target = std::dynamic_pointer_cast<MNDrawingContextMNImageDescriptorProvider>(context))
        image = target->endDrawingToImageDescriptor();
    context->teardown();
    return image;
}
