// Feeds bytes to the readers of the lit reliefs -- a shaded material on its own, or a bevel, a
// shaded-material fill or a shaded border carrying one -- then uses what was read as a render
// does: a sphere map at two rotations and the material laid on a small relief, and the bevel
// painter on the same relief. Seeds are the archives in tests/fixtures/materials.
//
//   build-fuzz/fuzz/fuzz_shaded_material -max_total_time=600 corpus/ tests/fixtures/materials

#include "core/filters/fills/MNBaseBevelFilter.h"
#include "core/filters/fills/MNShadedBorderFilter.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A soft disc of 48 x 40 pixels and its heightmap.
struct Relief {
    platform::Image mask;
    HVImageHelper::Heightmap heights;
    float largest = 0;
};

const Relief& relief()
{
    static const Relief made = [] {
        std::vector<std::uint8_t> bytes(48 * 40 * 4, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                const double d = 16 - std::hypot(x + 0.5 - 24, y + 0.5 - 20);
                bytes[(std::size_t(y) * 48 + x) * 4 + 3] = std::uint8_t(std::fmin(std::fmax(d, 0.0), 1.0) * 255);
            }
        Relief r;
        r.mask = platform::Image::createBGRAFromBytes(bytes.data(), 48, 40);
        r.heights = *HVImageHelper::heightmapFromMaskImageAndLargestValue(r.mask, &r.largest);
        return r;
    }();
    return made;
}

void useMaterial(const std::shared_ptr<MNShadedMaterial>& material, float radius, float distribution)
{
    if (!material)
        return;
    material->refreshRenderValues();
    for (float rotation : {0.0f, 123.0f}) {
        const platform::Image map = material->sphereMapWithSuggestedSizeWithRotation({70, 150}, rotation);
        if (map.isNull())
            continue;
        std::vector<std::uint8_t> bytes(48 * 40 * 4, 0);
        HVImageHelper::
            applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
                nullptr, bytes.data(), relief().heights, relief().largest, relief().mask, true, map, 0,
                radius * relief().largest, 1.0f, 0.2f, distribution, platform::Rect(0, 0, 48, 40));
    }
    (void)material->predominantColor();
    if (auto copy = platform::copyAs<MNShadedMaterial>(material))
        copy->teardown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(
        bytes, {"MNShadedMaterial", "MNShadedMaterialFilter", "MNShadedBorderFilter", "MNInnerBevelFilter", "MNOuterBevelFilter"});
    if (!read)
        return 0;
    if (auto material = read->objectAs<MNShadedMaterial>()) {
        useMaterial(material, 0.7f, 0.35f);
        material->teardown();
    } else if (auto fill = read->objectAs<MNShadedMaterialFilter>()) {
        useMaterial(fill->shadedMaterial(), fill->radius(), fill->distributionFactor());
        (void)fill->propertyEditDictionaries();
        fill->teardown();
    } else if (auto border = read->objectAs<MNShadedBorderFilter>()) {
        useMaterial(border->shadedMaterial(), border->shadedMaterialRadius(), border->distributionFactor());
        border->teardown();
    } else if (auto bevel = read->objectAs<MNBaseBevelFilter>()) {
        std::vector<std::uint8_t> painted(48 * 40 * 4, 0);
        HVImageHelper::
            applyBevelInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndRadiusAndLightAngleAndZAngleAndBevelTypeAndLightColorAndShadowColorAndSmoothFactorAndIsInnerBevel(
                nullptr, painted.data(), relief().heights, relief().largest, relief().mask, bevel->radius() * relief().largest,
                bevel->lightAngle(), bevel->lightHeight(), bevel->bevelType(), platform::Color::white(),
                platform::Color::black(), 1.0f, !bevel->isOuterBevel());
        bevel->teardown();
    }
    return 0;
}
