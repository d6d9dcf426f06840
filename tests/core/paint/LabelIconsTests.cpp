/*
 * Checks the pixels and the caching of the icons drawn for labels. Each test gets an icon from
 * MNLabelIcons, reads single pixels through imagePixel, and compares storage to tell a cached
 * image from a newly drawn one. The tests that create a label tear it down at their end.
 */
#include "PaintTestSupport.h"

#include "core/model/MNLabel.h"
#include "core/model/MNLabelIcons.h"

using namespace painttest;

namespace {

// Gives red, green, blue, alpha from bytes stored blue first. Unlike pixelAt in the support
// header, y counts from the top row and the colours are not divided by alpha.
std::array<int, 4> imagePixel(const platform::Image& image, int x, int yFromTop)
{
    const std::uint8_t* p = image.data() + static_cast<std::size_t>(yFromTop) * image.bytesPerRow() + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

TEST(LabelIcons, TheIconIsCachedUntilTheColourChanges)
{
    auto label = MNLabel::create("Title", platform::Color::rgb(0, 1, 0));
    auto icon = MNLabelIcons::newLabelIcon(label);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), 32);
    EXPECT_THAT(imagePixel(icon, 16, 16), PixelNear(0, 255, 0, 255));
    EXPECT_EQ(imagePixel(icon, 0, 0)[3], 0);
    EXPECT_TRUE(MNLabelIcons::newLabelIcon(label).isSameStorage(icon)); // drawn once

    auto image = MNLabelIcons::labelIconPlatformImage(label);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(MNLabelIcons::labelIconPlatformImage(label).primaryImage().isSameStorage(image.primaryImage()));

    label->setPlatformColor(platform::Color::rgb(0, 0, 1));
    auto redrawn = MNLabelIcons::newLabelIcon(label);
    EXPECT_FALSE(redrawn.isSameStorage(icon));
    EXPECT_EQ(imagePixel(redrawn, 16, 16)[2], 255);
    label->teardown();
}

TEST(LabelIcons, ATransparentColourStillShowsItsOutline)
{
    auto label = MNLabel::create("Clear", platform::Color::rgb(1, 1, 1, 0));
    auto icon = MNLabelIcons::newLabelIcon(label);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(imagePixel(icon, 16, 16)[3], 0);
    // The 25 % black outline at the circle's edge (x = 1.5 ... 30.5 across the middle row).
    int outlined = 0;
    // The edge falls between pixels, so the strongest alpha of the four leftmost counts. Full
    // cover at 25 % would be about 64 of 255, and the bounds 20 and 100 leave room for
    // antialiasing.
    for (int x = 0; x < 4; ++x)
        outlined = std::max(outlined, imagePixel(icon, x, 16)[3]);
    EXPECT_GT(outlined, 20);
    EXPECT_LT(outlined, 100);
    label->teardown();
}

TEST(LabelIcons, TheNoLabelIconIsDrawnAfreshAndDashed)
{
    auto first = MNLabelIcons::newNoLabelIcon();
    auto second = MNLabelIcons::newNoLabelIcon();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first.isSameStorage(second));
    EXPECT_EQ(imagePixel(first, 16, 16)[3], 0);
    int covered = 0;
    for (int x = 0; x < 32; ++x)
        covered += imagePixel(first, x, 1)[3] > 0 || imagePixel(first, x, 2)[3] > 0 ? 1 : 0;
    EXPECT_GT(covered, 0);
    EXPECT_FALSE(MNLabelIcons::noLabelIconPlatformImage().isNull());
    EXPECT_TRUE(MNLabelIcons::newLabelIcon(nullptr).isNull());
}

} // namespace
