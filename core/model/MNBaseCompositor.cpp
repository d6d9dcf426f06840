/*
 * Brackets a drawing whose result is an image descriptor, and holds the process-wide pointer to
 * the lone-object services. A begin call is to be matched by the end call, which also tears the
 * context down.
 */
#include "core/model/MNBaseCompositor.h"

#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNDrawingContextMNImageDescriptorProvider.h"

#include <atomic>

void MNBaseCompositor::beginDrawingToDrawingContext(const std::shared_ptr<MNBaseDrawingContext>& context)
{
    if (auto target = std::dynamic_pointer_cast<MNDrawingContextMNImageDescriptorProvider>(context))
        target->beginDrawingToImageDescriptor();
}

std::shared_ptr<MNImageDescriptor>
MNBaseCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(
    const std::shared_ptr<MNBaseDrawingContext>& context)
{
    if (!context)
        return nullptr;
    std::shared_ptr<MNImageDescriptor> image;
    if (auto target = std::dynamic_pointer_cast<MNDrawingContextMNImageDescriptorProvider>(context))
        image = target->endDrawingToImageDescriptor();
    // Runs after the picture is taken, and also for a context that provides none.
    context->teardown();
    return image;
}

namespace {
// Does not own the services, so they must outlive their use. The release store paired with the
// acquire load lets a reading thread see the object as built before registration.
std::atomic<const MNBaseCompositor::LoneObjectServices*> registeredServices{nullptr};
}

const MNBaseCompositor::LoneObjectServices* MNBaseCompositor::loneObjectServices()
{
    return registeredServices.load(std::memory_order_acquire);
}

void MNBaseCompositor::setLoneObjectServices(const LoneObjectServices* services)
{
    registeredServices.store(services, std::memory_order_release);
}
