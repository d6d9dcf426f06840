/*
 * Sets type, direction, opacity and window state on the model and reads back which layer it holds
 * and how long the last update was animated. Type 0 gives a gradient layer, types 1 to 3 an image
 * layer, and an unknown type neither. The first update is not animated, so the order of the setter
 * calls decides which durations a test sees.
 */
#include "core/canvas/ShadowViewModel.h"

#include <gtest/gtest.h>

TEST(ShadowView, ImageShadowInAnInactiveWindowIsDimmedAndBrightensWithoutAnimation)
{
    ShadowViewModel shadow;
    shadow.setWindowIsMain(false); // moved into an inactive window: the first update
    shadow.setType(2);
    shadow.setDirection(3);
    shadow.setShadowOpacity(0.125);
    ASSERT_TRUE(shadow.imageLayer());
    EXPECT_FALSE(shadow.gradientLayer());
    EXPECT_EQ(shadow.imageLayer()->imageName, "PartialRightShadow50");
    // An inactive window shows 0.3 of the set opacity: 0.125 * 0.3 = 0.0375.
    EXPECT_NEAR(shadow.imageLayer()->opacity, 0.0375, 1e-12);
    EXPECT_EQ(shadow.lastUpdateAnimationDuration(), 0.5);

    shadow.setWindowIsMain(true);
    EXPECT_DOUBLE_EQ(shadow.imageLayer()->opacity, 0.125);
    EXPECT_EQ(shadow.lastUpdateAnimationDuration(), 0.0);
}

TEST(ShadowView, TypeChangesSwapTheLayersAnimatedExceptTheFirstUpdate)
{
    ShadowViewModel shadow;
    shadow.setType(1); // the first update
    EXPECT_EQ(shadow.lastUpdateAnimationDuration(), 0.0);
    EXPECT_EQ(shadow.imageLayer()->imageName, "PartialTopShadow20");
    shadow.setType(0);
    EXPECT_FALSE(shadow.imageLayer());
    ASSERT_TRUE(shadow.gradientLayer());
    EXPECT_EQ(shadow.lastUpdateAnimationDuration(), 0.5);
    EXPECT_EQ(shadow.gradientLayer()->startPoint, platform::Point(0, 0));
    EXPECT_EQ(shadow.gradientLayer()->endPoint, platform::Point(0, 1));
    // The alpha has been through a float, and 0.3 as a float differs from the double by more than
    // this comparison allows.
    EXPECT_DOUBLE_EQ(shadow.gradientLayer()->startColor.alpha(), static_cast<float>(0.3));
    EXPECT_EQ(shadow.gradientLayer()->endColor.alpha(), 0.0);

    const int updates = shadow.updateCount();
    shadow.setDirection(0);
    // No direction was set before, so this also fixes 0 as the starting value.
    EXPECT_EQ(shadow.updateCount(), updates) << "the same direction again does not update";
    shadow.setDirection(7);
    EXPECT_EQ(shadow.gradientLayer()->endPoint, platform::Point(0, 1)) << "unknown directions keep the points";
    shadow.setType(9);
    EXPECT_FALSE(shadow.gradientLayer());
    EXPECT_FALSE(shadow.imageLayer());
}

TEST(ShadowView, ImageNamesForEveryStrengthAndDirection)
{
    // The type picks the number, 1 to 3 giving 20, 50 and 100. The direction picks the side, 0 to
    // 3 giving Top, Bottom, Left and Right. Anything else gives an empty name.
    EXPECT_EQ(ShadowViewModel::imageNameForTypeAndDirection(1, 1), "PartialBottomShadow20");
    EXPECT_EQ(ShadowViewModel::imageNameForTypeAndDirection(3, 2), "PartialLeftShadow100");
    EXPECT_EQ(ShadowViewModel::imageNameForTypeAndDirection(0, 2), "");
    EXPECT_EQ(ShadowViewModel::imageNameForTypeAndDirection(2, 4), "");
}
