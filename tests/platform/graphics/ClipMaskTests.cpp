#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using namespace platform;
using graphics_test::near;
using graphics_test::pixelAt;

TEST(ClipToMask, GrayRampGivesCoverage)
{
    const std::uint8_t ramp[] = {0, 64, 128, 192, 255, 32, 96, 160};
    Image mask = Image::createGrayFromBytes(ramp, 8, 1);
    auto ctx = GraphicsContext::createBitmap(Size(8, 1));
    ctx->clipToMask(Rect(0, 0, 8, 1), mask);
    ctx->setFillColor(Color::rgb(1, 1, 1));
    ctx->fillRect(Rect(0, 0, 8, 1));
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(near(pixelAt(*ctx, x, 0), {ramp[x], ramp[x], ramp[x], ramp[x]}, 1)) << x;
    }
}

TEST(ClipToMask, TopRowOfTheMaskAtTheTopAndRestoreRemovesIt)
{
    const std::uint8_t rows[] = {255, 255, 0, 0};
    Image mask = Image::createGrayFromBytes(rows, 2, 2);
    auto ctx = GraphicsContext::createBitmap(Size(2, 2));
    ctx->saveGState();
    ctx->clipToMask(Rect(0, 0, 2, 2), mask);
    ctx->setFillColor(Color::rgb(1, 0, 0));
    ctx->fillRect(Rect(0, 0, 2, 2));
    ctx->restoreGState();
    EXPECT_EQ(pixelAt(*ctx, 0, 0)[3], 255);
    EXPECT_EQ(pixelAt(*ctx, 0, 1)[3], 0);
    ctx->fillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(pixelAt(*ctx, 0, 1)[3], 255);
}

TEST(ClipToMask, AlphaImagesNestedMasksAndBlendModes)
{
    // Alpha coverage of a BGRA image: half transparent pixel.
    const std::uint8_t px[] = {0, 0, 0, 128, 0, 0, 0, 255};
    Image alphaMask = Image::createBGRAFromBytes(px, 2, 1);
    const std::uint8_t half[] = {128, 128};
    Image grayHalf = Image::createGrayFromBytes(half, 2, 1);
    auto ctx = GraphicsContext::createBitmap(Size(2, 1));
    ctx->setFillColor(Color::rgb(0, 0, 1));
    ctx->fillRect(Rect(0, 0, 2, 1));
    ctx->clipToMask(Rect(0, 0, 2, 1), alphaMask);
    ctx->clipToMask(Rect(0, 0, 2, 1), grayHalf);
    ctx->setBlendMode(BlendMode::Multiply);
    ctx->setFillColor(Color::rgb(0, 0, 0));
    ctx->fillRect(Rect(0, 0, 2, 1));
    // Coverage 0.25 and 0.5 of black multiplied over opaque blue.
    EXPECT_TRUE(near(pixelAt(*ctx, 0, 0), {191, 0, 0, 255}, 2));
    EXPECT_TRUE(near(pixelAt(*ctx, 1, 0), {128, 0, 0, 255}, 2));
}

TEST(ClipToMask, NullMaskClipsEverything)
{
    auto ctx = GraphicsContext::createBitmap(Size(2, 2));
    ctx->clipToMask(Rect(0, 0, 2, 2), Image());
    ctx->fillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(pixelAt(*ctx, 0, 0)[3], 0);
}

TEST(ClipToMask, AStretchedMaskDoesNotFadeAtItsBorder)
{
    // One opaque row stretched over four rows and eight columns: full coverage up to the
    // rect's edges, nothing beyond.
    const std::uint8_t row[] = {255, 255};
    Image mask = Image::createGrayFromBytes(row, 2, 1);
    auto ctx = GraphicsContext::createBitmap(Size(10, 4));
    ctx->clipToMask(Rect(0, 0, 8, 4), mask);
    ctx->setFillColor(Color::rgb(1, 1, 1));
    ctx->fillRect(Rect(0, 0, 10, 4));
    for (int y : {0, 3})
        for (int x : {0, 7})
            EXPECT_EQ(pixelAt(*ctx, x, y)[3], 255) << x << ", " << y;
    EXPECT_EQ(pixelAt(*ctx, 8, 0)[3], 0);
}

namespace {


Image rampMask(int width, int height)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes[std::size_t(y) * width + x] = std::uint8_t((x * 255 / std::max(1, width - 1) + y * 7) % 256);
    return Image::createGrayFromBytes(bytes.data(), width, height);
}

// The image drawn in the rect through the ramp mask over a half-covered background; with
// `secondOpaqueMask` an all-covering second mask takes the drawing through the general route
// (the combined coverage of the two masks equals the first's).
std::vector<std::uint8_t> maskedImageDraw(const Rect& rect, bool secondOpaqueMask, const AffineTransform& ctm)
{
    constexpr int kSide = 24;
    auto ctx = GraphicsContext::createBitmap(Size(kSide, kSide));
    ctx->setFillColor(Color::rgb(0.2, 0.6, 0.9, 0.5));
    ctx->fillRect(Rect(0, 0, kSide, kSide));
    ctx->clipToMask(Rect(0, 0, kSide, kSide), rampMask(kSide, kSide));
    if (secondOpaqueMask) {
        const std::vector<std::uint8_t> full(std::size_t(kSide) * kSide, 255);
        ctx->clipToMask(Rect(0, 0, kSide, kSide), Image::createGrayFromBytes(full.data(), kSide, kSide));
    }
    ctx->concatCTM(ctm);
    ctx->drawImage(rect, graphics_test::patchworkImage(12, 10));
    return std::vector<std::uint8_t>(ctx->data(), ctx->data() + std::size_t(ctx->bytesPerRow()) * kSide);
}

} // namespace

TEST(ClipToMask, AnImageThroughOneMaskGivesTheBytesOfTheGeneralRoute)
{
    const AffineTransform none = AffineTransform::identity();
    struct Case {
        const char* what;
        Rect rect;
        AffineTransform ctm;
    };
    const Case cases[] = {
        {"whole pixels, unscaled", Rect(3, 5, 12, 10), none},
        {"reaching past the picture", Rect(-4, 17, 12, 10), none},
        {"moved by whole pixels", Rect(0, 0, 12, 10), AffineTransform(1, 0, 0, 1, 6, 2)},
        {"half a pixel off", Rect(3.5, 5, 12, 10), none},
        {"scaled", Rect(2, 2, 18, 15), none},
        {"turned", Rect(0, 0, 12, 10), AffineTransform(0, 1, -1, 0, 20, 2)},
    };
    const auto nothingDrawn = maskedImageDraw(Rect(0, 0, 0, 0), false, none);
    for (const Case& c : cases) {
        const auto general = maskedImageDraw(c.rect, true, c.ctm);
        const auto straight = maskedImageDraw(c.rect, false, c.ctm);
        ASSERT_EQ(general.size(), straight.size()) << c.what;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < general.size(); ++i)
            differing += general[i] != straight[i];
        EXPECT_EQ(differing, 0u) << c.what;
        // The drawing did change the picture (the case is not vacuous).
        EXPECT_NE(straight, nothingDrawn) << c.what;
    }
}

namespace {

// Picture-sized masks: large enough that their coverage is kept for the next clip.
constexpr int kLargeSide = 600;

std::shared_ptr<const std::uint8_t> grayBytes(int seed)
{
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(std::size_t(kLargeSide) * kLargeSide));
    for (int y = 0; y < kLargeSide; ++y)
        for (int x = 0; x < kLargeSide; ++x)
            bytes[std::size_t(y) * kLargeSide + x] = std::uint8_t((x * 3 + y * 5 + seed * 101) % 256);
    return std::shared_ptr<const std::uint8_t>(bytes, [](const std::uint8_t* p) { std::free(const_cast<std::uint8_t*>(p)); });
}

Image grayOver(std::shared_ptr<const std::uint8_t> bytes, int height = kLargeSide)
{
    ImageFormat format;
    format.bitsPerPixel = 8;
    format.alphaInfo = AlphaInfo::None;
    format.colorSpace = ColorSpace::Gray;
    return Image::createWithBytes(kLargeSide, height, kLargeSide, format, std::move(bytes));
}

// The alpha of opaque white filled through `mask` over a bitmap of the mask's size: the coverage
// the clip read, pixel for pixel.
std::vector<std::uint8_t> coverageThrough(const Image& mask)
{
    auto ctx = GraphicsContext::createBitmap(Size(mask.width(), mask.height()));
    ctx->clipToMask(Rect(0, 0, mask.width(), mask.height()), mask);
    ctx->setFillColor(Color::rgb(1, 1, 1));
    ctx->fillRect(Rect(0, 0, mask.width(), mask.height()));
    std::vector<std::uint8_t> alpha;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            alpha.push_back(std::uint8_t(pixelAt(*ctx, x, y)[3]));
    return alpha;
}

// The coverage a mask's own pixels give: grey bytes, or alpha, or everything for no alpha.
std::vector<std::uint8_t> expectedCoverage(const Image& mask)
{
    std::vector<std::uint8_t> want;
    const bool noAlpha = mask.alphaInfo() == AlphaInfo::NoneSkipFirst || mask.alphaInfo() == AlphaInfo::NoneSkipLast;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const std::uint8_t* row = mask.data() + std::size_t(y) * mask.bytesPerRow();
            want.push_back(mask.isGray() ? row[x] : noAlpha ? 255 : row[4 * x + 3]);
        }
    return want;
}

} // namespace

// A mask used again may take the coverage made for it before; these are the ways another mask
// could be mistaken for it (its pixels freed and the memory reused, the same storage under
// another size or layout, a view into the same storage) and each must read its own pixels.
TEST(ClipToMask, ALargeMaskUsedAgainReadsItsOwnPixels)
{
    const auto first = grayBytes(1);
    const Image gray = grayOver(first);
    EXPECT_EQ(coverageThrough(gray), expectedCoverage(gray)) << "first use";
    EXPECT_EQ(coverageThrough(gray), expectedCoverage(gray)) << "used again";

    // Fewer rows of the same storage, and rows further on through an alias of its owner.
    const Image topRows = grayOver(first, kLargeSide - 100);
    EXPECT_EQ(coverageThrough(topRows), expectedCoverage(topRows)) << "fewer rows";
    const Image lowerRows = grayOver(std::shared_ptr<const std::uint8_t>(first, first.get() + 100 * kLargeSide), kLargeSide - 100);
    EXPECT_EQ(coverageThrough(lowerRows), expectedCoverage(lowerRows)) << "rows further on";

    // Masks made and freed one after another: the allocator hands the same memory back, and
    // each must still read its own pixels.
    for (int seed = 2; seed < 6; ++seed) {
        const Image next = grayOver(grayBytes(seed));
        EXPECT_EQ(coverageThrough(next), expectedCoverage(next)) << "seed " << seed;
    }

    // The same colour bytes read by their alpha, then as pixels without alpha.
    std::vector<std::uint8_t> bgra(std::size_t(kLargeSide) * kLargeSide * 4);
    for (std::size_t i = 0; i < bgra.size(); ++i)
        bgra[i] = std::uint8_t(i % 4 == 3 ? (i / 4) % 253 : 0);
    const Image withAlpha = Image::createBGRAFromBytes(bgra.data(), kLargeSide, kLargeSide);
    ImageFormat skip = withAlpha.format();
    skip.alphaInfo = AlphaInfo::NoneSkipFirst;
    const Image withoutAlpha = Image::createWithBytes(kLargeSide, kLargeSide, withAlpha.bytesPerRow(), skip, withAlpha.sharedBytes());
    ASSERT_FALSE(withoutAlpha.isNull());
    EXPECT_EQ(coverageThrough(withAlpha), expectedCoverage(withAlpha)) << "alpha";
    EXPECT_EQ(coverageThrough(withoutAlpha), expectedCoverage(withoutAlpha)) << "no alpha";
    EXPECT_EQ(coverageThrough(withAlpha), expectedCoverage(withAlpha)) << "alpha again";
}

// Threads clipping to one mask at once, the first time and after, each get its coverage whole.
TEST(ClipToMask, ALargeMaskClippedOnManyThreadsAtOnce)
{
    for (int round = 0; round < 2; ++round) {
        const Image mask = grayOver(grayBytes(7 + round));
        const std::vector<std::uint8_t> want = expectedCoverage(mask);
        std::vector<std::vector<std::uint8_t>> got(6);
        std::vector<std::thread> threads;
        for (auto& g : got)
            threads.emplace_back([&g, &mask] { g = coverageThrough(mask); });
        for (auto& t : threads)
            t.join();
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], want) << "round " << round << ", thread " << i;
        EXPECT_EQ(coverageThrough(mask), want) << "round " << round << ", afterwards";
    }
}
