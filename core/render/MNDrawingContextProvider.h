#pragma once

// Minimal form until the rendering work lands.
// Hands out the process-wide GPU device from which drawing code makes its buffers.

#include <memory>

namespace platform::gpu {
class Device;
}

class MNDrawingContextProvider {
public:
    // The process-wide device, made on first use; null when there is none.
    static std::shared_ptr<platform::gpu::Device> metalDevice();
    // Replaces the device (null: none), for start-up and tests.
    static void setMetalDevice(std::shared_ptr<platform::gpu::Device> device);
};
