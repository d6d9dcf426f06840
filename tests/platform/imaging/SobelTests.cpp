// The device's Sobel kernel.

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ImageSobel.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace platform::gpu;

namespace {

std::shared_ptr<Texture> stepTexture(int w, int h, int stepAt, uint8_t left, uint8_t right)
{
    auto t = Texture::create(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, uint32_t(w), uint32_t(h)), nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = x < stepAt ? left : right;
            uint8_t* p = t->row(uint32_t(y)) + x * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return t;
}

} // namespace

// A vertical step from black to white peaks at the two columns either side of the step and
// is zero in flat areas; colour channels all carry the magnitude and the result is opaque.
TEST(ImageSobel, StepEdgePeaksAtTheEdge)
{
    auto t = stepTexture(24, 12, 12, 0, 255);
    auto b = std::make_shared<CommandBuffer>(std::weak_ptr<CommandQueue>());
    ASSERT_TRUE(ImageSobel().encodeToCommandBuffer(*b, t));
    b->commit();
    const uint8_t* row = t->row(6);
    int best = 0;
    for (int x = 1; x < 23; ++x)
        if (row[x * 4] > row[best * 4])
            best = x;
    EXPECT_TRUE(best == 11 || best == 12) << best;
    EXPECT_EQ(row[11 * 4], 255);
    EXPECT_EQ(row[12 * 4], 255);
    EXPECT_EQ(row[5 * 4], 0);
    EXPECT_EQ(row[17 * 4], 0);
    for (int x = 0; x < 24; ++x) {
        EXPECT_EQ(row[x * 4], row[x * 4 + 1]);
        EXPECT_EQ(row[x * 4], row[x * 4 + 2]);
        EXPECT_EQ(row[x * 4 + 3], 255);
    }
}

// The grey weights are 0.299, 0.587, 0.114: a step of pure green of 100 gives
// |gx| = 4 x 0.587 x 100 / 255 next to it.
TEST(ImageSobel, UsesTheGreyWeights)
{
    auto source = Texture::create(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 10, 6), nullptr);
    auto destination = Texture::create(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 10, 6), nullptr);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            uint8_t* p = source->row(uint32_t(y)) + x * 4;
            p[0] = 0, p[1] = x >= 5 ? 100 : 0, p[2] = 0, p[3] = 255;
        }
    auto b = std::make_shared<CommandBuffer>(std::weak_ptr<CommandQueue>());
    ASSERT_TRUE(ImageSobel().encodeToCommandBuffer(*b, source, destination));
    b->commit();
    EXPECT_NEAR(destination->row(3)[4 * 4], 4 * 0.587 * 100, 1.0);
    EXPECT_EQ(source->row(3)[5 * 4 + 1], 100); // the source is not touched
    auto r8 = Texture::create(TextureDescriptor::texture2D(PixelFormat::R8Unorm, 10, 6), nullptr);
    EXPECT_FALSE(ImageSobel().encodeToCommandBuffer(*b, r8));
}
