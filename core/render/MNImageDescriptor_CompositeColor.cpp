#include "core/render/MNImageDescriptor.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

double sourceAtopCoverage(int alpha, double)
{
    return alpha / 255.0;
}

double sourceOutCoverage(int alpha, double factor)
{
    return (1.0 - alpha / 255.0) * factor;
}

std::uint8_t toByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

void MNImageDescriptor::compositeColorWithCoverage(const platform::Color& color,
                                                   double (*coverage)(int alpha, double factor), double factor)
{
    convertToInternalCGImage();
    convertCGImageRefToBGRAByteOrder();
    if (m_imageRef.isNull())
        return;
    const int width = m_imageRef.width();
    const int height = m_imageRef.height();
    const platform::Color rgb = color.toGenericRGB();
    const double colorAlpha = rgb.components[3];
    // One table per alpha value: 256 entries instead of a division per pixel.
    std::uint8_t table[256][4];
    for (int a = 0; a < 256; ++a) {
        const double c = std::clamp(coverage(a, factor), 0.0, 1.0) * colorAlpha;
        table[a][0] = toByte(rgb.components[2] * c);
        table[a][1] = toByte(rgb.components[1] * c);
        table[a][2] = toByte(rgb.components[0] * c);
        table[a][3] = toByte(c);
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::shared_ptr<std::uint8_t> bytes(new std::uint8_t[rowBytes * std::size_t(height)],
                                        std::default_delete<std::uint8_t[]>());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = m_imageRef.data() + std::size_t(y) * m_imageRef.bytesPerRow();
        std::uint8_t* out = bytes.get() + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x)
            std::copy_n(table[in[x * 4 + 3]], 4, out + x * 4);
    }
    platform::Image result = platform::Image::createWithBytes(width, height, rowBytes,
                                                              platform::ImageFormat::bgraPremultiplied(), bytes);
    if (!result.isNull())
        m_imageRef = result.withColorSpace(m_colorSpace);
}

void MNImageDescriptor::useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(
    double red, double green, double blue, double alpha, const CommandBufferPointer&,
    const std::shared_ptr<MNDrawingContextProvider>&)
{
    compositeColorWithCoverage(platform::Color::rgb(red, green, blue, alpha), sourceAtopCoverage, 1.0);
}

void MNImageDescriptor::useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
    double red, double green, double blue, double alpha, double multiplyAlphaBy, const CommandBufferPointer&,
    const std::shared_ptr<MNDrawingContextProvider>&)
{
    compositeColorWithCoverage(platform::Color::rgb(red, green, blue, alpha), sourceOutCoverage, multiplyAlphaBy);
}
