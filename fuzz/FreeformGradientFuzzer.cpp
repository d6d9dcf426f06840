// Feeds bytes to the keyed unarchiver as a freeform gradient (the form documents keep inside its
// fill), then draws what was read into a small colour grid, copies it and writes it again: a
// crafted gradient must read without crashing, never make a colour that is not a number, and
// never run away with the render's time. Seeds: tests/fixtures/gradients/seeds, one gradient of
// each kind of geometry, written by the paint tests (FreeformGradientTests.cpp says how).
//
//   build-fuzz/fuzz/fuzz_freeform_gradient -max_total_time=600 corpus/ tests/fixtures/gradients/seeds

#include "core/paint/MNFreeformGradient.h"
#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNFreeformGradient"});
    if (!read)
        return 0;
    auto gradient = read->objectAs<MNFreeformGradient>();
    if (!gradient)
        return 0;
    gradient->gradientDidChange();
    if (const auto picture = gradient->freeformGradientDrawingSnapshot()) {
        const auto grid = MNBaseMetalDrawingContext::freeformGradientColorGrid(*picture, 24, 16, platform::Rect(0, 0, 24, 16),
                                                                              {}, true);
        for (float value : grid)
            if (!std::isfinite(value))
                std::abort();
    }
    (void)gradient->isCompletelyOpaque();
    (void)gradient->predominantColor();
    auto copy = platform::copyAs<MNFreeformGradient>(gradient);
    (void)platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(gradient)));
    if (copy)
        copy->teardown();
    gradient->teardown();
    return 0;
}
