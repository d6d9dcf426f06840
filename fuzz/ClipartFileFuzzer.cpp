// Clipart files from arbitrary bytes: the outline reader, the fitting into the object's
// rectangle in both modes, the natural size, the icon and the thumbnail must neither crash nor
// hang, and an outline that cannot be fitted gives no mask.
//
// The shipped clipart makes a good seed corpus:
//   build-fuzz/fuzz/fuzz_clipart_file -max_total_time=600 corpus/ resources/core/ClipartPresets/*

#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNPathClipartObject.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    auto clipart = std::make_shared<MNPathClipartObject>();
    clipart->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    clipart->setOnlyUsedForThumbnail(true);
    clipart->setPathRef(MNPathClipartObject::outlineFromClipartFileData(bytes));
    for (std::int32_t mode : {0, 1}) {
        clipart->setPathMode(mode);
        for (bool preserve : {true, false}) {
            clipart->setPreserveAspectRatio(preserve);
            auto descriptor = clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
                platform::Size(64, 32), std::nullopt);
            if (descriptor && descriptor->pathRef()) {
                const platform::Rect box = descriptor->pathRef()->pathBoundingBox();
                // A fitted outline stays inside the rectangle.
                if (box.origin.x < -1e-3 || box.origin.y < -1e-3 || box.origin.x + box.size.width > 64.001
                    || box.origin.y + box.size.height > 32.001)
                    std::abort();
            }
        }
    }
    const platform::Size start = clipart->startSize();
    if (!(start.width >= 0 && start.height >= 0 && start.width <= 300 && start.height <= 300))
        std::abort();
    (void)clipart->customObjectIcon();
    if (start.width * start.height < 40000)
        (void)clipart->thumbnail();
    clipart->teardown();
    return 0;
}
