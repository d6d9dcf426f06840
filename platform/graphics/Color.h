#pragma once

// A colour value: components in the order of its colour space, alpha last.

#include <array>

namespace platform {

enum class ColorSpace { GenericRGB, DeviceRGB, Gray };

struct Color {
    ColorSpace space = ColorSpace::GenericRGB;
    // RGB: r, g, b, a. Grey: white, a, unused, unused.
    std::array<double, 4> components{0, 0, 0, 1};

    static constexpr Color rgb(double r, double g, double b, double a = 1.0)
    {
        return Color{ColorSpace::GenericRGB, {r, g, b, a}};
    }
    static constexpr Color gray(double white, double a = 1.0) { return Color{ColorSpace::Gray, {white, a, 0, 0}}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace platform
