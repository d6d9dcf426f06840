/*
 * Decides which shapes are acceptable and how many scalars they hold. elementCount returns a
 * refusal as an error, while checkedCount runs the same test and ends the process through
 * invalidShape, so both accept exactly the same shapes.
 */
#include "platform/ml/ShapedArray.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace platform::ml {

namespace {
platform::Error shapeError(ShapedArrayErrorCode code, std::span<const std::int64_t> shape, const char* reason)
{
    return platform::Error {kShapedArrayErrorDomain, static_cast<std::int64_t>(code),
        fmt::format("The shape {} {}.", shapeDescription(shape), reason), {}};
}
} // namespace

// Negative sizes are looked for across the whole shape before a zero is allowed to settle the
// count, so [0, -1] is refused while [0, 5] gives 0.
platform::Result<std::int64_t> elementCount(std::span<const std::int64_t> shape)
{
    if (shape.size() > kMaximumRank)
        return shapeError(ShapedArrayErrorCode::tooManyDimensions, shape, "has more than 8 dimensions");
    std::int64_t count = 1;
    // Overflow is only noted here, because a later zero cancels it: 2^40 by 2^40 by 0 holds no
    // elements. Once it is set, `count` is meaningless and is not multiplied further.
    bool overflowed = false;
    for (std::int64_t size : shape) {
        if (size < 0)
            return shapeError(ShapedArrayErrorCode::negativeDimension, shape, "has a negative size");
        if (!overflowed && __builtin_mul_overflow(count, size, &count))
            overflowed = true;
    }
    // A zero anywhere makes the array empty, whatever the other sizes multiply to.
    for (std::int64_t size : shape)
        if (size == 0)
            return std::int64_t(0);
    if (overflowed)
        return shapeError(ShapedArrayErrorCode::elementCountOverflow, shape, "has more elements than a 64-bit count holds");
    // The limit itself is allowed: [65536, 32768] is exactly 2^31 and passes.
    if (count > kMaximumElementCount)
        return shapeError(ShapedArrayErrorCode::tooManyElements, shape, "has more than 2^31 elements");
    return count;
}

std::string shapeDescription(std::span<const std::int64_t> shape)
{
    std::string text = "[";
    for (std::size_t i = 0; i < shape.size(); ++i)
        text += (i ? ", " : "") + std::to_string(shape[i]);
    return text + "]";
}

namespace detail {

void invalidShape(std::span<const std::int64_t> shape, const platform::Error& error)
{
    std::fprintf(stderr, "invalid shaped array %s: %s\n", shapeDescription(shape).c_str(),
        error.localizedDescription.c_str());
    std::abort();
}

std::size_t checkedCount(std::span<const std::int64_t> shape)
{
    auto count = elementCount(shape);
    if (!count)
        invalidShape(shape, count.error());
    return static_cast<std::size_t>(*count);
}

} // namespace detail

} // namespace platform::ml
