// Thumbnails of single objects, through a temporary compositor.

#include "core/model/MNBaseObject.h"

#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

std::shared_ptr<MNImageDescriptor> MNBaseObject::createThumbnailImageWithMaximumSizeAndColorSpace(
    platform::Size maximumSize, const std::optional<std::string>& colorSpace) const
{
    // shared_from_this needs the object to be owned by a shared_ptr already and throws otherwise.
    // The const is cast away because the image function takes a non-const object.
    auto self = std::const_pointer_cast<MNBaseObject>(std::static_pointer_cast<const MNBaseObject>(shared_from_this()));
    return MNCompositor::
        imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            self, maximumSize, 1.0, false, false, colorSpace);
}

std::shared_ptr<MNImageDescriptor> MNBaseObject::createThumbnailImageWithColorSpace(const std::optional<std::string>& colorSpace) const
{
    // A fixed maximum of 128 by 128; scale 1.0 and the two false flags come from the call above.
    return createThumbnailImageWithMaximumSizeAndColorSpace(platform::Size(128, 128), colorSpace);
}
