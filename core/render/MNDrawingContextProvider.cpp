#include "core/render/MNDrawingContextProvider.h"

#include "platform/gpu/Device.h"

#include <mutex>

namespace {

struct DeviceSlot {
    std::mutex mutex;
    bool initialised = false;
    std::shared_ptr<platform::gpu::Device> device;
};

DeviceSlot& slot()
{
    static DeviceSlot instance;
    return instance;
}

} // namespace

std::shared_ptr<platform::gpu::Device> MNDrawingContextProvider::metalDevice()
{
    DeviceSlot& s = slot();
    std::lock_guard lock(s.mutex);
    if (!s.initialised) {
        s.device = platform::gpu::Device::systemDefault();
        s.initialised = true;
    }
    return s.device;
}

void MNDrawingContextProvider::setMetalDevice(std::shared_ptr<platform::gpu::Device> device)
{
    DeviceSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.device = std::move(device);
    s.initialised = true;
}
