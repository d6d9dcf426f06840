#pragma once

// A frame that a view shows: a texture and what "present" does with it (the canvas widget
// hands the bytes to its window). Presented by a command buffer once its work has completed.

#include <functional>
#include <memory>

namespace platform::gpu {

class Texture;

class Drawable {
public:
    using PresentHandler = std::function<void(Drawable&)>;

    explicit Drawable(std::shared_ptr<Texture> texture, PresentHandler onPresent = {})
        : texture_(std::move(texture)), onPresent_(std::move(onPresent))
    {
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void present();
    bool isPresented() const { return presented_; }

private:
    std::shared_ptr<Texture> texture_;
    PresentHandler onPresent_;
    bool presented_ = false;
};

} // namespace platform::gpu
