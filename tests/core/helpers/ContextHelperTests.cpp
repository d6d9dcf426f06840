/*
 * Checks how bitmap contexts are created, drawn into and turned into images. A begin call
 * allocates or adopts a pixel buffer and, unless told otherwise, makes its context the current
 * platform context; a release call consumes the context, restores the previous current one and can
 * hand the buffer to an image. The tests share that current context as global state, so each one
 * has to release what it made current before it ends. Buffer ownership is followed through raw
 * pointers: an image may take the memory over, borrow it from the caller, or never be made.
 */
#include "ImageHelpersTestSupport.h"

#include "core/helpers/HVContextHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using imagetests::LogCapture;
using imagetests::pixel;

TEST(ContextHelper, RefusesSizesBelowOnePixelWithALogLine)
{
    // NaN makes ordered comparisons false, so a guard written as "width < 1" would let it through.
    // The two NaN sizes require a refusal all the same.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (platform::Size size : {platform::Size(0, 10), platform::Size(10, 0.5), platform::Size(-3, 4),
                                platform::Size(nan, 4), platform::Size(4, nan)}) {
        // A new capture for each size, so a message logged for an earlier size cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_EQ(HVContextHelper::beginCGContextWithSize(size), nullptr);
        EXPECT_TRUE(log.contains("CONTEXT FAILED")) << size.width << " x " << size.height;
    }
    // Null is accepted here and gives a null image, so the result of a refused begin call can be
    // passed straight on.
    EXPECT_TRUE(HVContextHelper::releaseCGContextAndCreateImage(nullptr).isNull());
    EXPECT_TRUE(HVContextHelper::createCGImageRefFromContext(nullptr).isNull());
}

TEST(ContextHelper, HasTheSystemByteLayout)
{
    // Fractions are cut off, not rounded: 10.7 x 3.2 becomes 10 x 3. Four bytes per pixel then
    // give rows of exactly 40 bytes, with no padding.
    auto context = HVContextHelper::beginCGContextWithSize(platform::Size(10.7, 3.2));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->width(), 10);
    EXPECT_EQ(context->height(), 3);
    EXPECT_EQ(context->bytesPerRow(), 40u);
    // Alpha comes first in a 32-bit word that is stored little-endian, which is why the bytes in
    // memory run in the reverse order, ending with alpha.
    EXPECT_EQ(context->bitmapInfo(), platform::kBitmapInfoPremultipliedFirstLittle);
    EXPECT_EQ(context->colorSpace(), platform::ColorSpace::GenericRGB);
    // Zero-filled: fully transparent.
    for (std::size_t i = 0; i < 40u * 3u; ++i)
        ASSERT_EQ(context->data()[i], 0);
    // Opaque red lands as B G R A = 0 0 255 255.
    context->setFillColor(platform::Color::rgb(1, 0, 0, 1));
    context->fillRect(platform::Rect(0, 0, 10, 3));
    EXPECT_EQ(context->data()[0], 0);
    EXPECT_EQ(context->data()[1], 0);
    EXPECT_EQ(context->data()[2], 255);
    EXPECT_EQ(context->data()[3], 255);
    // Read before the move below: afterwards the context variable is empty and can no longer be
    // asked for its data.
    const std::uint8_t* memory = context->data();
    const platform::Image image = HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.isBGRAPremultiplied());
    // The image took over the context's memory: no copy.
    EXPECT_EQ(image.data(), memory);
}

TEST(ContextHelper, FlippedContextsDrawTheFirstRowInMemory)
{
    for (bool flipped : {true, false}) {
        auto context = HVContextHelper::beginCGContextWithSizeAndFlipped(platform::Size(4, 4), flipped);
        ASSERT_NE(context, nullptr);
        context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
        // One pixel at the origin. Flipped, the origin is the top row, so row 0 is hit; unflipped
        // it is the bottom row, 4 - 1 = 3.
        context->fillRect(platform::Rect(0, 0, 1, 1));
        const platform::Image image = HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
        const int row = flipped ? 0 : 3;
        EXPECT_EQ(pixel(image, 0, row)[3], 255) << "flipped " << flipped;
        // The mirrored row must stay transparent, otherwise a fill that covered the whole column
        // would pass too.
        EXPECT_EQ(pixel(image, 0, 3 - row)[3], 0) << "flipped " << flipped;
    }
}

TEST(ContextHelper, PlatformContextsNestAndReleaseRestoresThePrevious)
{
    // Holds only if earlier tests in the same process left no context current.
    EXPECT_EQ(HVContextHelper::currentPlatformContext(), nullptr);
    auto outer = HVContextHelper::beginCGContextWithSize(platform::Size(2, 2));
    EXPECT_EQ(HVContextHelper::currentPlatformContext(), outer.get());
    EXPECT_TRUE(HVContextHelper::currentPlatformContextIsFlipped());
    auto inner = HVContextHelper::beginCGContextWithSize(platform::Size(3, 3));
    EXPECT_EQ(HVContextHelper::currentPlatformContext(), inner.get());
    // Contexts are released innermost first; each release puts back the one that was current when
    // its context began.
    HVContextHelper::releaseCGContextAndCreateImage(std::move(inner));
    EXPECT_EQ(HVContextHelper::currentPlatformContext(), outer.get());
    // Contexts made without the platform context leave the current one alone.
    auto side = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size(2, 2), nullptr, std::nullopt, false, false, true);
    EXPECT_EQ(HVContextHelper::currentPlatformContext(), outer.get());
    // Destroyed without a release call. It never became current, so there is nothing to restore
    // and outer stays in place for the next line.
    side.reset();
    HVContextHelper::releaseCGContextAndCreateImage(std::move(outer));
    EXPECT_EQ(HVContextHelper::currentPlatformContext(), nullptr);
}

TEST(ContextHelper, GreyWithoutAlphaHasOneBytePerPixelAndUnsupportedCombinationsAreRefused)
{
    // The last three flags are flipped, set as platform context, and with alpha. Grey without
    // alpha needs one byte per pixel, so 7 pixels take 7 bytes, not rounded up to 8.
    auto grey = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size(7, 2), nullptr, platform::ColorSpace::Gray, false, false, false);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->bytesPerRow(), 7u);
    EXPECT_EQ(grey->alphaInfo(), platform::AlphaInfo::None);
    // RGB without alpha and grey with alpha would not match the buffer: null, not an overrun.
    EXPECT_EQ(HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
                  platform::Size(7, 2), nullptr, std::nullopt, false, false, false),
              nullptr);
    EXPECT_EQ(HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
                  platform::Size(7, 2), nullptr, platform::ColorSpace::Gray, false, false, true),
              nullptr);
}

TEST(ContextHelper, CallerBytesGoWithTheImageOnlyWhenReleased)
{
    // Handed over: the image owns and frees the buffer (the sanitizer build checks the free).
    auto* handed = static_cast<std::uint8_t*>(std::calloc(4 * 3 * 2, 1));
    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlipped(platform::Size(3, 2), handed,
                                                                                          std::nullopt, false);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->data(), handed);
    platform::Image image = HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
    EXPECT_EQ(image.data(), handed);
    // Assigning an empty image lets go of the pixels at this point, so handed must not be read
    // from here on.
    image = platform::Image();

    // Kept: the caller frees it after the image is gone.
    std::vector<std::uint8_t> kept(4 * 3 * 2, 0);
    // The vector owns this memory and will free it itself, so the release below passes false for
    // its last flag; true would lead to a second free.
    auto context2 = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size(3, 2), kept.data(), std::nullopt, false, false, true);
    ASSERT_NE(context2, nullptr);
    context2->setFillColor(platform::Color::rgb(0, 0, 1, 1));
    context2->fillRect(platform::Rect(0, 0, 3, 2));
    {
        // The flags are create image, reset platform context, release bytes. The inner scope ends
        // the image before kept is read again, which shows that the buffer outlives it.
        const platform::Image borrowed =
            HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
                std::move(context2), true, false, false);
        EXPECT_EQ(borrowed.data(), kept.data());
    }
    EXPECT_EQ(kept[0], 255); // blue

    // Released without an image: freed at once.
    auto* dropped = static_cast<std::uint8_t*>(std::calloc(4 * 2 * 2, 1));
    auto context3 = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size(2, 2), dropped, std::nullopt, false, false, true);
    // With no image to take the buffer, the true in the last flag is what frees it; with false it
    // would remain the caller's to free.
    EXPECT_TRUE(HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
                    std::move(context3), false, false, true)
                    .isNull());
}

TEST(ContextHelper, CopyLeavesTheContextUsable)
{
    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size(2, 2), nullptr, std::nullopt, false, false, true);
    context->setFillColor(platform::Color::rgb(0, 1, 0, 1));
    context->fillRect(platform::Rect(0, 0, 2, 2));
    // The copy needs pixels of its own. If it shared the context's buffer, the clearRect that
    // follows would turn it transparent.
    const platform::Image copy = HVContextHelper::createCGImageRefFromContext(context.get());
    context->clearRect(platform::Rect(0, 0, 2, 2));
    EXPECT_EQ(pixel(copy, 1, 1), (std::array<int, 4>{0, 255, 0, 255}));
    const platform::Image after =
        HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(std::move(context),
                                                                                                     true, false, true);
    // Alpha 0 shows that the clear reached the context, so drawing still works after a copy was
    // taken.
    EXPECT_EQ(pixel(after, 1, 1)[3], 0);
}
