/*
 * Draws over known destination colours with each blend mode and compares the pixels with formulas
 * worked out in double precision. cases() pairs modes with formulas, each() applies a formula
 * channel by channel, and the drawing test runs every pair through two fragment functions. The
 * last two tests draw nothing and ask the mode functions directly. Formulas use r, g, b, a order
 * while the texture bytes are b, g, r, a, so colours are swapped on the way in and out.
 */
#include "GpuTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace gputest;

namespace {

using Rgba = std::array<double, 4>; // premultiplied r, g, b, a in 0...1

// The formula gets both whole colours, not single channels, because the alpha of one colour scales
// the channels of the other.
struct BlendCase {
    int32_t mode;
    std::function<Rgba(const Rgba& s, const Rgba& d)> formula;
};

// The clamp mirrors the 0 to 1 range that an 8-bit target can hold. In mode 27, alphas of 150 and
// 220 add up to 370 and are held at 255; in mode 18, red 60 over 200 with those alphas gives about
// 52 - 82, which is held at 0.
Rgba each(const Rgba& s, const Rgba& d, const std::function<double(double s, double d, int c)>& f)
{
    Rgba o;
    for (int c = 0; c < 4; ++c)
        o[c] = std::clamp(f(s[c], d[c], c), 0.0, 1.0);
    return o;
}

const std::vector<BlendCase>& cases()
{
    static const std::vector<BlendCase> table = {
        {0, [](const Rgba& s, const Rgba& d) { return each(s, d, [&](double x, double y, int) { return x + y * (1 - s[3]); }); }},
        {2, [](const Rgba& s, const Rgba& d) {
             // Each channel is weighted by its own source value. Red 60 over 200 gives 60 + 200 *
             // 195 / 255, about 213. For alpha, x is already s[3], so both branches agree.
             return each(s, d, [&](double x, double y, int c) { return x + y * (1 - (c < 3 ? x : s[3])); });
         }},
        {17, [](const Rgba& s, const Rgba&) { return s; }},
        {18, [](const Rgba& s, const Rgba& d) {
             return each(s, d, [&](double x, double y, int) { return x * d[3] - y * (1 - s[3]); });
         }},
        {19, [](const Rgba& s, const Rgba& d) { return each(s, d, [&](double x, double, int) { return x * (1 - d[3]); }); }},
        {20, [](const Rgba& s, const Rgba& d) {
             return each(s, d, [&](double x, double y, int) { return x * d[3] + y * (1 - s[3]); });
         }},
        {24, [](const Rgba& s, const Rgba& d) {
             return each(s, d, [&](double x, double y, int) { return x * (1 - d[3]) + y * s[3]; });
         }},
        {27, [](const Rgba& s, const Rgba& d) { return each(s, d, [](double x, double y, int) { return x + y; }); }},
        // Modes outside the table draw without blending.
        {4, [](const Rgba& s, const Rgba&) { return s; }},
        {11, [](const Rgba& s, const Rgba&) { return s; }},
    };
    return table;
}

Rgba fromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

} // namespace

// Every blend state of the table against its formula, for source and destination colours on
// the 8-bit grid, through the uniform-colour and the per-pixel fragment paths alike.
TEST(BlendStates, EachModeMatchesItsFormula)
{
    // The pairs cover a partly transparent, an opaque and an empty source, and an empty
    // destination. No colour channel exceeds its alpha, as premultiplied colours require.
    const std::pair<Rgba, Rgba> colours[] = {
        {fromBytes(60, 30, 90, 150), fromBytes(200, 100, 20, 220)},
        {fromBytes(255, 0, 128, 255), fromBytes(10, 20, 30, 40)},
        {fromBytes(0, 0, 0, 0), fromBytes(90, 60, 30, 120)},
        {fromBytes(12, 200, 7, 201), fromBytes(0, 0, 0, 0)},
    };
    for (const char* fragment : {"test_fragment_color", "test_fragment_color_per_pixel"})
        for (const auto& k : cases())
            for (const auto& [s, d] : colours) {
                // A new canvas for each case keeps one blend result from becoming the next one's
                // destination.
                Canvas c = makeCanvas(4, 4, 1);
                const uint8_t dst[4] = {uint8_t(std::lround(d[2] * 255)), uint8_t(std::lround(d[1] * 255)),
                                        uint8_t(std::lround(d[0] * 255)), uint8_t(std::lround(d[3] * 255))};
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < 4; ++x)
                        c.target->replaceRegion(Region::make2D(x, y, 1, 1), 0, dst, 4);
                DrawOptions options;
                options.blendMode = k.mode;
                options.fragment = fragment;
                drawTriangles(c, {{0, 0}, {4, 0}, {0, 4}, {4, 0}, {4, 4}, {0, 4}},
                              {float(s[0]), float(s[1]), float(s[2]), float(s[3])}, options);
                const Rgba expected = k.formula(s, d);
                // The centre of this pixel, (2.5, 1.5), lies exactly on the diagonal that the two
                // triangles share. It must be drawn by just one of them: a gap would leave the
                // destination, and drawing it twice would blend twice.
                const auto p = pixelAt(*c.resolved, 2, 1);
                const int got[4] = {p[2], p[1], p[0], p[3]};
                // One step of 255 is allowed for rounding to 8 bits.
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_NEAR(got[ch], expected[ch] * 255.0, 1.0)
                        << "mode " << k.mode << " channel " << ch << " via " << fragment;
            }
}

TEST(BlendStates, SourceInMultipliesTheCoverageOfMasks)
{
    for (PixelFormat format : {PixelFormat::R8Unorm, PixelFormat::RG8Unorm}) {
        Canvas c = makeCanvas(4, 4, 1, format);
        // These formats store no alpha, and the expected values show each channel's own
        // destination value standing in for it. The source alpha is 1, so the part of the formula
        // that subtracts the destination drops out.
        c.target->fill({200 / 255.0, 50 / 255.0, 0, 1});
        DrawOptions options;
        options.blendMode = 18;
        drawTriangles(c, {{0, 0}, {4, 0}, {0, 4}, {4, 0}, {4, 4}, {0, 4}}, {102 / 255.f, 1, 0, 1}, options);
        uint8_t p[2] = {};
        c.resolved->getBytes(p, 2, Region::make2D(1, 1, 1, 1));
        // 102 * 200 / 255 is 80.
        EXPECT_NEAR(p[0], 102.0 * 200.0 / 255.0, 1.0);
        if (format == PixelFormat::RG8Unorm) {
            EXPECT_EQ(p[1], 50); // green times destination green (1 * 50)
        }
    }
}

TEST(BlendStates, TableLeavesBlendingOffForUnlistedModes)
{
    for (int32_t mode : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 99, -1}) {
        RenderPipelineColorAttachment a;
        a.pixelFormat = PixelFormat::BGRA8Unorm;
        // Blending starts switched on, so the check below passes only if the call itself turns it
        // off.
        a.blendingEnabled = true;
        EXPECT_FALSE(applyBlendModeToColorAttachment(mode, a)) << mode;
        EXPECT_FALSE(a.blendingEnabled) << mode;
    }
    for (int32_t mode : {0, 2, 17, 18, 19, 20, 24, 27}) {
        RenderPipelineColorAttachment a;
        a.pixelFormat = PixelFormat::BGRA8Unorm;
        EXPECT_TRUE(applyBlendModeToColorAttachment(mode, a)) << mode;
        // Mode 17 is in the table, so the call succeeds, but the source simply replaces the
        // destination and blending stays off.
        EXPECT_EQ(a.blendingEnabled, mode != 17) << mode;
    }
}

TEST(BlendStates, CustomBlendingModes)
{
    std::vector<int32_t> custom;
    // The sweep runs past both ends of the mode numbers. Modes -1, 16 and 21 are missing from the
    // result although the table doesn't list them either, so an unlisted mode does not by itself
    // need custom blending.
    for (int32_t mode = -1; mode <= 30; ++mode)
        if (blendModeNeedsCustomBlending(mode))
            custom.push_back(mode);
    EXPECT_EQ(custom, (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}
