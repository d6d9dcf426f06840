// Decoding and encoding a 4,096 x 4,096 picture as PNG and JPEG (the size of a large export),
// ours against plain libpng and libjpeg-turbo with their default settings, in the same run on
// the same picture. PNG encoding is also measured on a logo-like picture, the commonest thing
// users export, so a faster setting that bloats flat artwork shows up in the MB counter.
//
// The baselines: libpng with its default compression level and row filters, fed straight-alpha
// RGBA rows; libjpeg-turbo with jpeg_set_defaults at the same quality (80) and the settings ours
// adds (optimized Huffman tables, a JFIF header with the same density), fed the same rows ours
// writes (colour over white). Those conversions are made once outside the timing, which
// favours the baselines slightly: ours converts inside its time. JPEG encoding has a second
// baseline that puts each row over white inside its time, just before handing it over, so the
// colour conversion is measured on both sides there (the row of the comparison). Decoding: libpng to BGRA with
// straight alpha, libjpeg-turbo to BGRX with its default (slow integer) transform.
//
// Before timing, each case checks that the two sides agree: encoders by decoding both files
// with the baseline decoder and comparing the pictures, decoders by comparing what they decode.
// Sizes (MB) are reported beside the times. Neither side uses more than one thread.

#include "bench/support/PictureAgreement.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageEncoder.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

constexpr int kSide = 4096;

// Artwork-like content: smooth gradients, soft shapes and a little grain, with a transparent
// margin, so neither codec sees an unrealistically easy or hard picture.
const Image& picture()
{
    static const Image image = [] {
        std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 29) - 4;
                const double d = std::hypot(x - 2048.0, y - 1800.0);
                const int a = x < 64 || y < 64 ? 0 : 255;
                const int r = std::clamp(int(x / 16) + grain, 0, 255);
                const int g = std::clamp(int(128 + 120 * std::sin(d / 90.0)) + grain, 0, 255);
                const int b = std::clamp(int(y / 16) + grain, 0, 255);
                std::uint8_t* p = &px[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                p[0] = std::uint8_t(b * a / 255), p[1] = std::uint8_t(g * a / 255), p[2] = std::uint8_t(r * a / 255);
                p[3] = std::uint8_t(a);
            }
        return Image::createBGRAFromBytes(px.data(), kSide, kSide);
    }();
    return image;
}

// Flat-colour shapes, a linear gradient band and anti-aliased circles on a transparent
// background: what a typical logo or badge export looks like.
const Image& logo()
{
    static const Image image = [] {
        struct Circle {
            double cx, cy, radius;
            int r, g, b, a;
        };
        const Circle circles[] = {
            {1200, 1300, 700, 220, 40, 60, 255},  {2900, 1300, 650, 30, 120, 220, 255},
            {2048, 2600, 900, 250, 190, 20, 230}, {2048, 2600, 500, 255, 255, 255, 255},
            {700, 3400, 300, 40, 160, 80, 180},   {3400, 3400, 300, 120, 40, 160, 255},
        };
        std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Straight-alpha colour, composited back to front with "over".
                double r = 0, g = 0, b = 0, a = 0;
                auto over = [&](double sr, double sg, double sb, double sa) {
                    r = sr * sa + r * (1 - sa), g = sg * sa + g * (1 - sa), b = sb * sa + b * (1 - sa);
                    a = sa + a * (1 - sa);
                };
                if (x >= 256 && x < 3840 && y >= 256 && y < 3840)
                    over(245, 245, 240, 1.0); // badge plate
                if (y >= 400 && y < 700 && x >= 400 && x < 3696) {
                    const double t = (x - 400) / 3296.0; // gradient banner
                    over(20 + 200 * t, 80 + 100 * (1 - t), 200 - 150 * t, 1.0);
                }
                if (x >= 3000 && x < 3600 && y >= 2000 && y < 2100)
                    over(10, 10, 10, 1.0);
                for (const Circle& c : circles) {
                    const double coverage = std::clamp(c.radius - std::hypot(x + 0.5 - c.cx, y + 0.5 - c.cy) + 0.5, 0.0, 1.0);
                    if (coverage > 0)
                        over(c.r, c.g, c.b, coverage * c.a / 255.0);
                }
                std::uint8_t* p = &px[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                p[0] = std::uint8_t(std::lround(b)), p[1] = std::uint8_t(std::lround(g)), p[2] = std::uint8_t(std::lround(r));
                p[3] = std::uint8_t(std::lround(a * 255));
            }
        return Image::createBGRAFromBytes(px.data(), kSide, kSide);
    }();
    return image;
}

constexpr int kJpegQuality = 80;

// ---------------------------------------------------------------------------------------
// The baselines

std::vector<std::uint8_t> straightRGBA(const Image& image)
{
    std::vector<std::uint8_t> out(std::size_t(image.width()) * std::size_t(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* in = image.data() + std::size_t(y) * image.bytesPerRow();
        std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(image.width()) * 4;
        for (int x = 0; x < image.width(); ++x, in += 4, o += 4) {
            const unsigned a = in[3];
            auto unpremultiply = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255u + a / 2) / a); };
            o[0] = std::uint8_t(unpremultiply(in[2]));
            o[1] = std::uint8_t(unpremultiply(in[1]));
            o[2] = std::uint8_t(unpremultiply(in[0]));
            o[3] = std::uint8_t(a);
        }
    }
    return out;
}

std::vector<std::uint8_t> overWhiteBGRX(const Image& image)
{
    std::vector<std::uint8_t> out(std::size_t(image.width()) * std::size_t(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* in = image.data() + std::size_t(y) * image.bytesPerRow();
        std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(image.width()) * 4;
        for (int x = 0; x < image.width(); ++x, in += 4, o += 4) {
            const unsigned rest = 255u - in[3];
            for (int c = 0; c < 3; ++c)
                o[c] = std::uint8_t(std::min(255u, in[c] + rest));
            o[3] = 255;
        }
    }
    return out;
}

std::vector<std::uint8_t> plainPngEncode(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba.data() + std::size_t(y) * std::size_t(width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Straight-alpha BGRA, width x height.
struct Plain {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

Plain plainPngDecode(const std::vector<std::uint8_t>& file)
{
    struct Reader {
        const std::vector<std::uint8_t>* file;
        std::size_t at = 0;
    } reader{&file};
    Plain out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t length) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        if (r->at + length > r->file->size())
            png_error(p, "truncated");
        std::memcpy(data, r->file->data() + r->at, length);
        r->at += length;
    });
    png_read_info(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    std::vector<png_bytep> rows(std::size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        rows[std::size_t(y)] = out.pixels.data() + std::size_t(y) * std::size_t(out.width) * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// `rowAt(y)` hands over the BGRX row y.
template <class RowAt> std::vector<std::uint8_t> plainJpegEncodeRows(RowAt rowAt, int width, int height)
{
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); };
    unsigned char* data = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(data);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &data, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    cinfo.optimize_coding = TRUE;
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;
    cinfo.X_density = 300;
    cinfo.Y_density = 300;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rowAt(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(data, data + size);
    std::free(data);
    return out;
}

std::vector<std::uint8_t> plainJpegEncode(const std::vector<std::uint8_t>& bgrx, int width, int height)
{
    return plainJpegEncodeRows([&](int y) { return bgrx.data() + std::size_t(y) * std::size_t(width) * 4; }, width, height);
}

// The premultiplied picture put over white one row at a time, just before the row is handed to
// the encoder, as a plain program writing JPEG from such pixels does.
std::vector<std::uint8_t> plainJpegEncodeOverWhite(const Image& image)
{
    std::vector<std::uint8_t> row(std::size_t(image.width()) * 4);
    return plainJpegEncodeRows(
        [&](int y) {
            const std::uint8_t* in = image.data() + std::size_t(y) * image.bytesPerRow();
            std::uint8_t* o = row.data();
            for (int x = 0; x < image.width(); ++x, in += 4, o += 4) {
                const unsigned rest = 255u - in[3];
                for (int c = 0; c < 3; ++c)
                    o[c] = std::uint8_t(std::min(255u, in[c] + rest));
                o[3] = 255;
            }
            return row.data();
        },
        image.width(), image.height());
}

Plain plainJpegDecode(const std::vector<std::uint8_t>& file)
{
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); };
    Plain out;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), (unsigned long)file.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.data() + std::size_t(cinfo.output_scanline) * std::size_t(out.width) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// ---------------------------------------------------------------------------------------
// Agreement

// Our decoded image (premultiplied) in the baselines' straight-alpha BGRA layout.
Plain straightened(const Image& image)
{
    Plain out;
    out.width = image.width();
    out.height = image.height();
    const auto rgba = straightRGBA(image);
    out.pixels.resize(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out.pixels[i] = rgba[i + 2];
        out.pixels[i + 1] = rgba[i + 1];
        out.pixels[i + 2] = rgba[i];
        out.pixels[i + 3] = rgba[i + 3];
    }
    return out;
}

bool agree(benchmark::State& state, const Plain& ours, const Plain& theirs, double tolerance)
{
    if (ours.width != theirs.width || ours.height != theirs.height || ours.pixels.empty()) {
        state.SkipWithError("the two sides produced pictures of different sizes");
        return false;
    }
    const std::size_t stride = std::size_t(ours.width) * 4;
    const double difference = bench::meanDifference(ours.pixels.data(), stride, theirs.pixels.data(), stride,
                                                    std::size_t(ours.width), std::size_t(ours.height));
    return bench::picturesAgree(state, bench::summarize(ours.pixels.data(), std::size_t(ours.width), std::size_t(ours.height), stride),
                                bench::summarize(theirs.pixels.data(), std::size_t(theirs.width), std::size_t(theirs.height), stride),
                                difference, tolerance);
}

const Image& sourceFor(int which) { return which == 0 ? picture() : logo(); }

// ---------------------------------------------------------------------------------------
// Cases. PNG arguments: 0 the artwork picture, 1 the logo.

void PngEncodeOurs(benchmark::State& state)
{
    const Image& image = sourceFor(int(state.range(0)));
    const auto ours = *ImageEncoder::pngData(image, {.dpi = 72.0});
    const auto theirs = plainPngEncode(straightRGBA(image), image.width(), image.height());
    if (!agree(state, plainPngDecode(ours), plainPngDecode(theirs), 0.0))
        return;
    for (auto _ : state) {
        auto png = ImageEncoder::pngData(image, {.dpi = 72.0});
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["MB"] = double(ours.size()) / 1e6;
}

void PngEncodeLibpng(benchmark::State& state)
{
    const Image& image = sourceFor(int(state.range(0)));
    const auto rgba = straightRGBA(image);
    const auto theirs = plainPngEncode(rgba, image.width(), image.height());
    const auto ours = *ImageEncoder::pngData(image, {.dpi = 72.0});
    if (!agree(state, plainPngDecode(theirs), plainPngDecode(ours), 0.0))
        return;
    for (auto _ : state) {
        auto png = plainPngEncode(rgba, image.width(), image.height());
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["MB"] = double(theirs.size()) / 1e6;
}

void PngDecodeOurs(benchmark::State& state)
{
    const auto file = plainPngEncode(straightRGBA(picture()), kSide, kSide);
    if (!agree(state, straightened(ImageDecoder::decodeData(file)->image), plainPngDecode(file), 0.0))
        return;
    for (auto _ : state) {
        auto decoded = ImageDecoder::decodeData(file);
        benchmark::DoNotOptimize(decoded->image.data());
    }
    state.counters["MB"] = double(file.size()) / 1e6;
}

void PngDecodeLibpng(benchmark::State& state)
{
    const auto file = plainPngEncode(straightRGBA(picture()), kSide, kSide);
    for (auto _ : state) {
        auto decoded = plainPngDecode(file);
        benchmark::DoNotOptimize(decoded.pixels.data());
    }
    state.counters["MB"] = double(file.size()) / 1e6;
}

// JPEG is lossy: the two files may differ by the encoders' choices, within 1 % on average.
constexpr double kJpegTolerance = 1.0;

void JpegEncodeOurs(benchmark::State& state)
{
    const Image& image = picture();
    const auto ours = *ImageEncoder::jpegData(image, {.quality = kJpegQuality / 100.f, .dpi = 300});
    const auto theirs = plainJpegEncode(overWhiteBGRX(image), kSide, kSide);
    if (!agree(state, plainJpegDecode(ours), plainJpegDecode(theirs), kJpegTolerance))
        return;
    for (auto _ : state) {
        auto jpeg = ImageEncoder::jpegData(image, {.quality = kJpegQuality / 100.f, .dpi = 300});
        benchmark::DoNotOptimize(jpeg->data());
    }
    state.counters["MB"] = double(ours.size()) / 1e6;
}

void JpegEncodeLibjpeg(benchmark::State& state)
{
    const auto bgrx = overWhiteBGRX(picture());
    const auto theirs = plainJpegEncode(bgrx, kSide, kSide);
    for (auto _ : state) {
        auto jpeg = plainJpegEncode(bgrx, kSide, kSide);
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["MB"] = double(theirs.size()) / 1e6;
}

// The same baseline with the colour over white inside its time, as ours has it.
void JpegEncodeLibjpegConvertingRows(benchmark::State& state)
{
    const Image& image = picture();
    const auto theirs = plainJpegEncodeOverWhite(image);
    if (theirs != plainJpegEncode(overWhiteBGRX(image), kSide, kSide)) {
        state.SkipWithError("converting row by row changed the file");
        return;
    }
    for (auto _ : state) {
        auto jpeg = plainJpegEncodeOverWhite(image);
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["MB"] = double(theirs.size()) / 1e6;
}

void JpegDecodeOurs(benchmark::State& state)
{
    const auto file = plainJpegEncode(overWhiteBGRX(picture()), kSide, kSide);
    if (!agree(state, straightened(ImageDecoder::decodeData(file)->image), plainJpegDecode(file), 0.0))
        return;
    for (auto _ : state) {
        auto decoded = ImageDecoder::decodeData(file);
        benchmark::DoNotOptimize(decoded->image.data());
    }
    state.counters["MB"] = double(file.size()) / 1e6;
}

void JpegDecodeLibjpeg(benchmark::State& state)
{
    const auto file = plainJpegEncode(overWhiteBGRX(picture()), kSide, kSide);
    for (auto _ : state) {
        auto decoded = plainJpegDecode(file);
        benchmark::DoNotOptimize(decoded.pixels.data());
    }
    state.counters["MB"] = double(file.size()) / 1e6;
}

} // namespace

BENCHMARK(PngEncodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PngEncodeLibpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PngDecodeOurs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PngDecodeLibpng)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JpegEncodeOurs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JpegEncodeLibjpeg)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JpegEncodeLibjpegConvertingRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JpegDecodeOurs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JpegDecodeLibjpeg)->Unit(benchmark::kMillisecond)->Iterations(5);
