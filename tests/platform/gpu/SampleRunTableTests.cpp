// A multisample texture may hold runs of equal samples in a table instead of its memory. Every
// reader must see the bytes that storing every sample gives: the table's own rows against the
// plain copy and resolve, and whole frames against the same frames with the texture's bytes
// asked for (so written out) between passes.

#include "GpuTestSupport.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/RasterKernels.h"
#include "platform/gpu/SampleRunTable.h"

#include <gtest/gtest.h>

#include <random>

using namespace gputest;

namespace {

// A row of `width` pixels: runs of one colour, runs of noise, and runs of one colour with a
// single sample changed.
std::vector<uint32_t> mixedRow(uint32_t width, uint32_t samples, std::mt19937& random)
{
    std::vector<uint32_t> row(size_t(width) * samples);
    for (uint32_t x = 0; x < width; ++x)
        for (uint32_t s = 0; s < samples; ++s) {
            const uint32_t run = x / kSampleRunPixels;
            row[size_t(x) * samples + s] = run % 4 == 1 ? uint32_t(random()) : 0x80402010u + run;
        }
    for (uint32_t run = 3; run * kSampleRunPixels < width; run += 4)
        row[size_t(run * kSampleRunPixels + 5 % std::min(kSampleRunPixels, width - run * kSampleRunPixels)) * samples] ^= 0x100;
    return row;
}

} // namespace

TEST(SampleRunTable, RowsGoInAndOutAsTheirSamplesAndResolveAsThePlainResolve)
{
    std::mt19937 random(5);
    const RasterKernelSet& k = rasterKernels();
    for (const uint32_t samples : {2u, 4u})
        for (const uint32_t width : {1u, 15u, 16u, 17u, 70u, 131u}) {
            SCOPED_TRACE(testing::Message() << samples << " samples, " << width << " pixels");
            const uint32_t height = 3;
            SampleRunTable table(width, height);
            std::vector<std::vector<uint32_t>> rows;
            std::vector<uint32_t> memory(size_t(width) * samples * height, 0xDEADBEEFu);
            for (uint32_t y = 0; y < height; ++y) {
                rows.push_back(mixedRow(width, samples, random));
                table.storeRow(k, y, rows[y].data(), memory.data() + size_t(y) * width * samples, samples);
            }
            k.finishStores();
            bool anyHeld = false, anyInMemory = false;
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t r = 0; r < table.runsPerRow(); ++r)
                    (SampleRunTable::held(table.row(y)[r]) ? anyHeld : anyInMemory) = true;
            EXPECT_TRUE(anyHeld);
            EXPECT_EQ(anyInMemory, width > kSampleRunPixels);

            for (uint32_t y = 0; y < height; ++y) {
                const uint32_t* stored = memory.data() + size_t(y) * width * samples;
                std::vector<uint32_t> loaded(rows[y].size(), 0);
                table.loadRow(k, y, stored, loaded.data(), samples);
                EXPECT_EQ(loaded, rows[y]);
                // Resolved from the table and memory, from the table and the band, and plainly;
                // nothing written outside the pixels asked for.
                std::vector<uint32_t> plain(width), staging(width);
                k.resolve(rows[y].data(), plain.data(), width, samples);
                for (const uint32_t* source : {stored, static_cast<const uint32_t*>(rows[y].data())}) {
                    std::vector<uint32_t> out(width + 2, 7);
                    table.resolveRowTo(k, y, source, samples, 0, width, out.data() + 1, staging.data());
                    k.finishStores();
                    EXPECT_EQ(std::vector<uint32_t>(out.begin() + 1, out.end() - 1), plain);
                    EXPECT_EQ(out.front(), 7u);
                    EXPECT_EQ(out.back(), 7u);
                }
                // Part of a row, starting and ending inside runs.
                if (width > 20) {
                    std::vector<uint32_t> part(width - 10);
                    table.resolveRowTo(k, y, stored, samples, 3, width - 7, part.data(), staging.data());
                    k.finishStores();
                    EXPECT_EQ(part, std::vector<uint32_t>(plain.begin() + 3, plain.end() - 7));
                }
            }
            table.writeOut(reinterpret_cast<uint8_t*>(memory.data()), size_t(width) * samples * 4, samples);
            for (uint32_t y = 0; y < height; ++y) {
                EXPECT_EQ(std::vector<uint32_t>(memory.begin() + size_t(y) * width * samples,
                                                memory.begin() + size_t(y + 1) * width * samples),
                          rows[y]);
                for (uint32_t r = 0; r < table.runsPerRow(); ++r)
                    EXPECT_FALSE(SampleRunTable::held(table.row(y)[r]));
            }
        }
}

namespace {

struct Frames {
    std::vector<uint8_t> target, resolved;
};

std::vector<uint8_t> bytesOf(const Texture& texture)
{
    return std::vector<uint8_t>(texture.bytes(), texture.bytes() + texture.allocatedSize());
}

// A cleared frame of two overlapping triangle sets (translucent, some edges in one band and
// not the next), a loading pass that draws over part of it under a scissor, a resolve-only
// pass limited to a region, and a loading pass that draws nothing. With `readBetween` the
// texture's bytes are asked for after every pass, so each pass starts from memory alone.
Frames drawFrames(uint32_t samples, bool readBetween)
{
    Canvas c = makeCanvas(150, 90, samples);
    auto between = [&] {
        if (readBetween)
            (void)c.target->bytes();
    };
    drawTriangles(c, {{3, 2}, {140, 10}, {20, 60}, {100, 80}, {10, 40}, {145, 88}}, {0.3f, 0.1f, 0.4f, 0.6f}, clearFirst());
    between();
    DrawOptions scissored;
    scissored.useScissor = true;
    scissored.scissor = {20, 10, 90, 50};
    drawTriangles(c, {{0, 0}, {150, 30}, {40, 90}}, {0.1f, 0.5f, 0.2f, 0.5f}, scissored);
    between();
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.resolveTexture = c.resolved;
    pass.colorAttachment.loadAction = LoadAction::Load;
    pass.colorAttachment.storeAction = StoreAction::StoreAndMultisampleResolve;
    pass.colorAttachment.resolveRegion = ScissorRect{5, 37, 60, 40};
    c.resolved->fill({0, 0, 1, 1});
    auto buffer = c.queue->commandBuffer();
    buffer->renderCommandEncoder(pass)->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();
    between();
    Frames f;
    f.resolved = bytesOf(*c.resolved);
    pass.colorAttachment.resolveRegion.reset();
    auto again = c.queue->commandBuffer();
    again->renderCommandEncoder(pass)->endEncoding();
    again->commit();
    again->waitUntilCompleted();
    const auto full = bytesOf(*c.resolved);
    f.resolved.insert(f.resolved.end(), full.begin(), full.end());
    f.target = bytesOf(*c.target);
    return f;
}

} // namespace

TEST(SampleRunTable, FramesGiveTheBytesOfFramesWhoseSamplesAreAllInMemory)
{
    registerTestFunctions();
    for (const uint32_t samples : {2u, 4u}) {
        SCOPED_TRACE(samples);
        const Frames held = drawFrames(samples, false);
        const Frames inMemory = drawFrames(samples, true);
        EXPECT_EQ(held.target, inMemory.target);
        EXPECT_EQ(held.resolved, inMemory.resolved);
    }
}

// A copy out of a texture holding runs reads them where they are; the bytes are those of the
// same copy from a source whose samples are all in memory.
TEST(SampleRunTable, ACopyOutOfHeldRunsGivesTheBytesOfACopyFromMemory)
{
    registerTestFunctions();
    auto copyOf = [](bool writtenOut) {
        Canvas c = makeCanvas(150, 90, 4);
        DrawOptions options = clearFirst();
        options.clearColor = {0.5, 0.25, 0.75, 1};
        drawTriangles(c, {{3, 2}, {140, 10}, {20, 60}, {100, 80}, {10, 40}, {145, 88}}, {0.3f, 0.1f, 0.4f, 0.6f}, options);
        EXPECT_NE(c.target->heldSampleRuns(), nullptr);
        if (writtenOut)
            (void)c.target->bytes();
        auto copy = c.device->newTexture(TextureDescriptor::texture2DMultisample(PixelFormat::BGRA8Unorm, 70, 50, 4));
        auto buffer = c.queue->commandBuffer();
        auto blit = buffer->blitCommandEncoder();
        EXPECT_TRUE(blit->copyFromTexture(c.target, Origin{37, 21, 0}, Extent{70, 50, 1}, copy, Origin{0, 0, 0}));
        blit->endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
        return bytesOf(*copy);
    };
    EXPECT_EQ(copyOf(false), copyOf(true));
}
