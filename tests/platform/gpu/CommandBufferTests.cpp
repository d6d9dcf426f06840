/*
 * Records work into command buffers and checks when it runs, who is told, and what is let go of
 * afterwards. A queue hands out a buffer, encoders record passes or copies into it one at a time,
 * and commit() runs them; handlers, drawables and waiting threads then see the finished work.
 * Results are checked by reading bytes back, in b, g, r, a order, so index 1 is green and index 2
 * is red. Most passes have no draws, since a clear alone already leaves a mark.
 */
#include "GpuTestSupport.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/Drawable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>

using namespace gputest;

TEST(CommandBuffer, StatusRunsFromNotEnqueuedToCompletedAndHandlersRunInOrder)
{
    Canvas c = makeCanvas(8, 8, 1);
    auto buffer = c.queue->commandBuffer();
    EXPECT_EQ(buffer->status(), CommandBufferStatus::NotEnqueued);
    // The handlers hold references to this list and to the canvas, so both must live until the
    // buffer has completed.
    std::vector<std::string> events;
    buffer->addScheduledHandler([&](CommandBuffer& b) { events.push_back("scheduled " + std::to_string(int(b.status()))); });
    buffer->addCompletedHandler([&](CommandBuffer& b) {
        // The work is done before the first handler runs.
        events.push_back("first " + std::to_string(int(b.status())) + " " + std::to_string(pixelAt(*c.resolved, 0, 0)[2]));
    });
    buffer->addCompletedHandler([&](CommandBuffer&) { events.push_back("second"); });

    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.loadAction = LoadAction::Clear;
    pass.colorAttachment.clearColor = {1, 0, 0, 1};
    buffer->renderCommandEncoder(pass)->endEncoding();
    // Recorded, not run: nothing happens before commit.
    EXPECT_EQ(pixelAt(*c.resolved, 0, 0)[2], 0);
    // This step is optional: the other tests commit without it.
    buffer->enqueue();
    EXPECT_EQ(buffer->status(), CommandBufferStatus::Enqueued);
    buffer->commit();
    buffer->waitUntilCompleted();
    EXPECT_EQ(buffer->status(), CommandBufferStatus::Completed);
    // The digits are the numeric values of the status enum, so renumbering it breaks this line.
    // 255 is the red byte of the clear, read inside the first handler.
    EXPECT_EQ(events, (std::vector<std::string>{"scheduled 3", "first 4 255", "second"}));

    // Late handlers run at once; a second commit changes nothing.
    bool late = false;
    buffer->addCompletedHandler([&](CommandBuffer&) { late = true; });
    // No wait is needed, because the handler has run on this thread or finished elsewhere before
    // the call returns.
    EXPECT_TRUE(late);
    buffer->commit();
    // Still three entries: the second commit ran neither the handlers nor the pass again.
    EXPECT_EQ(events.size(), 3u);
    // Once committed, a buffer takes no more work and gives a null encoder, so callers must check
    // before using it.
    EXPECT_EQ(buffer->renderCommandEncoder(pass), nullptr);
}

TEST(CommandBuffer, WaitingForABufferNeverCommittedReturns)
{
    Canvas c = makeCanvas(4, 4, 1);
    auto buffer = c.queue->commandBuffer();
    // Nothing would ever complete this buffer, so blocking here would hang for good. The wait
    // returns and leaves the status alone.
    buffer->waitUntilCompleted();
    EXPECT_EQ(buffer->status(), CommandBufferStatus::NotEnqueued);
}

TEST(CommandBuffer, OnlyOneEncoderAtATime)
{
    Canvas c = makeCanvas(4, 4, 1);
    auto buffer = c.queue->commandBuffer();
    auto blit = buffer->blitCommandEncoder();
    ASSERT_NE(blit, nullptr);
    // The open blit encoder makes this request fail with null instead of ending the first encoder.
    EXPECT_EQ(buffer->computeCommandEncoder(), nullptr);
    blit->endEncoding();
    EXPECT_NE(buffer->computeCommandEncoder(), nullptr); // dropped encoders end themselves
    // The compute encoder above was a temporary that died with its statement, which is why a new
    // encoder can be opened without endEncoding().
    EXPECT_NE(buffer->blitCommandEncoder(), nullptr);
}

TEST(CommandBuffer, AnotherThreadWaitsForCompletionAndSeesTheWork)
{
    Canvas c = makeCanvas(64, 64, 4);
    auto buffer = c.queue->commandBuffer();
    std::atomic<int> seen{-1};
    std::thread waiter([&] {
        // Waiting on a buffer that isn't committed returns at once, so the thread first spins
        // until the commit. The comparison relies on the statuses being numbered in the order they
        // are reached.
        while (buffer->status() < CommandBufferStatus::Committed)
            std::this_thread::yield();
        buffer->waitUntilCompleted();
        seen = pixelAt(*c.resolved, 30, 30)[1];
    });
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    // With four samples the pass has to resolve explicitly before c.resolved shows the clear.
    pass.colorAttachment.resolveTexture = c.resolved;
    pass.colorAttachment.loadAction = LoadAction::Clear;
    pass.colorAttachment.clearColor = {0, 1, 0, 1};
    pass.colorAttachment.storeAction = StoreAction::MultisampleResolve;
    buffer->renderCommandEncoder(pass)->endEncoding();
    // The delay holds completion back for a while, so the waiter is likely to be blocked in its
    // wait and not arrive after the end.
    buffer->addCompletedHandler([](CommandBuffer&) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    buffer->commit();
    // Joining first makes sure the waiter has stored its reading; -1 would mean that it never did.
    waiter.join();
    EXPECT_EQ(seen.load(), 255);
}

TEST(CommandBuffer, PresentsItsDrawableAfterTheWork)
{
    Canvas c = makeCanvas(4, 4, 1);
    int presentedGreen = -1;
    // The callback reads the pixel at the moment of presenting, so 255 shows that the clear had
    // already run by then.
    auto drawable = std::make_shared<Drawable>(c.resolved, [&](Drawable& d) { presentedGreen = pixelAt(*d.texture(), 1, 1)[1]; });
    auto buffer = c.queue->commandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.loadAction = LoadAction::Clear;
    pass.colorAttachment.clearColor = {0, 1, 0, 1};
    buffer->renderCommandEncoder(pass)->endEncoding();
    buffer->presentDrawable(drawable);
    EXPECT_FALSE(drawable->isPresented());
    buffer->commit();
    // There is no wait in between: this relies on commit() having run the pass and presented the
    // drawable before it returns.
    EXPECT_TRUE(drawable->isPresented());
    EXPECT_EQ(presentedGreen, 255);
}

// What only a pass held (the pipelines, buffers and textures its draws were recorded with) is
// let go of by the time its command buffer completes, whether the pass has a few draws or
// thousands (which are let go of on the workers): a caller that drops its own references right
// after recording sees the memory return when it waits, as on a GPU. Each draw binds its own
// buffer, half of them a texture too, and the pipeline changes every hundred draws.
TEST(CommandBuffer, WhatOnlyAPassHeldIsGoneWhenItCompletes)
{
    for (const int draws : {1, 300, 5000}) {
        SCOPED_TRACE("draws " + std::to_string(draws));
        Canvas c = makeCanvas(64, 64, 1);
        auto buffer = c.queue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = c.target;
        pass.colorAttachment.loadAction = LoadAction::Clear;
        auto encoder = buffer->renderCommandEncoder(pass);
        const float size[2] = {64, 64};
        encoder->setVertexBytes(size, sizeof size, 1);
        // Weak pointers watch the objects without keeping them alive. The only strong references
        // made here are locals of the loop below, gone at the end of each turn.
        std::vector<std::weak_ptr<Buffer>> buffers;
        std::vector<std::weak_ptr<Texture>> textures;
        std::vector<std::weak_ptr<RenderPipelineState>> pipelines;
        const float green[4] = {0, 1, 0, 1};
        encoder->setFragmentBytes(green, sizeof green, 1);
        for (int i = 0; i < draws; ++i) {
            // This makes 1, 3 and 50 pipelines for the three draw counts.
            if (i % 100 == 0) {
                auto pipeline = makePipeline(*c.device, 1, PixelFormat::BGRA8Unorm, 0);
                pipelines.push_back(pipeline);
                encoder->setRenderPipelineState(pipeline);
            }
            // Corners stay within 0 to 59, so a triangle four pixels wide ends at 63 at most and
            // stays inside the canvas. Draw 61 starts at (1, 1).
            const float x = float(i % 60), y = float((i / 60) % 60);
            const std::array<std::array<float, 2>, 3> triangle = {{{x, y}, {x + 4, y}, {x, y + 4}}};
            auto vertices = c.device->newBufferWithBytes(triangle.data(), sizeof triangle);
            buffers.push_back(vertices);
            encoder->setVertexBuffer(vertices, 0, 0);
            // Only odd draws get a texture, so the run with a single draw has none and its texture
            // counts are 0 on both sides.
            if (i % 2) {
                auto texture = c.device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 2, 2));
                textures.push_back(texture);
                encoder->setFragmentTexture(texture, 0);
            }
            encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
        }
        encoder->endEncoding();
        // The encoder could hold on to what was last bound, so it is dropped too, leaving the
        // command buffer as the only holder.
        encoder.reset();
        // Recorded and not yet run: the pass keeps everything alive.
        auto expired = [](const auto& list) {
            return std::count_if(list.begin(), list.end(), [](const auto& weak) { return weak.expired(); });
        };
        // If anything were gone already, the counts taken at completion would prove nothing.
        ASSERT_EQ(expired(buffers), 0);
        ASSERT_EQ(expired(textures), 0);
        ASSERT_EQ(expired(pipelines), 0);
        // The counts are taken inside the completed handler, so the objects must be gone before
        // handlers run and not just by the time the wait returns. -1 marks a handler that never
        // ran.
        std::array<long, 3> atCompletion{-1, -1, -1};
        buffer->addCompletedHandler([&](CommandBuffer&) {
            atCompletion = {long(expired(buffers)), long(expired(textures)), long(expired(pipelines))};
        });
        buffer->commit();
        buffer->waitUntilCompleted();
        EXPECT_EQ(atCompletion[0], long(buffers.size()));
        EXPECT_EQ(atCompletion[1], long(textures.size()));
        EXPECT_EQ(atCompletion[2], long(pipelines.size()));
        // The pass ran: the first triangle's corner is green.
        EXPECT_EQ(pixelAt(*c.resolved, 0, 0)[1], 255);
    }
}

TEST(Blit, CopiesRegionsAndRefusesCopiesThatDoNotFit)
{
    Canvas c = makeCanvas(8, 8, 1);
    c.target->fill({0, 0, 1, 1});
    auto other = c.device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 4, 4));
    auto mask = c.device->newTexture(TextureDescriptor::texture2D(PixelFormat::R8Unorm, 4, 4));
    auto buffer = c.queue->commandBuffer();
    auto blit = buffer->blitCommandEncoder();
    // The source region ends at 6 + 2 = 8, exactly the edge of the texture, and still fits.
    EXPECT_TRUE(blit->copyFromTexture(c.target, {6, 6, 0}, {2, 2, 1}, other, {1, 1, 0}));
    // A refused copy is reported right here, while recording, and the encoder can still be used
    // afterwards.
    EXPECT_FALSE(blit->copyFromTexture(c.target, {7, 7, 0}, {2, 2, 1}, other, {0, 0, 0})); // source overrun
    EXPECT_FALSE(blit->copyFromTexture(c.target, {0, 0, 0}, {2, 2, 1}, other, {3, 3, 0})); // destination overrun
    EXPECT_FALSE(blit->copyFromTexture(c.target, {0, 0, 0}, {2, 2, 1}, mask, {0, 0, 0}));  // other format
    auto bytes = c.device->newBufferWithLength(16);
    // Two rows of 8 bytes fill the 16-byte buffer exactly; the third row in the next call would
    // need 24.
    EXPECT_TRUE(blit->copyFromTextureToBuffer(c.target, {0, 0, 0}, {2, 2, 1}, bytes, 0, 8));
    EXPECT_FALSE(blit->copyFromTextureToBuffer(c.target, {0, 0, 0}, {2, 3, 1}, bytes, 0, 8));
    // 8 + 9 is 17, one byte past the end.
    EXPECT_FALSE(blit->fillBuffer(bytes, 8, 9, 0));
    blit->endEncoding();
    buffer->commit();
    EXPECT_EQ(pixelAt(*other, 1, 1)[0], 255);
    EXPECT_EQ(pixelAt(*other, 2, 2)[0], 255);
    // This corner and the opposite one are where the two overrunning copies would have written.
    // Zeros show that a refused copy isn't carried out in part.
    EXPECT_EQ(pixelAt(*other, 0, 0)[0], 0);
    EXPECT_EQ(pixelAt(*other, 3, 3)[0], 0);
    // Byte 12 is the blue of the last pixel copied: one row of 8 bytes plus one pixel of 4.
    EXPECT_EQ(static_cast<const uint8_t*>(bytes->contents())[12], 255);
}
