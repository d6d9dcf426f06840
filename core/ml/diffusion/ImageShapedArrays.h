#pragma once

// Images as the generation models see them and back: planar float tensors [batch, 3, height,
// width] (red, green, blue), values from -1 to 1 for the latent models.

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"
#include "platform/ml/ShapedArray.h"

#include <optional>
#include <string_view>

enum class ShapedArrayError : std::int64_t {
    wrongNumberOfChannels = 1,
    incorrectFormatsConvertingToShapedArray = 2,
    vImageConverterNotInitialized = 3,
};
inline constexpr const char* kShapedArrayConversionErrorDomain = "ShapedArrayError";
// The error's description is its raw value, the case name.
platform::Error shapedArrayError(ShapedArrayError error);
std::string_view shapedArrayErrorRawValue(ShapedArrayError error);
std::optional<ShapedArrayError> shapedArrayErrorFromRawValue(std::string_view rawValue);

// An opaque 24-bit RGB image of batch element 0, each value mapped from -1...1 to 0...255
// ((x + 1) x 0.5, clamped to 0...1, times 255 rounded to nearest). A tensor without a channel
// dimension of 3 (fewer than four dimensions included) fails with wrongNumberOfChannels; one
// with no batch element or no pixels with incorrectFormatsConvertingToShapedArray.
platform::Result<platform::Image> fromShapedArray(const platform::ml::FloatShapedArray& array);

// [1, 3, height, width] from the straight (unpremultiplied) colour of every pixel, each byte
// mapped linearly so that 0 gives minValue and 255 maxValue. Where the alpha so mapped is
// exactly 0 (fully transparent pixels with bounds 0 and 1), red, green and blue are -1. A null
// image fails with incorrectFormatsConvertingToShapedArray.
platform::Result<platform::ml::FloatShapedArray> planarRGBShapedArray(const platform::Image& image, float minValue,
                                                                      float maxValue);

// [1, 3, height, width] from the premultiplied bytes: byte / 127.5 - 1 where the alpha byte is not
// 0, minValue where it is. A null image gives the empty array.
platform::ml::FloatShapedArray toRGBShapedArray(const platform::Image& image, float minValue, float maxValue);
