/*
 * Reads still and animated WebP through one path, readWebp, which steps libwebp's animation
 * decoder over the canvas. Each frame is copied out of the decoder into its own image, with a
 * duration derived from the timestamps. The single-image entry point stops after the first frame
 * but still reports the file's frame count. Memory use is checked before the decoder is made and
 * again before each frame is copied.
 */
#include "platform/imageio/WebpDecoder.h"

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/PixelBuffer.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

struct AnimDecoderFree {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

Error corrupt(const char* what)
{
    return ImageIOError::make(ImageIOErrorCode::CorruptData, std::string("cannot read WebP: ") + what);
}

// Writes frameCount only on success, and a successful result holds at least one frame.
Result<DecodedAnimation> readWebp(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options,
                                  bool allFrames, int* frameCount)
{
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes, length, &features) != VP8_STATUS_OK)
        return corrupt("not a WebP file");
    // Uses the size from the header, so an oversized canvas is turned away before the decoder
    // allocates buffers for it.
    if (auto problem = PixelBuffer::checkSize(features.width, features.height, options.memoryBudget))
        return *problem;
    WebPAnimDecoderOptions decoderOptions;
    if (!WebPAnimDecoderOptionsInit(&decoderOptions))
        return corrupt("library mismatch");
    // Premultiplied B G R A, so frames can be copied without converting a pixel.
    decoderOptions.color_mode = MODE_bgrA;
    decoderOptions.use_threads = 0;
    // Only wraps the caller's bytes. The decoder keeps reading from them, so they must stay
    // unchanged until it is deleted.
    const WebPData data {bytes, length};
    std::unique_ptr<WebPAnimDecoder, AnimDecoderFree> decoder(WebPAnimDecoderNew(&data, &decoderOptions));
    if (!decoder)
        return corrupt("malformed file");
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info))
        return corrupt("malformed file");
    const int width = int(info.canvas_width), height = int(info.canvas_height);
    // Running byte count handed to checkSize. It starts at one canvas, not zero: for 100 x 100
    // pixels it is 40,000 at the first frame, 80,000 at the second and 120,000 at the third.
    std::size_t used = std::size_t(width) * std::size_t(height) * 4;
    if (auto problem = PixelBuffer::checkSize(width, height, options.memoryBudget))
        return *problem;

    DecodedAnimation animation;
    animation.fileType = ImageFileType::WebP;
    // A still picture keeps the default loop count.
    if (info.frame_count > 1)
        animation.loopCount = int(info.loop_count);
    int previousTimestamp = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* frame = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp))
            return corrupt("bad frame data");
        // Repeated for each frame because the total grows with the frame count, so a small canvas
        // with very many frames can also exceed the budget.
        if (auto problem = PixelBuffer::checkSize(width, height, options.memoryBudget, used))
            return *problem;
        used += std::size_t(width) * std::size_t(height) * 4;
        std::uint8_t* pixels = PixelBuffer::allocate(width, height);
        if (pixels == nullptr)
            return ImageIOError::make(ImageIOErrorCode::TooLarge, "cannot read WebP: out of memory");
        // The frame buffer belongs to the decoder and is reused by the next call, so the pixels
        // have to be copied.
        std::memcpy(pixels, frame, std::size_t(width) * std::size_t(height) * 4);
        // libwebp's timestamp marks the end of a frame in milliseconds, so a duration is the
        // difference from the one before: timestamps 100 and 250 give 0.1 s and 0.15 s.
        animation.frames.push_back({PixelBuffer::adopt(pixels, width, height), (timestamp - previousTimestamp) / 1000.0});
        previousTimestamp = timestamp;
        if (!allFrames)
            break;
    }
    if (animation.frames.empty())
        return corrupt("no frames");
    *frameCount = int(info.frame_count);
    return animation;
}

} // namespace

Result<DecodedImage> WebpDecoder::decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options)
{
    int frames = 0;
    auto animation = readWebp(bytes, length, options, false, &frames);
    if (!animation)
        return animation.error();
    DecodedImage result;
    // An empty animation comes back as an error from readWebp, so the first frame exists here.
    result.image = animation->frames.front().image;
    result.fileType = ImageFileType::WebP;
    result.frameCount = frames;
    return result;
}

Result<DecodedAnimation> WebpDecoder::decodeAllFrames(const std::uint8_t* bytes, std::size_t length,
                                                      const ImageDecodeOptions& options)
{
    // The count is required by readWebp but not needed here, as the frames list already holds them
    // all.
    int frames = 0;
    return readWebp(bytes, length, options, true, &frames);
}

} // namespace platform
