// Blurs: the Gaussian (the device's GaussianBlur on float pixels), a masked variable blur, and
// our motion and zoom blurs.

#include "platform/gpu/GaussianBlur.h"
#include "platform/imaging/FilterDefinition.h"

#include <algorithm>
#include <cmath>

namespace platform::imaging {

namespace {

using gpu::GaussianBlur;
using recipes::infiniteExtent;
using recipes::isInfiniteExtent;

Rect grownExtent(const Rect& e, double dx, double dy)
{
    if (e.isNull() || isInfiniteExtent(e))
        return e;
    return rectInset(e, -dx, -dy);
}

// The input over `out` plus the blur's reach, blurred with each sigma; levels[0] is unblurred.
std::vector<PixelBuffer> blurredLevels(const RecipePointer& input, const PixelRect& out, const std::vector<double>& sigmas)
{
    const double largest = sigmas.empty() ? 0 : *std::max_element(sigmas.begin(), sigmas.end());
    const std::int64_t reach = GaussianBlur::supportRadius(largest);
    const PixelRect need = out.grownBy(reach, reach).intersection(input->pixelExtent());
    const PixelRect area = out.unionWith(need);
    PixelBuffer base(area);
    if (!need.isEmpty())
        base.copyFrom(input->evaluate(need));
    std::vector<PixelBuffer> levels;
    levels.push_back(base);
    for (double sigma : sigmas) {
        PixelBuffer b = base;
        GaussianBlur::blurRGBAFloat(b.data(), int(area.width), int(area.height), b.strideFloats(), sigma);
        levels.push_back(std::move(b));
    }
    return levels;
}

FilterImage gaussian(const FilterImage& image, double sigma)
{
    if (sigma <= 0)
        return image;
    const std::int64_t grow = std::int64_t(std::ceil(3 * sigma));
    RecipePointer input = image.recipe();
    return FilterImage(recipes::custom(grownExtent(image.extent(), double(grow), double(grow)), [input, sigma](PixelBuffer& out) {
        std::vector<PixelBuffer> levels = blurredLevels(input, out.rect(), {sigma});
        out.copyFrom(levels.back());
    }));
}

// Our look for the masked variable blur: the blur at a pixel has sigma = inputRadius x m,
// m the mask's grey (luma of its premultiplied colour, 0 outside the mask). It is made from
// N + 1 levels of sigma radius x k / N (N = ceil(radius / 2), 1...8), mixed linearly between
// the two levels around the pixel's sigma. The extent grows by 3 x radius.
FilterImage maskedVariable(const FilterImage& image, const FilterImage& mask, double radius)
{
    if (radius <= 0)
        return image;
    const int n = int(std::clamp(std::ceil(radius / 2), 1.0, 8.0));
    const double grow = std::ceil(3 * radius);
    RecipePointer input = image.recipe(), maskRecipe = mask.recipe();
    return FilterImage(recipes::custom(grownExtent(image.extent(), grow, grow), [=](PixelBuffer& out) {
        std::vector<double> sigmas;
        for (int k = 1; k <= n; ++k)
            sigmas.push_back(radius * k / n);
        const std::vector<PixelBuffer> levels = blurredLevels(input, out.rect(), sigmas);
        const PixelBuffer m = maskRecipe->evaluate(out.rect());
        const PixelRect r = out.rect();
        for (std::int64_t y = r.y; y < r.maxY(); ++y)
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const float* mp = m.pixel(x, y);
                const float grey = recipes::clamp01(0.299f * mp[0] + 0.587f * mp[1] + 0.114f * mp[2]);
                const float s = grey * float(n);
                const int k0 = std::min(int(s), n - 1);
                const float t = std::min(1.0f, s - float(k0));
                const float* a = levels[size_t(k0)].pixel(x, y);
                const float* b = levels[size_t(k0 + 1)].pixel(x, y);
                float* o = out.pixel(x, y);
                for (int c = 0; c < 4; ++c)
                    o[c] = a[c] + (b[c] - a[c]) * t;
            }
    }));
}

// Averages `count` bilinear samples of `in` at the points point(i) (i = 0 ... count - 1).
template <class PointAt>
void averageSamples(const PixelBuffer& in, float* out, int count, PointAt point)
{
    float acc[4] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const Point p = point(i);
        const Rgba v = in.sample(p.x, p.y);
        for (int c = 0; c < 4; ++c)
            acc[c] += v[c];
    }
    for (int c = 0; c < 4; ++c)
        out[c] = acc[c] / float(count);
}

// Our motion blur: the average of n bilinear samples evenly spaced on the segment
// p + t (cos a, sin a), t in [-r, r], n = min(ceil(2 r) + 1, 129) (a sample per pixel of
// length up to 128 samples). The extent grows by r |cos a| and r |sin a|.
FilterImage motion(const FilterImage& image, double radius, double angle)
{
    if (radius <= 0)
        return image;
    const double dx = std::cos(angle) * radius, dy = std::sin(angle) * radius;
    const int n = int(std::min(std::ceil(2 * radius) + 1, 129.0));
    RecipePointer input = image.recipe();
    return FilterImage(recipes::custom(grownExtent(image.extent(), std::abs(dx), std::abs(dy)), [=](PixelBuffer& out) {
        const PixelRect r = out.rect();
        const std::int64_t gx = std::int64_t(std::ceil(std::abs(dx))) + 1, gy = std::int64_t(std::ceil(std::abs(dy))) + 1;
        const PixelRect need = r.grownBy(gx, gy).intersection(input->pixelExtent());
        if (need.isEmpty())
            return;
        const PixelBuffer in = input->evaluate(need);
        for (std::int64_t y = r.y; y < r.maxY(); ++y)
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                averageSamples(in, out.pixel(x, y), n, [&](int i) {
                    const double t = n == 1 ? 0.0 : -1.0 + 2.0 * i / (n - 1);
                    return Point(cx + t * dx, cy + t * dy);
                });
            }
    }));
}

} // namespace

// Our zoom blur: with a = clamp(amount / 100, 0, 0.9), an output pixel p is the average of
// n samples at c + (p - c) s for s evenly from 1 down to 1 - a (n = ceil(a |p - c|) + 1, at
// most 64): streaks towards the centre c whose length grows with the distance. The extent is
// the bounding box of the input extent and the input extent scaled by 1 / (1 - a) about c.
static Rect zoomBlurExtent(const Rect& e, Point c, double amount)
{
    if (e.isNull() || isInfiniteExtent(e))
        return e;
    const double a = std::clamp(amount / 100, 0.0, 0.9);
    const double k = 1 / (1 - a);
    const Rect scaled(c.x + (e.origin.x - c.x) * k, c.y + (e.origin.y - c.y) * k, e.size.width * k, e.size.height * k);
    return rectUnion(e, scaled);
}

namespace {

FilterImage zoom(const FilterImage& image, Point c, double amount)
{
    const double a = std::clamp(amount / 100, 0.0, 0.9);
    if (a <= 0)
        return image;
    RecipePointer input = image.recipe();
    return FilterImage(recipes::custom(zoomBlurExtent(image.extent(), c, amount), [=](PixelBuffer& out) {
        const PixelRect r = out.rect();
        // Samples lie between the centre and the pixel: the rect and the centre bound them.
        const PixelRect need =
            r.unionWith(PixelRect::covering(Rect(c.x - 1, c.y - 1, 2, 2))).grownBy(1, 1).intersection(input->pixelExtent());
        if (need.isEmpty())
            return;
        const PixelBuffer in = input->evaluate(need);
        for (std::int64_t y = r.y; y < r.maxY(); ++y)
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const double px = x + 0.5 - c.x, py = y + 0.5 - c.y;
                const int n = int(std::min(std::ceil(a * std::hypot(px, py)) + 1, 64.0));
                averageSamples(in, out.pixel(x, y), n, [&](int i) {
                    const double s = n == 1 ? 1.0 : 1.0 - a * i / (n - 1);
                    return Point(c.x + px * s, c.y + py * s);
                });
            }
    }));
}

} // namespace

void addBlurFilters(FilterDefinitions& d)
{
    // Gaussian with sigma = inputRadius; the extent grows by ceil(3 sigma) on every side.
    d.push_back(FilterDefinition{"CIGaussianBlur", {imageParameter("inputImage"), numberParameter("inputRadius", 10)},
                                 [](const FilterInputs& in) {
                                     return gaussian(in.image("inputImage"), in.number("inputRadius"));
                                 }});
    d.push_back(FilterDefinition{
        "CIMaskedVariableBlur",
        {imageParameter("inputImage"), imageParameter("inputMask"), numberParameter("inputRadius", 5)},
        [](const FilterInputs& in) {
            return maskedVariable(in.image("inputImage"), in.image("inputMask"), in.number("inputRadius"));
        }});
    d.push_back(FilterDefinition{
        "CIMotionBlur", {imageParameter("inputImage"), numberParameter("inputRadius", 20), numberParameter("inputAngle", 0)},
        [](const FilterInputs& in) {
            return motion(in.image("inputImage"), in.number("inputRadius"), in.number("inputAngle"));
        }});
    d.push_back(FilterDefinition{"CIZoomBlur",
                                 {imageParameter("inputImage"), vectorParameter("inputCenter", FilterVector{150, 150}),
                                  numberParameter("inputAmount", 20)},
                                 [](const FilterInputs& in) {
                                     return zoom(in.image("inputImage"), in.point("inputCenter"), in.number("inputAmount"));
                                 }});
}

} // namespace platform::imaging
