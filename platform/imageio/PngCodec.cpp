/*
 * Decodes PNG data into premultiplied B G R A images and encodes images back to PNG. Decoding
 * checks the size in the header, lets readPng fill a PngReadState with straight-alpha pixels, then
 * premultiplies them and hands the buffer to an Image. Encoding converts the source to B G R A and
 * tests it for opacity, then gives levels up to 6 to PngStripWriter and the rest to writePng,
 * which collects its output in a PngWriteState. In both directions libpng reaches the state
 * through callbacks, and an error leaves its text there before jumping back to the setjmp, where
 * libpng's structs are destroyed.
 */
#include "platform/imageio/PngCodec.h"

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/ImageOrientation.h"
#include "platform/imageio/PixelBuffer.h"
#include "platform/imageio/PngRowConversion.h"
#include "platform/imageio/PngStripWriter.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Everything the longjmp-protected functions touch lives here, reached through a pointer, so
// no automatic variable changes between setjmp and longjmp.
struct PngReadState {
    const std::uint8_t* data;
    std::size_t size;
    // Never passes size, so size - position in readBytes cannot wrap.
    std::size_t position;
    std::size_t budget;
    // Owned by the state until decode gives it to PixelBuffer::adopt; null after a failed read.
    std::uint8_t* pixels;
    // Row pointers into pixels, needed only while libpng reads; readPng frees the table on success
    // and on failure.
    png_bytep* rows;
    int width;
    int height;
    // Both resolutions stay 0 when the file gives none in pixels per metre.
    double dpiX;
    double dpiY;
    int orientation;
    // Errors raised through libpng leave this at 0 too, and decode then reports CorruptData.
    int errorCode; // 0 ok, else an ImageIOErrorCode
    char message[160];
};

struct PngWriteState {
    // A malloc'd block that grows in writeBytes; encode frees it whether or not the write
    // succeeds.
    std::uint8_t* data;
    std::size_t size;
    std::size_t capacity;
    // Scratch space for one converted row, allocated and freed by encode.
    std::uint8_t* row;
    bool outOfMemory;
    char message[160];
};

void copyMessage(char* target, const char* text)
{
    // strncpy adds no terminator when the text fills all 159 bytes, hence the explicit zero after
    // it. The target must hold 160 bytes, as both message fields do.
    std::strncpy(target, text != nullptr ? text : "", 159);
    target[159] = 0;
}

[[noreturn]] void readError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    copyMessage(state->message, message);
    // libpng requires an error handler not to return; this resumes at the setjmp in readPng.
    png_longjmp(png, 1);
}

[[noreturn]] void writeError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    copyMessage(state->message, message);
    png_longjmp(png, 1);
}

// Takes the place of libpng's default handler, which prints warnings to stderr.
void ignoreWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    // Comparing with what is left avoids adding length to position, which could overflow. With 100
    // bytes and position 90, a request for 20 fails because only 10 remain; png_error does not
    // return, so the copy is not reached.
    if (length > state->size - state->position)
        png_error(png, "PNG data is truncated");
    std::memcpy(out, state->data + state->position, length);
    state->position += length;
}

void writeBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    if (length > state->capacity - state->size) {
        // Doubling keeps the number of reallocations low. With 4000 bytes used of 4096 and 5000
        // more to store, 8192 leaves only 4192, so the capacity becomes 16384.
        std::size_t capacity = state->capacity < 4096 ? 4096 : state->capacity;
        while (capacity - state->size < length)
            capacity *= 2;
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated, and state->data must still point to it for encode to free.
        auto* grown = static_cast<std::uint8_t*>(std::realloc(state->data, capacity));
        if (grown == nullptr) {
            state->outOfMemory = true;
            png_error(png, "out of memory");
        }
        state->data = grown;
        state->capacity = capacity;
    }
    std::memcpy(state->data + state->size, bytes, length);
    state->size += length;
}

// Has to exist even though it is empty: given a null flush function, libpng falls back to one that
// treats the io pointer as a FILE.
void flushNothing(png_structp) {}

void readOrientation(png_structp png, png_infop info, PngReadState* state)
{
    // The Exif bytes belong to info, so this must run before the read struct is destroyed. Without
    // an eXIf chunk the orientation keeps the value decode set.
    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) != 0 && exif != nullptr)
        state->orientation = ImageOrientation::orientationFromExif(exif, exifLength);
}

// Returns true when state->pixels holds the straight-alpha B G R A picture.
bool readPng(PngReadState* state)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, readError, ignoreWarning);
    if (png == nullptr) {
        copyMessage(state->message, "cannot start the PNG decoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        copyMessage(state->message, "cannot start the PNG decoder");
        return false;
    }
    // Every png_error from here on lands in this branch. It may run before either buffer exists,
    // which works because decode zeroes the state and free accepts null.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(state->rows);
        state->rows = nullptr;
        std::free(state->pixels);
        state->pixels = nullptr;
        return false;
    }
    png_set_read_fn(png, state, readBytes);
    png_set_user_limits(png, kMaxImageDimension, kMaxImageDimension);
    // Caps what libpng may allocate for a single chunk at 16 MiB, so a small file cannot claim
    // large amounts of memory through its metadata.
    png_set_chunk_malloc_max(png, 16u << 20);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    // Checked again on libpng's own values, since decode skips its early test when the data does
    // not have IHDR in the expected place. No pixels or rows exist yet, so only libpng's structs
    // need releasing.
    if (width > std::uint32_t(kMaxImageDimension) || height > std::uint32_t(kMaxImageDimension) || bytes > state->budget) {
        state->errorCode = int(ImageIOErrorCode::TooLarge);
        copyMessage(state->message, "PNG image is too large");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    state->width = int(width);
    state->height = int(height);

    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        // An inch is 0.0254 metres: 2835 pixels per metre become about 72.01 dpi. With an unknown
        // unit the numbers are only an aspect ratio and are ignored.
        state->dpiX = resX * 0.0254;
        state->dpiY = resY * 0.0254;
    }

    // These transforms bring every PNG colour type to 8-bit B G R A. Expanding turns palettes into
    // RGB, widens low-bit grey to 8 bits and makes tRNS an alpha channel; 16-bit samples are then
    // scaled down to 8.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Affects only pictures still without alpha, giving them an opaque fourth byte.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Recomputes the row size from the transforms, so all of them must be set before this call.
    png_read_update_info(png, info);
    // The buffer has exactly width * 4 bytes per row; a longer row would make libpng write past
    // its end.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        png_error(png, "unexpected PNG row layout");

    state->pixels = PixelBuffer::allocate(int(width), int(height));
    state->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (state->pixels == nullptr || state->rows == nullptr)
        png_error(png, "out of memory");
    // libpng needs all rows at once because an interlaced picture visits them in several passes.
    for (png_uint_32 y = 0; y < height; ++y)
        state->rows[y] = state->pixels + std::size_t(y) * width * 4;
    png_read_image(png, state->rows);
    // Reads the chunks after the pixels into the same info, so an eXIf chunk stored there is found
    // by readOrientation.
    png_read_end(png, info);
    readOrientation(png, info, state);

    png_destroy_read_struct(&png, &info, nullptr);
    std::free(state->rows);
    state->rows = nullptr;
    return true;
}

// zlib's levels, 0 to 9. Up to 6 (the default) the rows deflate in parallel strips with our own
// deflate; 7-9 are for callers who ask for the smallest file and go through libpng in one
// stream.
int zlibLevelFor(int requested)
{
    // Negative levels mean no compression here: -1 becomes 0, whereas zlib itself takes -1 as its
    // default level.
    if (requested < 0)
        return 0;
    if (requested > 9)
        return 9;
    return requested;
}

// Levels 7-9: libpng's adaptive choice among the five filters for every row, and plain deflate,
// which beats Z_FILTERED at these levels, where the long match search finds the repeats of flat
// artwork.
void chooseFilters(png_structp png, int)
{
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
}

// Expects a premultiplied B G R A image and a state->row of at least 4 * width bytes. The
// arguments are pointers and the locals plain values, so a longjmp skips no destructor. The file
// is left in state->data for the caller to free.
bool writePng(const Image* image, const PNGEncodeOptions* options, bool opaque, PngWriteState* state)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, writeError, ignoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int width = image->width(), height = image->height();
    png_set_write_fn(png, state, writeBytes, flushNothing);
    const int level = zlibLevelFor(options->compressionLevel);
    png_set_compression_level(png, level);
    chooseFilters(png, level);
    // libpng emits an IDAT chunk each time this buffer fills, so 64 KiB means fewer, larger
    // chunks.
    png_set_compression_buffer_size(png, 1u << 16);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (options->dpi.has_value()) {
        const double dpi = *options->dpi;
        const double perMetre = std::round(dpi / 0.0254);
        // Keeps the value within 1 to 2^31 - 1, the largest integer PNG allows. 300 dpi gives
        // 11811.02, stored as 11811, which decode reads back as 299.9994.
        const png_uint_32 value = perMetre < 1 ? 1 : perMetre > 2147483647.0 ? 2147483647u : png_uint_32(perMetre);
        png_set_pHYs(png, info, value, value, PNG_RESOLUTION_METER);
    }
    // Writes the chunks that precede the pixels, so the header, sRGB and pHYs settings must all be
    // made before it.
    png_write_info(png, info);
    const std::uint32_t* factor = pngrows::unpremultiplyFactors();
    const std::uint8_t* source = image->data();
    for (int y = 0; y < height; ++y) {
        // Steps by bytesPerRow, which allows for padding at the end of the image's rows.
        const std::uint8_t* in = source + std::size_t(y) * image->bytesPerRow();
        if (opaque)
            pngrows::opaqueBGRAToRGB(in, state->row, width);
        else
            pngrows::bgraPremultipliedToStraightRGBA(in, state->row, width, factor);
        // libpng copies the row before filtering it, so the one buffer can be reused for the next.
        png_write_row(png, state->row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Result<DecodedImage> PngCodec::decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options)
{
    // The size sits in the IHDR chunk, which must come first: refuse absurd pictures before
    // libpng reads any further.
    if (length >= 24 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
        // The signature takes 8 bytes, the chunk length 4 and the type 4, which puts the width at
        // 16 and the height at 20. Widening to 64 bits first keeps a set top bit from turning the
        // value negative.
        auto big32 = [&](std::size_t at) {
            return std::int64_t(bytes[at]) << 24 | std::int64_t(bytes[at + 1]) << 16 | std::int64_t(bytes[at + 2]) << 8 |
                   std::int64_t(bytes[at + 3]);
        };
        const std::int64_t width = big32(16), height = big32(20);
        // A zero side is left for libpng to reject.
        if (width > 0 && height > 0)
            if (auto problem = PixelBuffer::checkSize(width, height, options.memoryBudget))
                return *problem;
    }
    PngReadState state {};
    state.data = bytes;
    state.size = length;
    state.budget = options.memoryBudget;
    // 1 is Exif's upright orientation; the zeroed state would otherwise hold 0, which Exif does
    // not define.
    state.orientation = 1;
    if (!readPng(&state)) {
        const auto code = state.errorCode != 0 ? ImageIOErrorCode(state.errorCode) : ImageIOErrorCode::CorruptData;
        return ImageIOError::make(code, std::string("cannot read PNG: ") + state.message);
    }
    // Must come before adopt, after which the pixels are shared as const.
    PixelBuffer::premultiplyBGRA(state.pixels, std::size_t(state.width) * std::size_t(state.height));
    DecodedImage result;
    result.image = PixelBuffer::adopt(state.pixels, state.width, state.height);
    result.fileType = ImageFileType::PNG;
    result.orientation = state.orientation;
    result.dpiX = state.dpiX;
    result.dpiY = state.dpiY;
    return result;
}

Result<std::vector<std::uint8_t>> PngCodec::encode(const Image& source, const PNGEncodeOptions& options)
{
    if (source.isNull())
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no image to write as PNG");
    // The opacity test and the row converters all read four bytes per pixel with alpha last, so
    // other layouts are converted first.
    const Image image = source.convertedToBGRA();
    if (image.isNull())
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "image layout cannot be written as PNG");
    // An opaque picture is written without its alpha channel, three bytes per pixel instead of
    // four.
    const bool opaque = PixelBuffer::isOpaque(image.data(), std::size_t(image.width()) * std::size_t(image.height()));
    const int level = zlibLevelFor(options.compressionLevel);
    if (level <= 6) {
        // One filter for every row: the rows deflate in parallel strips.
        std::string problem;
        if (auto file = PngStripWriter::encode(image, opaque, level, options.dpi, problem))
            return std::move(*file);
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, "cannot write PNG: " + problem);
    }
    PngWriteState state {};
    // Four bytes per pixel also cover the narrower RGB rows.
    state.row = static_cast<std::uint8_t*>(std::malloc(std::size_t(image.width()) * 4));
    const bool ok = state.row != nullptr && writePng(&image, &options, opaque, &state);
    std::free(state.row);
    if (!ok) {
        // A write that failed midway may have left part of a file here.
        std::free(state.data);
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, std::string("cannot write PNG: ") + state.message);
    }
    // Copies the finished file into a vector, since the malloc'd block cannot be handed to one.
    std::vector<std::uint8_t> out(state.data, state.data + state.size);
    std::free(state.data);
    return out;
}

} // namespace platform
