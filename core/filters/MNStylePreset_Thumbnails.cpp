/*
 * Renders a style preset as a small picture by applying it to a sample object that belongs to no
 * canvas and having the compositor's lone-object services draw it. The four named thumbnail
 * methods each pair one kind of sample from newSampleObject with the general thumbnail method,
 * which does the drawing. A sample that cannot be made, absent services or a failed drawing all
 * end in an empty image, so callers test the image and expect no error. Only the bytes of the
 * sample picture are kept here between calls.
 */
#include "core/filters/MNStylePreset.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/model/MNBaseCompositor.h"
#include "core/model/MNBaseObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"

namespace {

// The samples are made by class name: their classes stand on floors above the presets.
std::shared_ptr<MNBaseObject> newObjectOfClass(const char* className)
{
    // An object of a class outside the MNBaseObject family turns into null in this cast, so
    // callers have to test the result.
    auto object = std::dynamic_pointer_cast<MNBaseObject>(platform::ClassRegistry::shared().createObject(className));
    // No container and no identifier: the sample stands alone and is part of no document.
    if (object)
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    return object;
}

const platform::ValueData& sampleImageBytes()
{
    // Filled once, on the first call, and then shared. An empty result is kept as well, so a
    // bundle or picture that was not found is not looked for again.
    static const platform::ValueData bytes = [] {
        const auto bundle = platform::Bundle::named("core");
        if (!bundle)
            return platform::ValueData{};
        return platform::ValueData(bundle->imageDataNamed("SampleImageForThumbnails").valueOr({}));
    }();
    return bytes;
}

// A lens flare is light on nothing: it is shown on a black card with rounded corners.
platform::Image onBlackRoundedBacking(const platform::Image& rendered, double contentsScale)
{
    const platform::Size size(rendered.width(), rendered.height());
    // The picture's own colour space is tried first, then the default bitmap. If neither can be
    // made, the flare is returned without its card.
    auto context = platform::GraphicsContext::createBitmap(size, false, rendered.colorSpace());
    if (!context)
        context = platform::GraphicsContext::createBitmap(size);
    if (!context)
        return rendered;
    // The context is measured in pixels, so the corner of 8 points is scaled: at a contents scale
    // of 2 the radius is 16 pixels.
    const float radius = static_cast<float>(8 * contentsScale);
    context->setFillColor(platform::Color::rgb(0, 0, 0, 1));
    context->fillPath(
        HVPathsHelper::
            roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                platform::Rect(0, 0, size.width, size.height), radius, radius, radius, radius, nullptr));
    // Drawn after the card, because what is drawn later lies on top.
    context->drawImage(platform::Rect(0, 0, size.width, size.height), rendered);
    return context->makeImageCopy();
}

} // namespace

std::shared_ptr<MNBaseObject> MNStylePreset::newSampleObject(SampleObject kind)
{
    switch (kind) {
    case SampleObject::Letters: {
        auto text = newObjectOfClass("MNTextObject");
        if (!text)
            return nullptr;
        // The text class is not known at this level, so its properties are reached by key. Without
        // a text container the object is still returned, with its own defaults.
        if (const auto container = text->valueForKey("textContainer").asObject()) {
            container->setValueForKey(platform::Value(std::string("Aa")), "text");
            container->setValueForKey(platform::Value(100.0), "fontSize");
        }
        return text;
    }
    case SampleObject::Circle:
    case SampleObject::Rect: {
        auto shape = newObjectOfClass(kind == SampleObject::Circle ? "MNEllipseObject" : "MNRectObject");
        if (shape)
            shape->setValueForKey(platform::Value(platform::Size(100, 100)), "scale");
        return shape;
    }
    case SampleObject::SampleImage: {
        auto image = newObjectOfClass("MNImageObject");
        if (!image)
            return nullptr;
        // The bytes go in before the aspect ratio is read, so that the ratio asked for is that of
        // an object already holding its picture.
        image->setValueForKey(platform::Value(sampleImageBytes()), "imageData");
        const double aspect = image->valueForKey("proposedAspectRatio").toDouble().value_or(1.0);
        // The width stays 100 and the ratio gives the height: 0.75 makes 100 by 75. With no ratio
        // to read, 1.0 makes a square.
        image->setValueForKey(platform::Value(platform::Size(100, 100 * aspect)), "scale");
        return image;
    }
    }
    return nullptr;
}

// The preset is applied to the object passed in, not to a copy, so the object keeps the style
// afterwards. Pass one that may be changed.
platform::Image MNStylePreset::thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(
    const std::shared_ptr<MNBaseObject>& object, double contentsScale, platform::Size maximumSize,
    const std::optional<std::string>& colorSpace) const
{
    const auto* services = MNBaseCompositor::loneObjectServices();
    if (!object || !services)
        return {};
    applyToObject(object);
    const auto descriptor = services->
        imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            object, maximumSize, contentsScale, false, false, colorSpace);
    if (!descriptor)
        return {};
    platform::Image image = descriptor->createCGImageRef();
    // Torn down before the image is tested, so the descriptor is released on the failing path too.
    descriptor->teardown();
    if (image.isNull())
        return {};
    if (object->isKindOfClass("MNLenseFlareObject"))
        return onBlackRoundedBacking(image, contentsScale);
    return image;
}

platform::Image MNStylePreset::lettersThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
    double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const
{
    // A null sample needs no test here or in the three methods below, as the general method
    // answers it with an empty image.
    return thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(newSampleObject(SampleObject::Letters),
                                                                           contentsScale, maximumSize, colorSpace);
}

platform::Image MNStylePreset::circleThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
    double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const
{
    return thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(newSampleObject(SampleObject::Circle),
                                                                           contentsScale, maximumSize, colorSpace);
}

platform::Image MNStylePreset::rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
    double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const
{
    return thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(newSampleObject(SampleObject::Rect),
                                                                           contentsScale, maximumSize, colorSpace);
}

platform::Image MNStylePreset::sampleImageThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
    double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const
{
    return thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(newSampleObject(SampleObject::SampleImage),
                                                                           contentsScale, maximumSize, colorSpace);
}
