// How one light colours a pixel of the dome.

#include "core/filters/fills/MNShadedMaterialLight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kOneOver255 = 0.003921569f;
// Beyond this a light saturates every channel anyway; it keeps the arithmetic finite.
constexpr float kLargestIntensity = 1.0e30f;

// Intensities between 0 and the clamp are pushed down, below 0 once under clamp - 0.1: a
// sharper shadow line.
float sharpened(float intensity, float clamp)
{
    // With clamp 0.5 an intensity of 0.45 is halved to 0.225 and one of 0.3 becomes -0.3, which
    // then draws nothing. At the clamp itself the factor is 1, so there is no jump, and a clamp of
    // 0 changes nothing.
    if (intensity > 0 && intensity < clamp)
        return intensity * ((intensity - clamp) * 10.0f + 1.0f);
    return intensity;
}

} // namespace

std::array<float, 3> MNShadedMaterialLight::RenderValues::generateRotatedNormalsWithRotation(float rotation) const
{
    if (rotation == 0)
        return {x, y, z};
    // Negated: a rotation of 90 turns (1, 0, z) into (0, -1, z), towards earlier rows.
    const double theta = -double(rotation) * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return {float(double(x) * c - double(y) * s), float(double(x) * s + double(y) * c), z};
}

void MNShadedMaterialLight::RenderValues::renderPixel(float px, float py, float q, const std::array<float, 3>& direction,
                                                      std::uint8_t* pixel) const
{
    if (!drawsAnything())
        return;
    renderPixelWithDomeNormal(domeNormal(px, py, q), direction, pixel);
}

std::array<float, 3> MNShadedMaterialLight::RenderValues::domeNormal(float px, float py, float q)
{
    // The dome is a paraboloid: z0 = 1 - q, its normal (px, py, z0) normalised.
    const float z0 = 1.0f - q;
    // The sum is 1 - q + q^2, which is smallest at q = 0.5 with 0.75, so the division never meets
    // 0.
    const float inverseLength = 1.0f / std::sqrt(z0 * z0 + q);
    return {px * inverseLength, py * inverseLength, z0 * inverseLength};
}

void MNShadedMaterialLight::RenderValues::renderPixelWithDomeNormal(const std::array<float, 3>& normal,
                                                                    const std::array<float, 3>& direction,
                                                                    std::uint8_t* pixel) const
{
    if (!drawsAnything())
        return;
    const float nx = normal[0];
    const float ny = normal[1];
    const float nz = normal[2];
    const float direct = sharpened(nx * direction[0] + ny * direction[1] + nz * direction[2], clamp);
    // The light mirrored through the dome's axis shines through from behind.
    const float through = sharpened((-nx * direction[0] - ny * direction[1] + nz * direction[2]) * transmittance, clamp);
    const float v = std::max(direct, through) * brightness;
    // Written as a negation so that a v that is not a number also stops here, before the power.
    if (!(v > 0))
        return;
    // Focus 0.3 gives the exponent 1.5, so v = 0.5 becomes about 0.35; a larger focus narrows the
    // spot.
    float intensity = std::pow(v, 5.0f * focus);
    if (!(intensity < kLargestIntensity))
        intensity = kLargestIntensity;
    const auto& c = *components;
    float b = float(pixel[0]) * kOneOver255;
    float g = float(pixel[1]) * kOneOver255;
    float r = float(pixel[2]) * kOneOver255;
    float a = float(pixel[3]) * kOneOver255;
    // The pixel is premultiplied and the light's colour is straight, so both modes weight the
    // colour with its alpha.
    if (mode == kModeAdd) {
        const float k = intensity * c[3];
        r += c[0] * k;
        g += c[1] * k;
        b += c[2] * k;
        a += k;
    } else {
        // Held to 1 so that rest cannot go below 0. At full intensity nothing of the earlier
        // lights remains, even when the light's alpha is below 1.
        intensity = std::min(intensity, 1.0f);
        const float k = intensity * c[3];
        const float rest = 1.0f - intensity;
        r = c[0] * k + rest * r;
        g = c[1] * k + rest * g;
        b = c[2] * k + rest * b;
        a = k + rest * a;
    }
    // Sums above 1 are cut here and fractions are dropped: 0.999 becomes 254.
    pixel[0] = std::uint8_t(std::min(b, 1.0f) * 255.0f);
    pixel[1] = std::uint8_t(std::min(g, 1.0f) * 255.0f);
    pixel[2] = std::uint8_t(std::min(r, 1.0f) * 255.0f);
    pixel[3] = std::uint8_t(std::min(a, 1.0f) * 255.0f);
}
