// Each blend mode against its per-pixel formula: a translucent destination everywhere, a
// translucent source rect over the left half; the right half must stay untouched.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace platform;

namespace {

// Unpremultiplied colour, nominally 0 to 1; setLum may push components outside that range until
// clipColor brings them back.
struct RGB {
    double r, g, b;
};

// The weights add up to 1, so adding the same amount to all three components raises the result by
// exactly that amount. setLum relies on this.
double lum(RGB c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// Pulls components towards the luminance until the lowest is 0 or the highest is 1, which leaves
// the luminance itself unchanged. It must lie in 0 to 1: then l - n and x - l are above zero
// whenever they are used as divisors.
RGB clipColor(RGB c)
{
    const double l = lum(c);
    const double n = std::min({c.r, c.g, c.b});
    const double x = std::max({c.r, c.g, c.b});
    auto f = [&](double v) {
        if (n < 0) v = l + (v - l) * l / (l - n);
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
        return v;
    };
    return {f(c.r), f(c.g), f(c.b)};
}

// Example: moving kSrc (luminance 0.4685) to that of kDst (0.528) adds 0.0595 to each component,
// giving 0.8595, 0.4095, 0.2595, with nothing to clip.
RGB setLum(RGB c, double l)
{
    const double d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

double sat(RGB c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// Stretches the spread between lowest and highest component to s, with the lowest at 0. For kSrc
// and s = 0.65 the middle one becomes 0.15 * 0.65 / 0.6 = 0.1625, giving 0.65, 0.1625, 0.
RGB setSat(RGB c, double s)
{
    // Sorting pointers instead of values lets the writes below land in the right channels of c.
    double* v[3] = {&c.r, &c.g, &c.b};
    std::sort(v, v + 3, [](double* a, double* b) { return *a < *b; });
    // The middle value is computed from the old extremes, so it has to be written before them. A
    // grey has no spread to divide by and turns black.
    if (*v[2] > *v[0]) {
        *v[1] = (*v[1] - *v[0]) * s / (*v[2] - *v[0]);
        *v[2] = s;
    } else {
        *v[1] = *v[2] = 0;
    }
    *v[0] = 0;
    return c;
}

// At s = 0.5 both branches return d unchanged; below that the result darkens, above it lightens.
double softLight(double s, double d)
{
    if (s <= 0.5) return d - (1 - 2 * s) * d * (1 - d);
    // The two curves meet at d = 0.25, where both give 0.5.
    const double dd = d <= 0.25 ? ((16 * d - 12) * d + 4) * d : std::sqrt(d);
    return d + (2 * s - 1) * (dd - d);
}

// Multiplies by 2s in the lower half and screens with 2s - 1 in the upper: s = 0.8, d = 0.25 gives
// 1 - 0.75 * 0.4 = 0.7. Overlay reuses it with the arguments swapped, so there the destination
// picks the branch.
double hardLight(double s, double d) { return s <= 0.5 ? d * 2 * s : 1 - (1 - d) * (1 - (2 * s - 1)); }

using Separable = std::function<double(double, double)>;
using NonSeparable = std::function<RGB(RGB, RGB)>;

// Both colours have components on either side of 0.5, so hard light and overlay each go through
// both of their branches. Both alphas are below 1, so no term of the compositing formula drops
// out.
const RGB kSrc{0.8, 0.35, 0.2};
const double kSrcA = 0.7;
const RGB kDst{0.25, 0.6, 0.9};
const double kDstA = 0.8;

// Premultiplied result of a blend mode (separable or not) composited source-over style.
std::array<int, 4> blendResult(const NonSeparable& blend)
{
    const RGB b = blend(kSrc, kDst);
    const double as = kSrcA, ad = kDstA;
    // Source alone, destination alone, and the blend where they overlap, weighted 0.14, 0.24 and
    // 0.56. The weights add up to the output alpha of 0.94. Multiply in red: 0.8 * 0.14 + 0.25 *
    // 0.24 + 0.2 * 0.56 = 0.284, byte 72.
    auto comp = [&](double cs, double cd, double bb) { return cs * as * (1 - ad) + cd * ad * (1 - as) + as * ad * bb; };
    const double ao = as + ad * (1 - as);
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    // Blue first, to match the byte order pixelAt reads.
    return {byte(comp(kSrc.b, kDst.b, b.b)), byte(comp(kSrc.g, kDst.g, b.g)), byte(comp(kSrc.r, kDst.r, b.r)), byte(ao)};
}

NonSeparable separable(Separable f)
{
    // Captures a copy of f, because the returned function outlives this call's parameter.
    return [f](RGB s, RGB d) { return RGB{f(s.r, d.r), f(s.g, d.g), f(s.b, d.b)}; };
}

// Porter-Duff style modes on premultiplied S and D: result = S * fs + D * fd.
std::array<int, 4> porterDuff(double fs, double fd, bool saturateAdd = false)
{
    const double S[4] = {kSrc.b * kSrcA, kSrc.g * kSrcA, kSrc.r * kSrcA, kSrcA};
    const double D[4] = {kDst.b * kDstA, kDst.g * kDstA, kDst.r * kDstA, kDstA};
    std::array<int, 4> out{};
    for (int i = 0; i < 4; ++i) {
        // Alpha goes through the same sum as the colours. With SourceAtop it is 0.7 * 0.8 + 0.8 *
        // 0.3 = 0.8, the destination's own alpha.
        double v = S[i] * fs + D[i] * fd;
        // With these inputs only alpha passes 1, at 0.7 + 0.8 = 1.5; the highest colour sum is
        // blue at 0.86.
        if (saturateAdd) v = std::min(1.0, v);
        out[i] = static_cast<int>(std::lround(v * 255));
    }
    return out;
}

struct ModeCase {
    BlendMode mode;
    std::array<int, 4> expected;
};

} // namespace

TEST(BlendModes, EachModeMatchesItsFormulaInsideAndLeavesTheOutsideAlone)
{
    const double as = kSrcA, ad = kDstA;
    const ModeCase cases[] = {
        {BlendMode::Normal, blendResult(separable([](double s, double) { return s; }))},
        {BlendMode::Multiply, blendResult(separable([](double s, double d) { return s * d; }))},
        {BlendMode::Screen, blendResult(separable([](double s, double d) { return s + d - s * d; }))},
        {BlendMode::Overlay, blendResult(separable([](double s, double d) { return hardLight(d, s); }))},
        {BlendMode::Darken, blendResult(separable([](double s, double d) { return std::min(s, d); }))},
        {BlendMode::Lighten, blendResult(separable([](double s, double d) { return std::max(s, d); }))},
        {BlendMode::ColorDodge,
         blendResult(separable([](double s, double d) { return d == 0 ? 0 : (s >= 1 ? 1 : std::min(1.0, d / (1 - s))); }))},
        {BlendMode::ColorBurn,
         blendResult(separable([](double s, double d) { return d >= 1 ? 1 : (s <= 0 ? 0 : 1 - std::min(1.0, (1 - d) / s)); }))},
        {BlendMode::SoftLight, blendResult(separable(softLight))},
        {BlendMode::HardLight, blendResult(separable(hardLight))},
        {BlendMode::Difference, blendResult(separable([](double s, double d) { return std::fabs(s - d); }))},
        {BlendMode::Exclusion, blendResult(separable([](double s, double d) { return s + d - 2 * s * d; }))},
        {BlendMode::Hue, blendResult([](RGB s, RGB d) { return setLum(setSat(s, sat(d)), lum(d)); })},
        {BlendMode::Saturation, blendResult([](RGB s, RGB d) { return setLum(setSat(d, sat(s)), lum(d)); })},
        {BlendMode::Color, blendResult([](RGB s, RGB d) { return setLum(s, lum(d)); })},
        {BlendMode::Luminosity, blendResult([](RGB s, RGB d) { return setLum(d, lum(s)); })},
        {BlendMode::Copy, porterDuff(1, 0)},
        {BlendMode::SourceIn, porterDuff(ad, 0)},
        {BlendMode::SourceOut, porterDuff(1 - ad, 0)},
        {BlendMode::SourceAtop, porterDuff(ad, 1 - as)},
        {BlendMode::DestinationAtop, porterDuff(1 - ad, as)},
        {BlendMode::PlusLighter, porterDuff(1, 1, true)},
    };
    const auto dst = graphics_test::premultipliedBGRA(kDst.r, kDst.g, kDst.b, kDstA);
    for (const ModeCase& c : cases) {
        // A fresh bitmap for each mode, as the fill below overwrites the destination. The
        // background goes in before the mode is set, so it is the same for every case.
        auto ctx = GraphicsContext::createBitmap(Size(4, 4));
        ctx->setFillColor(Color::rgb(kDst.r, kDst.g, kDst.b, kDstA));
        ctx->fillRect(Rect(0, 0, 4, 4));
        ctx->setBlendMode(c.mode);
        ctx->setFillColor(Color::rgb(kSrc.r, kSrc.g, kSrc.b, kSrcA));
        ctx->fillRect(Rect(0, 0, 2, 4));
        const auto inside = graphics_test::pixelAt(*ctx, 0, 1);
        // The destination was already rounded to bytes before blending, while the expected value
        // is rounded once at the end, hence a tolerance of 2.
        EXPECT_TRUE(graphics_test::near(inside, c.expected, 2))
            << "mode " << int(c.mode) << " got " << inside[0] << "," << inside[1] << "," << inside[2] << ","
            << inside[3] << " want " << c.expected[0] << "," << c.expected[1] << "," << c.expected[2] << ","
            << c.expected[3];
        // Modes that drop the destination, such as Copy or SourceIn, would empty this half if they
        // acted beyond the filled shape.
        EXPECT_TRUE(graphics_test::near(graphics_test::pixelAt(*ctx, 3, 1), dst, 1)) << "outside, mode " << int(c.mode);
    }
}

TEST(BlendModes, UnboundedModesStayInsideStrokesAndUnderAlpha)
{
    for (BlendMode mode : {BlendMode::Copy, BlendMode::SourceIn, BlendMode::DestinationIn, BlendMode::SourceOut}) {
        auto ctx = GraphicsContext::createBitmap(Size(10, 10));
        ctx->setFillColor(Color::rgb(0, 0, 1));
        ctx->fillRect(Rect(0, 0, 10, 10));
        ctx->setBlendMode(mode);
        ctx->setAlpha(0.5);
        ctx->setLineWidth(2);
        ctx->setStrokeColor(Color::rgb(1, 0, 0));
        MutablePath line;
        line.moveTo({0, 5});
        line.lineTo({10, 5});
        ctx->strokePath(line.path());
        // The stroke covers rows 4 and 5, so row 1 must keep its opaque blue although these modes
        // can erase the destination where the source is empty.
        EXPECT_EQ(graphics_test::pixelAt(*ctx, 5, 1), graphics_test::premultipliedBGRA(0, 0, 1, 1)) << int(mode);
    }
    // Copy with alpha 0.5 replaces the destination by half the source.
    auto ctx = GraphicsContext::createBitmap(Size(2, 2));
    ctx->setFillColor(Color::rgb(0, 0, 1));
    ctx->fillRect(Rect(0, 0, 2, 2));
    ctx->setBlendMode(BlendMode::Copy);
    ctx->setAlpha(0.5);
    ctx->setFillColor(Color::rgb(1, 0, 0));
    ctx->fillRect(Rect(0, 0, 2, 2));
    // Half of opaque red is 127.5 in both red and alpha. Blue has to be gone, whereas Normal would
    // have kept half of it.
    EXPECT_TRUE(graphics_test::near(graphics_test::pixelAt(*ctx, 0, 0), {0, 0, 128, 128}, 1));
}

TEST(BlendModes, NumbersOutsideTheTableReadAsNormal)
{
    // 27 is the last number with a mode of its own; the next two checks step just past either end.
    EXPECT_EQ(blendModeFromNumber(27), BlendMode::PlusLighter);
    EXPECT_EQ(blendModeFromNumber(28), BlendMode::Normal);
    EXPECT_EQ(blendModeFromNumber(-1), BlendMode::Normal);
}
