#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNCheckerboardDrawCache.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

// Counts path fills and remembers the transform of each.
class CountingContext : public MNBaseDrawingContext
{
public:
    std::vector<platform::AffineTransform> transforms;
    std::vector<platform::Color> colors;
    CountingContext(std::int64_t width, std::int64_t height) { setSizeAndContentsScale(width, height, 1); }
    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(const std::shared_ptr<MNPathDescriptor>&,
                                                                             const platform::Color& color, double,
                                                                             std::int32_t) override
    {
        transforms.push_back(transform());
        colors.push_back(color);
    }
};

const auto kFirst = platform::Color::rgb(0.8, 0.8, 0.8, 1);
const auto kSecond = platform::Color::rgb(0.6, 0.6, 0.6, 1);

} // namespace

TEST(CheckerboardDrawCache, TilesCoverTheRectangleAndSkipWhatIsNotVisible)
{
    struct Case {
        std::int64_t contextWidth, contextHeight;
        std::int64_t tiles;
    } cases[] = {{2000, 2000, 6}, {100, 100, 1}, {300, 100, 2}};
    for (const auto& c : cases) {
        auto cache = std::make_shared<MNCheckerboardDrawCache>();
        cache->setCheckerboardSize(7);
        CountingContext context(c.contextWidth, c.contextHeight);
        const auto before = context.transform();
        // 210-point tiles over 500 x 300 points from (-20, -20): 3 x 2 of them.
        EXPECT_EQ(cache->drawCheckerboardInContext(&context, kFirst, kSecond, 1, Rect(-20, -20, 500, 300)), c.tiles);
        EXPECT_EQ(context.colors.size(), static_cast<std::size_t>(2 * c.tiles));
        EXPECT_EQ(context.transform(), before);
    }
}

TEST(CheckerboardDrawCache, TheOriginSquareTakesTheSecondColourAndTheTileIsBuiltOncePerSize)
{
    auto cache = std::make_shared<MNCheckerboardDrawCache>();
    cache->setCheckerboardSize(7);
    CountingContext context(500, 500);
    cache->drawCheckerboardInContext(&context, kFirst, kSecond, 2, Rect(0, 0, 100, 100));
    const auto even = cache->cachedEvenCheckerboardPathDescriptor();
    ASSERT_TRUE(even && even->pathRef());
    EXPECT_FALSE(even->pathRef()->containsPoint(Point(3.5, 3.5), platform::FillRule::NonZero));
    EXPECT_TRUE(even->pathRef()->containsPoint(Point(10.5, 3.5), platform::FillRule::NonZero));
    EXPECT_EQ(context.colors[0], kFirst);
    // Scaled by two and moved to the tile.
    EXPECT_EQ(context.transforms[0], platform::transformMakeScale(2, 2));
    cache->drawCheckerboardInContext(&context, kFirst, kSecond, 2, Rect(0, 0, 100, 100));
    EXPECT_EQ(cache->cachedEvenCheckerboardPathDescriptor(), even);
    cache->setCheckerboardSize(8);
    cache->drawCheckerboardInContext(&context, kFirst, kSecond, 2, Rect(0, 0, 100, 100));
    EXPECT_NE(cache->cachedEvenCheckerboardPathDescriptor(), even);
}

TEST(CheckerboardDrawCache, NothingForEmptyOrUnreasonableRequests)
{
    auto cache = std::make_shared<MNCheckerboardDrawCache>();
    cache->setCheckerboardSize(7);
    CountingContext context(500, 500);
    EXPECT_EQ(cache->drawCheckerboardInContext(nullptr, kFirst, kSecond, 1, Rect(0, 0, 10, 10)), 0);
    EXPECT_EQ(cache->drawCheckerboardInContext(&context, kFirst, kSecond, 1, Rect(0, 0, 0, 10)), 0);
    EXPECT_EQ(cache->drawCheckerboardInContext(&context, kFirst, kSecond, 0, Rect(0, 0, 10, 10)), 0);
    EXPECT_EQ(cache->drawCheckerboardInContext(&context, kFirst, kSecond, 1e-9, Rect(0, 0, 1e6, 1e6)), 0);
    EXPECT_TRUE(context.colors.empty());
}

// Under a scissor (a partial frame) a tile the scissor cuts is drawn only by the blocks it
// reaches, with the pixels the whole tile gives there: squares whose edges fall inside pixels,
// four samples a pixel. A tile wholly inside the scissor is still drawn whole.
TEST(CheckerboardDrawCache, ATileCutByTheScissorDrawsOnlyItsReachedBlocksWithTheSamePixels)
{
    struct Case {
        const char* name;
        Rect scissor;
        std::int64_t fills; // path fills sent under the scissor
    } cases[] = {
        // Blocks of 25.585 points from (-10.25, -20.5): six across each of three tiles, four
        // of them in the third, all in one row of blocks.
        {"a thin band across three tiles", Rect(3, 101, 393, 6), 2 * (6 + 6 + 4)},
        {"a small square inside one tile", Rect(50, 60, 20, 20), 2 * 2},
        // Tile (1, 1) whole; a column or row of six blocks of the four tiles beside it, a corner
        // block of the four diagonal ones.
        {"a whole tile and the blocks around it", Rect(140, 130, 160, 160), 2 + 2 * 6 * 4 + 2 * 4},
    };
    const auto draw = [](const Rect& scissor, std::int64_t* fills, std::uint64_t* vertices) {
        auto provider = MNDrawingContextProvider::create();
        auto context = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
            provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(400, 300, 1));
        context->setSampleCount(4);
        context->beginDrawingToImageDescriptor();
        context->setScissorRectForDrawCalls(scissor);
        auto cache = std::make_shared<MNCheckerboardDrawCache>();
        cache->setCheckerboardSize(7);
        // 7-point squares at 0.731: 5.117 points on a side, edges inside pixels; tiles of 153.51.
        cache->drawCheckerboardInContext(context.get(), kFirst, kSecond, 0.731, Rect(-10.25, -20.5, 420, 330));
        if (fills)
            *fills = cache->lastPathFillCount();
        if (vertices)
            *vertices = context->drawStatistics().verticesDrawn;
        context->setScissorRectForDrawCalls(Rect());
        auto descriptor = context->endDrawingToImageDescriptor();
        platform::Image image = descriptor ? descriptor->createCGImageRef().convertedToBGRA() : platform::Image();
        if (descriptor)
            descriptor->teardown();
        context->teardown();
        cache->teardown();
        return image;
    };
    std::uint64_t wholeVertices = 0;
    const platform::Image whole = draw(Rect(), nullptr, &wholeVertices);
    ASSERT_EQ(whole.width(), 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t fills = 0;
        std::uint64_t vertices = 0;
        const platform::Image cut = draw(c.scissor, &fills, &vertices);
        ASSERT_EQ(cut.width(), 400);
        EXPECT_EQ(fills, c.fills);
        EXPECT_LT(vertices, wholeVertices);
        int differing = 0, outside = 0;
        for (int y = 0; y < 300; ++y) {
            const std::uint8_t* a = whole.data() + std::size_t(y) * whole.bytesPerRow();
            const std::uint8_t* b = cut.data() + std::size_t(y) * cut.bytesPerRow();
            for (int x = 0; x < 400; ++x) {
                // Rows of the image run from the top; the scissor counts from the bottom.
                const double px = x + 0.5, py = 300 - y - 0.5;
                const bool in = px > c.scissor.origin.x && px < c.scissor.origin.x + c.scissor.size.width &&
                                py > c.scissor.origin.y && py < c.scissor.origin.y + c.scissor.size.height;
                if (in)
                    differing += std::memcmp(a + 4 * x, b + 4 * x, 4) != 0;
                else
                    outside += b[4 * x + 3] != 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(outside, 0);
    }
}
