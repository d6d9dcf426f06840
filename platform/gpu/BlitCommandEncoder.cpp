#include "platform/gpu/BlitCommandEncoder.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Diagnostics.h"
#include "platform/gpu/SampleRunTable.h"
#include "platform/gpu/Texture.h"

#include <cstring>

namespace platform::gpu {

namespace {

bool fits(const Texture& t, const Origin& o, const Extent& e)
{
    return o.z == 0 && e.depth == 1 && uint64_t(o.x) + e.width <= t.width() && uint64_t(o.y) + e.height <= t.height();
}

bool rangeFits(const Buffer& b, size_t offset, uint64_t length)
{
    return offset <= b.length() && length <= b.length() - offset;
}

} // namespace

BlitCommandEncoder::BlitCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer)
    : commandBuffer_(std::move(commandBuffer)), work_(std::make_shared<std::vector<std::function<void()>>>())
{
}

BlitCommandEncoder::~BlitCommandEncoder()
{
    if (!ended_) {
        logDiagnostic("blit encoder %s dropped without endEncoding", label_.c_str());
        endEncoding();
    }
}

bool BlitCommandEncoder::add(std::function<void()> work)
{
    if (ended_)
        return false;
    work_->push_back(std::move(work));
    return true;
}

bool BlitCommandEncoder::copyFromTexture(std::shared_ptr<Texture> source, const Origin& sourceOrigin, const Extent& size,
                                         std::shared_ptr<Texture> destination, const Origin& destinationOrigin)
{
    if (!source || !destination || source->pixelFormat() != destination->pixelFormat() ||
        source->sampleCount() != destination->sampleCount() || !fits(*source, sourceOrigin, size) ||
        !fits(*destination, destinationOrigin, size)) {
        logDiagnostic("texture copy refused");
        return false;
    }
    return add([source, sourceOrigin, size, destination, destinationOrigin] {
        const size_t pixel = source->bytesPerPixelWithSamples();
        const size_t rowLength = size_t(size.width) * pixel;
        // Held runs of samples are read where they are, not written out over the whole source.
        if (const SampleRunTable* runs = source->heldSampleRuns(); runs && source != destination) {
            for (uint32_t y = 0; y < size.height; ++y)
                runs->readPixels(sourceOrigin.y + y, sourceOrigin.x, sourceOrigin.x + size.width,
                                 reinterpret_cast<const uint32_t*>(source->storedRow(sourceOrigin.y + y)),
                                 reinterpret_cast<uint32_t*>(destination->row(destinationOrigin.y + y) +
                                                             destinationOrigin.x * pixel),
                                 source->sampleCount());
            return;
        }
        // memmove: a copy within one texture may overlap.
        for (uint32_t y = 0; y < size.height; ++y)
            std::memmove(destination->row(destinationOrigin.y + y) + destinationOrigin.x * pixel,
                         source->row(sourceOrigin.y + y) + sourceOrigin.x * pixel, rowLength);
    });
}

bool BlitCommandEncoder::copyFromTexture(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination)
{
    if (!source || !destination || source->width() != destination->width() || source->height() != destination->height()) {
        logDiagnostic("texture copy refused");
        return false;
    }
    const Extent size{source->width(), source->height(), 1};
    return copyFromTexture(std::move(source), Origin{}, size, std::move(destination), Origin{});
}

bool BlitCommandEncoder::copyFromBuffer(std::shared_ptr<Buffer> source, size_t sourceOffset,
                                        std::shared_ptr<Buffer> destination, size_t destinationOffset, size_t length)
{
    if (!source || !destination || !rangeFits(*source, sourceOffset, length) ||
        !rangeFits(*destination, destinationOffset, length)) {
        logDiagnostic("buffer copy refused");
        return false;
    }
    return add([source, sourceOffset, destination, destinationOffset, length] {
        std::memmove(static_cast<uint8_t*>(destination->contents()) + destinationOffset,
                     static_cast<const uint8_t*>(source->contents()) + sourceOffset, length);
    });
}

bool BlitCommandEncoder::copyFromBufferToTexture(std::shared_ptr<Buffer> source, size_t sourceOffset,
                                                 size_t sourceBytesPerRow, const Extent& size,
                                                 std::shared_ptr<Texture> destination, const Origin& destinationOrigin)
{
    if (!source || !destination || destination->sampleCount() != 1 || !fits(*destination, destinationOrigin, size) ||
        sourceBytesPerRow < size.width * destination->bytesPerPixel() ||
        (size.height > 0 && !rangeFits(*source, sourceOffset,
                                       uint64_t(sourceBytesPerRow) * (size.height - 1) + size.width * destination->bytesPerPixel()))) {
        logDiagnostic("buffer to texture copy refused");
        return false;
    }
    return add([source, sourceOffset, sourceBytesPerRow, size, destination, destinationOrigin] {
        destination->replaceRegion({destinationOrigin, size}, 0,
                                   static_cast<const uint8_t*>(source->contents()) + sourceOffset, sourceBytesPerRow);
    });
}

bool BlitCommandEncoder::copyFromTextureToBuffer(std::shared_ptr<Texture> source, const Origin& sourceOrigin,
                                                 const Extent& size, std::shared_ptr<Buffer> destination,
                                                 size_t destinationOffset, size_t destinationBytesPerRow)
{
    if (!source || !destination || source->sampleCount() != 1 || !fits(*source, sourceOrigin, size) ||
        destinationBytesPerRow < size.width * source->bytesPerPixel() ||
        (size.height > 0 &&
         !rangeFits(*destination, destinationOffset,
                    uint64_t(destinationBytesPerRow) * (size.height - 1) + size.width * source->bytesPerPixel()))) {
        logDiagnostic("texture to buffer copy refused");
        return false;
    }
    return add([source, sourceOrigin, size, destination, destinationOffset, destinationBytesPerRow] {
        source->getBytes(static_cast<uint8_t*>(destination->contents()) + destinationOffset, destinationBytesPerRow,
                         {sourceOrigin, size}, 0);
    });
}

bool BlitCommandEncoder::fillBuffer(std::shared_ptr<Buffer> buffer, size_t offset, size_t length, uint8_t value)
{
    if (!buffer || !rangeFits(*buffer, offset, length)) {
        logDiagnostic("buffer fill refused");
        return false;
    }
    return add([buffer, offset, length, value] {
        std::memset(static_cast<uint8_t*>(buffer->contents()) + offset, value, length);
    });
}

void BlitCommandEncoder::endEncoding()
{
    if (ended_)
        return;
    ended_ = true;
    auto work = std::move(work_);
    commandBuffer_->endEncoding([work] {
        for (auto& item : *work)
            item();
    });
}

} // namespace platform::gpu
