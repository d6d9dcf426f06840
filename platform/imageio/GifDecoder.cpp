/*
 * Decodes GIF data held in memory by drawing frames in file order onto a canvas the size of the
 * logical screen and copying that canvas out after each draw. Both public entry points run the
 * same record loop: one composes the first frame and walks through the rest to count them, the
 * other composes them all. giflib pulls its input through a callback that advances a small reader.
 * Control data from an extension waits for the next image record, and disposal changes the canvas
 * only once the copy is taken.
 */
#include "platform/imageio/GifDecoder.h"

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/PixelBuffer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// Frames beyond this are refused: each costs bookkeeping in giflib even when skipped.
constexpr int kMaxFrames = 100000;

// The read position over the caller's bytes, which it does not own. position stays at or below
// size, since the callback advances it by no more than what is left.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

// giflib's input callback. The returned count falls short at the end of the data and is 0 once
// everything is read; a negative length counts as 0. With size 10, position 8 and length 5 it
// copies 2 bytes and returns 2.
int readFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t available = reader->size - reader->position;
    const std::size_t n = std::min<std::size_t>(available, length < 0 ? 0 : std::size_t(length));
    std::memcpy(out, reader->data + reader->position, n);
    reader->position += n;
    return int(n);
}

// Closes the giflib handle on every way out of readGif; an error from the close itself goes
// unreported.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// giflib's own text is added in parentheses when there is a nonzero code and giflib has a string
// for it.
Error corrupt(const std::string& what, int giflibError = 0)
{
    std::string message = "cannot read GIF: " + what;
    if (giflibError != 0) {
        const char* text = GifErrorString(giflibError);
        if (text != nullptr)
            message += std::string(" (") + text + ")";
    }
    return ImageIOError::make(ImageIOErrorCode::CorruptData, message);
}

// Reads the file; with `allFrames` false only the first frame is composed and the rest are
// skipped but counted.
Result<DecodedAnimation> readGif(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options,
                                 bool allFrames, int* frameCount)
{
    // Declared before the handle so that it is destroyed after it: giflib keeps this pointer and
    // reads through it.
    MemoryReader reader {bytes, length, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif)
        return corrupt("not a GIF file", error);
    const int width = gif->SWidth, height = gif->SHeight;
    if (auto problem = PixelBuffer::checkSize(width, height, options.memoryBudget))
        return *problem;
    // Bytes held so far, starting with the canvas; a composed frame adds the same amount. For a
    // 100 x 50 screen it is 20,000 at first and 60,000 once two frames are stored.
    std::size_t used = std::size_t(width) * std::size_t(height) * 4;

    std::vector<std::uint32_t> canvas(std::size_t(width) * std::size_t(height), 0);
    std::vector<std::uint32_t> saved;
    std::vector<GifPixelType> line;
    DecodedAnimation animation;
    animation.fileType = ImageFileType::GIF;
    GraphicsControlBlock control {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    int frames = 0;
    bool inNetscape = false;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return corrupt("data ends early", gif->Error);
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return corrupt("bad extension", gif->Error);
            // A loop count is accepted only inside the application extension that announced it, so
            // a new extension starts afresh.
            inNetscape = false;
            bool first = true;
            while (block != nullptr) {
                // block[0] is the sub-block's length and its data begins at block[1].
                if (code == GRAPHICS_EXT_FUNC_CODE && first && block[0] >= 4) {
                    DGifExtensionToGCB(block[0], block + 1, &control);
                } else if (code == APPLICATION_EXT_FUNC_CODE && first) {
                    inNetscape = block[0] == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                                                    std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
                } else if (inNetscape && !first && block[0] >= 3 && block[1] == 1) {
                    // Little-endian: bytes 5 and 1 give 5 + 256 = 261.
                    animation.loopCount = int(block[2]) | int(block[3]) << 8;
                }
                first = false;
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return corrupt("bad extension", gif->Error);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return corrupt("unknown record");

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return corrupt("bad image descriptor", gif->Error);
        if (++frames > kMaxFrames)
            return ImageIOError::make(ImageIOErrorCode::TooLarge, "cannot read GIF: too many frames");
        const GifImageDesc& desc = gif->Image;
        const bool compose = allFrames || frames == 1;
        // The compressed blocks of a skipped frame still have to be walked, because the next
        // record starts behind them. Damage there fails the whole read.
        if (!compose) {
            int codeSize = 0;
            GifByteType* block = nullptr;
            if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR)
                return corrupt("data ends early", gif->Error);
            while (block != nullptr)
                if (DGifGetCodeNext(gif.get(), &block) == GIF_ERROR)
                    return corrupt("data ends early", gif->Error);
            continue;
        }
        const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        if (map == nullptr || map->Colors == nullptr)
            return corrupt("frame without colour table");
        if (desc.Width < 1 || desc.Height < 1)
            return corrupt("bad frame size");
        // A frame may reach past the screen (its pixels there are dropped), but its size still
        // bounds the decoding work: a few kilobytes of LZW codes can claim a huge frame.
        if (auto problem = PixelBuffer::checkSize(desc.Width, desc.Height, options.memoryBudget))
            return *problem;
        if (auto problem = PixelBuffer::checkSize(width, height, options.memoryBudget, used))
            return *problem;
        used += std::size_t(width) * std::size_t(height) * 4;

        std::uint32_t palette[256];
        // Filling 256 entries gives any byte index a defined colour; those past the table become
        // opaque black. Red 0x12, green 0x34 and blue 0x56 give 0xff123456, stored as 56 34 12 ff.
        for (int i = 0; i < 256; ++i) {
            if (i < map->ColorCount) {
                const GifColorType c = map->Colors[i];
                // B G R A in memory: alpha in the top byte of the little-endian word.
                palette[i] = 0xff000000u | std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue;
            } else {
                palette[i] = 0xff000000u;
            }
        }
        const int transparent = control.TransparentColor;
        const int disposal = control.DisposalMode;
        // Taken before drawing, as this is the state the canvas returns to after the frame is
        // copied out.
        if (disposal == DISPOSE_PREVIOUS)
            saved = canvas;

        line.assign(std::size_t(desc.Width), 0);
        static const int interlaceStart[4] = {0, 4, 2, 1};
        static const int interlaceStep[4] = {8, 8, 4, 2};
        // Interlaced rows arrive in four passes. With height 10 they come as 0 8, then 4, then 2
        // 6, then 1 3 5 7 9.
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? interlaceStart[pass] : 0;
            const int step = desc.Interlace ? interlaceStep[pass] : 1;
            for (int row = start; row < desc.Height; row += step) {
                if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
                    return corrupt("data ends early", gif->Error);
                // Tested after the line is decoded: rows come out of one sequential stream, so an
                // off-screen row must be read to reach the next.
                const long y = long(desc.Top) + row;
                if (y < 0 || y >= height)
                    continue;
                std::uint32_t* target = canvas.data() + std::size_t(y) * std::size_t(width);
                for (int x = 0; x < desc.Width; ++x) {
                    const long cx = long(desc.Left) + x;
                    if (cx >= width)
                        break;
                    const int index = line[std::size_t(x)];
                    // A transparent pixel keeps what the canvas already shows. With no transparent
                    // colour set the value is -1, which no byte index equals.
                    if (index != transparent)
                        target[cx] = palette[index];
                }
            }
        }

        std::uint8_t* pixels = PixelBuffer::allocate(width, height);
        if (pixels == nullptr)
            return ImageIOError::make(ImageIOErrorCode::TooLarge, "cannot read GIF: out of memory");
        std::memcpy(pixels, canvas.data(), canvas.size() * 4);
        // GIF delays are in hundredths of a second, so 7 becomes 0.07.
        animation.frames.push_back({PixelBuffer::adopt(pixels, width, height), control.DelayTime / 100.0});

        if (disposal == DISPOSE_BACKGROUND) {
            // Viewers clear to transparent rather than to the background colour.
            for (int row = 0; row < desc.Height; ++row) {
                const long y = long(desc.Top) + row;
                if (y >= height)
                    break;
                for (int x = 0; x < desc.Width && long(desc.Left) + x < width; ++x)
                    canvas[std::size_t(y) * std::size_t(width) + std::size_t(desc.Left + x)] = 0;
            }
        } else if (disposal == DISPOSE_PREVIOUS) {
            canvas.swap(saved);
        }
        // Control data applies to one image; without this reset the next frame would inherit the
        // transparency, delay and disposal of this one.
        control = GraphicsControlBlock {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    if (animation.frames.empty())
        return corrupt("no frames");
    *frameCount = frames;
    return animation;
}

} // namespace

// The whole file is walked although one frame is composed, so damage behind the first frame makes
// this fail too. front() is valid because readGif returns an error when nothing was composed.
Result<DecodedImage> GifDecoder::decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options)
{
    int frames = 0;
    auto animation = readGif(bytes, length, options, false, &frames);
    if (!animation)
        return animation.error();
    DecodedImage result;
    result.image = animation->frames.front().image;
    result.fileType = ImageFileType::GIF;
    result.frameCount = frames;
    return result;
}

Result<DecodedAnimation> GifDecoder::decodeAllFrames(const std::uint8_t* bytes, std::size_t length,
                                                     const ImageDecodeOptions& options)
{
    int frames = 0;
    return readGif(bytes, length, options, true, &frames);
}

} // namespace platform
