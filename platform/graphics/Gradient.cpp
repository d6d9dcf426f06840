/*
 * Builds a gradient by pairing colours with locations and sorting the pairs.
 */
#include "platform/graphics/Gradient.h"

#include <algorithm>

namespace platform {

std::optional<Gradient> Gradient::create(const std::vector<Color>& colors, const std::vector<double>& locations)
{
    if (colors.empty()) {
        return std::nullopt;
    }
    if (!locations.empty() && locations.size() != colors.size()) {
        return std::nullopt;
    }
    Gradient g;
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Three colours land at 0, 0.5 and 1; a lone colour sits at 0, which avoids dividing by
        // zero. The division is done in float, and given locations are stored unclamped.
        double loc = locations.empty() ? (n > 1 ? double(float(i) / float(n - 1)) : 0.0) : locations[i];
        g.stops_.push_back({loc, colors[i]});
    }
    std::stable_sort(g.stops_.begin(), g.stops_.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
    return g;
}

} // namespace platform
