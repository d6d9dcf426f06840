// Feeds bytes to the brush preset reader, then uses what was read the way the brush sheets and
// the compositor do: the pattern, a thumbnail, and the pattern laid along a curve. Seeds are
// the built-in presets in resources/core/BrushPresets.
//
//   build-fuzz/fuzz/fuzz_brush_preset -max_total_time=600 corpus/ resources/core/BrushPresets

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPathBrush.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNPathBrush"});
    if (!read)
        return 0;
    auto brush = read->objectAs<MNPathBrush>();
    if (!brush)
        return 0;
    (void)brush->brushPatternBounds();
    (void)brush->createThumbnailWithMaximumSize(platform::Size(64, 64));
    platform::MutablePath curve;
    curve.moveTo(platform::Point(0, 0));
    curve.cubicTo(platform::Point(50, 80), platform::Point(100, -80), platform::Point(150, 0));
    auto target = MNPathDescriptor::create(curve.path());
    (void)brush->applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(*target, 12, true, false);
    (void)brush->applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(*target, 12, false, true);
    brush->teardown();
    return 0;
}
