// Feeds bytes to the pattern readers -- an image pattern (preset name or PNG bytes) or a
// generated pattern of any kind -- then uses what was read as the fills do: the tile's size, a
// thumbnail and a tiled drawing, or a render of the design through a mask at two zooms. Seeds
// are the archives in tests/fixtures/patterns.
//
//   build-fuzz/fuzz/fuzz_pattern_archive -max_total_time=600 corpus/ tests/fixtures/patterns

#include "core/paint/MNBaseGeneratedPattern.h"
#include "core/paint/MNPattern.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNPattern", "MNBaseGeneratedPattern"});
    if (!read)
        return 0;
    auto context = platform::GraphicsContext::createBitmap(platform::Size(64, 48));
    if (auto pattern = read->objectAs<MNPattern>()) {
        (void)pattern->patternSize();
        (void)pattern->thumbnail();
        pattern->drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
            platform::Rect(0, 0, 64, 48), *context, 0.37, 2.5, platform::Size(3, -7), {});
        (void)platform::copyAs<MNPattern>(pattern);
        return 0;
    }
    if (auto generated = read->objectAs<MNBaseGeneratedPattern>()) {
        auto mask = platform::GraphicsContext::createBitmap(platform::Size(64, 48));
        mask->setFillColor(platform::Color::rgb(0, 0, 0, 1));
        mask->fillEllipseInRect(platform::Rect(4, 4, 56, 40));
        const platform::Image maskImage = mask->takeImage();
        for (float zoom : {1.0f, 0.013f}) {
            MNGeneratedPatternRenderContext render;
            generated->alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
                *context, maskImage, zoom, platform::Rect(0, 0, 64, 48), platform::Rect(0, 0, 64, 48), render);
        }
        (void)generated->propertyEditDictionaries();
        if (auto copy = platform::copyAs<MNBaseGeneratedPattern>(generated))
            copy->teardown();
        generated->teardown();
    }
    return 0;
}
