/*
 * Checks how a shape becomes an element count, how arrays lay out, reshape and convert their
 * scalars, and how 16-bit floats round. Shapes that cannot be counted come back as errors, and the
 * making and reshaping tests expect refusal in the same result style. The conversion test passes
 * values from double through float to half, and the Float16 tests then pin down single bit
 * patterns. No state is shared between the tests.
 */
#include "platform/ml/ShapedArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::ml;

namespace {

struct CountCase {
    std::vector<std::int64_t> shape;
    std::int64_t count; // -1: refused
    // Read for refused rows alone; accepted rows leave it as {}.
    ShapedArrayErrorCode error;
};

TEST(ShapedArrayElementCount, CountsOrRefusesEveryShape)
{
    constexpr std::int64_t big = std::int64_t(1) << 40;
    // An empty shape counts 1, the empty product, while a zero dimension gives 0 even after big x
    // big, which is 2^80 and would overflow 64 bits. The limits are inclusive: 2^31 elements and
    // eight dimensions pass, 2^31 + 1 elements and nine dimensions do not.
    const CountCase cases[] = {
        {{}, 1, {}},
        {{0}, 0, {}},
        {{1, 4, 64, 64}, 16384, {}},
        {{2, 3, 8, 8}, 384, {}},
        {{3, -1}, -1, ShapedArrayErrorCode::negativeDimension},
        {{big, big}, -1, ShapedArrayErrorCode::elementCountOverflow},
        {{big, big, 0}, 0, {}},
        {{std::int64_t(1) << 31, 1}, std::int64_t(1) << 31, {}},
        {{(std::int64_t(1) << 31) + 1}, -1, ShapedArrayErrorCode::tooManyElements},
        {{std::numeric_limits<std::int64_t>::max(), 2}, -1, ShapedArrayErrorCode::elementCountOverflow},
        {{1, 1, 1, 1, 1, 1, 1, 2}, 2, {}},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, -1, ShapedArrayErrorCode::tooManyDimensions},
    };
    for (const CountCase& c : cases) {
        auto count = elementCount(c.shape);
        // Names the shape in a failure message, since the rows share the same assertions.
        SCOPED_TRACE(shapeDescription(c.shape));
        if (c.count >= 0) {
            ASSERT_TRUE(count.ok()) << count.error().description();
            EXPECT_EQ(*count, c.count);
        } else {
            ASSERT_FALSE(count.ok());
            EXPECT_EQ(count.error().domain, kShapedArrayErrorDomain);
            EXPECT_EQ(count.error().code, static_cast<std::int64_t>(c.error));
        }
    }
}

TEST(ShapedArray, IsRowMajorWithTheLastDimensionFastest)
{
    // Each scalar equals its own flat index, so at() shows directly which offset it computed. For
    // {2, 3, 4} the strides are 12, 4 and 1, so {1, 2, 3} is 12 + 8 + 3 = 23.
    std::vector<float> scalars(24);
    for (std::size_t i = 0; i < scalars.size(); ++i)
        scalars[i] = static_cast<float>(i);
    FloatShapedArray array({2, 3, 4}, scalars);
    EXPECT_EQ(array.rank(), 3u);
    EXPECT_EQ(array.count(), 24u);
    EXPECT_EQ(array.at({0, 0, 3}), 3.0f);
    EXPECT_EQ(array.at({0, 2, 0}), 8.0f);
    EXPECT_EQ(array.at({1, 0, 0}), 12.0f);
    EXPECT_EQ(array.at({1, 2, 3}), 23.0f);

    FloatShapedArray empty;
    EXPECT_TRUE(empty.isEmpty());
    // The default shape is {0} and not {}, because an empty shape would count one element.
    EXPECT_EQ(empty.shape(), Shape {0});
}

TEST(ShapedArray, CheckedMakingRefusesBadShapesAndCounts)
{
    EXPECT_FALSE(FloatShapedArray::make({4, -2}).ok());
    // 2^32 fits the integer type but is above the 2^31 element limit.
    EXPECT_FALSE(FloatShapedArray::make({std::int64_t(1) << 32}).ok());
    // The shape needs 2 x 2 = 4 scalars and gets 3.
    auto mismatch = FloatShapedArray::make({2, 2}, std::vector<float>(3));
    ASSERT_FALSE(mismatch.ok());
    EXPECT_EQ(mismatch.error().code, static_cast<std::int64_t>(ShapedArrayErrorCode::scalarCountMismatch));
    auto filled = DoubleShapedArray::make({2, 2}, 0.5);
    ASSERT_TRUE(filled.ok());
    EXPECT_EQ((*filled)[3], 0.5);
}

TEST(ShapedArray, ReshapesKeepingTheScalarsAndRefusesAnotherCount)
{
    FloatShapedArray array({1, 6}, std::vector<float> {1, 2, 3, 4, 5, 6});
    auto reshaped = array.reshaped({2, 3});
    ASSERT_TRUE(reshaped.ok());
    // In {2, 3} the index {1, 0} is offset 1 x 3 + 0 = 3, the fourth scalar.
    EXPECT_EQ(reshaped->at({1, 0}), 4.0f);
    EXPECT_FALSE(array.reshaped({4, 2}).ok());
    // Reshaping leaves the source as it was. The extra parentheses keep the macro from splitting
    // its arguments at the comma in the braces.
    EXPECT_EQ(array.shape(), (Shape {1, 6}));
}

TEST(ShapedArray, ConvertsBetweenPrecisions)
{
    DoubleShapedArray doubles({3}, std::vector<double> {0.1, -2.5, 1e300});
    const FloatShapedArray floats = doubles.converted<float>();
    EXPECT_EQ(floats.shape(), doubles.shape());
    EXPECT_EQ(floats[0], 0.1f);
    EXPECT_EQ(floats[1], -2.5f);
    // 1e300 is far beyond the largest float, about 3.4e38, so narrowing gives infinity.
    EXPECT_TRUE(std::isinf(floats[2]));
    const HalfShapedArray halves = floats.converted<Float16>();
    // -2.5 is exact in half precision, so equality holds there and on the way back.
    EXPECT_EQ(static_cast<float>(halves[1]), -2.5f);
    EXPECT_EQ(halves.converted<float>()[1], -2.5f);
}

struct HalfCase {
    float value;
    std::uint16_t bits;
};

TEST(Float16, RoundsToNearestEvenAndKeepsSpecialValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const HalfCase cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65504.0f, 0x7BFF},             // the largest half
        {65519.0f, 0x7BFF},             // below the halfway point to infinity
        {65520.0f, 0x7C00},             // the tie rounds to even: infinity
        {inf, 0x7C00},
        {-inf, 0xFC00},
        {6.103515625e-05f, 0x0400},     // the smallest normal
        {5.9604644775390625e-08f, 0x0001}, // the smallest subnormal
        {2.98023223876953125e-08f, 0x0000}, // half of it: the tie rounds to even zero
        {4.4703483581542969e-08f, 0x0001},  // three quarters of it
        {1.0009765625f, 0x3C01},        // 1 + 2^-10
        {1.00048828125f, 0x3C00},       // 1 + 2^-11: tie to even
        {1.00146484375f, 0x3C02},       // 1 + 3 x 2^-11: tie to even, upwards
    };
    for (const HalfCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Compares bits because 0.0f == -0.0f would hide a lost sign.
        EXPECT_EQ(Float16(c.value).bits(), c.bits);
    }
    // NaN has many bit patterns and is unequal to itself, so this asks for the kind of value and
    // not for bits.
    EXPECT_TRUE(std::isnan(static_cast<float>(Float16(std::numeric_limits<float>::quiet_NaN()))));
}

TEST(Float16, EveryHalfConvertsToFloatAndBackUnchanged)
{
    // The counter is wider than 16 bits; a 16-bit one would wrap from 0xFFFF to 0 and never end
    // the loop.
    for (std::uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
        const Float16 half = Float16::fromBits(static_cast<std::uint16_t>(bits));
        const float value = static_cast<float>(half);
        // NaN payloads are not compared. Infinities, subnormals and both zeros still are.
        if (std::isnan(value))
            continue;
        ASSERT_EQ(Float16(value).bits(), bits) << value;
    }
}

} // namespace
