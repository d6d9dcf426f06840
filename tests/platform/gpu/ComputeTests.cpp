#include "GpuTestSupport.h"

#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace gputest;

namespace {

// "test_mark_pixels": buffer 0 of uint32 counters (w * h), bytes 7 and 8 the width and
// height; each thread inside the image counts itself once. Buffer 1 (optional) counts groups.
void registerKernels()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Library::defaultLibrary().addFunction(Function::makeKernel(
            "test_mark_pixels", [](const ThreadgroupContext& group, const ShaderBindings& b) {
                const uint32_t* w = b.bytes<uint32_t>(7);
                const uint32_t* h = b.bytes<uint32_t>(8);
                auto* counters = b.buffer<std::atomic<uint32_t>>(0);
                if (!w || !h || !counters)
                    return;
                if (auto* groups = b.buffer<std::atomic<uint32_t>>(1))
                    groups->fetch_add(1);
                group.forEachThread([&](uint32_t x, uint32_t y, uint32_t) {
                    if (x < *w && y < *h)
                        counters[y * *w + x].fetch_add(1, std::memory_order_relaxed);
                });
            }));
        // "test_invert": texture 0 in, texture 1 out, BGRA8; colour bytes inverted against alpha.
        Library::defaultLibrary().addFunction(Function::makeKernel(
            "test_invert", [](const ThreadgroupContext& group, const ShaderBindings& b) {
                Texture* in = b.texture(0);
                Texture* out = b.texture(1);
                if (!in || !out)
                    return;
                group.forEachThread([&](uint32_t x, uint32_t y, uint32_t) {
                    if (x >= in->width() || y >= in->height())
                        return;
                    const uint8_t* s = in->row(y) + 4 * x;
                    uint8_t* d = out->row(y) + 4 * x;
                    for (int c = 0; c < 3; ++c)
                        d[c] = uint8_t(s[3] - s[c]);
                    d[3] = s[3];
                });
            }));
    });
}

} // namespace

// Threadgroups of 16 x 16 and floor(n * 0.0625 + 0.9375) groups per side: every pixel of the
// image is visited exactly once, and the groups past the edge do nothing.
TEST(Compute, NamedKernelRunsOverTheGridOnce)
{
    registerKernels();
    auto device = Device::create();
    auto queue = device->newCommandQueue();
    auto function = Library::defaultLibrary().newFunctionWithName("test_mark_pixels");
    ASSERT_NE(function, nullptr);
    auto pipeline = device->newComputePipelineState(function);
    ASSERT_NE(pipeline, nullptr);
    for (auto [w, h, gx, gy] : {std::array<uint32_t, 4>{100, 40, 7, 3}, {16, 16, 1, 1}, {17, 1, 2, 1}, {1, 300, 1, 19}}) {
        const GridSize groups{uint32_t(std::floor(w * 0.0625 + 0.9375)), uint32_t(std::floor(h * 0.0625 + 0.9375)), 1};
        EXPECT_EQ(groups.width, gx);
        EXPECT_EQ(groups.height, gy);
        auto counters = device->newBufferWithLength(size_t(w) * h * 4);
        auto groupCount = device->newBufferWithLength(4);
        auto buffer = queue->commandBuffer();
        auto encoder = buffer->computeCommandEncoder();
        encoder->setComputePipelineState(pipeline);
        encoder->setBuffer(counters, 0, 0);
        encoder->setBuffer(groupCount, 0, 1);
        encoder->setBytes(&w, 4, 7);
        encoder->setBytes(&h, 4, 8);
        encoder->dispatchThreadgroups(groups, {16, 16, 1});
        encoder->endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
        const auto* c = static_cast<const uint32_t*>(counters->contents());
        for (size_t i = 0; i < size_t(w) * h; ++i)
            ASSERT_EQ(c[i], 1u) << "thread " << i << " of " << w << "x" << h;
        EXPECT_EQ(*static_cast<const uint32_t*>(groupCount->contents()), gx * gy);
    }
}

TEST(Compute, DispatchThreadsRunsPartialGroupsOnlyInsideTheGrid)
{
    registerKernels();
    auto device = Device::create();
    auto queue = device->newCommandQueue();
    auto pipeline = device->newComputePipelineState(Library::defaultLibrary().newFunctionWithName("test_mark_pixels"));
    // The kernel is told a wider image than the grid: threads beyond the grid must not run.
    const uint32_t w = 40, h = 10, gridWidth = 33;
    auto counters = device->newBufferWithLength(w * h * 4);
    auto buffer = queue->commandBuffer();
    auto encoder = buffer->computeCommandEncoder();
    encoder->setComputePipelineState(pipeline);
    encoder->setBuffer(counters, 0, 0);
    encoder->setBytes(&w, 4, 7);
    encoder->setBytes(&h, 4, 8);
    encoder->dispatchThreads({gridWidth, h, 1}, {32, 1, 1});
    encoder->endEncoding();
    buffer->commit();
    const auto* c = static_cast<const uint32_t*>(counters->contents());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            ASSERT_EQ(c[y * w + x], x < gridWidth ? 1u : 0u);
}

TEST(Compute, KernelReadsOneTextureAndWritesAnother)
{
    registerKernels();
    auto device = Device::create();
    auto in = device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 20, 9));
    auto out = device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 20, 9));
    in->fill({0.2, 0.4, 0.6, 1.0});
    auto buffer = device->newCommandQueue()->commandBuffer();
    auto encoder = buffer->computeCommandEncoder();
    encoder->setComputePipelineState(device->newComputePipelineState(Library::defaultLibrary().newFunctionWithName("test_invert")));
    encoder->setTexture(in, 0);
    encoder->setTexture(out, 1);
    encoder->dispatchThreadgroups({2, 1, 1}, {16, 16, 1});
    encoder->endEncoding();
    buffer->commit();
    EXPECT_EQ(pixelAt(*out, 19, 8)[2], 255 - 51);
    EXPECT_EQ(pixelAt(*out, 0, 0)[0], 255 - 153);
}

TEST(Compute, RefusesBadDispatchesAndPipelines)
{
    registerKernels();
    auto device = Device::create();
    std::string error;
    EXPECT_EQ(device->newComputePipelineState(nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // A render function is not a kernel.
    registerTestFunctions();
    EXPECT_EQ(device->newComputePipelineState(Library::defaultLibrary().newFunctionWithName("test_fragment_color")), nullptr);

    auto pipeline = device->newComputePipelineState(Library::defaultLibrary().newFunctionWithName("test_mark_pixels"));
    auto counters = device->newBufferWithLength(4);
    const uint32_t one = 1;
    auto buffer = device->newCommandQueue()->commandBuffer();
    auto encoder = buffer->computeCommandEncoder();
    encoder->setComputePipelineState(pipeline);
    encoder->setBuffer(counters, 0, 0);
    encoder->setBytes(&one, 4, 7);
    encoder->setBytes(&one, 4, 8);
    encoder->dispatchThreadgroups({1, 1, 1}, {64, 32, 1}); // 2,048 threads per group: refused
    encoder->dispatchThreadgroups({1, 1, 1}, {0, 1, 1});   // empty groups: refused
    encoder->setBytes(&one, 4, 99);                         // index out of range: ignored
    encoder->endEncoding();
    buffer->commit();
    EXPECT_EQ(*static_cast<const uint32_t*>(counters->contents()), 0u);
}
