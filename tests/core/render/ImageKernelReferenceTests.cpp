// The device's image kernels against plain double-precision evaluations of their formulas, over
// pictures of every shape the 16 x 16 groups meet (one pixel, single rows and columns, odd sides
// with partial groups at the right and bottom) and every alpha: the row loops built for wide
// vectors must give the formulas' bytes (within one level of rounding) wherever a pixel lies,
// and the very bytes of the one-pixel-at-a-time loops.

#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageKernelRows.h"
#include "core/render/MNImageKernels.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Pixel = std::array<int, 4>; // premultiplied B, G, R, A

// Pixels lie row by row from the top, so pixel (x, y) is element y * width + x. A picture whose
// read failed keeps its size but has no pixels, so its element count must be checked before at()
// is called.
struct Picture {
    int width = 0, height = 0;
    std::vector<Pixel> pixels; // rows top first

    const Pixel& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Premultiplied pixels of every alpha, from a fixed seed.
Picture scattered(int width, int height, std::uint32_t seed)
{
    Picture p{width, height, {}};
    std::uint32_t state = seed;
    const auto next = [&state] {
        // A linear congruential step modulo 2^32, the wrap coming from unsigned arithmetic. The
        // top byte is returned because the low bits of such a generator repeat after short
        // periods.
        state = state * 1664525u + 1013904223u;
        return int(state >> 24);
    };
    for (int i = 0; i < width * height; ++i) {
        // Every 7th pixel is opaque and every other 11th is clear, so both ends of the alpha range
        // turn up even in small pictures. Index 0 is a multiple of 7, so the 1 x 1 picture is
        // opaque; index 11 is clear and index 77 opaque.
        const int a = i % 7 == 0 ? 255 : (i % 11 == 0 ? 0 : next());
        // Scaling a draw of 0 ... 255 by a / 255 keeps each colour at or below its alpha: a draw
        // of 200 at alpha 128 gives 100. The braces fix the order of the draws as B, G, R, so a
        // seed names one picture.
        p.pixels.push_back({next() * a / 255, next() * a / 255, next() * a / 255, a});
    }
    return p;
}

std::shared_ptr<MNImageDescriptor> onDevice(const Picture& p)
{
    // The image is built from rows packed without padding, four bytes a pixel in B, G, R, A order,
    // then turned into a texture at once so that the kernels start from a device picture.
    std::vector<std::uint8_t> bytes;
    for (const Pixel& q : p.pixels)
        for (int c = 0; c < 4; ++c)
            bytes.push_back(std::uint8_t(q[c]));
    auto d = MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), p.width, p.height));
    d->convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        nullptr, nullptr);
    return d;
}

Picture bytesOf(const std::shared_ptr<MNImageDescriptor>& d, int width, int height)
{
    Picture p{width, height, {}};
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    // A failed read returns the size without pixels; compare turns that into 1000 levels against a
    // full reference, so the failure can't pass for a match.
    if (!d->getBytesFromMetalTexture(bytes.data()))
        return p;
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        p.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    return p;
}

int round255(double v)
{
    // Halves go up: 127.5 becomes 128. The clamp comes first, so a huge value such as 200 * 1e30
    // is 255 before it is converted to int.
    return int(std::floor(std::clamp(v, 0.0, 255.0) + 0.5));
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The largest difference of a byte between the result and the reference, and where it is.
struct Worst {
    int levels = 0;
    int x = 0, y = 0;
};

Worst compare(const Picture& got, const Picture& expected)
{
    Worst worst;
    // Different pixel counts can't be compared place by place, so they give a difference no pair
    // of bytes can reach, at a place outside any picture.
    if (got.pixels.size() != expected.pixels.size())
        return {1000, -1, -1};
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(got.at(x, y)[c] - expected.at(x, y)[c]);
                // Strictly greater, so the place reported is the first one in row order that shows
                // the largest difference.
                if (d > worst.levels)
                    worst = {d, x, y};
            }
    return worst;
}

// The kernel's result with the wide rows and, where the processor has them, the one-pixel rows
// too: the two must agree byte for byte.
Picture resultOf(const Picture& in, const std::function<void(MNImageDescriptor&)>& run, bool& rowsAgree)
{
    // A kernel replaces the descriptor's own picture, so each of the two runs gets a fresh
    // descriptor made from the same input.
    auto d = onDevice(in);
    run(*d);
    const Picture wide = bytesOf(d, in.width, in.height);
    rowsAgree = true;
    // Without wide rows both runs would take the same loops, so rowsAgree simply stays true.
    if (MNImageKernelRows::wideRowsAvailable()) {
        MNImageKernelRows::useWideRows(false);
        auto narrow = onDevice(in);
        run(*narrow);
        // The switch belongs to no object and outlasts this call. It has to be on again before
        // returning, or the next call's "wide" result would come from the one-pixel rows.
        MNImageKernelRows::useWideRows(true);
        rowsAgree = compare(bytesOf(narrow, in.width, in.height), wide).levels == 0;
    }
    return wide;
}

// In 16 x 16 groups, 17 x 17 needs 2 x 2 groups with a single row and column in the last ones, 100
// x 40 ends in a group of 4 columns by 8 rows, and 257 x 3 leaves one column for its 17th group.
const std::array<std::array<int, 2>, 7> kSizes = {{{1, 1}, {3, 1}, {1, 17}, {17, 17}, {31, 5}, {100, 40}, {257, 3}}};

} // namespace

// --- The one-pass kernels --------------------------------------------------------------------------

TEST(ImageKernelReference, OnePassKernelsGiveTheirFormulasBytesAtEverySize)
{
    // The scalars appear twice, once in the device call and once in the reference formula, so a
    // change to one has to be made in the other.
    struct Kernel {
        const char* name;
        std::function<void(MNImageDescriptor&)> run;
        std::function<Pixel(const Pixel&)> reference;
    };
    // clamp_and_multiply with minimum and maximum colour (red, green, blue), alpha bounds, factor.
    const auto clampKernel = [](const char* name, std::array<double, 3> lo, std::array<double, 3> hi, double minA,
                                double maxA, double factor) {
        // Both lambdas copy the bounds and factors, because they run long after this helper's
        // parameters are gone.
        return Kernel{name,
                      [=](MNImageDescriptor& d) {
                          d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                              float(lo[0]), float(lo[1]), float(lo[2]), float(minA), float(hi[0]), float(hi[1]),
                              float(hi[2]), float(maxA), float(factor), nullptr, nullptr);
                      },
                      [=](const Pixel& s) {
                          const double a = s[3] / 255.0;
                          // The alpha is held within its bounds before the factor and within 0 ...
                          // 1 after it: an opaque pixel with bounds 0.2 ... 0.9 and factor 1.5
                          // gives 0.9 * 1.5 = 1.35, so 1.
                          const double resulting = clamp01(std::clamp(a, minA, maxA) * factor);
                          Pixel out;
                          for (int c = 0; c < 3; ++c) {
                              // Pixels are stored B, G, R but the bounds come as red, green, blue,
                              // so byte 0 takes bound 2 and byte 2 takes bound 0.
                              const int channel = 2 - c;
                              // The bounds apply to the straight colour, so the alpha is divided
                              // out first. A clear pixel has no colour to recover and counts as 0,
                              // yet it can still gain colour and alpha when the lower alpha bound
                              // is above 0.
                              const double straight = s[3] ? double(s[c]) / s[3] : 0.0;
                              out[c] = round255(clamp01(std::clamp(straight, lo[channel], hi[channel])) * resulting * 255);
                          }
                          out[3] = round255(resulting * 255);
                          return out;
                      }};
    };
    const std::vector<Kernel> kernels = {
        clampKernel("recolour to one colour at 0.8 alpha", {0.2, 0.5, 0.9}, {0.2, 0.5, 0.9}, 0, 1, 0.8),
        clampKernel("recolour with a factor above 1", {1, 0, 0.3}, {1, 0, 0.3}, 0, 1, 3.5),
        clampKernel("clamp within bounds", {0.1, 0.2, 0}, {0.8, 0.9, 0.7}, 0, 1, 1),
        clampKernel("clamp with alpha bounds and factor", {0.5, 0, 0.3}, {0.6, 1, 0.4}, 0.2, 0.9, 1.5),
        {"source out",
         [](MNImageDescriptor& d) {
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 1, 0.5f, 0, 1, 0.7f, nullptr, nullptr);
         },
         [](const Pixel& s) {
             // The colour shows in proportion to what the picture leaves uncovered. At source
             // alpha 51 that is 0.8 * 0.7 = 0.56, giving alpha 143, green 71 and red 143.
             const double a = clamp01(1.0 * (1 - s[3] / 255.0) * 0.7);
             return Pixel{round255(0 * a * 255), round255(0.5 * a * 255), round255(1 * a * 255), round255(a * 255)};
         }},
        {"source out of a translucent colour",
         [](MNImageDescriptor& d) {
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0.2f, 0.4f, 0.6f, 0.5f, 3, nullptr, nullptr);
         },
         [](const Pixel& s) {
             // 0.5 * 3 = 1.5 exceeds 1 until a third of the pixel is covered, so source alphas up
             // to 85 all come out opaque and the clamp is put to use.
             const double a = clamp01(0.5 * (1 - s[3] / 255.0) * 3);
             return Pixel{round255(0.6 * a * 255), round255(0.4 * a * 255), round255(0.2 * a * 255), round255(a * 255)};
         }},
        {"source atop",
         [](MNImageDescriptor& d) {
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(0.3f, 0.6f, 0.9f,
                                                                                                           0.6f, nullptr, nullptr);
         },
         [](const Pixel& s) {
             const double rgb[3] = {0.9, 0.6, 0.3}; // B, G, R
             Pixel out;
             // The new colour is weighted by the source alpha as well as its own, the old one by 1
             // - 0.6. A blue of 100 on an opaque pixel gives 137.7 + 40, so 178. No channel may
             // exceed the alpha, which passes through unchanged.
             for (int c = 0; c < 3; ++c)
                 out[c] = std::min(s[3], round255(rgb[c] * 0.6 * s[3] + s[c] * 0.4));
             out[3] = s[3];
             return out;
         }},
    };
    // multiply_alpha at factors below, above and far above 1.
    std::vector<Kernel> all = kernels;
    for (const double factor : {0.5, 1.7, 1e30}) {
        all.push_back({"multiply alpha",
                       [factor](MNImageDescriptor& d) {
                           d.useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(float(factor), nullptr, nullptr);
                       },
                       [factor](const Pixel& s) {
                           Pixel out;
                           // All four channels are scaled alike, which keeps the pixel
                           // premultiplied, and each is capped at 255 before rounding: 200 * 1.7 =
                           // 340 gives 255.
                           for (int c = 0; c < 4; ++c)
                               out[c] = s[c] == 0 ? 0 : round255(std::min(255.0, s[c] * factor));
                           return out;
                       }});
    }
    // Rows longer than one group of 1,024 pixels, cut into runs of 750 and 683 (and a last pixel).
    std::vector<std::array<int, 2>> sizes(kSizes.begin(), kSizes.end());
    sizes.push_back({1500, 2});
    sizes.push_back({2049, 1});
    for (const auto& kernel : all)
        for (const auto& [width, height] : sizes) {
            // The seed depends on the size alone, so every kernel meets the same picture at a
            // given size and a failure can be repeated.
            const Picture in = scattered(width, height, std::uint32_t(width * 31 + height));
            bool rowsAgree = false;
            const Picture got = resultOf(in, kernel.run, rowsAgree);
            EXPECT_TRUE(rowsAgree) << kernel.name << " on " << width << " x " << height;
            Picture expected{width, height, {}};
            for (const Pixel& p : in.pixels)
                expected.pixels.push_back(kernel.reference(p));
            // One level is allowed because single and double precision may fall on different sides
            // of a half. Between the wide and the one-pixel rows no difference is allowed.
            const Worst worst = compare(got, expected);
            EXPECT_LE(worst.levels, 1) << kernel.name << " on " << width << " x " << height << ", at " << worst.x << ", "
                                       << worst.y;
        }
}

// Every colour byte at every alpha, in each channel (colours above their alpha too, which
// premultiplied pixels never have but a texture may hold): the rows eight pixels at a time give
// the one-pixel rows' bytes, each kernel at scalars that take each of its branches.
TEST(ImageKernelReference, WideRowsGiveTheOnePixelRowsBytesForEveryByteAndAlpha)
{
    // (A processor without the wide rows runs the one-pixel rows both times.)
    // 65,536 pixels, and three more so that the row ends in a part of eight.
    constexpr std::uint32_t kCount = 65536 + 3;
    std::vector<std::uint8_t> in(std::size_t(kCount) * 4);
    for (std::uint32_t i = 0; i < kCount; ++i) {
        // The low byte counts through the colour values and the next byte through the alphas, so
        // 65,536 pixels hold every pair once. The three extra pixels wrap round to alpha 0 with
        // values 0, 1 and 2.
        const std::uint32_t value = i & 255, alpha = (i >> 8) & 255;
        in[i * 4] = std::uint8_t(value);
        in[i * 4 + 1] = std::uint8_t(255 - value);
        // 7 is odd, so value * 7 modulo 256 still takes each of the 256 values once per alpha, in
        // another order than the blue and green bytes.
        in[i * 4 + 2] = std::uint8_t(value * 7);
        in[i * 4 + 3] = std::uint8_t(alpha);
    }
    using Row = std::function<void(const std::uint8_t*, std::uint8_t*, std::uint32_t)>;
    struct Case {
        std::string name;
        Row row;
    };
    std::vector<Case> cases;
    // Each set of scalars is run through both the clamp and the recolour rows. Only the two loop
    // widths are compared here, so recolour needs no formula even where the lower and upper bounds
    // differ.
    const auto clampCase = [&](std::string name, MNImageKernelRows::Clamp k) {
        cases.push_back({"clamp, " + name, [k](const std::uint8_t* i, std::uint8_t* o, std::uint32_t n) {
                             MNImageKernelRows::clamp(k, i, o, n);
                         }});
        cases.push_back({"recolour, " + name, [k](const std::uint8_t* i, std::uint8_t* o, std::uint32_t n) {
                             MNImageKernelRows::recolour(k, i, o, n);
                         }});
    };
    // Colour bounds B, G, R; alpha bounds in 0 ... 255; the alpha factor.
    clampCase("bounds inside 0 ... 1", {{0.f, 0.2f, 0.1f}, {0.7f, 0.9f, 0.8f}, 0.f, 255.f, 1.f});
    clampCase("one colour at 0.8", {{0.9f, 0.5f, 0.2f}, {0.9f, 0.5f, 0.2f}, 0.f, 255.f, 0.8f});
    // Alpha bounds are given on the byte scale here, 51 and 229.5 standing for 0.2 and 0.9, and
    // colours in B, G, R order, unlike the descriptor's own call.
    clampCase("alpha bounds and a factor above 1", {{0.3f, 0.f, 0.5f}, {0.4f, 1.f, 0.6f}, 51.f, 229.5f, 1.5f});
    clampCase("bounds outside 0 ... 1", {{-1.f, 0.5f, 0.f}, {2.f, 0.5f, 3.f}, -10.f, 1e30f, 3.5f});
    // Infinity times an alpha of 0 is not a number in IEEE arithmetic, so this case checks that
    // both loops settle such a value alike.
    clampCase("an infinite factor", {{0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, 0.f, 255.f, INFINITY});
    clampCase("a factor of 0", {{0.1f, 0.1f, 0.1f}, {1.f, 1.f, 1.f}, 0.f, 255.f, 0.f});
    clampCase("full alpha bounds and a factor above 1", {{0.1f, 0.2f, 0.3f}, {0.9f, 0.8f, 0.7f}, 0.f, 255.f, 1.5f});
    clampCase("alpha bounds and a factor below 1", {{0.1f, 0.2f, 0.3f}, {0.9f, 0.8f, 0.7f}, 51.f, 229.5f, 0.5f});
    clampCase("bounds above 1, which colours above their alpha reach", {{0.f, 0.f, 0.f}, {1.5f, 1.25f, 1.75f}, 0.f, 255.f, 1.f});
    clampCase("bounds below 0", {{-0.5f, -0.f, -2.f}, {-0.25f, 0.f, -1.f}, -255.f, -100.f, 1.f});
    const auto fourCase = [&](std::string name, bool out, std::array<float, 4> k) {
        cases.push_back({name, [out, k](const std::uint8_t* i, std::uint8_t* o, std::uint32_t n) {
                             if (out)
                                 MNImageKernelRows::sourceOut(k.data(), i, o, n);
                             else
                                 MNImageKernelRows::sourceAtop(k.data(), i, o, n);
                         }});
    };
    fourCase("source out", true, {0.f, 0.5f, 1.f, 0.7f});
    // These are the scalars of a colour (0.2, 0.4, 0.6) with alpha 0.5 and factor 3: the colour in
    // B, G, R order, then 0.5 * 3 = 1.5.
    fourCase("source out, a scale above 1", true, {0.6f, 0.4f, 0.2f, 1.5f});
    // Comparisons with a value that is not a number are false, so the order of operands in a
    // minimum or maximum decides the result, and scalar and vector code must decide alike.
    fourCase("source out, a scale that is not a number", true, {1.f, 1.f, 1.f, NAN});
    // The row takes the colour already multiplied by its alpha, and last the share of the picture
    // that stays, 1 - 0.6 = 0.4.
    fourCase("source atop", false, {0.9f * 0.6f, 0.6f * 0.6f, 0.3f * 0.6f, 1.f - 0.6f});
    fourCase("source atop, a clear colour", false, {0.f, 0.f, 0.f, 1.f});
    fourCase("source atop, an opaque colour", false, {1.f, 0.25f, 0.f, 0.f});
    for (const float factor : {0.5f, 1.7f, 1e30f})
        cases.push_back({"multiply by " + std::to_string(factor), [factor](const std::uint8_t* i, std::uint8_t* o, std::uint32_t n) {
                             // This row counts bytes, not pixels, hence n * 4.
                             MNImageKernelRows::multiply(factor, i, o, n * 4);
                         }});
    for (const float focus : {0.f, 0.5f, 1.f})
        cases.push_back({"the glow's focus at " + std::to_string(focus), [focus](const std::uint8_t* i, std::uint8_t* o, std::uint32_t n) {
                             MNImageKernelRows::focus(focus, i, o, n);
                         }});
    // The overlay's vertical sums (four floats a pixel, colours above their alpha and alphas of 0
    // among them) and glow alphas, from a fixed seed.
    std::vector<float> sums(std::size_t(kCount) * 4), glowAlphas(kCount);
    std::uint32_t state = 7;
    const auto unit = [&state] {
        state = state * 1664525u + 1013904223u;
        // 24 bits divided by 2^24 are exact in a float and stay below 1, so 1 itself has to be put
        // in by hand where it is wanted.
        return float(state >> 8) / 16777216.f;
    };
    for (std::uint32_t i = 0; i < kCount; ++i) {
        const float alpha = i % 13 == 0 ? 0.f : unit() * 255.f;
        // Every 7th pixel draws its colours up to 300 whatever its alpha, so that quotients above
        // 1 occur; the others stay at or below the alpha.
        for (int c = 0; c < 3; ++c)
            sums[i * 4 + c] = i % 7 == 0 ? unit() * 300.f : unit() * alpha;
        sums[i * 4 + 3] = alpha;
        glowAlphas[i] = i % 17 == 0 ? 1.f : (i % 19 == 0 ? 0.f : unit());
    }
    // These cases refer to sums and glowAlphas rather than copying them, so they have to run
    // before sums is changed for the curve check further down.
    for (const float bias : {0.6f, 1.f, 1.5f, 3.f})
        cases.push_back({"the glow's overlay at bias " + std::to_string(bias),
                         [&sums, &glowAlphas, bias](const std::uint8_t* i, std::uint8_t* o, std::uint32_t n) {
                             MNImageKernelRows::glowOverlay(sums.data(), glowAlphas.data(), bias, i, o, n);
                         }});
    for (const Case& c : cases) {
        // The two outputs start from different fills, so a byte that either loop leaves unwritten
        // shows up as a difference.
        std::vector<std::uint8_t> narrow(in.size(), 0xAB), wide(in.size(), 0xCD);
        MNImageKernelRows::useWideRows(false);
        c.row(in.data(), narrow.data(), kCount);
        MNImageKernelRows::useWideRows(true);
        c.row(in.data(), wide.data(), kCount);
        // Stops at the first differing byte. The message, which indexes the input there, is
        // evaluated only on failure, so a full match never reads past the end.
        std::size_t first = 0;
        while (first < in.size() && narrow[first] == wide[first])
            ++first;
        EXPECT_EQ(first, in.size()) << c.name << ": pixel " << first / 4 << " (bytes " << int(in[first / 4 * 4]) << ", "
                                    << int(in[first / 4 * 4 + 1]) << ", " << int(in[first / 4 * 4 + 2]) << ", "
                                    << int(in[first / 4 * 4 + 3]) << "), byte " << first % 4 << ": "
                                    << int(narrow[first]) << " one at a time, " << int(wide[first]) << " eight at a time";
    }

    // The glow alphas from a curve of 4,096 steps, over the same sums: alpha sums below 0, above
    // 255 and not numbers among them too.
    std::vector<float> curve(4096 + 2);
    // The curve holds both ends of its 4,096 steps, from 0 up to about 0.918. One more entry
    // repeats the last value, so the entry after the final step exists too.
    for (std::size_t i = 0; i <= 4096; ++i)
        curve[i] = float(1.0 - std::exp(-2.5 * double(i) / 4096));
    curve[4097] = curve[4096];
    // 97 leaves remainder 1 when divided by 3, so successive picks cycle through a negative sum,
    // one of 255 or more and one that is not a number.
    for (std::uint32_t i = 0; i < kCount; i += 97)
        sums[i * 4 + 3] = i % 3 == 0 ? -unit() : (i % 3 == 1 ? 255.f + unit() * 100.f : NAN);
    // Pixel 0 was given a negative sum just above; it now holds exactly 255, the upper end of the
    // range.
    sums[3] = 255.f;
    std::vector<float> narrowAlphas(kCount, -1.f), wideAlphas(kCount, -2.f);
    MNImageKernelRows::useWideRows(false);
    MNImageKernelRows::glowAlphas(curve.data(), 4096, sums.data(), narrowAlphas.data(), kCount);
    MNImageKernelRows::useWideRows(true);
    MNImageKernelRows::glowAlphas(curve.data(), 4096, sums.data(), wideAlphas.data(), kCount);
    std::uint32_t first = 0;
    // Compared bit by bit: with == two equal values that are not numbers would count as different,
    // and 0 and -0 as the same.
    while (first < kCount && std::memcmp(&narrowAlphas[first], &wideAlphas[first], sizeof(float)) == 0)
        ++first;
    EXPECT_EQ(first, kCount) << "glow alphas differ at pixel " << first << " (alpha sum " << sums[first * 4 + 3]
                             << "): " << narrowAlphas[first] << " one at a time, " << wideAlphas[first] << " eight at a time";
}

// --- The HDR glow overlay --------------------------------------------------------------------------

namespace {

struct Glow {
    double xRadius, yRadius, focus, bias, strength;
};

// The weights of a radius as the overlay's contract gives them; {1} (no blur) for none.
std::vector<double> weightsFor(double r)
{
    // Written as a negation so that a radius that is not a number also gives the single weight.
    if (!(r > 0))
        return {1};
    const int taps = int(std::min(2.0 * std::ceil(r), 1024.0));
    std::vector<double> w;
    double sum = 0;
    for (int i = 0; i < taps; ++i) {
        w.push_back(std::exp(-double(i) * i / (2 * r * r)));
        sum += w.back();
    }
    // Each weight but the middle one is used on both sides, so the middle is counted once. For
    // radius 0.4 the weights 1 and 0.0439 are divided by 1.0879, giving 0.919 and 0.040, and 0.919
    // + 2 * 0.040 is 1.
    const double divisor = 2 * sum - w[0];
    for (auto& v : w)
        v /= divisor;
    return w;
}

// The overlay in double precision, the two work pictures rounded to bytes where the contract
// keeps them in bytes.
Picture referenceOverlay(const Picture& in, const Glow& g)
{
    const int w = in.width, h = in.height;
    std::vector<std::array<double, 4>> focus(std::size_t(w) * h), alongX(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel& s = in.at(x, y);
            const double v = s[3] > 0 ? std::max({s[0], s[1], s[2]}) / double(s[3]) : 0;
            // v is the brightest channel's straight value. Focus 0 leaves the pixel as it is and
            // focus 1 scales it by v squared; at focus 0.5 and v = 0.5 the weight is 0.5 + 0.5 *
            // 0.25 = 0.625. The alpha is scaled as well.
            const double weight = (1 - g.focus) + g.focus * v * v;
            for (int c = 0; c < 4; ++c)
                focus[std::size_t(y) * w + x][c] = round255(s[c] * weight);
        }
    const auto wx = weightsFor(g.xRadius), wy = weightsFor(g.yRadius);
    // The single weight gives a reach of 0, so an unblurred direction runs through the same loops
    // and copies its input.
    const int rx = int(wx.size()) - 1, ry = int(wy.size()) - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double s = 0;
                // Taps outside the picture are left out and the other weights are not raised to
                // make up for them, so the glow weakens at the border as if the outside were
                // clear.
                for (int t = std::max(-rx, -x); t <= std::min(rx, w - 1 - x); ++t)
                    s += wx[std::size_t(std::abs(t))] * focus[std::size_t(y) * w + x + t][c];
                alongX[std::size_t(y) * w + x][c] = round255(s);
            }
    Picture out{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum[4];
            for (int c = 0; c < 4; ++c) {
                double s = 0;
                for (int t = std::max(-ry, -y); t <= std::min(ry, h - 1 - y); ++t)
                    s += wy[std::size_t(std::abs(t))] * alongX[std::size_t(y + t) * w + x][c];
                // Unlike the sums along x, these stay unrounded, since the vertical blur and the
                // combining form one step.
                sum[c] = s;
            }
            const double glowAlpha = clamp01(sum[3] / 255.0);
            const double a = glowAlpha > 0 ? 1 - std::exp(-g.strength * glowAlpha) : 0;
            double colour[3] = {0, 0, 0};
            if (a > 0) {
                double top = 0;
                for (int c = 0; c < 3; ++c) {
                    // a above 0 implies an alpha sum above 0, so this division is defined. It
                    // recovers the blurred straight colour before the bias is applied.
                    colour[c] = clamp01(sum[c] / sum[3]) * g.bias;
                    top = std::max(top, colour[c]);
                }
                // What the strongest channel has above 1 is added to all three, shifting the glow
                // towards white: 0.1, 0.2, 1 at bias 1.5 become 0.15, 0.3, 1.5 and then 0.65, 0.8,
                // 1.
                for (int c = 0; c < 3; ++c)
                    colour[c] = clamp01(colour[c] + std::max(0.0, top - 1));
            }
            Pixel o;
            for (int c = 0; c < 3; ++c) {
                const double under = in.at(x, y)[c] / 255.0;
                // The glow colour is screened with the picture and then multiplied by the glow's
                // alpha: 0.5 under a colour of 0.4 at alpha 0.8 gives 0.4 + 0.16 = 0.56, byte 143.
                o[c] = round255((under * a + colour[c] * a * (1 - under)) * 255);
            }
            o[3] = round255(a * 255);
            out.pixels.push_back(o);
        }
    return out;
}

} // namespace

TEST(ImageKernelReference, HDRGlowOverlayFollowsItsFormulaAtEverySizeAndRadius)
{
    struct Case {
        const char* name;
        Glow glow;
    };
    const Case cases[] = {
        {"radius 3", {3, 3, 0.5, 1.5, 1.5}},
        {"radius 2.5, no focus, a weak bias", {2.5, 2.5, 0, 0.6, 3}},
        {"radius 10 with full focus", {10, 10, 1, 1, 2}},
        {"no blur along x", {0, 6, 0.3, 1.2, 1}},
        {"no blur along y", {5, -1, 0.3, 1.2, 1}},
        {"a radius far beyond the picture (the table's 1,024 taps)", {600, 600, 0.5, 2, 4}},
        {"a small radius, different along each side", {0.4f, 1.7f, 0.2, 1, 0.5}},
    };
    // Besides: columns taller than one group of the vertical pass (64 rows), whose reach crosses
    // from group to group, and rows longer than one group of the horizontal pass.
    std::vector<std::array<int, 2>> sizes(kSizes.begin(), kSizes.end());
    // 150 rows make vertical groups of 64, 64 and 22, and radii such as 10, with a reach of 19
    // rows, read across their borders.
    sizes.push_back({19, 150});
    sizes.push_back({1500, 2});
    for (const Case& c : cases)
        for (const auto& [width, height] : sizes) {
            const Picture in = scattered(width, height, std::uint32_t(width * 7 + height * 3));
            bool rowsAgree = false;
            const Picture got = resultOf(
                in,
                [&c](MNImageDescriptor& d) {
                    d.useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
                        float(c.glow.xRadius), float(c.glow.yRadius), float(c.glow.focus), float(c.glow.bias),
                        float(c.glow.strength), nullptr, nullptr);
                },
                rowsAgree);
            EXPECT_TRUE(rowsAgree) << c.name << " on " << width << " x " << height;
            // The reference is worked out from the input picture alone, so an error in the
            // device's work pictures can't carry over into it.
            const Worst worst = compare(got, referenceOverlay(in, c.glow));
            EXPECT_LE(worst.levels, 1) << c.name << " on " << width << " x " << height << ", at " << worst.x << ", "
                                       << worst.y;
        }
}
