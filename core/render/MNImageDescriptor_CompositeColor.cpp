// Colour composites over an image, in the minimal form that stands until the device kernels
// come: they work on the pixel image in rows split over the worker pool and leave the content
// magic number to the caller, as the kernels do. Every result is premultiplied: a colour
// channel is the straight colour times the pixel's resulting alpha, so half-covered edges come
// out as dark as the colour at that coverage and never brighter.

#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

std::uint8_t toByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

double clampUnit(double value)
{
    return value != value ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Rows are handed out in bands of this many, so a small image is one work item.
constexpr int kRowsPerWorkItem = 32;

// Runs `row(y)` for every row of an image of the height, bands in parallel.
template <class Row>
void forEachRow(int height, const Row& row)
{
    const std::size_t bands = std::size_t((height + kRowsPerWorkItem - 1) / kRowsPerWorkItem);
    platform::Dispatch::apply(bands, [&](std::size_t band) {
        const int first = int(band) * kRowsPerWorkItem;
        const int last = std::min(height, first + kRowsPerWorkItem);
        for (int y = first; y < last; ++y)
            row(y);
    });
}

} // namespace

template <class Pixel>
void MNImageDescriptor::rewritePixels(const Pixel& pixel)
{
    convertToInternalCGImage();
    convertCGImageRefToBGRAByteOrder();
    if (m_imageRef.isNull())
        return;
    const int width = m_imageRef.width();
    const int height = m_imageRef.height();
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::shared_ptr<std::uint8_t> bytes(new std::uint8_t[rowBytes * std::size_t(height)],
                                        std::default_delete<std::uint8_t[]>());
    const std::uint8_t* source = m_imageRef.data();
    const std::size_t sourceRowBytes = m_imageRef.bytesPerRow();
    std::uint8_t* target = bytes.get();
    forEachRow(height, [&](int y) {
        const std::uint8_t* in = source + std::size_t(y) * sourceRowBytes;
        std::uint8_t* out = target + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x)
            pixel(in + x * 4, out + x * 4);
    });
    platform::Image result = platform::Image::createWithBytes(width, height, rowBytes,
                                                              platform::ImageFormat::bgraPremultiplied(), bytes);
    if (!result.isNull())
        m_imageRef = result.withColorSpace(m_colorSpace);
}

void MNImageDescriptor::rewritePixelsByAlpha(const std::uint8_t (&table)[256][4])
{
    // One 32-bit word per alpha value: a pixel is one load, one lookup and one store.
    std::uint32_t words[256];
    for (int a = 0; a < 256; ++a)
        std::memcpy(&words[a], table[a], 4);
    convertToInternalCGImage();
    convertCGImageRefToBGRAByteOrder();
    if (m_imageRef.isNull())
        return;
    const int width = m_imageRef.width();
    const int height = m_imageRef.height();
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::shared_ptr<std::uint8_t> bytes(new std::uint8_t[rowBytes * std::size_t(height)],
                                        std::default_delete<std::uint8_t[]>());
    const std::uint8_t* source = m_imageRef.data();
    const std::size_t sourceRowBytes = m_imageRef.bytesPerRow();
    std::uint8_t* target = bytes.get();
    forEachRow(height, [&](int y) {
        const std::uint8_t* in = source + std::size_t(y) * sourceRowBytes;
        auto* out = reinterpret_cast<std::uint32_t*>(target + std::size_t(y) * rowBytes);
        for (int x = 0; x < width; ++x)
            out[x] = words[in[x * 4 + 3]];
    });
    platform::Image result = platform::Image::createWithBytes(width, height, rowBytes,
                                                              platform::ImageFormat::bgraPremultiplied(), bytes);
    if (!result.isNull())
        m_imageRef = result.withColorSpace(m_colorSpace);
}

void MNImageDescriptor::compositeColorWithCoverage(const platform::Color& color,
                                                   double (*coverage)(int alpha, double factor), double factor)
{
    const platform::Color rgb = color.toGenericRGB();
    const double colorAlpha = clampUnit(rgb.components[3]);
    // One entry per alpha value: the whole pixel follows from its alpha.
    std::uint8_t table[256][4];
    for (int a = 0; a < 256; ++a) {
        const double c = clampUnit(coverage(a, factor)) * colorAlpha;
        table[a][0] = toByte(clampUnit(rgb.components[2]) * c);
        table[a][1] = toByte(clampUnit(rgb.components[1]) * c);
        table[a][2] = toByte(clampUnit(rgb.components[0]) * c);
        table[a][3] = toByte(c);
    }
    rewritePixelsByAlpha(table);
}

void MNImageDescriptor::useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(
    double red, double green, double blue, double alpha, const CommandBufferPointer&,
    const std::shared_ptr<MNDrawingContextProvider>&)
{
    // Source atop: the colour where the image has coverage, over what the image shows there; the
    // image's alpha stays. Premultiplied: out = colour x a x coverage + in x (1 - a).
    const double a = clampUnit(alpha);
    const int keep = int(std::lround((1.0 - a) * 256.0));
    std::uint8_t table[256][3];
    const double straight[3] = {clampUnit(blue), clampUnit(green), clampUnit(red)};
    for (int coverage = 0; coverage < 256; ++coverage)
        for (int c = 0; c < 3; ++c)
            table[coverage][c] = toByte(straight[c] * a * coverage / 255.0);
    rewritePixels([&table, keep](const std::uint8_t* in, std::uint8_t* out) {
        const std::uint8_t* add = table[in[3]];
        for (int c = 0; c < 3; ++c)
            out[c] = std::uint8_t(std::min(int(in[3]), add[c] + ((in[c] * keep + 128) >> 8)));
        out[3] = in[3];
    });
}

void MNImageDescriptor::useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
    double red, double green, double blue, double alpha, double multiplyAlphaBy, const CommandBufferPointer&,
    const std::shared_ptr<MNDrawingContextProvider>&)
{
    compositeColorWithCoverage(
        platform::Color::rgb(red, green, blue, alpha),
        [](int coverage, double factor) { return (1.0 - coverage / 255.0) * factor; }, multiplyAlphaBy);
}

void MNImageDescriptor::useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
    float minR, float minG, float minB, float minA, float maxR, float maxG, float maxB, float maxA,
    float multiplyAlphaBy, const CommandBufferPointer&, const std::shared_ptr<MNDrawingContextProvider>&)
{
    // Defined on straight components: each colour channel of the unpremultiplied pixel is held
    // in [min, max], the alpha in [minA, maxA] and then multiplied by the factor; the result is
    // premultiplied again.
    const double factor = multiplyAlphaBy != multiplyAlphaBy ? 0.0 : std::max(0.0, double(multiplyAlphaBy));
    std::uint8_t alphaOut[256];
    for (int a = 0; a < 256; ++a)
        alphaOut[a] = toByte(std::clamp(a / 255.0, double(minA), double(std::max(minA, maxA))) * factor);
    const double lower[3] = {minB, minG, minR};
    const double upper[3] = {std::max(minB, maxB), std::max(minG, maxG), std::max(minR, maxR)};
    if (lower[0] == upper[0] && lower[1] == upper[1] && lower[2] == upper[2]) {
        // One colour for every pixel (a recolour): the whole pixel follows from its alpha.
        std::uint8_t table[256][4];
        for (int a = 0; a < 256; ++a) {
            const double resulting = alphaOut[a] / 255.0;
            for (int c = 0; c < 3; ++c)
                table[a][c] = toByte(clampUnit(lower[c]) * resulting);
            table[a][3] = alphaOut[a];
        }
        rewritePixelsByAlpha(table);
        return;
    }
    rewritePixels([&](const std::uint8_t* in, std::uint8_t* out) {
        const int a = in[3];
        const double resulting = alphaOut[a] / 255.0;
        for (int c = 0; c < 3; ++c) {
            const double straight = a ? in[c] / double(a) : 0.0;
            out[c] = toByte(std::clamp(straight, lower[c], upper[c]) * resulting);
        }
        out[3] = alphaOut[a];
    });
}
