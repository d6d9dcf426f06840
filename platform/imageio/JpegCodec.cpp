/*
 * Decodes JPEG bytes into BGRA pixels and encodes images to JPEG through libjpeg-turbo. The public
 * methods check their input, set up a zeroed state struct and an error manager, and call readJpeg
 * or writeJpeg, which make the library calls. A library error ends in a longjmp back to the setjmp
 * of that function, which cleans up and returns false; the public method then turns the stored
 * message into an Error. Results travel through the state struct, which lives in the public
 * method's frame.
 */
#include "platform/imageio/JpegCodec.h"

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/ImageOrientation.h"
#include "platform/imageio/PixelBuffer.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Progressive files with thousands of scans decode in quadratic time; real ones have a few.
constexpr int kMaxScans = 500;

// base must stay the first member: the library only knows a jpeg_error_mgr pointer, and the
// callbacks cast it back to this struct to reach the jump buffer and the message.
struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Plain data owned by decode. Locals changed after setjmp may hold indeterminate values after a
// longjmp, so the buffers that the recovery branch frees are kept here and not in readJpeg's own
// frame.
struct JpegReadState {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t budget;
    std::uint8_t* pixels;
    std::uint8_t* row;
    int width;
    int height;
    double dpiX;
    double dpiY;
    int orientation;
    int errorCode;
};

struct JpegWriteState {
    unsigned char* data;
    unsigned long size;
    std::uint8_t* row;
};

// libjpeg requires that this handler never returns. The message is formatted before the jump,
// because the landing branch destroys the codec object that the text is made from.
[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// libjpeg passes -1 for a warning and 0 or more for trace output, which stays silent here. Without
// the jump the memory source would supply an end marker of its own and decoding would finish as if
// the file were complete.
void emitMessage(j_common_ptr cinfo, int level)
{
    // Warnings are tolerated (many cameras write a few stray bytes), except the end of the
    // data arriving before the picture did: that file is truncated.
    if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        errorExit(cinfo);
}

void progressMonitor(j_common_ptr cinfo)
{
    // The type is tested before the cast because the callback receives the header common to both
    // codec structs. Scan 500 still passes, scan 501 stops the decode.
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_UNKNOWN_MARKER;
        auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        // Writes its own text and jumps directly; going through errorExit would overwrite it with
        // the library's formatted message.
        std::snprintf(manager->message, sizeof manager->message, "too many progressive scans");
        std::longjmp(manager->jump, 1);
    }
}

void readMarkers(j_decompress_ptr cinfo, JpegReadState* state)
{
    // Unit 1 is dots per inch and unit 2 dots per centimetre, so 118 per centimetre gives 118 *
    // 2.54 = 299.72 dpi. Unit 0 states only a pixel aspect ratio, and the resolution then stays 0,
    // meaning unknown.
    if (cinfo->saw_JFIF_marker && cinfo->X_density > 0 && cinfo->Y_density > 0) {
        if (cinfo->density_unit == 1) {
            state->dpiX = cinfo->X_density;
            state->dpiY = cinfo->Y_density;
        } else if (cinfo->density_unit == 2) {
            state->dpiX = cinfo->X_density * 2.54;
            state->dpiY = cinfo->Y_density * 2.54;
        }
    }
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker != nullptr; marker = marker->next) {
        // APP1 is also used for other data such as XMP, so the Exif prefix is checked, and the
        // first match ends the search.
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 && std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            state->orientation = ImageOrientation::orientationFromExif(marker->data, marker->data_length);
            break;
        }
    }
}

// After the inversion is settled, 255 means no ink, and each colour is its channel times black,
// rounded to nearest. With c = 255 and k = 128, red is (32640 + 127) / 255 = 128.
void cmykRowToBGRA(const std::uint8_t* in, std::uint8_t* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        // Adobe writes CMYK inverted (0 = full ink), which is what most files hold.
        const unsigned c = inverted ? in[0] : 255 - in[0];
        const unsigned m = inverted ? in[1] : 255 - in[1];
        const unsigned y = inverted ? in[2] : 255 - in[2];
        const unsigned k = inverted ? in[3] : 255 - in[3];
        out[0] = std::uint8_t((y * k + 127) / 255);
        out[1] = std::uint8_t((m * k + 127) / 255);
        out[2] = std::uint8_t((c * k + 127) / 255);
        out[3] = 255;
    }
}

// On success state->pixels holds the picture and belongs to the caller; on failure both buffers
// are freed and null. Pixels are released with std::free here, so PixelBuffer::allocate must
// return memory that fits it.
bool readJpeg(JpegReadState* state, JpegErrorManager* errors)
{
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress;
    // Zeroed before anything can fail, so that jpeg_destroy_decompress finds no memory manager and
    // does nothing if creation itself jumps.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = errorExit;
    errors->base.emit_message = emitMessage;
    // Returns 0 when first called and 1 when errorExit or progressMonitor jumps back. It has to
    // run before the first library call that can fail, as the jump buffer is not valid until then.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(state->row);
        state->row = nullptr;
        std::free(state->pixels);
        state->pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Set after creation, which clears the struct apart from its error manager.
    progress.progress_monitor = progressMonitor;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, state->data, static_cast<unsigned long>(state->size));
    // Must come before the header is read, or the library skips APP1 and readMarkers finds no EXIF
    // block.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&cinfo, TRUE);

    // Checked from the header alone, before pixel memory is allocated. A 20000 x 15000 picture
    // needs 1,200,000,000 bytes and fails the default budget of 1,073,741,824.
    const std::size_t bytes = std::size_t(cinfo.image_width) * std::size_t(cinfo.image_height) * 4;
    if (cinfo.image_width > unsigned(kMaxImageDimension) || cinfo.image_height > unsigned(kMaxImageDimension) ||
        bytes > state->budget) {
        state->errorCode = int(ImageIOErrorCode::TooLarge);
        std::snprintf(errors->message, sizeof errors->message, "JPEG image is too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The library's own working memory (progressive coefficients) stays within the budget too.
    cinfo.mem->max_memory_to_use = long(state->budget > 0x7fffffffL ? 0x7fffffffL : state->budget);
    readMarkers(&cinfo, state);

    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so these files are read as CMYK and
    // converted row by row. Others are decoded to BGRA directly.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    // The row buffers hold four bytes per pixel; another component count would not match them.
    if (cinfo.output_components != 4)
        errorExit(reinterpret_cast<j_common_ptr>(&cinfo));
    state->width = int(cinfo.output_width);
    state->height = int(cinfo.output_height);
    state->pixels = PixelBuffer::allocate(state->width, state->height);
    state->row = cmyk ? static_cast<std::uint8_t*>(std::malloc(std::size_t(state->width) * 4)) : nullptr;
    if (state->pixels == nullptr || (cmyk && state->row == nullptr)) {
        cinfo.err->msg_code = JERR_OUT_OF_MEMORY;
        errorExit(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* target = state->pixels + std::size_t(cinfo.output_scanline) * std::size_t(state->width) * 4;
        // CMYK rows go through the spare row, other rows straight into the picture, which avoids a
        // copy.
        JSAMPROW rows[1] = {cmyk ? state->row : target};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            errorExit(reinterpret_cast<j_common_ptr>(&cinfo));
        if (cmyk)
            cmykRowToBGRA(state->row, target, state->width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::free(state->row);
    state->row = nullptr;
    return true;
}

// Premultiplied colour over white, c + (255 - a) in each channel, four pixels at a time where
// the processor allows: the encoder's own work is a few times this loop's, so a byte-by-byte
// form would show in every export.
void overWhiteRow(const std::uint8_t* in, std::uint8_t* out, std::size_t width)
{
    // x is shared by both loops: a row of 10 pixels takes two vector rounds for 8 and leaves 2 to
    // the scalar loop, which does the whole row without SSE2.
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
        // 255 - a, moved down into the lowest byte, then copied into the three above it.
        __m128i rest = _mm_srli_epi32(_mm_andnot_si128(pixels, alphaBytes), 24);
        // For alpha 0x40 the rest is 0xBF, which grows to 0xBFBF here and to 0xBFBFBFBF in the
        // next step.
        rest = _mm_or_si128(rest, _mm_slli_epi32(rest, 8));
        rest = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
        // Saturating, as premultiplied data from outside may hold a channel above its alpha.
        const __m128i flattened = _mm_or_si128(_mm_adds_epu8(pixels, rest), alphaBytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), flattened);
    }
#endif
    for (; x < width; ++x) {
        const std::uint8_t* p = in + 4 * x;
        std::uint8_t* o = out + 4 * x;
        // Black at alpha 128 is stored as 0 and becomes 0 + 127 = 127, a mid grey.
        const unsigned rest = 255u - p[3];
        o[0] = std::uint8_t(std::min(255u, p[0] + rest));
        o[1] = std::uint8_t(std::min(255u, p[1] + rest));
        o[2] = std::uint8_t(std::min(255u, p[2] + rest));
        o[3] = 255;
    }
}

bool writeJpeg(const Image* image, int quality, unsigned density, JpegWriteState* state, JpegErrorManager* errors)
{
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = errorExit;
    errors->base.emit_message = emitMessage;
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // The state starts with a null pointer and size 0, so the library allocates the output buffer
    // and enlarges it as needed.
    jpeg_mem_dest(&cinfo, &state->data, &state->size);
    cinfo.image_width = JDIMENSION(image->width());
    cinfo.image_height = JDIMENSION(image->height());
    cinfo.input_components = 4;
    // The fourth byte is ignored by the library; overWhiteRow has already worked the alpha into
    // the colours.
    cinfo.in_color_space = JCS_EXT_BGRX;
    // Needs the input colour space set above, and resets the other parameters, so the quality,
    // sampling and density settings must follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The defaults sample luma 2 x 2 against chroma 1 x 1; setting luma to 1 x 1 gives every
    // component full resolution.
    if (quality >= 90) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;
    cinfo.X_density = UINT16(density);
    cinfo.Y_density = UINT16(density);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t width = std::size_t(image->width());
    while (cinfo.next_scanline < cinfo.image_height) {
        // Source rows are stepped by bytesPerRow, as they may be longer than width * 4; the
        // flattened row is tightly packed.
        const std::uint8_t* in = image->data() + std::size_t(cinfo.next_scanline) * image->bytesPerRow();
        overWhiteRow(in, state->row, width);
        JSAMPROW rows[1] = {state->row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

int JpegCodec::libjpegQuality(float quality)
{
    // Only NaN differs from itself. It is caught first because it would pass both comparisons
    // below and reach a conversion to int that is undefined.
    if (!(quality == quality))
        return 100;
    // 0.9f is slightly below 0.9, and rounding brings it to 90, where writeJpeg keeps full colour.
    // 0.004 rounds to 0 and is raised to 1.
    const double scaled = std::round(100.0 * double(quality));
    return scaled < 1 ? 1 : scaled > 100 ? 100 : int(scaled);
}

Result<DecodedImage> JpegCodec::decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options)
{
    JpegReadState state {};
    JpegErrorManager errors {};
    state.data = bytes;
    state.size = length;
    state.budget = options.memoryBudget;
    state.orientation = 1;
    if (length == 0)
        return ImageIOError::make(ImageIOErrorCode::CorruptData, "cannot read JPEG: no data");
    if (!readJpeg(&state, &errors)) {
        // Only the size check sets errorCode; a failure that leaves it at 0 is reported as
        // CorruptData.
        const auto code = state.errorCode != 0 ? ImageIOErrorCode(state.errorCode) : ImageIOErrorCode::CorruptData;
        return ImageIOError::make(code, std::string("cannot read JPEG: ") + errors.message);
    }
    DecodedImage result;
    result.image = PixelBuffer::adopt(state.pixels, state.width, state.height);
    result.fileType = ImageFileType::JPEG;
    // The pixels stay as stored; the orientation is only reported for the caller to act on.
    result.orientation = state.orientation;
    result.dpiX = state.dpiX;
    result.dpiY = state.dpiY;
    return result;
}

Result<std::vector<std::uint8_t>> JpegCodec::encode(const Image& source, const JPEGEncodeOptions& options)
{
    if (source.isNull())
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no image to write as JPEG");
    const Image image = source.convertedToBGRA();
    if (image.isNull())
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "image layout cannot be written as JPEG");
    // JFIF stores density in 16 bits, so 72.9 becomes 72, 0.5 becomes 1, and infinity becomes
    // 65535. NaN falls back to 72.
    const double dpi = options.dpi == options.dpi ? std::trunc(options.dpi) : 72;
    const unsigned density = dpi < 1 ? 1u : dpi > 65535 ? 65535u : unsigned(dpi);
    JpegWriteState state {};
    JpegErrorManager errors {};
    state.row = static_cast<std::uint8_t*>(std::malloc(std::size_t(image.width()) * 4));
    const bool ok = state.row != nullptr && writeJpeg(&image, libjpegQuality(options.quality), density, &state, &errors);
    std::free(state.row);
    if (!ok) {
        std::free(state.data);
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, std::string("cannot write JPEG: ") + errors.message);
    }
    // The library's buffer comes from malloc and cannot be handed to a vector, so it is copied and
    // then freed.
    std::vector<std::uint8_t> out(state.data, state.data + state.size);
    std::free(state.data);
    return out;
}

} // namespace platform
