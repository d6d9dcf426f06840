// Stylising filters: square and hexagonal pixellation, our CMYK halftone and dot screen, and
// our glass distortion.

#include "platform/imaging/FilterDefinition.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <tbb/task_arena.h>

namespace platform::imaging {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point held inside the pixel centres of an extent (edge cells keep a colour).
Point clampInto(Point p, const Rect& e)
{
    if (e.isNull() || recipes::isInfiniteExtent(e))
        return p;
    const Rect s = rectStandardize(e);
    return Point(std::clamp(p.x, s.origin.x + 0.5, std::max(s.origin.x + 0.5, s.origin.x + s.size.width - 0.5)),
                 std::clamp(p.y, s.origin.y + 0.5, std::max(s.origin.y + 0.5, s.origin.y + s.size.height - 0.5)));
}

// Square cells of side inputScale with corners on inputCenter + k x scale; each cell takes
// the colour at its centre (held inside the image). Scale below 1 acts as 1.
FilterImage pixellate(const FilterImage& image, Point c, double scale)
{
    const double s = std::max(1.0, scale);
    const Rect e = image.extent();
    return FilterImage(recipes::warp(
        image.recipe(),
        [=](Point p) {
            const Point centre(c.x + (std::floor((p.x - c.x) / s) + 0.5) * s, c.y + (std::floor((p.y - c.y) / s) + 0.5) * s);
            return clampInto(centre, e);
        },
        e));
}

// Our hexagonal pixellation: pointy-top hexagons whose centres are inputScale apart along a
// row, one centre on inputCenter; each hexagon takes the colour at its centre (held inside the
// image). The extent grows by one scale on every side, so border hexagons stay whole.
FilterImage hexagonal(const FilterImage& image, Point c, double scale)
{
    const double s = std::max(1.0, scale);
    const double size = s / std::sqrt(3.0); // centre to corner
    const Rect e = image.extent();
    const Rect extent = e.isNull() || recipes::isInfiniteExtent(e) ? e : rectInset(e, -s, -s);
    return FilterImage(recipes::warp(
        image.recipe(),
        [=](Point p) {
            const double x = p.x - c.x, y = p.y - c.y;
            const double q = (std::sqrt(3.0) / 3 * x - y / 3) / size, r = (2.0 / 3 * y) / size;
            // Cube rounding to the nearest hexagon.
            double cx = q, cz = r, cy = -q - r;
            double rx = std::round(cx), ry = std::round(cy), rz = std::round(cz);
            const double dx = std::abs(rx - cx), dy = std::abs(ry - cy), dz = std::abs(rz - cz);
            if (dx > dy && dx > dz)
                rx = -ry - rz;
            else if (dy <= dz)
                rz = -rx - ry;
            const Point centre(c.x + size * std::sqrt(3.0) * (rx + rz / 2), c.y + size * 1.5 * rz);
            return clampInto(centre, e);
        },
        extent));
}

// Coverage of one screen at p: dots on a square grid of side `width` turned by `angle` about
// `centre`, each dot's area the fraction `ink` of its cell, edges softened over
// max(1, (1 - sharpness) x width / 2) pixels.
float screenCoverage(Point p, Point centre, double angle, double width, double sharpness, float ink)
{
    if (ink <= 0)
        return 0;
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double x = p.x - centre.x, y = p.y - centre.y;
    const double u = ca * x + sa * y, v = -sa * x + ca * y;
    const double du = u - (std::floor(u / width) + 0.5) * width, dv = v - (std::floor(v / width) + 0.5) * width;
    const double distance = std::hypot(du, dv);
    const double radius = width * std::sqrt(std::min(1.0f, ink) / kPi) * (ink >= 1 ? 1.5 : 1.0);
    const double soft = std::max(1.0, (1 - std::clamp(sharpness, 0.0, 1.0)) * width / 2);
    return float(std::clamp((radius - distance) / soft + 0.5, 0.0, 1.0));
}

// Our CMYK halftone: inks from the straight colour (k = GCR x min(c, m, y); UCR x k taken off
// c, m and y), four dot screens of inputWidth at inputAngle + 15, 75, 0 and 45 degrees for
// cyan, magenta, yellow and black, printed on white: R = (1 - C)(1 - K), G = (1 - M)(1 - K),
// B = (1 - Y)(1 - K); alpha kept. Width below 1 acts as 1.
FilterImage halftone(const FilterImage& image, Point centre, double width, double angle, double sharpness, double gcr,
                     double ucr)
{
    const double w = std::max(1.0, width);
    RecipePointer input = image.recipe();
    const double deg = kPi / 180;
    return FilterImage(recipes::custom(image.extent(), [=](PixelBuffer& out) {
        const PixelBuffer in = input->evaluate(out.rect());
        const PixelRect r = out.rect();
        for (std::int64_t y = r.y; y < r.maxY(); ++y)
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const Rgba s = recipes::unpremultiply(in.at(x, y));
                if (s[3] <= 0)
                    continue;
                float c = 1 - s[0], m = 1 - s[1], ye = 1 - s[2];
                const float k = float(std::clamp(gcr, 0.0, 1.0)) * std::min({c, m, ye});
                const float under = float(std::clamp(ucr, 0.0, 1.0)) * k;
                c -= under, m -= under, ye -= under;
                const Point p(x + 0.5, y + 0.5);
                const float cc = screenCoverage(p, centre, angle + 15 * deg, w, sharpness, c);
                const float mc = screenCoverage(p, centre, angle + 75 * deg, w, sharpness, m);
                const float yc = screenCoverage(p, centre, angle, w, sharpness, ye);
                const float kc = screenCoverage(p, centre, angle + 45 * deg, w, sharpness, k);
                const Rgba v = recipes::premultiply(Rgba{(1 - cc) * (1 - kc), (1 - mc) * (1 - kc), (1 - yc) * (1 - kc), s[3]});
                std::copy(v.begin(), v.end(), out.pixel(x, y));
            }
    }));
}

// Our dot screen: black dots of ink 1 - luma (straight colour) on white, one screen of
// inputWidth at inputAngle; alpha kept.
FilterImage dotScreen(const FilterImage& image, Point centre, double width, double angle, double sharpness)
{
    const double w = std::max(1.0, width);
    return FilterImage(recipes::custom(image.extent(), [=, input = image.recipe()](PixelBuffer& out) {
        const PixelBuffer in = input->evaluate(out.rect());
        const PixelRect r = out.rect();
        for (std::int64_t y = r.y; y < r.maxY(); ++y)
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const Rgba s = recipes::unpremultiply(in.at(x, y));
                if (s[3] <= 0)
                    continue;
                const float ink = 1 - (0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2]);
                const float g = 1 - screenCoverage(Point(x + 0.5, y + 0.5), centre, angle, w, sharpness, ink);
                const Rgba v = recipes::premultiply(Rgba{g, g, g, s[3]});
                std::copy(v.begin(), v.end(), out.pixel(x, y));
            }
    }));
}

// Our glass distortion: the texture repeats over the plane with its extent's size as the
// period, its extent's origin placed on inputCenter; L is the texture's grey (luma of the
// premultiplied colour). Each pixel samples the input (bilinear) displaced by
// inputScale x (L(p + x) - L(p - x), L(p + y) - L(p - y)) / 2 (the grey's slope, one pixel
// either side). Without a texture, or with an empty or unbounded one, the input is returned.
FilterImage glass(const FilterImage& image, const FilterImage& texture, Point centre, double scale)
{
    const Rect te = texture.extent();
    if (texture.isNull() || rectIsEmpty(te) || recipes::isInfiniteExtent(te))
        return image;
    struct Shared {
        std::once_flag once;
        std::vector<float> grey;
        std::int64_t w = 0, h = 0;
    };
    auto shared = std::make_shared<Shared>();
    RecipePointer tex = texture.recipe();
    const PixelRect tp = PixelRect::covering(te);
    auto greyAt = [shared](double x, double y) {
        // Bilinear on the wrapped grey.
        const double fx = x - 0.5, fy = y - 0.5;
        const double x0 = std::floor(fx), y0 = std::floor(fy);
        const float tx = float(fx - x0), ty = float(fy - y0);
        auto g = [&](double xi, double yi) {
            std::int64_t a = std::int64_t(xi) % shared->w, b = std::int64_t(yi) % shared->h;
            if (a < 0)
                a += shared->w;
            if (b < 0)
                b += shared->h;
            return shared->grey[size_t(b * shared->w + a)];
        };
        return (g(x0, y0) * (1 - tx) + g(x0 + 1, y0) * tx) * (1 - ty) + (g(x0, y0 + 1) * (1 - tx) + g(x0 + 1, y0 + 1) * tx) * ty;
    };
    return FilterImage(recipes::warp(
        image.recipe(),
        [=](Point p) {
            std::call_once(shared->once, [&] {
                // Isolated: the texture's own parallel rows must not let this thread, while it waits
                // for them, pick up another row of the warp, which would wait on this same once
                // flag on this same thread for ever.
                const PixelBuffer b = tbb::this_task_arena::isolate([&] { return tex->evaluate(tp); });
                shared->w = tp.width, shared->h = tp.height;
                shared->grey.resize(size_t(tp.area()));
                for (std::int64_t i = 0; i < tp.area(); ++i) {
                    const float* q = b.data() + i * 4;
                    shared->grey[size_t(i)] = 0.299f * q[0] + 0.587f * q[1] + 0.114f * q[2];
                }
            });
            const double u = p.x - centre.x, v = p.y - centre.y;
            const double gx = (greyAt(u + 1, v) - greyAt(u - 1, v)) / 2, gy = (greyAt(u, v + 1) - greyAt(u, v - 1)) / 2;
            return Point(p.x + scale * gx, p.y + scale * gy);
        },
        image.extent()));
}

} // namespace

void addStylizeFilters(FilterDefinitions& d)
{
    d.push_back(FilterDefinition{"CIPixellate",
                                 {imageParameter("inputImage"), vectorParameter("inputCenter", FilterVector{150, 150}),
                                  numberParameter("inputScale", 8)},
                                 [](const FilterInputs& in) {
                                     return pixellate(in.image("inputImage"), in.point("inputCenter"), in.number("inputScale"));
                                 }});
    d.push_back(FilterDefinition{"CIHexagonalPixellate",
                                 {imageParameter("inputImage"), vectorParameter("inputCenter", FilterVector{150, 150}),
                                  numberParameter("inputScale", 8)},
                                 [](const FilterInputs& in) {
                                     return hexagonal(in.image("inputImage"), in.point("inputCenter"), in.number("inputScale"));
                                 }});
    d.push_back(FilterDefinition{
        "CICMYKHalftone",
        {imageParameter("inputImage"), vectorParameter("inputCenter", FilterVector{150, 150}), numberParameter("inputWidth", 6),
         numberParameter("inputAngle", 0), numberParameter("inputSharpness", 0.7), numberParameter("inputGCR", 1),
         numberParameter("inputUCR", 0.5)},
        [](const FilterInputs& in) {
            return halftone(in.image("inputImage"), in.point("inputCenter"), in.number("inputWidth"), in.number("inputAngle"),
                            in.number("inputSharpness"), in.number("inputGCR"), in.number("inputUCR"));
        }});
    d.push_back(FilterDefinition{
        "CIDotScreen",
        {imageParameter("inputImage"), vectorParameter("inputCenter", FilterVector{150, 150}), numberParameter("inputAngle", 0),
         numberParameter("inputWidth", 6), numberParameter("inputSharpness", 0.7)},
        [](const FilterInputs& in) {
            return dotScreen(in.image("inputImage"), in.point("inputCenter"), in.number("inputWidth"), in.number("inputAngle"),
                             in.number("inputSharpness"));
        }});
    d.push_back(FilterDefinition{"CIGlassDistortion",
                                 {imageParameter("inputImage"), imageParameter("inputTexture", true),
                                  vectorParameter("inputCenter", FilterVector{150, 150}), numberParameter("inputScale", 200)},
                                 [](const FilterInputs& in) {
                                     return glass(in.image("inputImage"), in.image("inputTexture"), in.point("inputCenter"),
                                                  in.number("inputScale"));
                                 }});
}

} // namespace platform::imaging
