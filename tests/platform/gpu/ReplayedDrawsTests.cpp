// A run of draws copied out of one pass and appended to later passes must draw what recording
// the same draws again draws, keep its own bindings whatever the passes bind after it (the
// pass it came from let go of its tables and bytes long before), leave the encoder as the run
// left it, and be refused where the pass or the state it begins in differ.

#include "GpuTestSupport.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/RecordedDraws.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace gputest;

namespace {

constexpr uint32_t kWidth = 48, kHeight = 16;

std::vector<std::array<float, 2>> square(float x0, float y0, float size)
{
    const float x1 = x0 + size, y1 = y0 + size;
    return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<uint8_t> bytesOf(const Texture& texture)
{
    return std::vector<uint8_t>(texture.bytes(), texture.bytes() + texture.bytesPerRow() * texture.height());
}

struct Pass {
    std::shared_ptr<CommandBuffer> buffer;
    std::shared_ptr<RenderCommandEncoder> encoder;
};

Pass openPass(const Canvas& c)
{
    RenderPassDescriptor descriptor;
    descriptor.colorAttachment.texture = c.target;
    descriptor.colorAttachment.loadAction = LoadAction::Clear;
    Pass pass;
    pass.buffer = c.queue->commandBuffer();
    pass.encoder = pass.buffer->renderCommandEncoder(descriptor);
    return pass;
}

void finish(Pass& pass)
{
    pass.encoder->endEncoding();
    pass.buffer->commit();
    pass.buffer->waitUntilCompleted();
}

// What a pass draws before the run: the pipeline, the size, and a red square at the left.
void drawBefore(const Canvas& c, RenderCommandEncoder& encoder)
{
    encoder.setRenderPipelineState(makePipeline(*c.device, 1, PixelFormat::BGRA8Unorm, 0));
    const float size[2] = {float(kWidth), float(kHeight)};
    encoder.setVertexBytes(size, sizeof size, 1);
    const auto left = square(0, 0, 16);
    encoder.setVertexBuffer(c.device->newBufferWithBytes(left.data(), left.size() * sizeof left[0]), 0, 0);
    const float red[4] = {1, 0, 0, 1};
    encoder.setFragmentBytes(red, sizeof red, 1);
    encoder.drawPrimitives(PrimitiveType::Triangle, 0, 6);
}

// The run: a green square in the middle, bound from a buffer of its own and bytes.
void drawRun(const Canvas& c, RenderCommandEncoder& encoder)
{
    const auto middle = square(16, 0, 16);
    encoder.setVertexBuffer(c.device->newBufferWithBytes(middle.data(), middle.size() * sizeof middle[0]), 0, 0);
    const float green[4] = {0, 1, 0, 1};
    encoder.setFragmentBytes(green, sizeof green, 1);
    encoder.drawPrimitives(PrimitiveType::Triangle, 0, 6);
}

// After the run: the right square draws with what the run left bound, only its place changed,
// so it shows the run's colour; then a change that must reach neither the run nor its copy.
void drawAfter(const Canvas& c, RenderCommandEncoder& encoder)
{
    const auto right = square(32, 0, 16);
    encoder.setVertexBuffer(c.device->newBufferWithBytes(right.data(), right.size() * sizeof right[0]), 0, 0);
    encoder.drawPrimitives(PrimitiveType::Triangle, 0, 6);
    const float blue[4] = {0, 0, 1, 1};
    encoder.setFragmentBytes(blue, sizeof blue, 1);
}

// The run recorded in one pass, every pass before and after it drawing as the first did.
std::shared_ptr<const RecordedDraws> recordRun(const Canvas& c, std::vector<uint8_t>* drawn)
{
    Pass pass = openPass(c);
    drawBefore(c, *pass.encoder);
    const size_t first = pass.encoder->drawCount();
    const EncoderDrawState before = pass.encoder->drawState();
    drawRun(c, *pass.encoder);
    auto run = pass.encoder->copyDrawsSince(first, before);
    drawAfter(c, *pass.encoder);
    finish(pass);
    if (drawn)
        *drawn = bytesOf(*c.resolved);
    return run;
}

} // namespace

// Replayed into later passes (twice, so a pass's changes after the run would show in the
// next), the run draws what it drew where it was recorded: the green square, and the square
// after it in green, since the encoder is left with the run's bindings.
TEST(ReplayedDraws, AReplayedRunDrawsAsRecordingItAgain)
{
    Canvas c = makeCanvas(kWidth, kHeight, 1);
    std::vector<uint8_t> recorded;
    auto run = recordRun(c, &recorded);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->drawCount(), 1u);
    const auto g = pixelAt(*c.resolved, 40, 8);
    EXPECT_EQ(g[1], 255);
    EXPECT_EQ(g[2], 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::memset(c.resolved->bytes(), 0, c.resolved->bytesPerRow() * c.resolved->height());
        Pass pass = openPass(c);
        drawBefore(c, *pass.encoder);
        ASSERT_TRUE(pass.encoder->replay(run));
        EXPECT_EQ(pass.encoder->drawCount(), 2u);
        drawAfter(c, *pass.encoder);
        finish(pass);
        EXPECT_EQ(bytesOf(*c.resolved), recorded);
    }
}

// A run is appended only to a pass it fits: the same attachment size, format and samples, and
// the same scissor and viewport at its start. A refused replay leaves the pass as it was.
TEST(ReplayedDraws, AReplayIsRefusedWhereThePassOrTheStateDiffer)
{
    Canvas c = makeCanvas(kWidth, kHeight, 1);
    auto run = recordRun(c, nullptr);
    ASSERT_TRUE(run);
    struct Case {
        const char* name;
        uint32_t width, height, samples;
        PixelFormat format;
        bool scissor, viewport;
        bool fits;
    };
    const Case cases[] = {
        {"same pass and state", kWidth, kHeight, 1, PixelFormat::BGRA8Unorm, false, false, true},
        {"wider attachment", kWidth + 1, kHeight, 1, PixelFormat::BGRA8Unorm, false, false, false},
        {"taller attachment", kWidth, kHeight + 1, 1, PixelFormat::BGRA8Unorm, false, false, false},
        {"other format", kWidth, kHeight, 1, PixelFormat::R8Unorm, false, false, false},
        {"other samples", kWidth, kHeight, 4, PixelFormat::BGRA8Unorm, false, false, false},
        {"other scissor", kWidth, kHeight, 1, PixelFormat::BGRA8Unorm, true, false, false},
        {"other viewport", kWidth, kHeight, 1, PixelFormat::BGRA8Unorm, false, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas other = makeCanvas(k.width, k.height, k.samples, k.format);
        Pass pass = openPass(other);
        if (k.scissor)
            pass.encoder->setScissorRect({0, 0, 8, 8});
        if (k.viewport)
            pass.encoder->setViewport({0, 0, double(kWidth) / 2, double(kHeight), 0, 1});
        EXPECT_EQ(pass.encoder->replay(run), k.fits);
        EXPECT_EQ(pass.encoder->drawCount(), k.fits ? 1u : 0u);
        finish(pass);
    }
    Pass ended = openPass(c);
    finish(ended);
    EXPECT_FALSE(ended.encoder->replay(run));
    EXPECT_FALSE(ended.encoder->copyDrawsSince(0, ended.encoder->drawState()));
}

// The run keeps the buffers it draws from alive after its pass completed, and lets go of them
// with the last pass and holder: a frame that replays a shape must not lose its vertices when
// the frame it was recorded in is gone, nor hold them once nothing replays it. What the run
// holds of its own counts in the process's total while it lives, and only then.
TEST(ReplayedDraws, TheRunHoldsWhatItDrawsUntilItIsLetGoOf)
{
    Canvas c = makeCanvas(kWidth, kHeight, 1);
    std::weak_ptr<Buffer> vertices;
    std::shared_ptr<const RecordedDraws> run;
    const size_t heldBefore = RecordedDraws::bytesHeldByAllRuns();
    {
        Pass pass = openPass(c);
        drawBefore(c, *pass.encoder);
        const size_t first = pass.encoder->drawCount();
        const EncoderDrawState before = pass.encoder->drawState();
        const auto middle = square(16, 0, 16);
        auto buffer = c.device->newBufferWithBytes(middle.data(), middle.size() * sizeof middle[0]);
        vertices = buffer;
        pass.encoder->setVertexBuffer(std::move(buffer), 0, 0);
        pass.encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        run = pass.encoder->copyDrawsSince(first, before);
        finish(pass);
    }
    EXPECT_FALSE(vertices.expired());
    ASSERT_TRUE(run);
    EXPECT_GT(run->bytesHeld(), sizeof(DrawRecord));
    EXPECT_EQ(RecordedDraws::bytesHeldByAllRuns(), heldBefore + run->bytesHeld());
    Pass pass = openPass(c);
    drawBefore(c, *pass.encoder);
    ASSERT_TRUE(pass.encoder->replay(run));
    pass.encoder->endEncoding();
    run.reset();
    EXPECT_FALSE(vertices.expired()) << "the pass that replays the run must hold it";
    pass.buffer->commit();
    pass.buffer->waitUntilCompleted();
    // Drawn in the red the run found bound when it was recorded.
    const auto p = pixelAt(*c.resolved, 24, 8);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_TRUE(vertices.expired());
    EXPECT_EQ(RecordedDraws::bytesHeldByAllRuns(), heldBefore);
}
