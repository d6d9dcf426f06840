#include "platform/imageio/AnimatedGifWriter.h"

#include "platform/imageio/ColorQuantizer.h"
#include "platform/imageio/GifLzwEncoder.h"
#include "platform/imageio/ImageIOError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

void putShort(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(std::uint8_t(value & 0xff));
    out.push_back(std::uint8_t((value >> 8) & 0xff));
}

Error writeError(const Error& cause)
{
    return ImageIOError::make(ImageIOErrorCode::EncodeFailed, "cannot write GIF: " + cause.description());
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
    m_begun = true;
    m_path = path;
    m_loopCount = loopCount < 0 ? 0 : loopCount > 65535 ? 65535 : loopCount;
    m_width = m_height = m_frames = 0;
    return {};
}

Result<void> AnimatedGifWriter::addFrame(const Image& source, double delaySeconds)
{
    if (!m_begun)
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: begin() was not called");
    if (source.isNull())
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: no frame image"));
    const Image image = source.convertedToBGRA();
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: unusable frame image"));
    if (m_frames == 0) {
        m_width = image.width();
        m_height = image.height();
        std::vector<std::uint8_t> head {'G', 'I', 'F', '8', '9', 'a'};
        putShort(head, m_width);
        putShort(head, m_height);
        // No global colour table (every frame brings its own; the size bits are ignored, all
        // ones as files of this writer always had), 8 bits of colour resolution, background
        // entry 0, square pixels.
        head.insert(head.end(), {0x77, 0, 0});
        // The loop count, in the application extension every reader knows it from.
        head.insert(head.end(), {0x21, 0xff, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
        putShort(head, m_loopCount);
        head.push_back(0);
        if (auto written = m_file.write(head.data(), head.size()); !written)
            return fail(writeError(written.error()));
    } else if (image.width() != m_width || image.height() != m_height) {
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument,
                                       "cannot write GIF: every frame must have the size of the first"));
    }

    // Into the frame coded last time: its memory is free again once that coding is over, which
    // the wait below makes sure of before the two change places.
    ColorQuantizer::quantizeInto(m_quantizedFrame, image.data(), m_width, m_height, image.bytesPerRow());
    // The previous frame's coding must be done (and have succeeded) before this one's starts:
    // the file takes the frames in order, one coder call at a time.
    if (auto written = waitForCoding(); !written)
        return fail(written.error());
    ++m_frames;
    const int delay = delayInHundredths(delaySeconds);
    // The frame being coded is the writer's own until the next wait: nothing else touches it.
    std::swap(m_codedFrame, m_quantizedFrame);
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

Result<void> AnimatedGifWriter::encodeFrame(const QuantizedImage& quantized, int delay)
{
    std::vector<std::uint8_t>& bytes = m_codedBytes;
    bytes.clear();
    // Each frame replaces the whole picture; clearing it afterwards (disposal 2) keeps the next
    // frame's transparent pixels from showing this one.
    const bool transparent = quantized.transparentIndex >= 0;
    bytes.insert(bytes.end(), {0x21, 0xf9, 4, std::uint8_t(2 << 2 | (transparent ? 1 : 0))});
    putShort(bytes, delay);
    // Without transparency the entry byte is ignored: 255, as files of this writer always had.
    bytes.insert(bytes.end(), {std::uint8_t(transparent ? quantized.transparentIndex : 255), 0});

    int tableSize = 2;
    while (tableSize < quantized.colorCount())
        tableSize *= 2;
    const int minCodeSize = GifLzwEncoder::minCodeSizeForTableSize(tableSize);
    int tableBits = 1;
    while ((1 << tableBits) < tableSize)
        ++tableBits;
    // The whole picture, with a local colour table of 2^tableBits entries, not interlaced.
    bytes.push_back(0x2c);
    putShort(bytes, 0);
    putShort(bytes, 0);
    putShort(bytes, m_width);
    putShort(bytes, m_height);
    bytes.push_back(std::uint8_t(0x80 | (tableBits - 1)));
    const std::size_t used = std::size_t(3 * quantized.colorCount());
    bytes.insert(bytes.end(), quantized.palette.begin(), quantized.palette.begin() + std::ptrdiff_t(used));
    bytes.resize(bytes.size() + std::size_t(3 * tableSize) - used, 0);

    GifLzwEncoder::appendImageData(bytes, quantized.indices.data(), quantized.indices.size(), minCodeSize);
    if (auto written = m_file.write(bytes.data(), bytes.size()); !written)
        return writeError(written.error());
    return {};
}

Result<void> AnimatedGifWriter::finish()
{
    if (!m_begun)
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: begin() was not called");
    if (auto written = waitForCoding(); !written)
        return fail(written.error());
    if (m_frames == 0)
        return fail(ImageIOError::make(ImageIOErrorCode::InvalidArgument, "cannot write GIF: no frames"));
    const std::uint8_t trailer = 0x3b;
    if (auto written = m_file.write(&trailer, 1); !written)
        return fail(writeError(written.error()));
    m_begun = false;
    m_codedFrame = {};
    m_quantizedFrame = {};
    return m_file.commit();
}

void AnimatedGifWriter::cancel()
{
    waitForCoding();
    m_begun = false;
    m_codedFrame = {};
    m_quantizedFrame = {};
    m_file.discard();
    m_frames = 0;
}

} // namespace platform
