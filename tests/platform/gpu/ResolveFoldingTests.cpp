// A pass that only resolves what the pass before it stored is run together with that pass.
// Whatever the device does with it, both textures must end with the bytes the two passes give
// when run one after the other; and the large textures that make this worth doing read as
// transparent black when new, and keep what is copied into them.

#include "GpuTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace gputest;

namespace {

// Draws two overlapping translucent triangles into the canvas's multisample texture with
// store action `store`, the second pass loading the first's samples.
void encodeDrawing(CommandBuffer& buffer, Canvas& canvas, StoreAction store, LoadAction load = LoadAction::Clear)
{
    const std::vector<std::array<float, 2>> points = {{1, 1}, {30, 3}, {5, 20}, {31, 31}, {2, 28}, {28, 6}};
    const float color[] = {0.4f, 0.1f, 0.2f, 0.6f};
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = canvas.target;
    pass.colorAttachment.loadAction = load;
    pass.colorAttachment.clearColor = {0.2, 0.5, 0.9, 1};
    pass.colorAttachment.storeAction = store;
    if (store != StoreAction::Store)
        pass.colorAttachment.resolveTexture = canvas.resolved;
    auto encoder = buffer.renderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->setRenderPipelineState(makePipeline(*canvas.device, canvas.target->sampleCount(),
                                                 canvas.target->pixelFormat(), 0, "test_fragment_color_per_pixel"));
    auto vertices = canvas.device->newBufferWithBytes(points.data(), points.size() * sizeof(points[0]));
    encoder->setVertexBuffer(vertices, 0, 0);
    const float size[2] = {float(canvas.target->width()), float(canvas.target->height())};
    encoder->setVertexBytes(size, sizeof size, 1);
    encoder->setFragmentBytes(color, sizeof color, 1);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, uint32_t(points.size()));
    encoder->endEncoding();
}

void encodeResolveOnly(CommandBuffer& buffer, Canvas& canvas, StoreAction store)
{
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = canvas.target;
    pass.colorAttachment.resolveTexture = canvas.resolved;
    pass.colorAttachment.loadAction = LoadAction::Load;
    pass.colorAttachment.storeAction = store;
    auto encoder = buffer.renderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->endEncoding();
}

std::vector<uint8_t> bytesOf(const Texture& texture)
{
    const size_t length = texture.allocatedSize();
    return std::vector<uint8_t>(texture.bytes(), texture.bytes() + length);
}

} // namespace

TEST(ResolveFolding, AResolveOnlyPassAfterAStoredPassGivesTheBytesOfTwoSeparateRuns)
{
    registerTestFunctions();
    for (const uint32_t samples : {2u, 4u})
        for (const StoreAction resolve : {StoreAction::MultisampleResolve, StoreAction::StoreAndMultisampleResolve}) {
            SCOPED_TRACE(samples);
            // Together in one command buffer.
            Canvas together = makeCanvas(32, 32, samples);
            auto buffer = together.queue->commandBuffer();
            encodeDrawing(*buffer, together, StoreAction::Store);
            encodeResolveOnly(*buffer, together, resolve);
            buffer->commit();
            buffer->waitUntilCompleted();

            // Each pass in a command buffer of its own.
            Canvas apart = makeCanvas(32, 32, samples);
            auto first = apart.queue->commandBuffer();
            encodeDrawing(*first, apart, StoreAction::Store);
            first->commit();
            first->waitUntilCompleted();
            auto second = apart.queue->commandBuffer();
            encodeResolveOnly(*second, apart, resolve);
            second->commit();
            second->waitUntilCompleted();

            EXPECT_EQ(bytesOf(*together.resolved), bytesOf(*apart.resolved));
            EXPECT_EQ(bytesOf(*together.target), bytesOf(*apart.target));
            // Something was drawn: the clear colour and the triangles' colour both show.
            EXPECT_EQ(pixelAt(*together.resolved, 31, 0)[2], 51);
            EXPECT_NE(pixelAt(*together.resolved, 10, 8), pixelAt(*together.resolved, 31, 0));
        }
}

TEST(ResolveFolding, APassThatDrawsIsNeverFoldedAway)
{
    registerTestFunctions();
    // The second pass loads and draws again: its drawing must land in both textures.
    Canvas together = makeCanvas(32, 32, 4);
    auto buffer = together.queue->commandBuffer();
    encodeDrawing(*buffer, together, StoreAction::Store);
    encodeDrawing(*buffer, together, StoreAction::StoreAndMultisampleResolve, LoadAction::Load);
    buffer->commit();
    buffer->waitUntilCompleted();
    Canvas apart = makeCanvas(32, 32, 4);
    for (const bool second : {false, true}) {
        auto alone = apart.queue->commandBuffer();
        if (second)
            encodeDrawing(*alone, apart, StoreAction::StoreAndMultisampleResolve, LoadAction::Load);
        else
            encodeDrawing(*alone, apart, StoreAction::Store);
        alone->commit();
        alone->waitUntilCompleted();
    }
    EXPECT_EQ(bytesOf(*together.resolved), bytesOf(*apart.resolved));
    EXPECT_EQ(bytesOf(*together.target), bytesOf(*apart.target));
}

TEST(ResolveFolding, LargeTexturesReadAsTransparentBlackAndKeepTheirDrawing)
{
    registerTestFunctions();
    // 2,048 x 1,200 pixels of 4 samples: 39 MB, stored in huge pages.
    Canvas c = makeCanvas(2048, 1200, 4);
    for (const auto& texture : {c.target, c.resolved}) {
        const uint8_t* bytes = texture->bytes();
        bool zero = true;
        for (size_t i = 0; i < texture->allocatedSize(); i += 4093)
            zero = zero && bytes[i] == 0;
        EXPECT_TRUE(zero && bytes[texture->allocatedSize() - 1] == 0);
    }
    drawTriangles(c, {{0, 0}, {2048, 0}, {0, 1200}}, {0, 1, 0, 1}, clearFirst());
    EXPECT_EQ(pixelAt(*c.resolved, 10, 10)[1], 255);
    EXPECT_EQ(pixelAt(*c.resolved, 2040, 1190)[3], 0);
}

// Memory of a released large texture is reused by the next one of its size: whatever the old
// texture held, the new one reads as transparent black, however it is first used.
TEST(TextureMemoryReuse, AReusedTextureReadsAsTransparentBlackWhateverItsFirstUse)
{
    registerTestFunctions();
    enum class FirstUse { ReadBytes, LoadingPass, DontCarePass, ClearingPass, ResolveOnly };
    for (const FirstUse use : {FirstUse::ReadBytes, FirstUse::LoadingPass, FirstUse::DontCarePass,
                               FirstUse::ClearingPass, FirstUse::ResolveOnly}) {
        SCOPED_TRACE(int(use));
        // Leave stale bytes behind in textures of the size about to be made.
        {
            Canvas stale = makeCanvas(2048, 1200, 4);
            stale.target->fill({1, 0.5, 0.25, 1});
            stale.resolved->fill({0.25, 1, 0.5, 1});
        }
        Canvas c = makeCanvas(2048, 1200, 4);
        if (use == FirstUse::LoadingPass || use == FirstUse::DontCarePass || use == FirstUse::ClearingPass) {
            DrawOptions options;
            options.load = use == FirstUse::LoadingPass    ? LoadAction::Load
                           : use == FirstUse::DontCarePass ? LoadAction::DontCare
                                                           : LoadAction::Clear;
            drawTriangles(c, {{0, 0}, {64, 0}, {0, 64}}, {0, 0, 1, 1}, options);
            EXPECT_EQ(pixelAt(*c.resolved, 4, 4), (std::array<uint8_t, 4>{255, 0, 0, 255}));
        } else if (use == FirstUse::ResolveOnly) {
            auto buffer = c.queue->commandBuffer();
            encodeResolveOnly(*buffer, c, StoreAction::MultisampleResolve);
            buffer->commit();
            buffer->waitUntilCompleted();
        }
        // Away from the triangle every byte of both textures is zero.
        for (const auto& texture : {c.target, c.resolved}) {
            const uint8_t* bytes = texture->bytes();
            const size_t length = texture->allocatedSize();
            bool zero = true;
            for (size_t i = length / 2; i < length; i += 4091)
                zero = zero && bytes[i] == 0;
            EXPECT_TRUE(zero && bytes[length - 1] == 0 && bytes[length / 2] == 0);
        }
        EXPECT_EQ(pixelAt(*c.resolved, 2000, 1100), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    }
}

// Bytes copied into a reused texture are what it then holds: a copy over every pixel needs no
// zeros first, and a copy over part of it leaves the rest transparent black, not the bytes of
// the texture that held the memory before.
TEST(TextureMemoryReuse, CopiedBytesAreKeptAndTheRestReadsTransparentBlack)
{
    registerTestFunctions();
    struct Case {
        const char* name;
        uint32_t x, y, width, height;
    };
    for (const Case& copy : {Case{"every pixel", 0, 0, 2048, 1200}, Case{"a band", 0, 300, 2048, 600},
                             Case{"a corner", 1000, 0, 1048, 1200}}) {
        SCOPED_TRACE(copy.name);
        {
            Canvas stale = makeCanvas(2048, 1200, 4);
            stale.resolved->fill({0.25, 1, 0.5, 1});
        }
        Canvas c = makeCanvas(2048, 1200, 4);
        ASSERT_TRUE(c.resolved->owesZeros());
        std::vector<uint8_t> source(size_t(copy.width) * copy.height * 4);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = uint8_t(1 + i % 251);
        ASSERT_TRUE(c.resolved->replaceRegion(Region::make2D(copy.x, copy.y, copy.width, copy.height), 0, source.data(),
                                              size_t(copy.width) * 4));
        int wrong = 0;
        for (uint32_t y = 0; y < 1200; ++y)
            for (uint32_t x = 0; x < 2048; x += 7) {
                const bool inside = x >= copy.x && x < copy.x + copy.width && y >= copy.y && y < copy.y + copy.height;
                const auto pixel = pixelAt(*c.resolved, x, y);
                for (int k = 0; k < 4; ++k) {
                    const uint8_t expected =
                        inside ? source[(size_t(y - copy.y) * copy.width + (x - copy.x)) * 4 + size_t(k)] : 0;
                    wrong += pixel[size_t(k)] != expected;
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}
