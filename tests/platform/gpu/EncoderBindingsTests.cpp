// A recorded draw keeps the arguments bound when it was recorded, whatever is bound after it;
// the encoder keeps only the indices a stage bound, so every index never bound must still read
// as nothing.

#include "GpuTestSupport.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/StageBindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace gputest;

namespace {

std::vector<std::array<float, 2>> square(float x0, float y0, float size)
{
    const float x1 = x0 + size, y1 = y0 + size;
    return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace

// Four squares in one pass, each with its own colour; between draws the vertex buffer's offset
// moves, the buffer itself is replaced, and bytes at other indices come and go. Each square must
// show its own colour at its own place.
TEST(EncoderBindings, EachDrawKeepsWhatWasBoundWhenItWasRecorded)
{
    Canvas c = makeCanvas(64, 16, 1);
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 3; ++i) {
        const auto s = square(float(16 * i), 0, 16);
        points.insert(points.end(), s.begin(), s.end());
    }
    const auto last = square(48, 0, 16);

    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.loadAction = LoadAction::Clear;
    auto buffer = c.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(makePipeline(*c.device, 1, PixelFormat::BGRA8Unorm, 0));
    const float size[2] = {64, 16};
    encoder->setVertexBytes(size, sizeof size, 1);
    encoder->setVertexBuffer(c.device->newBufferWithBytes(points.data(), points.size() * sizeof points[0]), 0, 0);
    const std::array<std::array<float, 4>, 4> colours = {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}}};
    for (int i = 0; i < 4; ++i) {
        if (i == 3)
            encoder->setVertexBuffer(c.device->newBufferWithBytes(last.data(), last.size() * sizeof last[0]), 0, 0);
        else
            encoder->setVertexBufferOffset(sizeof(float) * 2 * 6 * std::size_t(i), 0);
        encoder->setFragmentBytes(colours[i].data(), sizeof colours[i], 1);
        // Bindings no function here reads, set and cleared between draws.
        encoder->setFragmentBytes(i % 2 ? size : nullptr, sizeof size, 30);
        encoder->setVertexTexture(nullptr, 3);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    }
    // Changed after the last draw: no draw may see it.
    const float black[4] = {0, 0, 0, 1};
    encoder->setFragmentBytes(black, sizeof black, 1);
    encoder->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();

    for (int i = 0; i < 4; ++i) {
        const auto p = pixelAt(*c.resolved, uint32_t(16 * i + 8), 8);
        EXPECT_EQ(p[2], uint8_t(colours[i][0] * 255)) << "square " << i;
        EXPECT_EQ(p[1], uint8_t(colours[i][1] * 255)) << "square " << i;
        EXPECT_EQ(p[0], uint8_t(colours[i][2] * 255)) << "square " << i;
        EXPECT_EQ(p[3], 255) << "square " << i;
    }
}

// Hundreds of draws in one pass, the tables they record kept in blocks: each draw binds its own
// colour, and some bind many more indices than a table holds inside itself (so its entries move
// out to the heap) while others bind few again. Every square must keep its own colour, which
// fails if a table moves once a draw points at it or a copy shares its entries with the table it
// came from.
TEST(EncoderBindings, EveryDrawOfALongPassKeepsItsOwnTable)
{
    constexpr int kColumns = 20, kRows = 15, kCell = 4;
    Canvas c = makeCanvas(kColumns * kCell, kRows * kCell, 1);
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const auto s = square(float(kCell * (i % kColumns)), float(kCell * (i / kColumns)), float(kCell));
        points.insert(points.end(), s.begin(), s.end());
    }
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.loadAction = LoadAction::Clear;
    auto buffer = c.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(makePipeline(*c.device, 1, PixelFormat::BGRA8Unorm, 0));
    const float size[2] = {float(kColumns * kCell), float(kRows * kCell)};
    encoder->setVertexBytes(size, sizeof size, 1);
    encoder->setVertexBuffer(c.device->newBufferWithBytes(points.data(), points.size() * sizeof points[0]), 0, 0);
    auto colourOf = [](int i) {
        return std::array<float, 4>{float(i % 5) / 4.0f, float((i / 5) % 4) / 3.0f, float((i / 20) % 3) / 2.0f, 1};
    };
    const auto texture = c.device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 4, 4));
    for (int i = 0; i < kColumns * kRows; ++i) {
        encoder->setVertexBufferOffset(sizeof(float) * 2 * 6 * std::size_t(i), 0);
        const auto colour = colourOf(i);
        encoder->setFragmentBytes(colour.data(), sizeof colour, 1);
        // Indices no function here reads: none, a few, or a dozen, bound and cleared.
        const int extra = (i * 7) % 13;
        for (int k = 0; k < extra; ++k) {
            encoder->setFragmentBytes(k % 2 ? size : nullptr, sizeof size, 2 + k);
            encoder->setFragmentTexture(k % 3 ? texture : nullptr, k);
            encoder->setVertexBytes(size, sizeof size, 2 + (k + i) % 20);
        }
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    }
    const float black[4] = {0, 0, 0, 1};
    encoder->setFragmentBytes(black, sizeof black, 1);
    encoder->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();

    for (int i = 0; i < kColumns * kRows; ++i) {
        const auto colour = colourOf(i);
        const auto p = pixelAt(*c.resolved, uint32_t(kCell * (i % kColumns) + 2), uint32_t(kCell * (i / kColumns) + 2));
        const std::array<int, 3> want = {int(std::lround(colour[2] * 255)), int(std::lround(colour[1] * 255)),
                                         int(std::lround(colour[0] * 255))};
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(int(p[std::size_t(k)]), want[std::size_t(k)], 1) << "square " << i << " channel " << k;
        ASSERT_EQ(p[3], 255) << "square " << i;
    }
}

// Random bindings at random indices, in any order and bound again, against full tables kept the
// plain way: the resolved view must be the same at every index.
TEST(EncoderBindings, OnlyTheIndicesBoundResolveToSomething)
{
    auto device = Device::create();
    std::vector<std::shared_ptr<Buffer>> buffers;
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> bytes(64 + 32 * std::size_t(i), uint8_t(i));
        buffers.push_back(device->newBufferWithBytes(bytes.data(), bytes.size()));
        textures.push_back(device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 4, 4)));
    }
    static const uint8_t someBytes[48] = {};

    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        StageBindings table;
        std::array<DataSlot, kMaxBufferBindings> plainData{};
        std::array<std::shared_ptr<Texture>, kMaxTextureBindings> plainTextures{};
        const int steps = int(random() % 12);
        for (int s = 0; s < steps; ++s) {
            const int index = int(random() % kMaxBufferBindings);
            switch (random() % 5) {
            case 0: {
                DataSlot slot;
                slot.bytes = someBytes + random() % 8;
                slot.length = 40;
                table.dataAt(index) = slot;
                plainData[std::size_t(index)] = slot;
                break;
            }
            case 1: {
                DataSlot slot;
                slot.buffer = buffers[random() % buffers.size()];
                slot.offset = random() % 200; // past the end at times: clamped
                table.dataAt(index) = slot;
                plainData[std::size_t(index)] = slot;
                break;
            }
            case 2:
                table.dataAt(index) = DataSlot{};
                plainData[std::size_t(index)] = DataSlot{};
                break;
            case 3:
                table.dataAt(index).offset = 16;
                plainData[std::size_t(index)].offset = 16;
                break;
            default: {
                const auto texture = random() % 4 ? textures[random() % textures.size()] : nullptr;
                table.textureAt(index) = texture;
                plainTextures[std::size_t(index)] = texture;
                break;
            }
            }
        }
        // Copied as a recorded draw's table is, then resolved into a view used before.
        const StageBindings copy = table;
        ShaderBindings resolved;
        resolved.data[5] = someBytes;
        resolved.textures[6] = textures[0].get();
        copy.resolve(resolved);
        for (int i = 0; i < kMaxBufferBindings; ++i) {
            const DataSlot& slot = plainData[std::size_t(i)];
            const void* data = slot.bytes;
            std::size_t length = slot.length;
            if (slot.buffer) {
                const std::size_t offset = std::min(slot.offset, slot.buffer->length());
                data = static_cast<const uint8_t*>(slot.buffer->contents()) + offset;
                length = slot.buffer->length() - offset;
            }
            ASSERT_EQ(resolved.data[i], data) << "round " << round << " index " << i;
            ASSERT_EQ(resolved.length[i], length) << "round " << round << " index " << i;
            ASSERT_EQ(resolved.buffers[i], slot.buffer.get()) << "round " << round << " index " << i;
        }
        for (int i = 0; i < kMaxTextureBindings; ++i)
            ASSERT_EQ(resolved.textures[i], plainTextures[std::size_t(i)].get()) << "round " << round << " index " << i;
    }
}

// A pass resolves draw after draw into the view it keeps, clearing only the indices the draw
// before set: after each of a run of random tables (few or many indices, buffers, bytes and
// textures, indices bound before and not now), the kept view must equal a fresh one.
TEST(EncoderBindings, AViewResolvedAgainHoldsNothingOfTheDrawsBefore)
{
    auto device = Device::create();
    const auto buffer = device->newBufferWithBytes(std::vector<uint8_t>(96, 1).data(), 96);
    const auto texture = device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 4, 4));
    static const uint8_t someBytes[48] = {};

    std::mt19937 random(11);
    KeptShaderBindings kept;
    for (int round = 0; round < 200; ++round) {
        StageBindings table;
        // Most rounds bind two or three indices, as draws do; some bind many, or none.
        const int steps = round % 7 == 0 ? int(random() % 40) : int(random() % 4);
        for (int s = 0; s < steps; ++s) {
            const int index = int(random() % kMaxBufferBindings);
            switch (random() % 4) {
            case 0:
                table.dataAt(index).bytes = someBytes + random() % 8;
                table.dataAt(index).length = 40;
                break;
            case 1:
                table.dataAt(index).buffer = buffer;
                table.dataAt(index).offset = random() % 120;
                break;
            case 2:
                table.dataAt(index) = DataSlot{}; // bound to nothing: reads as nothing
                break;
            default:
                table.textureAt(index) = random() % 3 ? texture : nullptr;
                break;
            }
        }
        ShaderBindings fresh;
        table.resolve(fresh);
        table.resolve(kept);
        for (int i = 0; i < kMaxBufferBindings; ++i) {
            ASSERT_EQ(kept.view.data[i], fresh.data[i]) << "round " << round << " index " << i;
            ASSERT_EQ(kept.view.length[i], fresh.length[i]) << "round " << round << " index " << i;
            ASSERT_EQ(kept.view.buffers[i], fresh.buffers[i]) << "round " << round << " index " << i;
        }
        for (int i = 0; i < kMaxTextureBindings; ++i)
            ASSERT_EQ(kept.view.textures[i], fresh.textures[i]) << "round " << round << " index " << i;
    }
}
