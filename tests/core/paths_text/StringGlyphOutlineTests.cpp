/*
 * Strings are laid out in a 40 point font and turned into glyph outlines, whose boxes are compared
 * with each other. The outline helper fills in the usual arguments for BezierNSLayoutManager and
 * returns no value when there is nothing to outline. Most checks compare two layouts and not fixed
 * sizes, so they do not depend on the exact measures of the font.
 */
#include "core/paths_text/BezierNSLayoutManager.h"

#include "platform/graphics/Path.h"
#include "platform/text/Font.h"

#include <gtest/gtest.h>

namespace {

using platform::Path;
using platform::Rect;

// The default width is large enough that these short strings break only at their own newlines. A
// font that is not found is reported and passed on as null, which gives no outline.
std::optional<Path> outline(const std::u16string& text, float kerning, std::int32_t alignment = 0,
                            float maximumWidth = 100000)
{
    const auto font = platform::Font::withName("LiberationSans", 40);
    EXPECT_TRUE(font.has_value());
    return BezierNSLayoutManager::bezierPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
        text, font ? &*font : nullptr, alignment, 1.0f, kerning, maximumWidth);
}

TEST(StringGlyphOutline, KerningBelowATenthIsLaidOutAsFiveHundredths)
{
    const auto zero = outline(u"AVAWA", 0.0f);
    const auto small = outline(u"AVAWA", 0.09f);
    const auto negativeSmall = outline(u"AVAWA", -0.09f);
    const auto one = outline(u"AVAWA", 1.0f);
    ASSERT_TRUE(zero && small && negativeSmall && one);
    // Exact equality holds because 0, 0.09 and -0.09 are all laid out with the same kerning of
    // 0.05. The sign of the small value is lost too.
    EXPECT_EQ(*zero, *small);
    EXPECT_EQ(*zero, *negativeSmall);
    // Kerning 1 is used as it is: four gaps each 0.95 wider than with 0.05.
    EXPECT_NEAR(one->pathBoundingBox().size.width - zero->pathBoundingBox().size.width, 4 * 0.95, 0.02);
}

TEST(StringGlyphOutline, CentredTwoLinesKeepTheFirstLineAboveAndBothCentred)
{
    // The two lines together and each line alone, all centred (2), so that the halves of the first
    // can be measured against the others.
    const auto both = outline(u"WIDE LINE\nab", 0.0f, 2);
    const auto first = outline(u"WIDE LINE", 0.0f, 2);
    const auto second = outline(u"ab", 0.0f, 2);
    ASSERT_TRUE(both && first && second);
    // Split the combined outline by height: the upper half holds the first line.
    const Rect all = both->pathBoundingBox();
    // A null rectangle adds nothing to a union. An empty one at the origin would pull that point
    // into both halves.
    Rect upper = Rect::null(), lower = Rect::null();
    const double middle = all.origin.y + all.size.height / 2;
    both->forEachElement([&](const platform::PathElement& e) {
        // A close has no end point of its own to add to a half.
        if (e.type == platform::PathElementType::Close)
            return;
        const platform::Point p = e.endPoint();
        const Rect r(p.x, p.y, 0, 0);
        (p.y > middle ? upper : lower) = platform::rectUnion(p.y > middle ? upper : lower, r);
    });
    // The halves are built from end points alone, so a curve that bulges past its ends is not
    // fully covered. The tolerance of 1.5 leaves room for that.
    EXPECT_NEAR(upper.size.width, first->pathBoundingBox().size.width, 1.5);
    EXPECT_NEAR(lower.size.width, second->pathBoundingBox().size.width, 1.5);
    // The lowest point of the first line lies above the highest of the second, as y runs up.
    EXPECT_GT(platform::rectMinY(upper), platform::rectMaxY(lower));
    // Both lines centred on the widest.
    EXPECT_NEAR(platform::rectMidX(upper), platform::rectMidX(lower), 2.0);
}

TEST(StringGlyphOutline, BoundsStartAtTheOriginWithinHalfAUnit)
{
    // A descender, several lines and leading spaces would each shift the box if the outline were
    // not moved to the origin.
    for (const std::u16string text : {u"g", u"Hello", u"x\ny\nz", u"  .,"}) {
        const auto path = outline(text, 0.0f, 1);
        ASSERT_TRUE(path);
        const Rect b = path->pathBoundingBox();
        EXPECT_NEAR(b.origin.x, 0, 0.5);
        EXPECT_NEAR(b.origin.y, 0, 0.5);
        EXPECT_GT(b.size.height, 0);
    }
}

TEST(StringGlyphOutline, NothingToOutlineGivesNone)
{
    // The null font and the zero width are tested with a letter that does have an outline, so
    // those arguments alone are what gives no result.
    const auto font = platform::Font::withName("LiberationSans", 40);
    ASSERT_TRUE(font);
    EXPECT_FALSE(outline(u"", 0));
    EXPECT_FALSE(outline(u"   \n ", 0));
    EXPECT_FALSE(BezierNSLayoutManager::bezierPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
        u"A", nullptr, 0, 1, 0, 100));
    EXPECT_FALSE(outline(u"A", 0, 0, 0));
}

TEST(StringGlyphOutline, TheManagerCollectsNothingWithoutAPath)
{
    // The manager starts without a path, hands back the same shared one it was given, and can be
    // set back to null.
    BezierNSLayoutManager manager;
    EXPECT_EQ(manager.theBezierPath(), nullptr);
    auto path = std::make_shared<platform::MutablePath>();
    manager.setTheBezierPath(path);
    EXPECT_EQ(manager.theBezierPath(), path);
    manager.setTheBezierPath(nullptr);
    EXPECT_EQ(manager.theBezierPath(), nullptr);
}

} // namespace
