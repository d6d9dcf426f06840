/*
 * Checks the text form of points and rectangles, including how unreadable text falls back to
 * zeros.
 */
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(GeometryStrings, RectRoundTripsThroughItsArchiveForm)
{
    Rect r(1.5, -2, 300, 0.25);
    EXPECT_EQ(stringFromRect(r), "{{1.5, -2}, {300, 0.25}}");
    EXPECT_EQ(rectFromString(stringFromRect(r)), r);
}

TEST(GeometryStrings, MalformedTextReadsAsZeros)
{
    EXPECT_EQ(pointFromString("{abc"), Point(0, 0));
    // A missing second number reads as 0 without losing the first.
    EXPECT_EQ(pointFromString("{3}"), Point(3, 0));
    EXPECT_EQ(rectFromString(""), Rect(0, 0, 0, 0));
}

TEST(GeometryStrings, NullRectIsNotTheZeroRect)
{
    // Hence text that reads as zeros yields an empty rectangle, not null.
    EXPECT_TRUE(Rect::null().isNull());
    EXPECT_FALSE(Rect().isNull());
}
