// Colour filters. Each works on the straight (un-premultiplied) colour of a pixel and keeps
// the input's extent.

#include "platform/imaging/FilterDefinition.h"

#include <algorithm>
#include <cmath>

namespace platform::imaging {

namespace {

using recipes::clamp01;

FilterDefinition colorFilter(const std::string& name, std::vector<FilterParameter> parameters,
                             std::function<recipes::PixelMap(const FilterInputs&)> makeMap)
{
    parameters.insert(parameters.begin(), imageParameter("inputImage"));
    return FilterDefinition{name, std::move(parameters), [makeMap](const FilterInputs& in) {
                                const FilterImage image = in.image("inputImage");
                                return FilterImage(recipes::pointwiseStraight(image.recipe(), makeMap(in), image.extent()));
                            }};
}

} // namespace

void addColorFilters(FilterDefinitions& d)
{
    // Each component (alpha too) clamped between the two vectors' components.
    d.push_back(colorFilter("CIColorClamp",
                            {vectorParameter("inputMinComponents", FilterVector{0, 0, 0, 0}),
                             vectorParameter("inputMaxComponents", FilterVector{1, 1, 1, 1})},
                            [](const FilterInputs& in) {
                                const FilterVector lo = in.vector("inputMinComponents"), hi = in.vector("inputMaxComponents");
                                return [lo, hi](const Rgba& c) {
                                    Rgba r;
                                    for (int k = 0; k < 4; ++k)
                                        r[k] = float(std::min(std::max(double(c[k]), lo.at(k)), hi.count() > size_t(k) ? hi.at(k) : 1.0));
                                    return r;
                                };
                            }));
    d.push_back(colorFilter("CIColorInvert", {}, [](const FilterInputs&) {
        return [](const Rgba& c) { return Rgba{1 - c[0], 1 - c[1], 1 - c[2], c[3]}; };
    }));
    // L levels per colour component: c -> round(c (L - 1)) / (L - 1); L is held to 2...256.
    d.push_back(colorFilter("CIColorPosterize", {numberParameter("inputLevels", 6)}, [](const FilterInputs& in) {
        const float steps = float(std::clamp(in.number("inputLevels"), 2.0, 256.0) - 1);
        return [steps](const Rgba& c) {
            return Rgba{std::round(c[0] * steps) / steps, std::round(c[1] * steps) / steps,
                        std::round(c[2] * steps) / steps, c[3]};
        };
    }));
    // Our mono look: luma Y = 0.299 R + 0.587 G + 0.114 B, then a gentle S-curve
    // Y' = 0.75 Y + 0.25 (3 Y^2 - 2 Y^3) (black, mid grey and white stay; contrast rises a
    // little); alpha kept.
    d.push_back(colorFilter("CIPhotoEffectMono", {}, [](const FilterInputs&) {
        return [](const Rgba& c) {
            const float y = clamp01(0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]);
            const float v = 0.75f * y + 0.25f * (3 * y * y - 2 * y * y * y);
            return Rgba{v, v, v, c[3]};
        };
    }));
    // White with alpha = the grey (luma of the premultiplied colour), for masks drawn as
    // grey pictures.
    d.push_back(FilterDefinition{"CIMaskToAlpha", {imageParameter("inputImage")}, [](const FilterInputs& in) {
                                     const FilterImage image = in.image("inputImage");
                                     return FilterImage(recipes::pointwise(
                                         image.recipe(),
                                         [](const Rgba& c) {
                                             const float m = clamp01(0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]);
                                             return Rgba{m, m, m, m};
                                         },
                                         image.extent()));
                                 }});
}

} // namespace platform::imaging
