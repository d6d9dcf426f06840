/*
 * Decodes the flattened picture of a Photoshop document held in memory into premultiplied pixels.
 * The decoder walks the bytes strictly front to back through one Reader: header, three skipped
 * sections, compression code, then channel planes. Rows land in a planar buffer, one full plane
 * after another, and a last pass interleaves them. Reader failure is sticky, so a run of reads can
 * be checked once at its end. The input is borrowed and must stay valid for the length of the
 * call.
 */
#include "platform/imageio/PsdDecoder.h"

#include "platform/imageio/ImageIOError.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Sum of the fields decode reads or skips before the first section: 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2
// = 26.
constexpr std::size_t kHeaderLength = 26;
constexpr int kModeGrey = 1;
constexpr int kModeRGB = 3;
constexpr int kMostChannels = 56;

// Big-endian reads that never pass the end; a read past it marks the reader failed.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t length) : m_bytes(bytes), m_length(length) {}
    bool failed() const { return m_failed; }
    std::size_t position() const { return m_position; }
    // Cannot wrap below zero, because skip and read move the position only after checking that the
    // bytes are there.
    std::size_t remaining() const { return m_length - m_position; }
    const std::uint8_t* here() const { return m_bytes + m_position; }
    bool skip(std::uint64_t count)
    {
        // The count is compared as 64 bits before it is narrowed, so a huge length cannot shrink
        // into a small step on a 32-bit size_t.
        if (m_failed || count > remaining()) {
            m_failed = true;
            return false;
        }
        m_position += std::size_t(count);
        return true;
    }
    // Takes at most 4 bytes, the width of the result. A failed read returns 0, which is also a
    // legal value, so callers must look at failed() or at the next skip to tell the two apart.
    std::uint32_t read(int bytes)
    {
        if (m_failed || std::size_t(bytes) > remaining()) {
            m_failed = true;
            return 0;
        }
        // Bytes 0x01 0x02 give 0x0102 = 258: each step shifts the earlier bytes up and puts the
        // next one below them.
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | m_bytes[m_position++];
        return value;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_length;
    std::size_t m_position = 0;
    bool m_failed = false;
};

Error corrupt(const char* what)
{
    return ImageIOError::make(ImageIOErrorCode::CorruptData, std::string("Photoshop document: ") + what);
}

// Unpacks one PackBits row into exactly `out.size()` bytes; false when the row is malformed.
bool unpackRow(const std::uint8_t* packed, std::size_t packedLength, std::uint8_t* out, std::size_t outLength)
{
    std::size_t in = 0, written = 0;
    while (in < packedLength && written < outLength) {
        // The control byte is signed: 0 to 127 announces literal bytes, -1 to -127 a repeated
        // byte, and -128 does nothing.
        const int header = std::int8_t(packed[in++]);
        if (header >= 0) {
            const std::size_t count = std::size_t(header) + 1;
            // Written as subtractions from what is left, which cannot overflow. Both the source
            // and the target must have room before anything is copied.
            if (count > packedLength - in || count > outLength - written)
                return false;
            std::memcpy(out + written, packed + in, count);
            in += count;
            written += count;
        } else if (header != -128) {
            // Control byte 0xFE is -2, so the byte after it is written 1 - (-2) = 3 times.
            const std::size_t count = std::size_t(1 - header);
            if (in >= packedLength || count > outLength - written)
                return false;
            std::memset(out + written, packed[in++], count);
            written += count;
        }
    }
    // A row that ends short is malformed. Packed bytes left over once the row is full are ignored,
    // and the caller still steps over them by the stored length.
    return written == outLength;
}

} // namespace

bool PsdDecoder::looksLikePsd(const std::uint8_t* bytes, std::size_t length)
{
    // Six bytes cover the signature and the big-endian version number, hence the length test
    // before either is touched.
    return length >= 6 && std::memcmp(bytes, "8BPS", 4) == 0 && bytes[4] == 0 && bytes[5] == 1;
}

Result<DecodedImage> PsdDecoder::decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options)
{
    // With the whole header known to be present, none of the header reads below can fail, so they
    // go unchecked.
    if (!bytes || length < kHeaderLength || std::memcmp(bytes, "8BPS", 4) != 0)
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "not a Photoshop document");
    Reader reader(bytes, length);
    reader.skip(4);
    const std::uint32_t version = reader.read(2);
    if (version != 1)
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "Photoshop document of a version we do not read");
    reader.skip(6);
    // The order of these reads is the file's field order, with height before width; swapping two
    // of them would misread every later field.
    const int channels = int(reader.read(2));
    const std::uint32_t height = reader.read(4);
    const std::uint32_t width = reader.read(4);
    const int depth = int(reader.read(2));
    const int mode = int(reader.read(2));
    if (channels < 1 || channels > kMostChannels || width < 1 || height < 1)
        return corrupt("impossible header");
    if (depth != 8 || (mode != kModeRGB && mode != kModeGrey) || (mode == kModeRGB && channels < 3))
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "Photoshop document of a depth or mode we do not read");
    if (width > std::uint32_t(kMaxImageDimension) || height > std::uint32_t(kMaxImageDimension))
        return ImageIOError::make(ImageIOErrorCode::TooLarge, "Photoshop document too large");
    const std::size_t pixels = std::size_t(width) * height;
    // Four output bytes per pixel: a budget of 1,000,000 bytes admits 250,000 pixels. Dividing the
    // budget avoids multiplying the pixel count.
    if (pixels > options.memoryBudget / 4)
        return ImageIOError::make(ImageIOErrorCode::TooLarge, "Photoshop document above the memory budget");

    // Colour mode data, image resources, then layers and masks: each a 32-bit length and its bytes.
    for (int section = 0; section < 3; ++section)
        if (!reader.skip(reader.read(4)))
            return corrupt("truncated section");

    const int colourChannels = mode == kModeRGB ? 3 : 1;
    // Only the first channel after the colours is taken as alpha; with 5 channels in an RGB file,
    // used is 4 and the fifth is ignored.
    const bool hasAlpha = channels > colourChannels;
    const int used = colourChannels + (hasAlpha ? 1 : 0);
    const std::uint32_t compression = reader.read(2);
    if (reader.failed())
        return corrupt("no picture data");
    // Plane c starts at c * pixels, the layout that both branches below fill and the final loop
    // relies on.
    std::vector<std::uint8_t> planes(std::size_t(used) * pixels);
    if (compression == 0) {
        if (std::uint64_t(used) * pixels > reader.remaining())
            return corrupt("truncated picture data");
        // Raw planes are stored one after another in channel order, so the used ones are simply
        // the leading bytes.
        std::memcpy(planes.data(), reader.here(), planes.size());
    } else if (compression == 1) {
        // The length of every row of every channel, then the rows; channels we do not use are
        // still counted to find where the used ones end.
        const std::uint64_t rows = std::uint64_t(channels) * height;
        if (rows * 2 > reader.remaining())
            return corrupt("truncated row lengths");
        // Points into the input, so it stays usable after the reader moves past the table to the
        // packed rows.
        const std::uint8_t* lengths = reader.here();
        reader.skip(rows * 2);
        // Rows are numbered through all channels, so row * width is also the place in the planar
        // buffer. An RGB file with 5 channels and 100 rows has 500 table entries, of which the
        // first 400 are unpacked.
        for (std::uint64_t row = 0; row < std::uint64_t(used) * height; ++row) {
            const std::size_t packedLength = std::size_t(lengths[2 * row]) << 8 | lengths[2 * row + 1];
            if (packedLength > reader.remaining())
                return corrupt("truncated row");
            if (!unpackRow(reader.here(), packedLength, planes.data() + row * width, width))
                return corrupt("malformed packed row");
            reader.skip(packedLength);
        }
    } else {
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "Photoshop picture compression we do not read");
    }

    // Planes to premultiplied B G R A.
    auto out = std::shared_ptr<std::uint8_t>(new std::uint8_t[pixels * 4], std::default_delete<std::uint8_t[]>());
    std::uint8_t* p = out.get();
    const std::uint8_t* red = planes.data();
    // A grey file has one colour plane, which serves as red, green and blue alike.
    const std::uint8_t* green = mode == kModeRGB ? red + pixels : red;
    const std::uint8_t* blue = mode == kModeRGB ? red + 2 * pixels : red;
    const std::uint8_t* alpha = hasAlpha ? red + std::size_t(colourChannels) * pixels : nullptr;
    for (std::size_t i = 0; i < pixels; ++i) {
        // Without an alpha plane each pixel is opaque, and its colours are premultiplied by 255.
        const std::uint8_t a = alpha ? alpha[i] : 255;
        p[4 * i] = premultiplyComponent(blue[i], a);
        p[4 * i + 1] = premultiplyComponent(green[i], a);
        p[4 * i + 2] = premultiplyComponent(red[i], a);
        p[4 * i + 3] = a;
    }
    DecodedImage decoded;
    decoded.image = Image::createWithBytes(int(width), int(height), std::size_t(width) * 4, ImageFormat::bgraPremultiplied(), out);
    if (decoded.image.isNull())
        return corrupt("no picture");
    return decoded;
}

} // namespace platform
