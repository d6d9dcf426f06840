/*
 * Converts between HEIF or AVIF bytes and BGRA images through libheif. Decoding runs the structure
 * check before libheif sees the bytes, tests the picture's size both before and after the decode,
 * then rewrites the RGB or RGBA rows as premultiplied BGRA. Encoding goes the other way: convert
 * to BGRA, choose RGB or RGBA by whether the picture is opaque, code it with HEVC and collect the
 * file in a vector. Raw libheif pointers go into unique_ptrs once the call that made them
 * succeeds, so early returns release them.
 */
#include "platform/imageio/HeifCodec.h"

#include "platform/imageio/HeifStructureCheck.h"
#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/PixelBuffer.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

// Called first by the methods here that need libheif's plugins. The function-local static makes
// the initialisation run once even when several threads arrive together.
void initialiseOnce()
{
    // Plugins are loaded by heif_init; it is reference counted and we never tear it down.
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

// This and the deleters below pair each libheif type with its own release function. Locals are
// destroyed in reverse order, so images and handles go before the context declared ahead of them.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct EncoderFree {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};
struct DecodingOptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
struct EncodingOptionsFree {
    void operator()(heif_encoding_options* o) const { heif_encoding_options_free(o); }
};

// Sorts libheif's codes into three kinds: a missing feature, file type or plugin is an unsupported
// format, a failed allocation is too large, and anything else counts as corrupt data. A null
// message becomes an empty string.
Error readError(const heif_error& error)
{
    const auto code = error.code == heif_error_Unsupported_feature || error.code == heif_error_Unsupported_filetype ||
                              error.code == heif_error_Plugin_loading_error
                          ? ImageIOErrorCode::UnsupportedFormat
                      : error.code == heif_error_Memory_allocation_error ? ImageIOErrorCode::TooLarge
                                                                         : ImageIOErrorCode::CorruptData;
    return ImageIOError::make(code, std::string("cannot read HEIF: ") + (error.message ? error.message : ""));
}

// libheif's write callback. `user` is the output vector passed to heif_context_write; appending
// keeps the result right even if the file arrives in several pieces.
heif_error appendToVector(heif_context*, const void* data, size_t size, void* user)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(user);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
    return heif_error {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

bool HeifCodec::supportsDecode()
{
    initialiseOnce();
    return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

bool HeifCodec::supportsEncode()
{
    initialiseOnce();
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

int HeifCodec::libheifQuality(float quality)
{
    // NaN is the one value that differs from itself; it is replaced by 1, the top quality. The
    // clamp below would let it through.
    float q = quality == quality ? quality : 1.0f;
    q = q < 0 ? 0 : q > 1 ? 1 : q;
    // 0 gives 1, 1 gives 100, and 0.8 gives 100 x (0.01 + 0.792) = 80.2, rounded to 80.
    const double scaled = std::round(100.0 * (0.01 + 0.99 * double(q)));
    return scaled < 1 ? 1 : scaled > 100 ? 100 : int(scaled);
}

Result<DecodedImage> HeifCodec::decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options)
{
    // libheif allocates whatever the boxes claim before it checks them against the data:
    // claims the bytes cannot hold or the budget cannot pay are refused first.
    if (auto problem = HeifStructureCheck::check(bytes, length, options.memoryBudget))
        return *problem;
    initialiseOnce();
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return ImageIOError::make(ImageIOErrorCode::TooLarge, "cannot read HEIF: out of memory");
    heif_context_set_maximum_image_size_limit(context.get(), kMaxImageDimension);
    heif_context_set_max_decoding_threads(context.get(), HeifStructureCheck::kTilesDecodedAtOnce);
    // The context refers to the caller's bytes instead of copying them, so they must stay valid
    // until it is freed when this method returns.
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes, length, nullptr);
    if (error.code != heif_error_Ok)
        return readError(error);
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok)
        return readError(error);
    std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);
    // Tested before decoding, so an oversized picture is refused before its pixels are produced.
    if (auto problem = PixelBuffer::checkSize(heif_image_handle_get_width(handle.get()),
                                              heif_image_handle_get_height(handle.get()), options.memoryBudget))
        return *problem;
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle.get()) != 0;

    std::unique_ptr<heif_decoding_options, DecodingOptionsFree> decodeOptions(heif_decoding_options_alloc());
    // Deeper sources are brought down to 8 bits a channel, which the copy loops below depend on.
    decodeOptions->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, decodeOptions.get());
    if (error.code != heif_error_Ok)
        return readError(error);
    std::unique_ptr<heif_image, ImageFree> image(rawImage);
    // The size is taken again from the decoded image, because these numbers drive the allocation
    // and the loops below.
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (auto problem = PixelBuffer::checkSize(width, height, options.memoryBudget))
        return *problem;
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The loops read 3 or 4 bytes a pixel, so a row must hold at least that much: a width of 101
    // without alpha needs a stride of 303 or more.
    if (plane == nullptr || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8 ||
        stride < width * (alpha ? 4 : 3))
        return ImageIOError::make(ImageIOErrorCode::CorruptData, "cannot read HEIF: unexpected pixel layout");

    std::uint8_t* pixels = PixelBuffer::allocate(width, height);
    if (pixels == nullptr)
        return ImageIOError::make(ImageIOErrorCode::TooLarge, "cannot read HEIF: out of memory");
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = plane + std::size_t(y) * std::size_t(stride);
        std::uint8_t* out = pixels + std::size_t(y) * std::size_t(width) * 4;
        // Red and blue change places and alpha is filled in: RGB 10 20 30 becomes 30 20 10 255.
        if (!alpha) {
            for (int x = 0; x < width; ++x, in += 3, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
        } else if (premultiplied) {
            // A premultiplied colour cannot exceed its alpha, yet the decoded values may, so they
            // are capped: RGBA 200 90 40 100 becomes BGRA 40 90 100 100.
            for (int x = 0; x < width; ++x, in += 4, out += 4) {
                out[0] = std::min(in[2], in[3]);
                out[1] = std::min(in[1], in[3]);
                out[2] = std::min(in[0], in[3]);
                out[3] = in[3];
            }
        } else {
            PixelBuffer::rgbaToBGRAPremultiplied(in, out, std::size_t(width));
        }
    }
    DecodedImage result;
    result.image = PixelBuffer::adopt(pixels, width, height);
    // The major brand sits at byte 8, behind the size and type of the leading box. Any other brand
    // is reported as HEIF, and the length test keeps the comparison inside the data.
    result.fileType = length >= 12 && std::memcmp(bytes + 8, "avif", 4) == 0
                          ? ImageFileType::AVIF
                          : ImageFileType::HEIF;
    return result;
}

Result<std::vector<std::uint8_t>> HeifCodec::encode(const Image& source, float quality)
{
    initialiseOnce();
    if (source.isNull())
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no image to write as HEIF");
    // A null result here means the layout has no BGRA conversion, which is reported apart from a
    // missing image.
    const Image bgra = source.convertedToBGRA();
    if (bgra.isNull())
        return ImageIOError::make(ImageIOErrorCode::InvalidArgument, "image layout cannot be written as HEIF");
    if (!supportsEncode())
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "no HEVC encoder is installed");
    const int width = bgra.width(), height = bgra.height();
    // Decides the chroma format, and with it whether the copy loop writes 3 or 4 bytes a pixel;
    // the two must agree.
    const bool alpha = !PixelBuffer::isOpaque(bgra.data(), std::size_t(width) * std::size_t(height));

    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    heif_error error = heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder);
    if (error.code != heif_error_Ok)
        return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, std::string("no HEVC encoder: ") + error.message);
    std::unique_ptr<heif_encoder, EncoderFree> encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), libheifQuality(quality));

    heif_image* rawImage = nullptr;
    error = heif_image_create(width, height, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage);
    if (error.code != heif_error_Ok)
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, std::string("cannot write HEIF: ") + error.message);
    std::unique_ptr<heif_image, ImageFree> image(rawImage);
    error = heif_image_add_plane(image.get(), heif_channel_interleaved, width, height, 8);
    if (error.code != heif_error_Ok)
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, std::string("cannot write HEIF: ") + error.message);
    // libheif chooses the row length of its plane, so rows are addressed by this stride and not by
    // the width.
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = bgra.data() + std::size_t(y) * bgra.bytesPerRow();
        std::uint8_t* out = plane + std::size_t(y) * std::size_t(stride);
        if (alpha) {
            // The RGBA plane takes colours that are not premultiplied, so the multiplication is
            // undone here.
            PixelBuffer::bgraPremultipliedToRGBA(in, out, std::size_t(width));
        } else {
            for (int x = 0; x < width; ++x, in += 4, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
    }
    std::unique_ptr<heif_encoding_options, EncodingOptionsFree> encodeOptions(heif_encoding_options_alloc());
    encodeOptions->save_alpha_channel = 1;
    error = heif_context_encode_image(context.get(), image.get(), encoder.get(), encodeOptions.get(), nullptr);
    if (error.code != heif_error_Ok)
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, std::string("cannot write HEIF: ") + error.message);
    std::vector<std::uint8_t> out;
    // The 1 is the version of libheif's writer interface; the callback receives &out as its user
    // pointer.
    heif_writer writer {1, appendToVector};
    error = heif_context_write(context.get(), &writer, &out);
    if (error.code != heif_error_Ok)
        return ImageIOError::make(ImageIOErrorCode::EncodeFailed, std::string("cannot write HEIF: ") + error.message);
    return out;
}

} // namespace platform
