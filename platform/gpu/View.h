#pragma once

// The view a live canvas draws into: it hands out one drawable per frame at its drawable size
// (bounds times contents scale), optionally a multisample colour texture of the same size, and
// what presenting a frame does (the canvas widget wraps the drawable's bytes in an image and
// repaints). Qt-free: the widget owns a View and shows what it presents.

#include "platform/gpu/Drawable.h"
#include "platform/gpu/GpuTypes.h"

#include <memory>

namespace platform::gpu {

class Device;
class Texture;

class View {
public:
    explicit View(std::shared_ptr<Device> device);
    // Drawables still held elsewhere (a command buffer about to present) no longer reach it.
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Size in points and points-to-pixels factor; the drawable is truncated to whole pixels.
    void setBoundsSize(double width, double height);
    double boundsWidth() const { return boundsWidth_; }
    double boundsHeight() const { return boundsHeight_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }
    double contentsScale() const { return contentsScale_; }
    uint32_t drawableWidth() const;
    uint32_t drawableHeight() const;

    // 1, 2 or 4.
    void setSampleCount(uint32_t count) { sampleCount_ = count; }
    uint32_t sampleCount() const { return sampleCount_; }
    PixelFormat colorPixelFormat() const { return PixelFormat::BGRA8Unorm; }
    // When set, the drawing code waits for the frame and presents it itself.
    void setPresentsWithTransaction(bool presents) { presentsWithTransaction_ = presents; }
    bool presentsWithTransaction() const { return presentsWithTransaction_; }

    // The drawable of the frame being drawn, made on first request after the previous one was
    // presented; null while the drawable size is zero or drawables are switched off. Frames
    // alternate between two textures: the one shown last stays untouched while the next one
    // is drawn.
    std::shared_ptr<Drawable> currentDrawable();
    void setDrawablesAvailable(bool available) { drawablesAvailable_ = available; }
    // The multisample texture of the drawable size and sample count (above 1), kept while
    // the size stays; null for one sample.
    std::shared_ptr<Texture> multisampleColorTexture();

    // Called with each presented drawable, on the presenting thread.
    void setPresentHandler(Drawable::PresentHandler handler) { presentHandler_ = std::move(handler); }
    // The last presented frame (its texture stays valid until the next frame replaces it).
    const std::shared_ptr<Drawable>& lastPresentedDrawable() const { return lastPresented_; }

private:
    std::shared_ptr<Device> device_;
    double boundsWidth_ = 0;
    double boundsHeight_ = 0;
    double contentsScale_ = 1;
    uint32_t sampleCount_ = 1;
    bool presentsWithTransaction_ = false;
    bool drawablesAvailable_ = true;
    std::shared_ptr<Drawable> current_;
    std::shared_ptr<Drawable> lastPresented_;
    std::shared_ptr<Texture> spare_; // the texture of the frame shown before the last one
    std::shared_ptr<Texture> multisample_;
    Drawable::PresentHandler presentHandler_;
    // What a drawable's present reaches: this view, or null once it is gone.
    std::shared_ptr<View*> self_;
};

} // namespace platform::gpu
