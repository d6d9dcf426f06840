// SVG "image" elements. Only pictures embedded as PNG or JPEG data addresses are read, within
// the import's pixel budget: a reference to a file or a web address is never followed, and
// the image object then stays without picture.

#include "core/io/MNSVGImporter.h"
#include "core/objects/MNImageObject.h"
#include "platform/foundation/Base64.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <string_view>

void MNImageObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                  MNSVGImporter& importer)
{
    MNBaseAffineTransformRectObject::importPropertiesFromSVGElementWithSVGImporter(element, importer);
    auto number = [&](const char* key) {
        return MNSVGImporter::relativeFloatFromPercentage(element.attributeForName(key).value_or(""));
    };
    const double x = number("x"), y = number("y"), width = number("width"), height = number("height");
    // Stored upside down: the import's final flip turns it upright.
    setPosition(platform::Point(x, y + height));
    setScale(platform::Size(width, -height));

    std::string reference = element.attributeForName("xlink:href").value_or("");
    if (reference.empty())
        reference = element.attributeForName("href").value_or("");
    platform::ImageFileType expected = platform::ImageFileType::Unknown;
    std::string_view payload(reference);
    // "image/jpeg" is the registered name; "image/jpg" is what some writers use.
    for (const auto& [prefix, type] : {std::pair<std::string_view, platform::ImageFileType>{"data:image/png;base64,", platform::ImageFileType::PNG},
                                       {"data:image/jpg;base64,", platform::ImageFileType::JPEG},
                                       {"data:image/jpeg;base64,", platform::ImageFileType::JPEG}}) {
        if (payload.substr(0, prefix.size()) == prefix) {
            expected = type;
            payload.remove_prefix(prefix.size());
            break;
        }
    }
    if (expected == platform::ImageFileType::Unknown)
        return;
    const auto bytes = platform::base64DecodedBytes(payload);
    if (!bytes || platform::ImageDecoder::sniffFileType(bytes->data(), bytes->size()) != expected)
        return;
    const std::uint64_t pixels = std::min(MNSVGImporter::kMaximumImagePixels, importer.remainingImagePixels());
    platform::ImageDecodeOptions options;
    options.memoryBudget = static_cast<std::size_t>(pixels * 4);
    auto decoded = platform::ImageDecoder::decodeData(*bytes, options);
    if (!decoded || decoded->image.isNull())
        return;
    importer.noteDecodedImagePixels(static_cast<std::uint64_t>(decoded->image.width()) *
                                    static_cast<std::uint64_t>(decoded->image.height()));
    setImageRef(decoded->image);
}
