// Path fills keep two drawers of one context apart and leave drawers of other contexts free.

#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathFillLock.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::shared_ptr<MNPathDescriptor> square()
{
    return MNPathDescriptor::create(platform::Path::fromRect({{2, 2}, {10, 10}}));
}

// Draws the square into `context` on another thread; ready once the fill went through.
std::future<void> fillOnAnotherThread(platform::GraphicsContext& context)
{
    return std::async(std::launch::async, [&context] { square()->drawInContext(context); });
}

} // namespace

TEST(PathFillLock, AFillWaitsForItsOwnSurfaceAndNotForAnother)
{
    // Two bitmaps that fall on different stripes (a few tries find them).
    std::vector<std::unique_ptr<platform::GraphicsContext>> contexts;
    contexts.push_back(platform::GraphicsContext::createBitmap({20, 20}));
    platform::GraphicsContext* busy = contexts.front().get();
    platform::GraphicsContext* free = nullptr;
    while (!free && contexts.size() < 200) {
        contexts.push_back(platform::GraphicsContext::createBitmap({20, 20}));
        if (&MNPathFillLock::forContext(*contexts.back()) != &MNPathFillLock::forContext(*busy))
            free = contexts.back().get();
    }
    ASSERT_TRUE(free);

    std::unique_lock held(MNPathFillLock::forContext(*busy));
    // Another context's fill runs while this one's lock is held...
    auto elsewhere = fillOnAnotherThread(*free);
    ASSERT_EQ(elsewhere.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(free->data()[10 * free->bytesPerRow() + 6 * 4 + 3], 255);
    // ...while a fill into the held context waits until it is let go.
    auto here = fillOnAnotherThread(*busy);
    EXPECT_EQ(here.wait_for(100ms), std::future_status::timeout);
    EXPECT_EQ(busy->data()[10 * busy->bytesPerRow() + 6 * 4 + 3], 0);
    held.unlock();
    ASSERT_EQ(here.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(busy->data()[10 * busy->bytesPerRow() + 6 * 4 + 3], 255);
}

TEST(PathFillLock, HoldingEveryStripeExcludesEveryFill)
{
    auto context = platform::GraphicsContext::createBitmap({20, 20});
    ASSERT_TRUE(context);
    MNPathFillLock::lockAll();
    auto fill = fillOnAnotherThread(*context);
    const bool waited = fill.wait_for(100ms) == std::future_status::timeout;
    MNPathFillLock::unlockAll();
    EXPECT_TRUE(waited);
    ASSERT_EQ(fill.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(context->data()[10 * context->bytesPerRow() + 6 * 4 + 3], 255);
}
