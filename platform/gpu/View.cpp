#include "platform/gpu/View.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"

namespace platform::gpu {

View::View(std::shared_ptr<Device> device) : device_(std::move(device)), self_(std::make_shared<View*>(this)) {}

View::~View()
{
    *self_ = nullptr;
}

void View::setBoundsSize(double width, double height)
{
    boundsWidth_ = width;
    boundsHeight_ = height;
}

uint32_t View::drawableWidth() const
{
    const double w = boundsWidth_ * contentsScale_;
    return w >= 1 ? static_cast<uint32_t>(w) : 0;
}

uint32_t View::drawableHeight() const
{
    const double h = boundsHeight_ * contentsScale_;
    return h >= 1 ? static_cast<uint32_t>(h) : 0;
}

std::shared_ptr<Drawable> View::currentDrawable()
{
    if (!drawablesAvailable_ || !device_ || drawableWidth() == 0 || drawableHeight() == 0)
        return nullptr;
    if (current_ && !current_->isPresented() && current_->texture()->width() == drawableWidth() &&
        current_->texture()->height() == drawableHeight())
        return current_;
    std::shared_ptr<Texture> texture;
    if (spare_ && spare_->width() == drawableWidth() && spare_->height() == drawableHeight())
        texture = std::move(spare_);
    spare_.reset();
    if (!texture) {
        TextureDescriptor descriptor = TextureDescriptor::texture2D(colorPixelFormat(), drawableWidth(), drawableHeight());
        descriptor.usage = TextureUsageShaderRead | TextureUsageShaderWrite | TextureUsageRenderTarget;
        descriptor.storageMode = StorageMode::Shared;
        texture = device_->newTexture(descriptor);
    }
    if (!texture)
        return nullptr;
    current_ = std::make_shared<Drawable>(std::move(texture), [self = self_](Drawable& drawable) {
        View* view = *self;
        if (!view)
            return;
        if (view->current_.get() == &drawable) {
            if (view->lastPresented_)
                view->spare_ = view->lastPresented_->texture();
            view->lastPresented_ = view->current_;
        }
        if (view->presentHandler_)
            view->presentHandler_(drawable);
    });
    return current_;
}

std::shared_ptr<Texture> View::multisampleColorTexture()
{
    if (sampleCount_ < 2 || !device_ || drawableWidth() == 0 || drawableHeight() == 0)
        return nullptr;
    if (multisample_ && multisample_->width() == drawableWidth() && multisample_->height() == drawableHeight() &&
        multisample_->sampleCount() == sampleCount_)
        return multisample_;
    TextureDescriptor descriptor = TextureDescriptor::texture2DMultisample(colorPixelFormat(), drawableWidth(),
                                                                           drawableHeight(), sampleCount_);
    descriptor.usage = TextureUsageRenderTarget;
    descriptor.storageMode = StorageMode::Private;
    multisample_ = device_->newTexture(descriptor);
    return multisample_;
}

} // namespace platform::gpu
