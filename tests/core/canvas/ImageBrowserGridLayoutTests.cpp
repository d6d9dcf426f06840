#include "core/canvas/ImageBrowserGridLayout.h"
#include "core/canvas/ImageBrowserBaseItem.h"
#include "core/canvas/ImageBrowserItem.h"

#include "platform/foundation/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Entry = ImageBrowserGridLayout::Entry;
using Kind = ImageBrowserGridLayout::EntryKind;

Entry thumb()
{
    return Entry{Kind::Thumbnail, 24};
}

Entry header(double height = 24)
{
    return Entry{Kind::Header, height};
}

std::vector<Entry> thumbs(int count)
{
    return std::vector<Entry>(std::size_t(count), thumb());
}

std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ImageBrowserGridLayout kDefaults(platform::Size(96, 64), 8);

} // namespace

TEST(ImageBrowserGridLayout, DefaultCellsAtWidth420MakeThreeCentredColumnsOfRows72Apart)
{
    const auto result = kDefaults.layoutForWidth(420, thumbs(7));
    EXPECT_EQ(result.columns, 3);
    EXPECT_EQ(result.leftOffset, 56);
    const std::vector<platform::Rect> expected{
        {56, 8, 96, 64}, {160, 8, 96, 64}, {264, 8, 96, 64}, {56, 80, 96, 64},
        {160, 80, 96, 64}, {264, 80, 96, 64}, {56, 152, 96, 64},
    };
    EXPECT_EQ(result.frames, expected);
}

// Where each header of a list starts, with the defaults at width 420 (three columns).
TEST(ImageBrowserGridLayout, HeadersStartWhereTheirRowsAllowThem)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::size_t headerIndex;
        double expectedTop;
    };
    const std::vector<Case> cases{
        {"a leading header sits at the very top", {header()}, 0, 0},
        {"a large leading header too", {header(26)}, 0, 0},
        // The first header ends at 24 and leaves the spacing; the empty group keeps one header
        // height and spacing: 24 + 8 + 24 + 8.
        {"two headers in a row", {header(), header()}, 1, 64},
        // Three thumbnails fill the row starting at 8; it wrapped to 80 already.
        {"after a full row, at the next row's top", thumbs(3) + std::vector<Entry>{header()}, 3, 80},
        // Two thumbnails in the row at 8: below the row, 8 + 8 + 64.
        {"after a part-filled row, below it", thumbs(2) + std::vector<Entry>{header()}, 2, 80},
        {"after a full row under a header", std::vector<Entry>{header()} + thumbs(3) + std::vector<Entry>{header()}, 4, 104},
        {"after a part-filled row under a header", std::vector<Entry>{header()} + thumbs(4) + std::vector<Entry>{header()}, 5,
         176},
    };
    for (const auto& c : cases) {
        const auto result = kDefaults.layoutForWidth(420, c.entries);
        ASSERT_LT(c.headerIndex, result.frames.size()) << c.name;
        const platform::Rect& frame = result.frames[c.headerIndex];
        EXPECT_EQ(frame.origin.y, c.expectedTop) << c.name;
        EXPECT_EQ(frame.origin.x, 0) << c.name;
        EXPECT_EQ(frame.size.width, 420) << c.name;
        EXPECT_EQ(frame.size.height, c.entries[c.headerIndex].headerHeight) << c.name;
    }
}

TEST(ImageBrowserGridLayout, ThumbnailsAfterAHeaderStartASpacingBelowIt)
{
    const auto result = kDefaults.layoutForWidth(420, std::vector<Entry>{header()} + thumbs(4));
    EXPECT_EQ(result.frames[1], platform::Rect(56, 32, 96, 64));
    EXPECT_EQ(result.frames[4], platform::Rect(56, 104, 96, 64));
    // An entry of another kind takes no place.
    const auto other = kDefaults.layoutForWidth(420, {thumb(), Entry{Kind::Other, 0}, thumb()});
    EXPECT_TRUE(other.frames[1].isNull());
    EXPECT_EQ(other.frames[2].origin.x, 160);
}

TEST(ImageBrowserGridLayout, ContentHeightAndRequiredSize)
{
    // Empty: the spacing plus the cell height.
    EXPECT_EQ(kDefaults.layoutForWidth(420, {}).contentHeight, 72);
    // Two rows from 8: the last row's top 80 plus spacing and cell.
    EXPECT_EQ(kDefaults.layoutForWidth(420, thumbs(6)).contentHeight, 8 + 80 + 64);
    // Required size: 2 x 8 + 3 x 104 wide, the last row's top + 64 + 8 high.
    EXPECT_EQ(kDefaults.requiredSizeForWidth(420, thumbs(6)), platform::Size(328, 152));
    EXPECT_EQ(kDefaults.requiredSizeForWidth(420, {}), platform::Size(328, 72));
}

TEST(ImageBrowserGridLayout, ANarrowWidthKeepsOneColumn)
{
    for (double width : {0.0, 50.0, 103.0, -20.0, std::numeric_limits<double>::quiet_NaN()}) {
        const auto result = kDefaults.layoutForWidth(width, thumbs(3));
        EXPECT_EQ(result.columns, 1) << width;
        EXPECT_EQ(result.frames[1].origin.y, 80) << width;
    }
}

TEST(ImageBrowserGridLayout, EnlargingCellsFillsTheWidthAndNeverDividesByZeroColumns)
{
    // 420 - 8 = 412 holds three 104-point columns with 100 left: 33 more each, height kept in
    // proportion.
    const auto enlarged = kDefaults.enlargedCellSizeForWidth(420);
    ASSERT_TRUE(enlarged);
    EXPECT_EQ(enlarged->width, 129);
    EXPECT_DOUBLE_EQ(enlarged->height, 64.0 * 129 / 96);
    // Between one cell and one cell with its spacing no whole column fits: unchanged.
    EXPECT_FALSE(kDefaults.enlargedCellSizeForWidth(100 + 8));
    EXPECT_FALSE(kDefaults.enlargedCellSizeForWidth(50));
    // Already filling: nothing to change.
    EXPECT_FALSE(ImageBrowserGridLayout(platform::Size(96, 64), 8).enlargedCellSizeForWidth(8 + 104 * 3));
}

TEST(ImageBrowserGridLayout, AcceptableCellSizes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [size, ok] : std::vector<std::pair<platform::Size, bool>>{
             {{96, 64}, true}, {{0, 64}, false}, {{96, 0}, false}, {{-5, 64}, false}, {{nan, 64}, false},
             {{96, std::numeric_limits<double>::infinity()}, false}, {{20000, 64}, false}, {{10000, 10000}, true}})
        EXPECT_EQ(ImageBrowserGridLayout::isAcceptableCellSize(size), ok) << size.width << " x " << size.height;
}

TEST(ImageBrowserGridLayout, BadgeAndVisibilityRectangles)
{
    EXPECT_EQ(ImageBrowserGridLayout::normalRectForNameBadge(platform::Rect(56, 8, 96, 64)), platform::Rect(60, 50, 88, 20));
    EXPECT_EQ(ImageBrowserGridLayout::visibleRectWithOutset(platform::Rect(0, 100, 400, 300)),
              platform::Rect(-50, -100, 500, 700));
}

TEST(ImageBrowserItems, RepresentedObjectsAreFoundByIdentityAndPlainValuesByEquality)
{
    auto a = std::make_shared<platform::Object>();
    auto b = std::make_shared<platform::Object>();
    EXPECT_TRUE(ImageBrowserBaseItem::isSameValue(platform::Value(a), platform::Value(a)));
    EXPECT_FALSE(ImageBrowserBaseItem::isSameValue(platform::Value(a), platform::Value(b)));
    EXPECT_TRUE(ImageBrowserBaseItem::isSameValue(platform::Value("x"), platform::Value("x")));
    EXPECT_FALSE(ImageBrowserBaseItem::isSameValue(platform::Value(a), platform::Value()));
    // Items tell themselves apart by serial numbers, never by where they live.
    auto first = ImageBrowserItem::create("First");
    auto second = ImageBrowserItem::create("Second");
    EXPECT_LT(first->serialNumber(), second->serialNumber());
    EXPECT_TRUE(first->canCacheImage());
    EXPECT_TRUE(first->imageRef().isNull());
}
