#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNCheckerboardDrawCache.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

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
