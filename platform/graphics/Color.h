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

    static constexpr Color deviceRGB(double r, double g, double b, double a = 1.0)
    {
        return Color{ColorSpace::DeviceRGB, {r, g, b, a}};
    }
    static constexpr Color black() { return rgb(0, 0, 0, 1); }
    static constexpr Color white() { return rgb(1, 1, 1, 1); }
    static constexpr Color clear() { return rgb(0, 0, 0, 0); }
    // Hue, saturation, brightness in 0...1 (hue wraps), hexcone model.
    static Color hsb(double hue, double saturation, double brightness, double a = 1.0);

    // Number of colour components without alpha: 3 for RGB spaces, 1 for grey.
    int numberOfComponents() const { return space == ColorSpace::Gray ? 1 : 3; }
    double alpha() const { return space == ColorSpace::Gray ? components[1] : components[3]; }
    // The same colour in generic RGB (every RGB space computes as sRGB; grey w gives (w, w, w)).
    // Components are clamped to 0...1; non-finite values read as 0.
    Color toGenericRGB() const;
    double red() const { return toGenericRGB().components[0]; }
    double green() const { return toGenericRGB().components[1]; }
    double blue() const { return toGenericRGB().components[2]; }
    Color withAlpha(double a) const;
    // Hue, saturation and brightness of the generic RGB form.
    void getHSB(double* hue, double* saturation, double* brightness, double* a = nullptr) const;
    // Component-wise mix in generic RGB, alpha included: this x (1 - fraction) + other x
    // fraction, fraction clamped to 0...1.
    Color blendedWithFraction(double fraction, const Color& other) const;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace platform
