// A model folder's metadata.json from arbitrary bytes: reading must neither crash nor hang, and
// what it accepts must be within the caps (at most 8 dimensions, 2^31 elements a feature) and
// read back the same after writing.
//
//   build-fuzz/fuzz/fuzz_model_metadata -max_total_time=600 corpus/ tests/fixtures/ml/seeds/metadata

#include "platform/ml/ModelDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto description = platform::ml::ModelDescription::fromJSON(text);
    if (!description)
        return 0;
    for (const auto* list : {&description->inputs, &description->outputs})
        for (const auto& feature : *list) {
            if (feature.type != platform::ml::FeatureType::multiArray)
                continue;
            if (feature.shape.size() > platform::ml::kMaximumRank || !platform::ml::elementCount(feature.shape).ok())
                std::abort();
        }
    auto again = platform::ml::ModelDescription::fromJSON(description->toJSON());
    if (!again || !(*again == *description))
        std::abort();
    return 0;
}
