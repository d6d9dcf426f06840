/*
 * Checks how a View hands out drawables: none until it has a size, then one that stays current
 * until presented, with two textures taking turns behind successive drawables. It also covers the
 * multisample texture, which is absent at one sample and reused above that, and a drawable that
 * outlives its view.
 */
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include <gtest/gtest.h>

using namespace platform::gpu;

TEST(View, DrawablesFollowTheSizeAndAlternateTwoTextures)
{
    View view(Device::create());
    EXPECT_EQ(view.currentDrawable(), nullptr); // no size yet
    view.setBoundsSize(10.7, 5);
    // Scaling comes before the fraction is dropped: 10.7 * 2 = 21.4 gives 21, while 10 * 2 would
    // give 20.
    view.setContentsScale(2);
    auto first = view.currentDrawable();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture()->width(), 21u);
    EXPECT_EQ(first->texture()->height(), 10u);
    EXPECT_EQ(view.currentDrawable(), first); // the same until presented
    first->present();
    EXPECT_EQ(view.lastPresentedDrawable(), first);
    auto second = view.currentDrawable();
    EXPECT_NE(second->texture(), first->texture()); // the shown frame stays untouched
    second->present();
    auto third = view.currentDrawable();
    EXPECT_EQ(third->texture(), first->texture());
    view.setDrawablesAvailable(false);
    EXPECT_EQ(view.currentDrawable(), nullptr);
}

TEST(View, MultisampleTextureOnlyAboveOneSample)
{
    View view(Device::create());
    view.setBoundsSize(8, 8);
    EXPECT_EQ(view.multisampleColorTexture(), nullptr);
    view.setSampleCount(4);
    auto texture = view.multisampleColorTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->sampleCount(), 4u);
    EXPECT_EQ(view.multisampleColorTexture(), texture);
}

TEST(View, DrawablePresentedAfterItsViewIsGoneDoesNothing)
{
    std::shared_ptr<Drawable> drawable;
    {
        View view(Device::create());
        view.setBoundsSize(4, 4);
        // The shared pointer keeps the drawable alive when the scope destroys the view.
        drawable = view.currentDrawable();
    }
    ASSERT_NE(drawable, nullptr);
    drawable->present();
    EXPECT_TRUE(drawable->isPresented());
}
