#include "platform/imageio/AnimatedGifWriter.h"

#include "platform/imageio/ColorQuantizer.h"
#include "platform/imageio/ImageIOError.h"

#include <gif_lib.h>
#if !defined(__SANITIZE_THREAD__)
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace platform {

namespace {

int writeToFile(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* file = static_cast<AtomicFileWriter*>(gif->UserData);
    if (length <= 0)
        return 0;
    return file->write(bytes, std::size_t(length)) ? length : 0;
}

Error giflibError(int code, const char* what)
{
    const char* text = GifErrorString(code);
    return ImageIOError::make(ImageIOErrorCode::EncodeFailed,
                              std::string("cannot write GIF: ") + what + (text ? std::string(" (") + text + ")" : ""));
}

} // namespace

AnimatedGifWriter::AnimatedGifWriter() = default;

AnimatedGifWriter::~AnimatedGifWriter()
{
    cancel();
}

int AnimatedGifWriter::delayInHundredths(double seconds)
{
    if (!(seconds == seconds))
        return 0;
    const double value = std::round(seconds * 100.0);
    return value < 0 ? 0 : value > 65535 ? 65535 : int(value);
}

Result<void> AnimatedGifWriter::fail(Error error)
{
    cancel();
    return error;
}

Result<void> AnimatedGifWriter::begin(const std::string& path, int loopCount)
{
    cancel();
    if (auto opened = m_file.open(path); !opened)
        return opened;
    int error = 0;
    m_gif = EGifOpen(&m_file, writeToFile, &error);
    if (m_gif == nullptr)
        return fail(giflibError(error, "cannot start the encoder"));
    EGifSetGifVersion(m_gif, true);
    m_path = path;
    m_loopCount = loopCount < 0 ? 0 : loopCount > 65535 ? 65535 : loopCount;
    m_width = m_height = m_frames = 0;
    return {};
}

Result<void> AnimatedGifWriter::addFrame(const Image& source, double delaySeconds)
{
    if (m_gif == nullptr)
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: begin() was not called");
    if (source.isNull())
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: no frame image"));
    const Image image = source.convertedToBGRA();
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: unusable frame image"));
    if (m_frames == 0) {
        m_width = image.width();
        m_height = image.height();
        // No global colour table: every frame brings its own.
        if (EGifPutScreenDesc(m_gif, m_width, m_height, 8, 0, nullptr) == GIF_ERROR)
            return fail(giflibError(m_gif->Error, "screen descriptor"));
        const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType loop[] = {1, GifByteType(m_loopCount & 0xff), GifByteType(m_loopCount >> 8)};
        if (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(m_gif, sizeof application, application) == GIF_ERROR ||
            EGifPutExtensionBlock(m_gif, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(m_gif) == GIF_ERROR)
            return fail(giflibError(m_gif->Error, "loop count"));
    } else if (image.width() != m_width || image.height() != m_height) {
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument,
                                       "cannot write GIF: every frame must have the size of the first"));
    }

    QuantizedImage quantized = ColorQuantizer::quantize(image.data(), m_width, m_height, image.bytesPerRow());
    // The previous frame's coding must be done (and have succeeded) before this one's starts:
    // the file takes the frames in order, one coder call at a time.
    if (auto written = waitForCoding(); !written)
        return fail(written.error());
    ++m_frames;
    const int delay = delayInHundredths(delaySeconds);
    // The frame being coded is the writer's own until the next wait: nothing else touches it.
    m_codedFrame = std::move(quantized);
    m_coding.run([this, delay] { m_codingResult = encodeFrame(m_codedFrame, delay); });
    return {};
}

Result<void> AnimatedGifWriter::waitForCoding()
{
    m_coding.wait();
    Result<void> result = std::move(m_codingResult);
    m_codingResult = {};
    return result;
}

Result<void> AnimatedGifWriter::encodeFrame(QuantizedImage& quantized, int delay)
{
    // Each frame replaces the whole picture; clearing it afterwards keeps the next frame's
    // transparent pixels from showing this one.
    GraphicsControlBlock control {DISPOSE_BACKGROUND, false, delay, quantized.transparentIndex};
    GifByteType extension[4];
    const auto extensionLength = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, int(extensionLength), extension) == GIF_ERROR)
        return giflibError(m_gif->Error, "frame control");

    int tableSize = 2;
    while (tableSize < quantized.colorCount())
        tableSize *= 2;
    ColorMapObject* map = GifMakeMapObject(tableSize, nullptr);
    if (map == nullptr)
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, "cannot write GIF: out of memory");
    for (int i = 0; i < tableSize; ++i) {
        const bool used = i < quantized.colorCount();
        map->Colors[i].Red = used ? quantized.palette[std::size_t(3 * i)] : 0;
        map->Colors[i].Green = used ? quantized.palette[std::size_t(3 * i + 1)] : 0;
        map->Colors[i].Blue = used ? quantized.palette[std::size_t(3 * i + 2)] : 0;
    }
    const int described = EGifPutImageDesc(m_gif, 0, 0, m_width, m_height, false, map);
    GifFreeMapObject(map);
    if (described == GIF_ERROR)
        return giflibError(m_gif->Error, "frame descriptor");
    // The rows lie one after another: as many as an int counts go in one call (the encoder's
    // state runs on from row to row either way, so the bytes are the same as row by row).
    const int rowsPerCall = std::max(1, int(std::numeric_limits<int>::max() / m_width));
    for (int y = 0; y < m_height; y += rowsPerCall) {
        const int rows = std::min(rowsPerCall, m_height - y);
        if (EGifPutLine(m_gif, quantized.indices.data() + std::size_t(y) * std::size_t(m_width), m_width * rows) == GIF_ERROR)
            return giflibError(m_gif->Error, "frame pixels");
    }
    return {};
}

Result<void> AnimatedGifWriter::finish()
{
    if (m_gif == nullptr)
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: begin() was not called");
    if (auto written = waitForCoding(); !written)
        return fail(written.error());
    if (m_frames == 0)
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: no frames"));
    int error = 0;
    const int closed = EGifCloseFile(m_gif, &error);
    m_gif = nullptr;
    if (closed == GIF_ERROR)
        return fail(giflibError(error, "trailer"));
    return m_file.commit();
}

void AnimatedGifWriter::cancel()
{
    waitForCoding();
    if (m_gif != nullptr) {
        int error = 0;
        EGifCloseFile(m_gif, &error);
        m_gif = nullptr;
    }
    m_file.discard();
    m_frames = 0;
}

} // namespace platform
