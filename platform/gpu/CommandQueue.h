#pragma once

#include <memory>
#include <string>

namespace platform::gpu {

class CommandBuffer;
class Device;

class CommandQueue : public std::enable_shared_from_this<CommandQueue> {
public:
    explicit CommandQueue(std::weak_ptr<Device> device) : device_(std::move(device)) {}

    std::shared_ptr<CommandBuffer> commandBuffer();
    std::shared_ptr<Device> device() const { return device_.lock(); }
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

private:
    std::weak_ptr<Device> device_;
    std::string label_;
};

} // namespace platform::gpu
