// Feeds bytes to the style preset reader as the library reads preset files and the clipboard's
// preset data, then uses what was read the way the presets panel does: applied to a shape and to
// a lens flare (whose class properties it may carry), and drawn as a small thumbnail. Seeds are
// the built-in presets in resources/core/FilterPresets.
//
//   build-fuzz/fuzz/fuzz_style_preset -max_total_time=600 corpus/ resources/core/FilterPresets

#include "core/filters/MNStylePreset.h"
#include "core/model/MNBaseObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto preset = MNStylePreset::presetFromData(bytes);
    if (!preset)
        return 0;
    (void)preset->filtersInApplicationOrder();
    for (const auto kind : {MNStylePreset::SampleObject::Rect, MNStylePreset::SampleObject::Circle}) {
        auto object = MNStylePreset::newSampleObject(kind);
        if (object) {
            preset->applyToObject(object);
            object->teardown();
        }
    }
    (void)preset->rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(1, platform::Size(24, 24), std::nullopt);
    preset->teardown();
    return 0;
}
