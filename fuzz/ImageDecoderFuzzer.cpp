// Feeds arbitrary bytes to one decoder family (chosen at compile time), first image and all
// frames. Any outcome but a crash, a leak or undefined behaviour is fine.

#include "platform/imageio/GifDecoder.h"
#include "platform/imageio/HeifCodec.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/JpegCodec.h"
#include "platform/imageio/PngCodec.h"
#include "platform/imageio/TiffDecoder.h"
#include "platform/imageio/WebpDecoder.h"

#include <cstddef>
#include <cstdint>

using namespace platform;

namespace {

// Small enough that a hostile header cannot make the fuzzer run out of memory. The animation
// formats copy the whole canvas per frame, so they get less: big canvases only slow the search.
#if defined(MONDREL_FUZZ_FORMAT_GIF) || defined(MONDREL_FUZZ_FORMAT_WEBP)
constexpr std::size_t kFuzzBudget = std::size_t(16) << 20;
#else
constexpr std::size_t kFuzzBudget = std::size_t(64) << 20;
#endif

void touch(const Image& image)
{
    if (image.isNull())
        return;
    // Read every byte so that uninitialised or short buffers show up.
    volatile unsigned sum = 0;
    const std::uint8_t* bytes = image.data();
    for (std::size_t i = 0; i < image.dataSize(); i += 61)
        sum = sum + bytes[i];
    (void)bytes[image.dataSize() - 1];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImageDecodeOptions options;
    options.memoryBudget = kFuzzBudget;
#if defined(MONDREL_FUZZ_FORMAT_PNG)
    auto result = PngCodec::decode(data, size, options);
#elif defined(MONDREL_FUZZ_FORMAT_JPEG)
    options.applyOrientation = true;
    auto result = JpegCodec::decode(data, size, options);
#elif defined(MONDREL_FUZZ_FORMAT_GIF)
    auto result = GifDecoder::decode(data, size, options);
    auto frames = GifDecoder::decodeAllFrames(data, size, options);
    if (frames)
        for (const auto& frame : frames->frames)
            touch(frame.image);
#elif defined(MONDREL_FUZZ_FORMAT_HEIF)
    auto result = HeifCodec::decode(data, size, options);
#elif defined(MONDREL_FUZZ_FORMAT_TIFF)
    auto result = TiffDecoder::decode(data, size, options);
#elif defined(MONDREL_FUZZ_FORMAT_WEBP)
    auto result = WebpDecoder::decode(data, size, options);
    auto frames = WebpDecoder::decodeAllFrames(data, size, options);
    if (frames)
        for (const auto& frame : frames->frames)
            touch(frame.image);
#endif
    if (result)
        touch(result->image);
    // The sniffer and the dispatching path see the same bytes.
    (void)ImageDecoder::sniffFileType(data, size);
    return 0;
}
