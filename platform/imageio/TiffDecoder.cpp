/*
 * Decodes a TIFF held in memory by giving libtiff callbacks that read from a byte range instead of
 * a file. TiffSource is the handle behind those callbacks and also collects the error text, so it
 * must outlive the TIFF object. The size is checked against the memory budget before pixels are
 * allocated; libtiff then converts to RGBA, and the bytes are reordered in place. Orientation and
 * resolution are reported as metadata and do not change the pixels.
 */
#include "platform/imageio/TiffDecoder.h"

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/PixelBuffer.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

// Read cursor over borrowed bytes, plus the first error libtiff reports. An empty message means
// nothing has been reported yet.
struct TiffSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
    char message[256];
};

tmsize_t readProc(thandle_t handle, void* out, tmsize_t length)
{
    auto* source = static_cast<TiffSource*>(handle);
    if (length <= 0)
        return 0;
    // The position may lie past the end after a seek; nothing is then available and the read
    // returns 0, as at the end of a file.
    const std::size_t available = source->position < source->size ? source->size - source->position : 0;
    const std::size_t n = std::min<std::size_t>(available, std::size_t(length));
    std::memcpy(out, source->data + source->position, n);
    source->position += n;
    return tmsize_t(n);
}

// The source is read-only, so a write reports that no bytes were written.
tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffSource*>(handle);
    std::uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? source->position : source->size;
    // toff_t is unsigned, so a negative offset arrives as a huge number and is refused here along
    // with absurdly large ones. The position stays unchanged in that case.
    if (offset > std::uint64_t(1) << 62)
        return toff_t(-1);
    source->position = std::size_t(base + offset);
    return source->position;
}

// Nothing to release: the bytes belong to the caller of decode.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }

int mapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* source = static_cast<TiffSource*>(handle);
    *base = const_cast<std::uint8_t*>(source->data);
    *size = source->size;
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

int errorHandler(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    auto* source = static_cast<TiffSource*>(user);
    // Keeps only the first error, since later ones tend to be consequences of it. vsnprintf cuts a
    // long text to fit and always terminates it.
    if (source->message[0] == 0)
        std::vsnprintf(source->message, sizeof source->message, format, arguments);
    // A nonzero result tells libtiff the message is dealt with, so its global handler is not
    // called as well.
    return 1;
}

// Drops warnings, again with a nonzero result that keeps them from the global handler.
int warningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// Prefers libtiff's own message and uses the fallback when the handler caught none.
Error failure(const TiffSource& source, const char* fallback)
{
    return ImageIOError::make(ImageIOErrorCode::CorruptData,
                              std::string("cannot read TIFF: ") + (source.message[0] ? source.message : fallback));
}

} // namespace

Result<DecodedImage> TiffDecoder::decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options)
{
    // Declared before the TIFF pointer, so it is destroyed after it; TIFFClose still goes through
    // the callbacks with this handle.
    TiffSource source {bytes, length, 0, {}};
    std::unique_ptr<TIFFOpenOptions, OptionsFree> openOptions(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(openOptions.get(), errorHandler, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(openOptions.get(), warningHandler, &source);
    // Limits each single allocation inside libtiff. The cap of 2^40 bytes keeps a very large
    // budget from turning negative in the signed tmsize_t.
    TIFFOpenOptionsSetMaxSingleMemAlloc(openOptions.get(), tmsize_t(options.memoryBudget > (std::size_t(1) << 40)
                                                                        ? (std::size_t(1) << 40)
                                                                        : options.memoryBudget));
    // The m in the mode turns memory mapping off, so libtiff fetches its data through readProc and
    // seekProc.
    std::unique_ptr<TIFF, TiffClose> tiff(TIFFClientOpenExt("memory", "rm", &source, readProc, writeProc, seekProc,
                                                            closeProc, sizeProc, mapProc, unmapProc, openOptions.get()));
    if (!tiff)
        return failure(source, "not a TIFF file");
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return failure(source, "no image size");
    // Must come before the pixel allocation, because width and height are whatever the file
    // claims. It also precedes the casts to int below.
    if (auto problem = PixelBuffer::checkSize(width, height, options.memoryBudget))
        return *problem;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    // The tag has eight defined values; anything else is treated as upright rather than failing
    // the file.
    if (orientation < 1 || orientation > 8)
        orientation = ORIENTATION_TOPLEFT;

    char message[1024] = {};
    // Asks first whether the RGBA interface can convert this file, which separates an unsupported
    // layout from damaged data.
    if (!TIFFRGBAImageOK(tiff.get(), message))
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, std::string("cannot read TIFF: ") + message);
    TIFFRGBAImage reader;
    std::memset(&reader, 0, sizeof reader);
    // The 0 asks libtiff to carry on past data errors where it can instead of stopping at the
    // first. After a successful begin, every path must reach TIFFRGBAImageEnd.
    if (!TIFFRGBAImageBegin(&reader, tiff.get(), 0, message))
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, std::string("cannot read TIFF: ") + message);
    // Asking for the stored orientation keeps the rows in file order (no flips); the tag is
    // reported instead, as for JPEG.
    reader.req_orientation = orientation;
    std::uint8_t* pixels = PixelBuffer::allocate(int(width), int(height));
    if (pixels == nullptr) {
        TIFFRGBAImageEnd(&reader);
        return ImageIOError::make(ImageIOErrorCode::TooLarge, "cannot read TIFF: out of memory");
    }
    const int ok = TIFFRGBAImageGet(&reader, reinterpret_cast<std::uint32_t*>(pixels), width, height);
    // The reader is ended before the result is examined, so success and failure share one cleanup.
    TIFFRGBAImageEnd(&reader);
    if (!ok) {
        // The buffer still belongs to this function until adopt takes it, so the failure path has
        // to free it.
        std::free(pixels);
        return failure(source, "bad image data");
    }
    // libtiff gives premultiplied R G B A bytes; ours are B G R A.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < count; ++i)
        std::swap(pixels[4 * i], pixels[4 * i + 2]);

    DecodedImage result;
    result.image = PixelBuffer::adopt(pixels, int(width), int(height));
    result.fileType = ImageFileType::TIFF;
    result.orientation = orientation;
    float resX = 0, resY = 0;
    std::uint16_t unit = RESUNIT_INCH;
    // Both resolutions must be present and positive; otherwise the result keeps its default dpi.
    if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &resX) && TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &resY) &&
        resX > 0 && resY > 0) {
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        if (unit == RESUNIT_INCH) {
            result.dpiX = resX;
            result.dpiY = resY;
        } else if (unit == RESUNIT_CENTIMETER) {
            // Pixels per centimetre become pixels per inch: 100 per centimetre gives 254 dpi. Any
            // unit other than inch or centimetre leaves the dpi at its default.
            result.dpiX = resX * 2.54;
            result.dpiY = resY * 2.54;
        }
    }
    return result;
}

} // namespace platform
