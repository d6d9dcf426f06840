/*
 * Draws a picture that blends two colours by two-dimensional noise. The two shorter entry points
 * fill in neutral values and forward to the last one, which does the work. There a noise value per
 * pixel becomes a blend factor, and the blended colour is stored premultiplied. One generator
 * serves all columns, so it must be initialised before they are handed out.
 */
#include "core/helpers/HVImageHelper.h"

#include "core/helpers/Perlin.h"

#include "platform/foundation/Dispatch.h"

#include <cmath>
#include <cstdlib>
#include <memory>

platform::Image HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
    float octaves, float frequency, const platform::Color& color1, const platform::Color& color2, platform::Size size,
    float zScaling)
{
    // Amplitude, bias and both ratios are 1 and the offsets 0, so the noise is neither reshaped,
    // stretched nor shifted.
    return perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAmplitudeBiasAndZScalingRatioXRatioYOffsetXOffsetY(
        octaves, frequency, color1, color2, size, 1.0f, 1.0f, zScaling, 1.0f, 1.0f, 0, 0);
}

platform::Image
HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScalingRatioXRatioYOffsetXOffsetY(
    float octaves, float frequency, const platform::Color& color1, const platform::Color& color2, platform::Size size,
    float zScaling, float ratioX, float ratioY, std::int64_t offsetX, std::int64_t offsetY)
{
    return perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAmplitudeBiasAndZScalingRatioXRatioYOffsetXOffsetY(
        octaves, frequency, color1, color2, size, 1.0f, 1.0f, zScaling, ratioX, ratioY, offsetX, offsetY);
}

platform::Image
HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAmplitudeBiasAndZScalingRatioXRatioYOffsetXOffsetY(
    float octaves, float frequency, const platform::Color& color1, const platform::Color& color2, platform::Size size,
    float amplitude, float bias, float zScaling, float ratioX, float ratioY, std::int64_t offsetX, std::int64_t offsetY)
{
    // Part pixels are rounded up, so a width of 10.2 gives 11 columns.
    const float fw = std::ceil(static_cast<float>(size.width));
    const float fh = std::ceil(static_cast<float>(size.height));
    // The limits are tested before the conversion to int, which is undefined for values out of
    // range. Written as negations, the first two tests also turn away NaN. The product is taken in
    // double to keep it exact.
    if (!(fw >= 1) || !(fh >= 1) || fw > kMaximumSide || fh > kMaximumSide ||
        double(fw) * double(fh) > double(kMaximumPixels))
        return {};
    const int width = static_cast<int>(fw), height = static_cast<int>(fh);

    // Seed 0 goes through the frozen generator, so the same arguments give the same bytes in
    // every run. Octave counts beyond the generator's limit add nothing visible.
    const float clampedOctaves = std::isfinite(octaves) ? std::fmin(std::fmax(octaves, 0.0f), 64.0f) : 0.0f;
    // The octave count is cut to a whole number, so 3.7 runs as 3.
    Perlin generator(static_cast<std::int32_t>(clampedOctaves), frequency, amplitude, 0);
    generator.init();

    const platform::Color c1 = color1.toGenericRGB();
    const platform::Color c2 = color2.toGenericRGB();
    const float r1 = float(c1.components[0]), g1 = float(c1.components[1]), b1 = float(c1.components[2]),
                a1 = float(c1.components[3]);
    const float r2 = float(c2.components[0]), g2 = float(c2.components[1]), b2 = float(c2.components[2]),
                a2 = float(c2.components[3]);

    const std::size_t bytesPerRow = std::size_t(width) * 4;
    auto* memory = static_cast<std::uint8_t*>(std::malloc(bytesPerRow * std::size_t(height)));
    if (!memory)
        return {};
    // Takes ownership at once, and releases with free because the memory came from malloc.
    std::shared_ptr<const std::uint8_t> bytes(memory, [](const std::uint8_t* p) { std::free(const_cast<std::uint8_t*>(p)); });

    // Offsets beyond the 32-bit range would overflow the sums; nothing distinguishes them anyway.
    const std::int64_t ox = offsetX < -(std::int64_t(1) << 30) ? -(std::int64_t(1) << 30)
                                                                : (offsetX > (std::int64_t(1) << 30) ? (std::int64_t(1) << 30) : offsetX);
    const std::int64_t oy = offsetY < -(std::int64_t(1) << 30) ? -(std::int64_t(1) << 30)
                                                                : (offsetY > (std::int64_t(1) << 30) ? (std::int64_t(1) << 30) : offsetY);
    platform::Dispatch::apply(std::size_t(width), [&](std::size_t column) {
        const int x = static_cast<int>(column);
        for (int y = 0; y < height; ++y) {
            // At ratio 1, 200 pixels make one unit of noise space. Offsets are counted in pixels:
            // with offsetX 100, column 0 shows what column 100 shows without an offset, so
            // pictures can continue one another.
            float point[2] = {ratioX * 0.005f * static_cast<float>(static_cast<std::int32_t>(x + ox)),
                              ratioY * 0.005f * static_cast<float>(static_cast<std::int32_t>(y + oy))};
            const float n = generator.perlin_noise_2D(point);
            // Moves noise from -1 to 1 into 0 to 1: 0.2 becomes 0.6.
            float t = n * 0.5f + 0.5f;
            t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; // NaN fails the first test and reads 0
            // The bias bends the curve, as 0.25 with bias 2 becomes 0.0625. A zScaling above 1
            // makes the blend start over and so form bands: 0.6 x 4 = 2.4 is brought back to 0.4,
            // while exactly 2 ends at 1 and not at 0.
            float e = std::pow(t, bias) * zScaling;
            if (std::isfinite(e) && e > 1.0f)
                e -= std::ceil(e) - 1.0f; // subtracting 1 while above 1, without the loop
            // Reached, for example, when t is 0 and the bias negative; the pixel then takes the
            // second colour.
            if (!std::isfinite(e))
                e = 0.0f;
            const float inverse = 1.0f - e;
            const float r = r1 * e + r2 * inverse;
            const float g = g1 * e + g2 * inverse;
            const float b = b1 * e + b2 * inverse;
            // Alpha is scaled to 255 here, so multiplying a colour by it below both premultiplies
            // and scales. Red 0.5 at alpha 0.5 gives 127.5 and 63.75, stored as 127 and 63.
            const float a = (a1 * e + a2 * inverse) * 255.0f;
            std::uint8_t* pixel = memory + std::size_t(y) * bytesPerRow + column * 4;
            // A negative zScaling or colours outside 0 to 1 can leave the byte range, where the
            // plain conversion would be undefined. NaN fails the first test and becomes 0.
            auto toByte = [](float value) {
                return static_cast<std::uint8_t>(value > 0.0f ? (value < 255.0f ? value : 255.0f) : 0.0f);
            };
            pixel[0] = toByte(b * a);
            pixel[1] = toByte(g * a);
            pixel[2] = toByte(r * a);
            pixel[3] = toByte(a);
        }
    });
    return platform::Image::createWithBytes(width, height, bytesPerRow, platform::ImageFormat::bgraPremultiplied(),
                                            std::move(bytes));
}
