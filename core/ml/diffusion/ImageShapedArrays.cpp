/*
 * Converts between images and planar float tensors in both directions. fromShapedArray interleaves
 * the three planes into RGB bytes, while planarRGBShapedArray and toRGBShapedArray share
 * PlanarPixels, which brings the image to premultiplied BGRA and lays out the planes they fill.
 * The two differ in their colour: the first divides the alpha out, the second keeps the
 * premultiplied bytes.
 */
#include "core/ml/diffusion/ImageShapedArrays.h"

#include <cmath>
#include <vector>

using platform::ml::FloatShapedArray;

std::string_view shapedArrayErrorRawValue(ShapedArrayError error)
{
    switch (error) {
    case ShapedArrayError::incorrectFormatsConvertingToShapedArray: return "incorrectFormatsConvertingToShapedArray";
    case ShapedArrayError::vImageConverterNotInitialized: return "vImageConverterNotInitialized";
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case ShapedArrayError::wrongNumberOfChannels: break;
    }
    return "wrongNumberOfChannels";
}

std::optional<ShapedArrayError> shapedArrayErrorFromRawValue(std::string_view rawValue)
{
    // Searches the forward mapping, so the names are spelled in one place; a new case must be
    // added to this list to be found.
    for (ShapedArrayError error : {ShapedArrayError::wrongNumberOfChannels,
             ShapedArrayError::incorrectFormatsConvertingToShapedArray, ShapedArrayError::vImageConverterNotInitialized})
        if (shapedArrayErrorRawValue(error) == rawValue)
            return error;
    return std::nullopt;
}

platform::Error shapedArrayError(ShapedArrayError error)
{
    return platform::Error {kShapedArrayConversionErrorDomain, static_cast<std::int64_t>(error),
        std::string(shapedArrayErrorRawValue(error)), {}};
}

namespace {

// The largest side an image of ours has (that of a bitmap context).
constexpr std::int64_t kMaximumImageSide = 32767;

std::uint8_t byteOfUnit(float value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, gives 0 and never
    // reaches the cast.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // Adding 0.5 before floor rounds to nearest: 0.5 gives 127.5 + 0.5 and so 128.
    return static_cast<std::uint8_t>(std::floor(value * 255.0f + 0.5f));
}

// Three planes of a [1, 3, height, width] array and the image's pixels in our layout.
struct PlanarPixels {
    platform::Image pixels; // B G R A, premultiplied
    FloatShapedArray array;
    float* red = nullptr;
    float* green = nullptr;
    float* blue = nullptr;

    // For a null image, or one that fails to convert, the plane pointers stay null, so callers
    // must test pixels.isNull() before writing.
    explicit PlanarPixels(const platform::Image& image) : pixels(image.isNull() ? platform::Image() : image.convertedToBGRA())
    {
        if (pixels.isNull())
            return;
        array = FloatShapedArray::uninitialized({1, 3, pixels.height(), pixels.width()});
        const std::size_t plane = static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height());
        red = array.data();
        green = red + plane;
        blue = green + plane;
    }

    // Calls write(index in the planes, pixel bytes) for every pixel, rows top to bottom.
    template <class Write>
    void forEachPixel(Write&& write) const
    {
        const std::size_t width = static_cast<std::size_t>(pixels.width());
        for (std::size_t y = 0; y < static_cast<std::size_t>(pixels.height()); ++y) {
            // Rows are found by bytesPerRow, not width x 4, as rows may be padded.
            const std::uint8_t* row = pixels.data() + y * pixels.bytesPerRow();
            for (std::size_t x = 0; x < width; ++x)
                write(y * width + x, row + x * 4);
        }
    }
};

} // namespace

platform::Result<platform::Image> fromShapedArray(const FloatShapedArray& array)
{
    // The rank is tested first, so that dimension(1) is read only when it exists.
    if (array.rank() < 4 || array.dimension(1) != 3)
        return shapedArrayError(ShapedArrayError::wrongNumberOfChannels);
    const std::int64_t height = array.dimension(2);
    const std::int64_t width = array.dimension(3);
    // These limits come before the product and the int casts: the largest plane is 32767 x 32767 =
    // 1073676289 pixels, and both sides fit an int.
    if (array.dimension(0) < 1 || height < 1 || width < 1 || height > kMaximumImageSide
        || width > kMaximumImageSide)
        return shapedArrayError(ShapedArrayError::incorrectFormatsConvertingToShapedArray);
    const std::size_t plane = static_cast<std::size_t>(width * height);
    const float* red = array.data();
    const float* green = red + plane;
    const float* blue = green + plane;
    std::vector<std::uint8_t> rgb(plane * 3);
    for (std::size_t i = 0; i < plane; ++i) {
        // Maps -1 to 0, 0 to 128 and 1 to 255; values outside the range are clamped in byteOfUnit.
        rgb[i * 3 + 0] = byteOfUnit((red[i] + 1.0f) * 0.5f + 0.0f);
        rgb[i * 3 + 1] = byteOfUnit((green[i] + 1.0f) * 0.5f + 0.0f);
        rgb[i * 3 + 2] = byteOfUnit((blue[i] + 1.0f) * 0.5f + 0.0f);
    }
    platform::ImageFormat format = platform::ImageFormat::rgb24();
    format.colorSpace = platform::ColorSpace::DeviceRGB;
    platform::Image image = platform::Image::createByCopyingBytes(rgb.data(), static_cast<int>(width),
        static_cast<int>(height), static_cast<std::size_t>(width) * 3, format);
    if (image.isNull())
        return shapedArrayError(ShapedArrayError::incorrectFormatsConvertingToShapedArray);
    return image;
}

platform::Result<FloatShapedArray> planarRGBShapedArray(const platform::Image& image, float minValue, float maxValue)
{
    PlanarPixels planes(image);
    if (planes.pixels.isNull())
        return shapedArrayError(ShapedArrayError::incorrectFormatsConvertingToShapedArray);
    // Byte b as the float the bounds map it to: 0 gives minValue and 255 maxValue exactly.
    float mapped[256];
    // A table of all 256 bytes saves the arithmetic per channel. With bounds -1 and 1, byte 51 has
    // t = 0.2 and maps to -0.8 + 0.2 = -0.6.
    for (int b = 0; b < 256; ++b) {
        const float t = static_cast<float>(b) / 255.0f;
        mapped[b] = minValue * (1.0f - t) + maxValue * t;
    }
    planes.forEachPixel([&](std::size_t i, const std::uint8_t* p) {
        const std::uint8_t alpha = p[3];
        // Tests the mapped alpha, not the byte. With bounds 0 and 1, alpha 0 matches; with -1 and
        // 1 no byte does, since 0 would fall between 127 and 128, so transparent pixels go on to
        // the lines below.
        if (mapped[alpha] == 0.0f) {
            planes.red[i] = planes.green[i] = planes.blue[i] = -1.0f;
            return;
        }
        // Bytes lie in B, G, R, A order, so red is p[2]. Dividing out the alpha turns a red of 64
        // at alpha 128 back into about 128.
        planes.red[i] = mapped[platform::unpremultiplyComponent(p[2], alpha)];
        planes.green[i] = mapped[platform::unpremultiplyComponent(p[1], alpha)];
        planes.blue[i] = mapped[platform::unpremultiplyComponent(p[0], alpha)];
    });
    // A member of a local is not moved implicitly on return; without std::move the whole array
    // would be copied.
    return std::move(planes.array);
}

// The colour range is fixed at -1 to 1 whatever the bounds; minValue only fills pixels with alpha
// 0.
FloatShapedArray toRGBShapedArray(const platform::Image& image, float minValue, float /* maxValue */)
{
    PlanarPixels planes(image);
    if (planes.pixels.isNull())
        return FloatShapedArray();
    planes.forEachPixel([&](std::size_t i, const std::uint8_t* p) {
        if (p[3] == 0) {
            planes.red[i] = planes.green[i] = planes.blue[i] = minValue;
            return;
        }
        // The alpha stays multiplied in, so white at alpha 128, stored as 128, gives about 0.004,
        // not 1.
        planes.red[i] = static_cast<float>(p[2]) / 127.5f - 1.0f;
        planes.green[i] = static_cast<float>(p[1]) / 127.5f - 1.0f;
        planes.blue[i] = static_cast<float>(p[0]) / 127.5f - 1.0f;
    });
    return std::move(planes.array);
}
