#include "app/panels/PatternImageFileImport.h"

#include "app/inspector/LocalizedText.h"
#include "core/paint/MNPattern.h"
#include "platform/foundation/FileSystem.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageIOError.h"

namespace {

platform::Error refusal(const std::string& path, std::int64_t code, const std::string& reason)
{
    return {PatternImageFileImport::kErrorDomain, code,
            localizedAppString("_PatternImageFileImport_Refused", {platform::FileSystem::lastPathComponent(path)}), reason};
}

} // namespace

platform::Result<std::shared_ptr<MNPattern>> PatternImageFileImport::patternFromImageFile(const std::string& path)
{
    platform::ImageDecodeOptions options;
    options.applyOrientation = true;
    // The decoder refuses a larger picture from its header, before it allocates the pixels.
    options.memoryBudget = std::size_t(kMaximumPixelCount) * 4;
    auto decoded = platform::ImageDecoder::decodeFile(path, options);
    if (!decoded) {
        if (decoded.error().domain == platform::kImageIOErrorDomain &&
            decoded.error().code == std::int64_t(platform::ImageIOErrorCode::TooLarge))
            return refusal(path, kErrorCodeTooLarge, localizedAppString("_PatternImageFileImport_TooLarge"));
        if (!platform::FileSystem::fileExists(path))
            return refusal(path, kErrorCodeUnreadable, localizedAppString("_MyDocument_FileGone"));
        return refusal(path, kErrorCodeUnreadable, localizedAppString("_PatternImageFileImport_NotAPicture"));
    }
    const platform::Image& image = decoded->image;
    const std::uint64_t pixels = std::uint64_t(image.width()) * std::uint64_t(image.height());
    if (image.isNull() || pixels == 0)
        return refusal(path, kErrorCodeUnreadable, localizedAppString("_PatternImageFileImport_NoPixels"));
    if (pixels > kMaximumPixelCount)
        return refusal(path, kErrorCodeTooLarge, localizedAppString("_PatternImageFileImport_TooLarge"));
    return MNPattern::initWithPatternImage(image);
}
