#pragma once

// Where the floors below the drawing context provider get the shared GPU device (the path
// descriptor's vertex buffers): the provider installs its device when it loads. Without a
// source there is no device.

#include <memory>

namespace platform::gpu {
class Device;
}

class MNGPUDeviceSource {
public:
    using Source = std::shared_ptr<platform::gpu::Device> (*)();
    static void setSource(Source source);
    // The installed source's device; null without a source or a device.
    static std::shared_ptr<platform::gpu::Device> device();
};
