// Filter images, named filters and rendering.

#include "platform/gpu/Texture.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/FilterImage.h"
#include "platform/imaging/ImageRenderer.h"
#include "platform/imaging/LanczosScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace platform;
using namespace platform::imaging;

namespace {

// The member order is the byte order of the bitmaps, so brace lists in these tests read blue,
// green, red, alpha: Pixel{0, 0, 255, 255} is opaque red. Colours are premultiplied and should not
// exceed alpha.
struct Pixel {
    int b = 0, g = 0, r = 0, a = 0;
};

// A bitmap whose pixel at (x, y), y counted up from the bottom, is f(x, y).
Image makeImage(int w, int h, const std::function<Pixel(int, int)>& f)
{
    std::vector<uint8_t> bytes(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            // Bitmap rows run from the top, so row 0 asks f for y = h - 1. In an image 20 high,
            // row 0 holds y = 19 and row 19 holds y = 0.
            Pixel p = f(x, h - 1 - row);
            uint8_t* q = &bytes[(size_t(row) * w + x) * 4];
            q[0] = uint8_t(p.b), q[1] = uint8_t(p.g), q[2] = uint8_t(p.r), q[3] = uint8_t(p.a);
        }
    return Image::createBGRAFromBytes(bytes.data(), w, h);
}

// Rendered pixels of `rect`, read back with y up from the rect's bottom.
struct Rendered {
    // `bytes` keeps the rows from the top, w x 4 bytes each with no padding. at() counts from the
    // corner of the rendered rectangle, not from the image's origin: after rendering from (-12,
    // -12), image pixel (0, 0) is at(12, 12).
    int w = 0, h = 0;
    std::vector<uint8_t> bytes;
    Pixel at(int x, int y) const
    {
        const uint8_t* q = &bytes[(size_t(h - 1 - y) * w + x) * 4];
        return Pixel{q[0], q[1], q[2], q[3]};
    }
};

Rendered render(const FilterImage& image, const Rect& rect)
{
    Rendered r;
    r.w = int(rect.size.width), r.h = int(rect.size.height);
    r.bytes.assign(size_t(r.w) * r.h * 4, 0);
    EXPECT_TRUE(ImageRenderer::render(image, r.bytes.data(), size_t(r.w) * 4, rect));
    return r;
}

// Runs a named filter once: a new instance, the image, the given values, then the output. Keys not
// listed keep the filter's defaults, and no setting carries over between calls.
FilterImage apply(const std::string& name, const FilterImage& input,
                  const std::vector<std::pair<std::string, FilterValue>>& values = {})
{
    auto f = Filter::filterWithName(name);
    EXPECT_TRUE(f) << name;
    if (!input.isNull()) {
        EXPECT_TRUE(f->setValueForKey(input, "inputImage"));
    }
    for (const auto& [key, value] : values)
        EXPECT_TRUE(f->setValueForKey(value, key)) << key;
    return f->outputImage();
}

Pixel gradientPixel(int x, int y)
{
    // Alpha runs from 100 to 255 and each colour is taken modulo alpha + 1, which keeps it at or
    // below alpha as premultiplied bytes require. At (20, 0) alpha is 100 + 140 = 240 and blue is
    // 260 % 241 = 19. Coordinates must not be negative, or the remainders could be too.
    int a = 100 + (x * 7 + y * 3) % 156;
    return Pixel{(x * 13) % (a + 1), (y * 17) % (a + 1), ((x + y) * 5) % (a + 1), a};
}

void expectPixel(const Pixel& p, const Pixel& q, int tolerance, const std::string& where)
{
    EXPECT_NEAR(p.b, q.b, tolerance) << where;
    EXPECT_NEAR(p.g, q.g, tolerance) << where;
    EXPECT_NEAR(p.r, q.r, tolerance) << where;
    EXPECT_NEAR(p.a, q.a, tolerance) << where;
}

} // namespace

TEST(Filter, CatalogueHasEveryNamedFilterWithItsKeys)
{
    const std::vector<std::string> expected = {
        "CIAffineTransform", "CIBlendWithAlphaMask", "CICMYKHalftone", "CIColorClamp", "CIColorInvert", "CIColorPosterize",
        "CIConstantColorGenerator", "CICrop", "CIDotScreen", "CIGaussianBlur", "CIGlassDistortion", "CIHexagonalPixellate",
        "CILanczosScaleTransform", "CILinearGradient", "CIMaskToAlpha", "CIMaskedVariableBlur", "CIMotionBlur",
        "CIMultiplyBlendMode", "CIPageCurlTransition", "CIPerspectiveTransform", "CIPhotoEffectMono", "CIPixellate",
        "CISourceAtopCompositing", "CISourceInCompositing", "CISourceOverCompositing", "CIZoomBlur"};
    for (const std::string& name : expected)
        EXPECT_TRUE(Filter::filterWithName(name)) << name;
    // Together with the loop above, equal counts mean the catalogue holds these names and no
    // others, so a newly registered filter has to be added to the list.
    EXPECT_EQ(Filter::filterNames().size(), expected.size());
    EXPECT_FALSE(Filter::filterWithName("CINoSuchFilter"));
    EXPECT_FALSE(Filter::filterWithName(""));

    auto blur = Filter::filterWithName("CIGaussianBlur");
    EXPECT_EQ(blur->inputKeys(), (std::vector<std::string>{"inputImage", "inputRadius"}));
    // std::get checks the kind as well: it throws if the value is not held as a double.
    EXPECT_EQ(std::get<double>(blur->valueForKey("inputRadius")), 10.0);
    EXPECT_TRUE(blur->setValueForKey(3.0, "inputRadius"));
    EXPECT_FALSE(blur->setValueForKey(Color::black(), "inputRadius")); // wrong kind: refused
    EXPECT_FALSE(blur->setValueForKey(3.0, "inputNothing"));
    // The two refused calls must leave the earlier 3.0 in place.
    EXPECT_EQ(std::get<double>(blur->valueForKey("inputRadius")), 3.0);
    blur->setDefaults();
    EXPECT_EQ(std::get<double>(blur->valueForKey("inputRadius")), 10.0);
    // Without its image, or with a number that is not finite, there is no output.
    EXPECT_TRUE(blur->outputImage().isNull());
    blur->setValueForKey(FilterImage::imageWithColor(Color::white()), "inputImage");
    EXPECT_FALSE(blur->outputImage().isNull());
    blur->setValueForKey(std::nan(""), "inputRadius");
    EXPECT_TRUE(blur->outputImage().isNull());
    auto perspective = Filter::filterWithName("CIPerspectiveTransform");
    // The test over every named filter, at the end, gives its main picture to the first key, so
    // the image has to be listed first.
    EXPECT_EQ(perspective->inputKeys().front(), "inputImage");
}

TEST(FilterImage, ExtentsOfSourcesAndShorthands)
{
    const FilterImage bitmap = FilterImage::imageWithImage(makeImage(30, 20, gradientPixel));
    EXPECT_EQ(bitmap.extent(), Rect(0, 0, 30, 20));
    // An empty image differs from a null one: its extent is null, but ImageRenderer still draws
    // it, as transparent, while it refuses to render a null image.
    EXPECT_TRUE(FilterImage::emptyImage().extent().isNull());
    EXPECT_TRUE(FilterImage::imageWithImage(Image()).isNull());
    const FilterImage colour = FilterImage::imageWithColor(Color::rgb(1, 0, 0, 1));
    EXPECT_GT(colour.extent().size.width, 1e300);
    // Crop then move to the origin: (10, 20, 30, 40) of a larger image starts at (0, 0).
    const FilterImage big = FilterImage::imageWithImage(makeImage(100, 100, gradientPixel));
    // Order matters: the crop rectangle is in the coordinates of the large image. If the move came
    // first, the same part would have to be cut at (0, 0).
    const FilterImage cut = big.imageByCroppingToRect(Rect(10, 20, 30, 40)).imageByApplyingTransform(
        transformMakeTranslation(-10, -20));
    EXPECT_EQ(cut.extent(), Rect(0, 0, 30, 40));
    // Negative origins are fine.
    EXPECT_EQ(bitmap.imageByApplyingTransform(transformMakeTranslation(-50, -7)).extent(), Rect(-50, -7, 30, 20));
}

TEST(FilterImage, BitmapRendersBackUnchangedAndOutsideIsTransparent)
{
    const FilterImage image = FilterImage::imageWithImage(makeImage(13, 9, gradientPixel));
    // The rectangle leaves a margin round the 13 x 9 image: two columns left and right, three rows
    // below and two above. r.at(2, 3) is therefore image pixel (0, 0).
    const Rendered r = render(image, Rect(-2, -3, 17, 14));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 17; ++x) {
            const int sx = x - 2, sy = y - 3;
            const Pixel want = sx >= 0 && sx < 13 && sy >= 0 && sy < 9 ? gradientPixel(sx, sy) : Pixel{};
            expectPixel(r.at(x, y), want, 0, std::to_string(x) + "," + std::to_string(y));
        }
}

TEST(Filters, CropKeepsPixelsWhoseCentreIsInside)
{
    const FilterImage image = FilterImage::imageWithImage(makeImage(20, 20, gradientPixel));
    // The vector is x, y, width, height, so the crop spans 3 to 8.5 across and 4 to 10 up. Column
    // 8 has its centre at 8.5, exactly on the open right edge, and is dropped; columns 3 to 7
    // remain. The extent keeps the fraction.
    const FilterImage cropped = apply("CICrop", image, {{"inputRectangle", FilterVector{3, 4, 5.5, 6}}});
    EXPECT_EQ(cropped.extent(), Rect(3, 4, 5.5, 6));
    const Rendered r = render(cropped, Rect(0, 0, 20, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x + 0.5 >= 3 && x + 0.5 < 8.5 && y + 0.5 >= 4 && y + 0.5 < 10;
            expectPixel(r.at(x, y), inside ? gradientPixel(x, y) : Pixel{}, 0, std::to_string(x) + "," + std::to_string(y));
        }
}

// Whole-pixel moves and flips copy pixels exactly; a scale by 2 samples bilinearly at
// T^-1 of each pixel centre.
TEST(Filters, AffineTransformMatchesPerPixelFormulas)
{
    const int w = 16, h = 12;
    const FilterImage image = FilterImage::imageWithImage(makeImage(w, h, gradientPixel));
    // Rendering from (5, -3) follows the move, so at(x, y) lines up with source pixel (x, y)
    // again.
    const Rendered moved = render(apply("CIAffineTransform", image, {{"inputTransform", transformMakeTranslation(5, -3)}}),
                                  Rect(5, -3, w, h));
    // This matrix maps y to h - y. The centre of row 0 at 0.5 goes to 11.5, the centre of row 11,
    // which gives the h - 1 - y below.
    const Rendered flipped = render(
        apply("CIAffineTransform", image, {{"inputTransform", AffineTransform(1, 0, 0, -1, 0, h)}}), Rect(0, 0, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            expectPixel(moved.at(x, y), gradientPixel(x, y), 0, "moved");
            expectPixel(flipped.at(x, y), gradientPixel(x, h - 1 - y), 0, "flipped");
        }
    const Rendered scaled =
        render(apply("CIAffineTransform", image, {{"inputTransform", transformMakeScale(2, 2)}}), Rect(0, 0, 2 * w, 2 * h));
    auto premul = [](Pixel p, int c) { return c == 0 ? p.b : c == 1 ? p.g : c == 2 ? p.r : p.a; };
    // The margin of two keeps all four neighbours inside the source: x = 2 reads columns 0 and 1,
    // x = 29 reads 14 and 15. The odd step alternates even and odd targets, so weights of both
    // 0.75 and 0.25 are tried.
    for (int y = 2; y < 2 * h - 2; y += 3)
        for (int x = 2; x < 2 * w - 2; x += 3) {
            // Source point (x + 0.5) / 2: between source pixels i and i + 1 with weight t.
            const double sx = (x + 0.5) / 2 - 0.5, sy = (y + 0.5) / 2 - 0.5;
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const double tx = sx - ix, ty = sy - iy;
            const Pixel got = scaled.at(x, y);
            for (int c = 0; c < 4; ++c) {
                // Two horizontal blends mixed by ty, on premultiplied values, so a neighbour's
                // colour counts in proportion to its alpha.
                double v = (premul(gradientPixel(ix, iy), c) * (1 - tx) + premul(gradientPixel(ix + 1, iy), c) * tx) * (1 - ty) +
                           (premul(gradientPixel(ix, iy + 1), c) * (1 - tx) + premul(gradientPixel(ix + 1, iy + 1), c) * tx) * ty;
                EXPECT_NEAR(premul(got, c), v, 1.0) << x << "," << y << " c" << c;
            }
        }
}

// Source over, in and atop against their formulas on premultiplied bytes.
TEST(Filters, CompositingMatchesPorterDuffFormulas)
{
    auto source = [](int x, int y) {
        int a = (x * 37 + y * 11) % 256;
        return Pixel{a * 3 / 4, a / 2, a, a};
    };
    auto background = [](int x, int y) {
        int a = (x * 5 + y * 29 + 40) % 256;
        return Pixel{a, a / 3, a / 5, a};
    };
    const FilterImage s = FilterImage::imageWithImage(makeImage(16, 16, source));
    const FilterImage d = FilterImage::imageWithImage(makeImage(16, 16, background));
    auto both = [&](const std::string& name) {
        auto f = Filter::filterWithName(name);
        f->setValueForKey(s, "inputImage");
        f->setValueForKey(d, "inputBackgroundImage");
        return render(f->outputImage(), Rect(0, 0, 16, 16));
    };
    const Rendered over = both("CISourceOverCompositing"), in = both("CISourceInCompositing"), atop = both("CISourceAtopCompositing");
    auto ch = [](Pixel p, int c) { return c == 0 ? p.b : c == 1 ? p.g : c == 2 ? p.r : p.a; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Pixel S = source(x, y), D = background(x, y);
            // Only the factors are scaled to 0..1. S and D already contain their own alpha, so
            // over is s + d (1 - sa) and not s sa + d (1 - sa).
            const double sa = S.a / 255.0, da = D.a / 255.0;
            for (int c = 0; c < 4; ++c) {
                const double sv = ch(S, c), dv = ch(D, c);
                EXPECT_NEAR(ch(over.at(x, y), c), sv + dv * (1 - sa), 1.0);
                EXPECT_NEAR(ch(in.at(x, y), c), sv * da, 1.0);
                // For alpha the atop formula reduces to the background's own: sa da + da (1 - sa)
                // = da. With sa 0.5 and background alpha 200 that is 100 + 100.
                EXPECT_NEAR(ch(atop.at(x, y), c), c == 3 ? dv : sv * da + dv * (1 - sa), 1.0);
            }
        }
}

// An infinite generator cropped to a rectangle with a negative origin renders the colour there
// and nothing around it.
TEST(Filters, InfiniteImageCroppedRenders)
{
    // These are straight components: multiplied by alpha 0.5 they become red 0.5, green 0.25 and
    // blue 0, in bytes 128, 64 and 0 with alpha 128. That is the pixel expected below.
    const FilterImage colour = FilterImage::imageWithColor(Color::rgb(1, 0.5, 0, 0.5));
    const FilterImage cut = colour.imageByCroppingToRect(Rect(-5, -5, 10, 8));
    EXPECT_EQ(cut.extent(), Rect(-5, -5, 10, 8));
    // The rendered rectangle starts two pixels before the crop on both axes, so the colour begins
    // at index 2 and covers 10 columns and 8 rows, with two clear pixels left on each side.
    const Rendered r = render(cut, Rect(-7, -7, 14, 12));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) {
            const bool inside = x >= 2 && x < 12 && y >= 2 && y < 10;
            expectPixel(r.at(x, y), inside ? Pixel{0, 64, 128, 128} : Pixel{}, 1, std::to_string(x) + "," + std::to_string(y));
        }
    // The generator itself renders anywhere, even far out.
    const Rendered far = render(colour, Rect(-1e6, 3e6, 3, 2));
    expectPixel(far.at(2, 1), Pixel{0, 64, 128, 128}, 1, "far");
}

TEST(Filters, GaussianBlurGrowsTheExtentAndKeepsOpaqueMiddlesOpaque)
{
    const FilterImage image = FilterImage::imageWithImage(makeImage(60, 40, [](int, int) { return Pixel{50, 100, 150, 255}; }));
    const FilterImage blurred = apply("CIGaussianBlur", image, {{"inputRadius", 4.0}});
    // The blur reaches 3 x 4 = 12 pixels past each edge: 60 + 24 = 84 and 40 + 24 = 64.
    EXPECT_EQ(blurred.extent(), Rect(-12, -12, 84, 64));
    const Rendered r = render(blurred, blurred.extent());
    // Offset by the 12 pixels of growth, this is image pixel (30, 20). Every edge is more than 19
    // pixels away, beyond the reach of 12, so the colour must come back exactly.
    expectPixel(r.at(42, 32), Pixel{50, 100, 150, 255}, 0, "middle");
    // The column's centre lies half a pixel inside the edge, so slightly more than half the
    // Gaussian covers the image: 0.5 / 4 = 0.125 sigma gives 0.55 x 255 = 140.
    EXPECT_NEAR(r.at(12, 32).a, 140, 8); // the image's left column: about half
    EXPECT_EQ(r.at(0, 32).a, 0);         // 3 sigma out: nothing left to see
    // A single opaque pixel spreads as the Gaussian: the centre keeps 1 / (2 pi sigma^2).
    const FilterImage dot = FilterImage::imageWithImage(makeImage(1, 1, [](int, int) { return Pixel{255, 255, 255, 255}; }));
    // The dot is at index (3, 3) of this rectangle. Expected alpha is 255 / 6.283 = 40.6 there and
    // 40.6 x 0.607 = 24.6 one pixel along.
    const Rendered spot = render(apply("CIGaussianBlur", dot, {{"inputRadius", 1.0}}), Rect(-3, -3, 7, 7));
    EXPECT_NEAR(spot.at(3, 3).a, 255 / (2 * M_PI), 1.0);
    EXPECT_NEAR(spot.at(4, 3).a, 255 / (2 * M_PI) * std::exp(-0.5), 1.0);
    // Radius 0 hands the image back.
    EXPECT_EQ(apply("CIGaussianBlur", image, {{"inputRadius", 0.0}}).extent(), image.extent());
}

// The four corners of the image land where asked (bilinear, so we look one pixel inside).
TEST(Filters, PerspectiveTransformMapsTheCorners)
{
    auto quadrants = [](int x, int y) {
        if (x < 50 && y < 50)
            return Pixel{255, 0, 0, 255}; // bottom left: blue
        if (x >= 50 && y < 50)
            return Pixel{0, 255, 0, 255}; // bottom right: green
        if (x >= 50)
            return Pixel{0, 0, 255, 255}; // top right: red
        return Pixel{255, 255, 255, 255}; // top left: white
    };
    const FilterImage image = FilterImage::imageWithImage(makeImage(100, 100, quadrants));
    const FilterImage warped = apply("CIPerspectiveTransform", image,
                                     {{"inputBottomLeft", FilterVector{10, 5}}, {"inputBottomRight", FilterVector{90, 20}},
                                      {"inputTopRight", FilterVector{80, 95}}, {"inputTopLeft", FilterVector{5, 70}}});
    // The extent is the box around the four points: x from 5 to 90, y from 5 to 95.
    EXPECT_EQ(warped.extent(), Rect(5, 5, 85, 90));
    const Rendered r = render(warped, Rect(0, 0, 100, 100));
    // Each of the four samples lies two or three pixels inside its corner, away from the blended
    // rim but still within the colour of its quarter.
    expectPixel(r.at(12, 8), Pixel{255, 0, 0, 255}, 2, "bottom left");
    expectPixel(r.at(87, 22), Pixel{0, 255, 0, 255}, 2, "bottom right");
    expectPixel(r.at(78, 92), Pixel{0, 0, 255, 255}, 2, "top right");
    expectPixel(r.at(7, 68), Pixel{255, 255, 255, 255}, 2, "top left");
    // Outside the quadrilateral: transparent.
    EXPECT_EQ(r.at(3, 95).a, 0);
    EXPECT_EQ(r.at(95, 3).a, 0);
    // The identity corners give the image back.
    const Rendered same = render(apply("CIPerspectiveTransform", image,
                                       {{"inputBottomLeft", FilterVector{0, 0}}, {"inputBottomRight", FilterVector{100, 0}},
                                        {"inputTopRight", FilterVector{100, 100}}, {"inputTopLeft", FilterVector{0, 100}}}),
                                 Rect(0, 0, 100, 100));
    expectPixel(same.at(30, 70), quadrants(30, 70), 0, "identity");
}

TEST(Filters, ColourFiltersFollowTheirFormulas)
{
    // One row holds a clear, a translucent, a white and an opaque greenish pixel. The translucent
    // one, alpha 200, tells a filter working on straight colour from one working on premultiplied
    // bytes.
    const FilterImage image = FilterImage::imageWithImage(makeImage(4, 1, [](int x, int) {
        static const Pixel p[4] = {{0, 0, 0, 0}, {100, 50, 25, 200}, {255, 255, 255, 255}, {10, 200, 40, 255}};
        return p[x];
    }));
    // A minimum and maximum of 1 force red, green and blue to full, while the range 0 to 1 lets
    // alpha pass. The clamp acts on straight colour, so the result is 1 x alpha: 200 at the
    // translucent pixel and 0 at the clear one.
    const Rendered clamp = render(apply("CIColorClamp", image,
                                        {{"inputMinComponents", FilterVector{1, 1, 1, 0}}, {"inputMaxComponents", FilterVector{1, 1, 1, 1}}}),
                                  Rect(0, 0, 4, 1));
    expectPixel(clamp.at(1, 0), Pixel{200, 200, 200, 200}, 0, "white keeps alpha");
    expectPixel(clamp.at(0, 0), Pixel{}, 0, "clear stays clear");
    const Rendered invert = render(apply("CIColorInvert", image), Rect(0, 0, 4, 1));
    expectPixel(invert.at(2, 0), Pixel{0, 0, 0, 255}, 0, "white to black");
    // Inverting straight colour is alpha minus colour in premultiplied bytes: 200 - 100, 200 - 50
    // and 200 - 25.
    expectPixel(invert.at(1, 0), Pixel{100, 150, 175, 200}, 1, "straight colour inverted");
    const Rendered poster = render(apply("CIColorPosterize", image, {{"inputLevels", 2.0}}), Rect(0, 0, 4, 1));
    // With two levels a channel can only become 0 or 255: 10 and 40 fall to 0, 200 rises to 255.
    expectPixel(poster.at(3, 0), Pixel{0, 255, 0, 255}, 0, "two levels");
    const Rendered mono = render(apply("CIPhotoEffectMono", image), Rect(0, 0, 4, 1));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(mono.at(x, 0).r, mono.at(x, 0).g);
        EXPECT_EQ(mono.at(x, 0).g, mono.at(x, 0).b);
    }
    expectPixel(mono.at(2, 0), Pixel{255, 255, 255, 255}, 0, "white stays white");
    const Rendered mask = render(apply("CIMaskToAlpha", image), Rect(0, 0, 4, 1));
    expectPixel(mask.at(2, 0), Pixel{255, 255, 255, 255}, 0, "white is opaque");
}

TEST(Filters, MonoToneCurveIsMonotoneAndKeepsTheEnds)
{
    // Red, green and blue of column x are all x, so the rendered row is the tone curve itself, one
    // entry per input value.
    const FilterImage ramp = FilterImage::imageWithImage(makeImage(256, 1, [](int x, int) { return Pixel{x, x, x, 255}; }));
    const Rendered mono = render(apply("CIPhotoEffectMono", ramp), Rect(0, 0, 256, 1));
    EXPECT_EQ(mono.at(0, 0).g, 0);
    EXPECT_EQ(mono.at(255, 0).g, 255);
    EXPECT_NEAR(mono.at(128, 0).g, 128, 1);
    // Equal neighbours are allowed, since rounding to bytes can flatten parts of the curve; a drop
    // is not.
    for (int x = 1; x < 256; ++x)
        EXPECT_GE(mono.at(x, 0).g, mono.at(x - 1, 0).g);
    EXPECT_LT(mono.at(64, 0).g, 64); // darker shadows, brighter lights
    EXPECT_GT(mono.at(192, 0).g, 192);
}

TEST(Filters, PixellationsMakeConstantCells)
{
    const FilterImage image = FilterImage::imageWithImage(makeImage(40, 40, gradientPixel));
    // With scale 10 and centre (20, 20) the cell edges fall on multiples of 10: the given point is
    // a corner where four cells meet, not the middle of one. Integer division then finds each
    // cell's lower left pixel, 27 / 10 * 10 = 20.
    const Rendered squares = render(apply("CIPixellate", image, {{"inputScale", 10.0}, {"inputCenter", FilterVector{20, 20}}}),
                                    Rect(0, 0, 40, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            expectPixel(squares.at(x, y), squares.at(x / 10 * 10, y / 10 * 10), 0, "cell");
    // Cell colour = the image at the cell centre (25, 25), which lies between four pixels.
    const Pixel a = gradientPixel(24, 24), b = gradientPixel(25, 24), c = gradientPixel(24, 25), d = gradientPixel(25, 25);
    // The cell from 20 to 30 has its centre at 25, the boundary between pixels 24 and 25, so all
    // four weigh a quarter. Adding 2 before dividing by 4 rounds to nearest.
    expectPixel(squares.at(22, 22),
                Pixel{(a.b + b.b + c.b + d.b + 2) / 4, (a.g + b.g + c.g + d.g + 2) / 4, (a.r + b.r + c.r + d.r + 2) / 4,
                      (a.a + b.a + c.a + d.a + 2) / 4},
                1, "centre sample");
    // Cells may reach past the picture, so the extent grows by the scale, 12, on every side: 40 +
    // 24 = 64.
    const FilterImage hex = apply("CIHexagonalPixellate", image, {{"inputScale", 12.0}, {"inputCenter", FilterVector{20, 20}}});
    EXPECT_EQ(hex.extent(), Rect(-12, -12, 64, 64));
    // The block tested below spans pixels 16 to 23. Its farthest pixel centres are 3.5 off on each
    // axis, 4.95 from the middle, so the whole block fits the inner radius however the hexagons
    // are turned.
    const Rendered h = render(hex, Rect(0, 0, 40, 40));
    // Around the centre hexagon (inner radius 6) everything is its colour.
    for (int y = 16; y < 24; ++y)
        for (int x = 16; x < 24; ++x)
            expectPixel(h.at(x, y), h.at(20, 20), 0, "hexagon");
}

TEST(Filters, HalftoneAndDotScreenAreInkOnWhitePaper)
{
    const FilterImage grey = FilterImage::imageWithImage(makeImage(60, 60, [](int, int) { return Pixel{128, 128, 128, 255}; }));
    const Rendered dots = render(apply("CIDotScreen", grey, {{"inputWidth", 10.0}, {"inputSharpness", 1.0}}), Rect(0, 0, 60, 60));
    // Only clear extremes are counted. Pixels on the soft rim of a dot, between 30 and 225, go
    // into neither sum, and the tolerance of 0.12 leaves room for them.
    int dark = 0, light = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const Pixel p = dots.at(x, y);
            EXPECT_EQ(p.r, p.g);
            EXPECT_EQ(p.a, 255);
            dark += p.g < 30;
            light += p.g > 225;
        }
    // Half ink: about half the area dark, half light.
    EXPECT_NEAR(dark / 3600.0, 0.5, 0.12);
    EXPECT_NEAR(light / 3600.0, 0.5, 0.12);
    const FilterImage white = FilterImage::imageWithImage(makeImage(20, 20, [](int, int) { return Pixel{255, 255, 255, 255}; }));
    const Rendered paper = render(apply("CICMYKHalftone", white), Rect(0, 0, 20, 20));
    expectPixel(paper.at(7, 9), Pixel{255, 255, 255, 255}, 0, "white needs no ink");
    const FilterImage red = FilterImage::imageWithImage(makeImage(20, 20, [](int, int) { return Pixel{0, 0, 255, 255}; }));
    const Rendered r = render(apply("CICMYKHalftone", red, {{"inputWidth", 0.0}}), Rect(0, 0, 20, 20)); // width 0 is usable
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_GE(r.at(x, y).r, r.at(x, y).g); // magenta and yellow inks only: red stays strongest
}

TEST(Filters, MotionAndZoomBlurSpreadWhereTheirContractsSay)
{
    const FilterImage dot = FilterImage::imageWithImage(makeImage(1, 1, [](int, int) { return Pixel{255, 255, 255, 255}; }));
    // Angle 0 is along x: the dot grows by the radius on both sides, 5 + 1 + 5 = 11, and stays one
    // row high.
    const FilterImage moved = apply("CIMotionBlur", dot, {{"inputRadius", 5.0}, {"inputAngle", 0.0}});
    EXPECT_EQ(moved.extent(), Rect(-5, 0, 11, 1));
    // The dot lies at index (8, 2) here. Columns 4 and 12 are within the radius; column 15 is
    // seven pixels away and past the extent.
    const Rendered m = render(moved, Rect(-8, -2, 17, 5));
    EXPECT_GT(m.at(8 - 4, 2).a, 0);
    EXPECT_GT(m.at(8 + 4, 2).a, 0);
    EXPECT_EQ(m.at(8, 3).a, 0); // nothing across the motion
    EXPECT_EQ(m.at(8 + 7, 2).a, 0);

    const FilterImage square = FilterImage::imageWithImage(makeImage(100, 100, [](int, int) { return Pixel{0, 0, 255, 255}; }));
    const FilterImage zoomed = apply("CIZoomBlur", square, {{"inputAmount", 20.0}, {"inputCenter", FilterVector{50, 50}}});
    EXPECT_EQ(zoomed.extent(), Rect(-12.5, -12.5, 125, 125)); // scaled by 1 / (1 - 0.2) about the centre
    // Starting at -13 puts image pixel (50, 50) at index 63. Index 118 is image column 105,
    // between the old edge at 100 and the new one at 112.5, where the streak is only partly
    // opaque.
    const Rendered z = render(zoomed, Rect(-13, -13, 126, 126));
    EXPECT_EQ(z.at(63, 63).a, 255); // the middle keeps its colour
    EXPECT_GT(z.at(13 + 105, 63).a, 0);  // streaks reach past the edge
    EXPECT_LT(z.at(13 + 105, 63).a, 255);
}

TEST(Filters, MaskedVariableBlurFollowsTheMask)
{
    const FilterImage stripes = FilterImage::imageWithImage(
        makeImage(40, 40, [](int x, int) { return x % 4 < 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255}; }));
    auto gradient = Filter::filterWithName("CILinearGradient");
    gradient->setValueForKey(FilterVector{0, 0}, "inputPoint0");
    gradient->setValueForKey(FilterVector{0, 40}, "inputPoint1");
    gradient->setValueForKey(Color::gray(0), "inputColor0");
    gradient->setValueForKey(Color::gray(1), "inputColor1");
    const FilterImage mask = gradient->outputImage();
    // Pixel centres sit half a pixel in, so the ends are not quite 0 and 255: 0.5 / 40 gives about
    // 3 and 39.5 / 40 about 252, both within the tolerance of 4.
    const Rendered g = render(mask, Rect(0, 0, 1, 40));
    EXPECT_NEAR(g.at(0, 0).g, 0, 4);
    EXPECT_NEAR(g.at(0, 39).g, 255, 4);

    auto f = Filter::filterWithName("CIMaskedVariableBlur");
    f->setValueForKey(stripes, "inputImage");
    f->setValueForKey(mask, "inputMask");
    f->setValueForKey(4.0, "inputRadius");
    const FilterImage out = f->outputImage();
    // The extent grows as if the mask were white everywhere, by three times the full radius: 3 x 4
    // = 12 on each side.
    EXPECT_EQ(out.extent(), Rect(-12, -12, 64, 64));
    const Rendered r = render(out, Rect(0, 0, 40, 40));
    // Bottom (mask ~0): the stripes stay; higher up (mask 0.8, sigma 3.2) they are blurred to
    // an even grey (compared un-premultiplied: near the image's edge alpha fades too).
    EXPECT_GT(r.at(20, 0).r, 200);
    EXPECT_LT(r.at(22, 0).r, 60);
    // These columns are one whole period of the stripes, two white and two black, so any contrast
    // left over shows in one of them.
    for (int x : {20, 21, 22, 23}) {
        const Pixel p = r.at(x, 32);
        // Fatal, because the next line divides by this alpha.
        ASSERT_GT(p.a, 0);
        EXPECT_NEAR(p.r * 255.0 / p.a, 128, 12) << x;
    }
}

TEST(Filters, LanczosScaleKeepsFlatColourAndScalesTheExtent)
{
    const FilterImage flat = FilterImage::imageWithImage(makeImage(40, 30, [](int, int) { return Pixel{20, 120, 220, 255}; }));
    const FilterImage half = apply("CILanczosScaleTransform", flat, {{"inputScale", 0.5}});
    EXPECT_EQ(half.extent(), Rect(0, 0, 20, 15));
    const Rendered r = render(half, Rect(0, 0, 20, 15));
    // Taken from the middle: near the edges the filter also sees the transparent surroundings and
    // the colour fades.
    expectPixel(r.at(10, 7), Pixel{20, 120, 220, 255}, 1, "flat");
}

// The whole-bitmap Lanczos agrees with the filter pixel for pixel (to rounding), also at the
// edges where the image fades into the transparent beyond, and for sizes that do not halve.
TEST(Filters, WholeBitmapLanczosAgreesWithTheFilter)
{
    struct Case {
        int w, h;
        double scale;
    };
    // Odd sizes give fractional results: 41 x 27 at one half is 20.5 x 13.5, which std::round
    // takes to 21 x 14. The last case enlarges.
    for (const Case& c : {Case{40, 30, 0.5}, Case{41, 27, 0.5}, Case{64, 48, 0.25}, Case{33, 35, 1.0 / 3}, Case{20, 12, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.scale));
        const Image source = makeImage(c.w, c.h, gradientPixel);
        const int w = int(std::round(c.w * c.scale)), h = int(std::round(c.h * c.scale));
        const Image fast = lanczosScaleImage(source, c.scale, w, h);
        ASSERT_FALSE(fast.isNull());
        ASSERT_EQ(fast.width(), w);
        ASSERT_EQ(fast.height(), h);
        const Rendered slow = render(apply("CILanczosScaleTransform", FilterImage::imageWithImage(source), {{"inputScale", c.scale}}),
                                     Rect(0, 0, w, h));
        // Keeps the largest difference, so a mismatch is reported once per case and not once per
        // pixel.
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The bitmap has its top row first and its own row stride, while slow.at() counts
                // rows from the bottom.
                const uint8_t* q = fast.data() + size_t(h - 1 - y) * fast.bytesPerRow() + size_t(x) * 4;
                const Pixel p = slow.at(x, y);
                worst = std::max({worst, std::abs(q[0] - p.b), std::abs(q[1] - p.g), std::abs(q[2] - p.r), std::abs(q[3] - p.a)});
            }
        EXPECT_LE(worst, 1);
    }
    EXPECT_TRUE(lanczosScaleImage(Image(), 0.5, 1, 1).isNull());
    EXPECT_TRUE(lanczosScaleImage(makeImage(4, 4, gradientPixel), 0, 1, 1).isNull());
    EXPECT_TRUE(lanczosScaleImage(makeImage(4, 4, gradientPixel), 0.5, 0, 2).isNull());
}

TEST(Filters, PageCurlAtTimeZeroIsThePageAndLaterUncoversTheTarget)
{
    const FilterImage page = FilterImage::imageWithImage(makeImage(50, 40, gradientPixel));
    // Builds a new filter for each time, so the three renderings differ in nothing else. The empty
    // target makes uncovered ground readable as alpha 0.
    auto curl = [&](double time) {
        auto f = Filter::filterWithName("CIPageCurlTransition");
        f->setValueForKey(page, "inputImage");
        f->setValueForKey(FilterImage::emptyImage(), "inputTargetImage");
        f->setValueForKey(FilterVector{0, 0, 50, 40}, "inputExtent");
        f->setValueForKey(time, "inputTime");
        f->setValueForKey(3.9269907, "inputAngle");
        f->setValueForKey(8.0, "inputRadius");
        return f->outputImage();
    };
    const FilterImage still = curl(0);
    EXPECT_EQ(still.extent(), Rect(0, 0, 50, 40));
    const Rendered r0 = render(still, Rect(0, 0, 50, 40));
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 50; x += 3)
            expectPixel(r0.at(x, y), gradientPixel(x, y), 1, "time 0");
    const Rendered r1 = render(curl(0.4), Rect(0, 0, 50, 40));
    // The curl starts at the corner the angle (225 degrees) points to: the bottom left is
    // uncovered, the top right still lies flat.
    EXPECT_EQ(r1.at(0, 0).a, 0);
    expectPixel(r1.at(49, 39), gradientPixel(49, 39), 1, "flat corner");
    const Rendered r2 = render(curl(1), Rect(0, 0, 50, 40));
    EXPECT_EQ(r2.at(25, 20).a, 0);
}

TEST(Filters, GlassDistortionWithFlatTextureChangesNothing)
{
    const FilterImage image = FilterImage::imageWithImage(makeImage(30, 30, gradientPixel));
    // A constant texture has slope 0, so the sampled pixel may not move at all, hence the
    // tolerance of 0.
    const FilterImage flat = FilterImage::imageWithImage(makeImage(8, 8, [](int, int) { return Pixel{90, 90, 90, 255}; }));
    const Rendered r = render(apply("CIGlassDistortion", image, {{"inputTexture", flat}, {"inputCenter", FilterVector{0, 0}}}),
                              Rect(0, 0, 30, 30));
    expectPixel(r.at(11, 17), gradientPixel(11, 17), 0, "flat texture");
    // A ramp texture shifts the picture by scale x slope: slope 1/255 per pixel x 255 = 1 px.
    const FilterImage ramp = FilterImage::imageWithImage(makeImage(64, 8, [](int x, int) { return Pixel{x, x, x, 255}; }));
    const Rendered s = render(apply("CIGlassDistortion", image,
                                    {{"inputTexture", ramp}, {"inputCenter", FilterVector{0, 0}}, {"inputScale", 255.0}}),
                              Rect(0, 0, 30, 30));
    // Pixel 11 shows what was at 12: the sample point moves towards the brighter side of the
    // texture.
    expectPixel(s.at(11, 17), gradientPixel(12, 17), 1, "shift by one");
    // No texture: the image itself.
    EXPECT_EQ(apply("CIGlassDistortion", image).extent(), image.extent());
}

TEST(ImageRenderer, TexturesRoundTripWithTheirRowOrder)
{
    auto texture = gpu::Texture::create(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::BGRA8Unorm, 6, 4), nullptr);
    // Blue tells the row and green the column, in steps of 40 up to 120 and 200, so a mix-up of
    // rows or columns changes the bytes.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 6; ++x) {
            uint8_t* p = texture->row(y) + x * 4;
            p[0] = uint8_t(y * 40), p[1] = uint8_t(x * 40), p[2] = 0, p[3] = 255;
        }
    const FilterImage image = FilterImage::imageWithTexture(*texture);
    EXPECT_EQ(image.extent(), Rect(0, 0, 6, 4));
    const Rendered r = render(image, Rect(0, 0, 6, 4));
    EXPECT_EQ(r.at(0, 0).b, 0);   // texture row 0 is the bottom
    EXPECT_EQ(r.at(0, 3).b, 120);
    auto out = gpu::Texture::create(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::BGRA8Unorm, 6, 4), nullptr);
    ASSERT_TRUE(ImageRenderer::renderToTexture(image, *out, Rect(0, 0, 6, 4), false));
    // Without a flip the texture comes back byte for byte. The comparison covers 4 rows of 24
    // bytes and counts on both textures storing them without gaps.
    EXPECT_EQ(0, std::memcmp(out->bytes(), texture->bytes(), 6 * 4 * 4));
    ASSERT_TRUE(ImageRenderer::renderToTexture(image, *out, Rect(0, 0, 6, 4), true));
    // Flipped, row 0 holds what was row 3: blue 3 x 40 = 120.
    EXPECT_EQ(out->row(0)[0], 120);
    const Image bitmap = ImageRenderer::createImage(image, Rect(0, 0, 6, 4));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.data()[0], 120); // bitmaps hold the top row first
}

TEST(ImageRenderer, RefusesBadRequestsWithoutCrashing)
{
    const FilterImage image = FilterImage::imageWithColor(Color::white());
    // Filled with 7 so that writing by a refused request can be noticed. A picture of 4 x 4 pixels
    // needs rows of 16 bytes, the stride used in most calls below.
    std::vector<uint8_t> bytes(64 * 4, 7);
    EXPECT_FALSE(ImageRenderer::render(FilterImage(), bytes.data(), 16, Rect(0, 0, 4, 4)));
    EXPECT_FALSE(ImageRenderer::render(image, nullptr, 16, Rect(0, 0, 4, 4)));
    // A width of 0.2 leaves no whole pixel to render.
    EXPECT_FALSE(ImageRenderer::render(image, bytes.data(), 16, Rect(0, 0, 0.2, 4)));
    EXPECT_FALSE(ImageRenderer::render(image, bytes.data(), 16, Rect(std::nan(""), 0, 4, 4)));
    EXPECT_FALSE(ImageRenderer::render(image, bytes.data(), 8, Rect(0, 0, 4, 4))); // rows too short
    // A blur whose reach would need an absurd buffer fails cleanly and leaves the bytes alone.
    const FilterImage huge = apply("CIGaussianBlur", image, {{"inputRadius", 1e7}});
    EXPECT_FALSE(ImageRenderer::render(huge, bytes.data(), 16, Rect(0, 0, 4, 4)));
    // This byte is looked at after all the refused calls, so it covers the earlier ones too.
    EXPECT_EQ(bytes[0], 7);
    // An empty image renders as transparent.
    EXPECT_TRUE(ImageRenderer::render(FilterImage::emptyImage(), bytes.data(), 16, Rect(0, 0, 4, 4)));
    // Here the render succeeds and overwrites the 7: an empty image is not an error.
    EXPECT_EQ(bytes[3], 0);
}

namespace {

// The rendered bytes of `rect` (rows from the top), made of the pieces between `cuts`: rows
// from the rect's bottom when `rows`, else columns from its left.
std::vector<uint8_t> renderedInPieces(const FilterImage& image, const Rect& rect, const std::vector<int>& cuts, bool rows)
{
    const int w = int(rect.size.width), h = int(rect.size.height);
    std::vector<uint8_t> bytes(size_t(w) * h * 4);
    // Each neighbouring pair of cuts is one piece, so the list has to rise from 0 to the full
    // height or width; a part left out would stay zero. {0, 37, 101} gives bands of 37 and 64
    // rows.
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int from = cuts[i], to = cuts[i + 1];
        const Rect piece = rows ? Rect(rect.origin.x, rect.origin.y + from, w, to - from)
                                : Rect(rect.origin.x + from, rect.origin.y, to - from, h);
        const Rendered part = render(image, piece);
        for (int y = 0; y < part.h; ++y) {
            // Bands count from the bottom, bytes from the top. With h = 300 and the band from 37
            // to 101, the first line of the part is 63 + 37 = 100 rows up and goes to row 199; its
            // last line goes to row 262. Columns keep their row and shift by `from` pixels
            // instead.
            const int row = rows ? h - 1 - (from + (part.h - 1 - y)) : y;
            std::memcpy(&bytes[(size_t(row) * w + (rows ? 0 : from)) * 4], &part.bytes[size_t(y) * part.w * 4],
                        size_t(part.w) * 4);
        }
    }
    return bytes;
}

} // namespace

// A filter's pixels of a rectangle do not depend on what else is asked with them: a picture
// rendered whole and one pieced together from bands of rows, or from columns, cut at odd places,
// agree byte for byte, for every named filter with every image input given a picture with
// detail everywhere. The two blurs on the recursive Gaussian start it from the edge of the area
// asked for (grown by the blur's support), so their pixels may differ by one level.
TEST(Filters, EveryNamedFilterGivesTheSamePixelsWhateverElseIsAsked)
{
    const FilterImage detail = FilterImage::imageWithImage(makeImage(340, 300, gradientPixel));
    const FilterImage other = FilterImage::imageWithImage(
        makeImage(330, 290, [](int x, int y) { return Pixel{(x * 3) % 200, (y * 5) % 200, ((x ^ y) * 7) % 200, 200 + (x + y) % 56}; }));
    // The first area is the picture itself; the second begins left of it at x = -23, so ground
    // outside the picture is cut too. Some cuts leave very thin strips: one row from 199 to 200,
    // one column from 0 to 1, two columns from 299 to 301.
    const struct {
        Rect rect;
        std::vector<int> rowCuts, columnCuts;
    } areas[] = {
        {Rect(0, 0, 340, 300), {0, 37, 101, 199, 200, 300}, {0, 1, 129, 255, 340}},
        {Rect(-23, 11, 301, 257), {0, 3, 120, 121, 257}, {0, 150, 299, 301}},
    };
    // Goes through the catalogue itself, so a filter registered later is tested without a change
    // here.
    for (const std::string& name : Filter::filterNames()) {
        auto f = Filter::filterWithName(name);
        bool first = true;
        for (const std::string& key : f->inputKeys()) {
            f->setValueForKey(first ? detail : other, key); // refused for keys that are not images
            first = false;
        }
        if (name == "CIPageCurlTransition") {
            // The page lifted across rows and columns: its back, its shading and the target show.
            f->setValueForKey(0.4, "inputTime");
            f->setValueForKey(2.3, "inputAngle");
            f->setValueForKey(40.0, "inputRadius");
        }
        const FilterImage out = f->outputImage();
        if (out.isNull())
            continue;
        const int tolerance = name == "CIGaussianBlur" || name == "CIMaskedVariableBlur" ? 1 : 0;
        for (const auto& area : areas) {
            // Rendered once for each area and used as the reference for both ways of cutting.
            const Rendered whole = render(out, area.rect);
            for (const bool rows : {true, false}) {
                const auto pieced = renderedInPieces(out, area.rect, rows ? area.rowCuts : area.columnCuts, rows);
                int worst = 0;
                // The size stands for "none found yet". `worst` exceeds the tolerance exactly when
                // firstAt has been set, so a failure message never prints the placeholder.
                size_t firstAt = pieced.size();
                for (size_t i = 0; i < pieced.size(); ++i) {
                    const int d = std::abs(int(pieced[i]) - int(whole.bytes[i]));
                    if (d > tolerance && firstAt == pieced.size())
                        firstAt = i;
                    worst = std::max(worst, d);
                }
                // The pixel number counts from the top left: in an area 340 wide, 1000 is column
                // 320 of row 2, both counted from 0.
                EXPECT_LE(worst, tolerance) << name << (rows ? " in rows" : " in columns") << " over " << area.rect.origin.x
                                            << ", " << area.rect.origin.y << ": first at pixel " << firstAt / 4;
            }
        }
    }
}
