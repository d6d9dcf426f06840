#include "platform/imageio/PngStripWriter.h"

#include "platform/foundation/Dispatch.h"
#include "platform/imageio/DeflateEncoder.h"
#include "platform/imageio/PngRowConversion.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr std::size_t kWindow = 32768;

struct RowFormat {
    const Image* image;
    bool opaque;
    bool adaptive; // the best of the five filters for each row, else None
    std::size_t pixelBytes;
    std::size_t rowBytes; // filtered: filter byte + pixels
};

void convertRow(const RowFormat& format, int y, std::uint8_t* out)
{
    const std::uint8_t* in = format.image->data() + std::size_t(y) * format.image->bytesPerRow();
    if (format.opaque)
        pngrows::opaqueBGRAToRGB(in, out, format.image->width());
    else
        pngrows::bgraPremultipliedToStraightRGBA(in, out, format.image->width(), pngrows::unpremultiplyFactors());
}

// Branch-free, so the loops below vectorise.
inline std::uint8_t paethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bOrC = pb <= pc ? b : c;
    return std::uint8_t(pa <= pb && pa <= pc ? a : bOrC);
}

inline std::uint32_t magnitude(std::uint8_t value) { return value < 128 ? value : 256u - value; }

template <int Filter>
inline std::uint8_t predictionOf(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    if constexpr (Filter == 1)
        return a;
    else if constexpr (Filter == 2)
        return b;
    else if constexpr (Filter == 3)
        return std::uint8_t((unsigned(a) + unsigned(b)) >> 1);
    else if constexpr (Filter == 4)
        return paethPredictor(a, b, c);
    else
        return 0;
}

#if defined(__SSE2__)
inline __m128i absolute16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// Paeth's prediction for eight bytes in 16-bit lanes, with the byte loop's choices and ties.
inline __m128i paeth16(__m128i a, __m128i b, __m128i c)
{
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = absolute16(bc), pb = absolute16(ac), pc = absolute16(_mm_add_epi16(bc, ac));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i notB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b), _mm_and_si128(notB, c));
    return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
}

// Sixteen bytes' Paeth prediction: a the bytes to the left, b those above, c above-left.
inline __m128i paeth8(__m128i a, __m128i b, __m128i c)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i high = paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    return _mm_packus_epi16(low, high);
}
#endif

// One filter over a row (PNG numbers: 0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth) into `out`.
// The first pixel has nothing to its left.
template <int Filter>
void filterRow(const std::uint8_t* x, const std::uint8_t* b, std::size_t pixels, std::size_t bpp, std::uint8_t* out)
{
    const std::size_t head = std::min(bpp, pixels);
    for (std::size_t i = 0; i < head; ++i)
        out[i] = std::uint8_t(x[i] - predictionOf<Filter>(0, b[i], 0));
    std::size_t i = head;
#if defined(__SSE2__)
    // Paeth's choice is the costly one for the compiler's own vectors (32-bit lanes).
    if constexpr (Filter == 4)
        for (; i + 16 <= pixels; i += 16) {
            const __m128i xv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
            const __m128i prediction = paeth8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i - bpp)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i - bpp)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(xv, prediction));
        }
#endif
    for (; i < pixels; ++i)
        out[i] = std::uint8_t(x[i] - predictionOf<Filter>(x[i - bpp], b[i], b[i - bpp]));
}

void filterRowWith(int filter, const std::uint8_t* x, const std::uint8_t* b, std::size_t pixels, std::size_t bpp, std::uint8_t* out)
{
    switch (filter) {
    case 1: filterRow<1>(x, b, pixels, bpp, out); break;
    case 2: filterRow<2>(x, b, pixels, bpp, out); break;
    case 3: filterRow<3>(x, b, pixels, bpp, out); break;
    case 4: filterRow<4>(x, b, pixels, bpp, out); break;
    default: std::memcpy(out, x, pixels); break;
    }
}

// The sums of the row's bytes under each of the five filters, read as signed, in one pass
// that stores nothing: the row is then filtered once, with the chosen filter. Sixteen bytes at
// a time where SSE2 is there (every x86-64): a signed byte's size is the smaller of it and its
// negation as unsigned bytes, summed by the byte-difference instruction; Paeth is chosen in
// 16-bit lanes. The sums are exactly those of the byte-by-byte loop.
void sumsOfFilters(const std::uint8_t* x, const std::uint8_t* b, std::size_t pixels, std::size_t bpp, std::uint64_t sums[5])
{
    std::uint64_t none = 0, sub = 0, up = 0, average = 0, paeth = 0;
    auto add = [&](std::uint8_t xi, std::uint8_t ai, std::uint8_t bi, std::uint8_t ci) {
        none += magnitude(xi);
        sub += magnitude(std::uint8_t(xi - ai));
        up += magnitude(std::uint8_t(xi - bi));
        average += magnitude(std::uint8_t(xi - predictionOf<3>(ai, bi, ci)));
        paeth += magnitude(std::uint8_t(xi - predictionOf<4>(ai, bi, ci)));
    };
    const std::size_t head = std::min(bpp, pixels);
    for (std::size_t i = 0; i < head; ++i)
        add(x[i], 0, b[i], 0);
    std::size_t i = head;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    __m128i sumNone = zero, sumSub = zero, sumUp = zero, sumAverage = zero, sumPaeth = zero;
    auto size = [&](__m128i residual) { return _mm_sad_epu8(_mm_min_epu8(residual, _mm_sub_epi8(zero, residual)), zero); };
    for (; i + 16 <= pixels; i += 16) {
        const __m128i xv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i - bpp));
        const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i - bpp));
        sumNone = _mm_add_epi64(sumNone, size(xv));
        sumSub = _mm_add_epi64(sumSub, size(_mm_sub_epi8(xv, av)));
        sumUp = _mm_add_epi64(sumUp, size(_mm_sub_epi8(xv, bv)));
        // floor((a + b) / 2): the rounded-up mean less the bit the halving dropped.
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(av, bv), _mm_and_si128(_mm_xor_si128(av, bv), one));
        sumAverage = _mm_add_epi64(sumAverage, size(_mm_sub_epi8(xv, mean)));
        sumPaeth = _mm_add_epi64(sumPaeth, size(_mm_sub_epi8(xv, paeth8(av, bv, cv))));
    }
    auto total = [](__m128i v) {
        return std::uint64_t(_mm_cvtsi128_si64(v)) + std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    };
    none += total(sumNone);
    sub += total(sumSub);
    up += total(sumUp);
    average += total(sumAverage);
    paeth += total(sumPaeth);
#endif
    for (; i < pixels; ++i)
        add(x[i], x[i - bpp], b[i], b[i - bpp]);
    sums[0] = none;
    sums[1] = sub;
    sums[2] = up;
    sums[3] = average;
    sums[4] = paeth;
}

// The filter whose bytes, read as signed, sum to the least (the first of equals): the choice
// libpng makes by default, and what keeps soft shadows and gradients as small as its files.
int chooseFilter(const std::uint8_t* current, const std::uint8_t* above, std::size_t pixels, std::size_t bpp)
{
    std::uint64_t sums[5];
    sumsOfFilters(current, above, pixels, bpp, sums);
    int chosen = 0;
    for (int filter = 1; filter < 5; ++filter)
        if (sums[filter] < sums[chosen])
            chosen = filter;
    return chosen;
}

// Rows [first, end) as the file's filtered bytes, into `out` (end - first rows of rowBytes).
void filterRows(const RowFormat& format, int first, int end, std::uint8_t* out)
{
    const std::size_t pixels = format.rowBytes - 1;
    std::vector<std::uint8_t> above(pixels, 0), current(pixels);
    if (format.adaptive && first > 0)
        convertRow(format, first - 1, above.data());
    for (int y = first; y < end; ++y, out += format.rowBytes) {
        convertRow(format, y, current.data());
        if (format.adaptive) {
            const int filter = chooseFilter(current.data(), above.data(), pixels, format.pixelBytes);
            out[0] = std::uint8_t(filter);
            filterRowWith(filter, current.data(), above.data(), pixels, format.pixelBytes, out + 1);
            above.swap(current);
        } else {
            out[0] = 0;
            std::memcpy(out + 1, current.data(), pixels);
        }
    }
}

struct Strip {
    std::vector<std::uint8_t> bytes; // compressed
    uLong adler = 1;
    std::size_t rawLength = 0;
    bool failed = false;
};

void appendBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

void appendChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t length)
{
    appendBig32(out, std::uint32_t(length));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (length > 0)
        out.insert(out.end(), data, data + length);
    appendBig32(out, std::uint32_t(crc32(0, out.data() + start, uInt(length + 4))));
}

void appendChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    appendChunk(out, type, data.data(), data.size());
}

bool deflateStrip(const RowFormat& format, const deflate::Settings& settings, int first, int end, bool last, Strip& strip)
{
    strip.rawLength = std::size_t(end - first) * format.rowBytes;
    // The rows before the strip (32 KiB of them) come first, so the first rows still find their
    // matches above; then the strip's own rows, filtered as the file holds them.
    const int back = first > 0 && !settings.store
                         ? int(std::min<std::size_t>(std::size_t(first), (kWindow + format.rowBytes - 1) / format.rowBytes))
                         : 0;
    const std::size_t beforeLength = std::size_t(back) * format.rowBytes;
    std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[std::max<std::size_t>(beforeLength + strip.rawLength, 1)]);
    if (back > 0)
        filterRows(format, first - back, first, rows.get());
    std::uint8_t* raw = rows.get() + beforeLength;
    filterRows(format, first, end, raw);
    strip.adler = adler32(1, raw, uInt(strip.rawLength));
    deflate::compressPiece(rows.get(), beforeLength, beforeLength + strip.rawLength, last, settings, strip.bytes);
    return true;
}

} // namespace

std::size_t PngStripWriter::rowsPerStrip(std::size_t rowBytes)
{
    return std::max<std::size_t>(1, kStripBytes / std::max<std::size_t>(rowBytes, 1));
}

std::optional<std::vector<std::uint8_t>> PngStripWriter::encode(const Image& image, bool opaque, int zlibLevel,
                                                                std::optional<double> dpi, std::string& error)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        error = "no pixels";
        return std::nullopt;
    }
    const int level = std::clamp(zlibLevel, 0, 9);
    RowFormat format{&image, opaque, level > 0, std::size_t(opaque ? 3 : 4), 0};
    format.rowBytes = 1 + format.pixelBytes * std::size_t(image.width());
    if (format.rowBytes > 0x7FFFFFFFu / 2) {
        error = "rows too long";
        return std::nullopt;
    }
    const std::size_t rows = rowsPerStrip(format.rowBytes);
    const std::size_t height = std::size_t(image.height());
    const std::size_t stripCount = (height + rows - 1) / rows;
    std::vector<Strip> strips(stripCount);
    const deflate::Settings settings = deflate::settingsForFilteredRows(level);
    platform::Dispatch::apply(stripCount, [&](std::size_t s) {
        const int first = int(s * rows);
        const int end = int(std::min(height, (s + 1) * rows));
        try {
            strips[s].failed = !deflateStrip(format, settings, first, end, s + 1 == stripCount, strips[s]);
        } catch (const std::bad_alloc&) {
            strips[s].failed = true;
        }
    });
    for (const auto& strip : strips)
        if (strip.failed) {
            error = "compression failed";
            return std::nullopt;
        }

    std::size_t total = 128;
    for (const auto& strip : strips)
        total += strip.bytes.size() + 12;
    std::vector<std::uint8_t> out;
    out.reserve(total);
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);
    std::vector<std::uint8_t> header;
    appendBig32(header, std::uint32_t(image.width()));
    appendBig32(header, std::uint32_t(image.height()));
    header.insert(header.end(), {8, std::uint8_t(opaque ? 2 : 6), 0, 0, 0});
    appendChunk(out, "IHDR", header);
    // sRGB, with the gamma and chromaticities that stand for it for readers without sRGB.
    std::vector<std::uint8_t> gamma;
    appendBig32(gamma, 45455);
    appendChunk(out, "gAMA", gamma);
    std::vector<std::uint8_t> chromaticities;
    for (std::uint32_t value : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u})
        appendBig32(chromaticities, value);
    appendChunk(out, "cHRM", chromaticities);
    const std::uint8_t intent = 0; // perceptual
    appendChunk(out, "sRGB", &intent, 1);
    if (dpi) {
        const double perMetre = std::round(*dpi / 0.0254);
        const std::uint32_t value = !(perMetre >= 1) ? 1u : perMetre > 2147483647.0 ? 2147483647u : std::uint32_t(perMetre);
        std::vector<std::uint8_t> physical;
        appendBig32(physical, value);
        appendBig32(physical, value);
        physical.push_back(1); // per metre
        appendChunk(out, "pHYs", physical);
    }
    // One zlib stream: its header in front of the first strip, the combined checksum after
    // the last.
    const std::uint16_t streamHeader = deflate::zlibHeader(level);
    uLong adler = 1;
    for (const auto& strip : strips)
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.rawLength));
    strips.front().bytes.insert(strips.front().bytes.begin(), {std::uint8_t(streamHeader >> 8), std::uint8_t(streamHeader)});
    appendBig32(strips.back().bytes, std::uint32_t(adler));
    for (auto& strip : strips) {
        appendChunk(out, "IDAT", strip.bytes);
        std::vector<std::uint8_t>().swap(strip.bytes);
    }
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace platform
