// Our page curl.
//
// Contract. The page is inputImage over the rectangle E = inputExtent; d = (cos a, sin a)
// with a = inputAngle. Along d the page spans s_min...s_max (its corners' projections); the
// fold line sits at L = s_max - t (s_max - s_min + pi r) with t = inputTime held to 0...1 and
// r = inputRadius (at least 1): at t = 0 nothing is lifted, at t = 1 the page has left E.
// Page points beyond the line (u = s - L > 0) are rolled round a cylinder of radius r lying on
// the line and then laid back flat, face down, towards -d. For an output pixel with offset
// x = s - L:
// - 0 <= x <= r: the upper half of the cylinder shows the page's back at
//   u = r (pi - asin(x / r)); where that part of the page does not exist, the lower half shows
//   the front at u = r asin(x / r), darkened to 85 %.
// - x < 0: the flat laid-back part shows the back at u = pi r - x; where it does not exist,
//   the page lies unmoved (front at the pixel itself).
// - Everywhere else, or where no page point exists: inputTargetImage (unset: transparent).
// The page point at offset u is p + (u - x) d. The back shows inputBacksideImage (unset: the
// front image) at that page point, darkened by k = 0.65 + 0.35 x / r on the cylinder and
// k = 0.8 when flat; on the cylinder inputShadingImage, when set, is sampled across its extent
// at the fraction x / r (halfway up) and laid source-atop over the back. The output extent is
// E.

#include "platform/imaging/FilterDefinition.h"

#include <algorithm>
#include <cmath>

namespace platform::imaging {

namespace {

constexpr double kPi = 3.14159265358979323846;

FilterImage pageCurl(const FilterInputs& in)
{
    const FilterImage front = in.image("inputImage");
    FilterImage back = in.image("inputBacksideImage");
    if (back.isNull())
        back = front;
    const FilterImage target = in.image("inputTargetImage");
    const FilterImage shading = in.image("inputShadingImage");
    const Rect e = rectStandardize(in.vector("inputExtent").rect());
    if (rectIsEmpty(e))
        return FilterImage::emptyImage();
    const double angle = in.number("inputAngle");
    const double radius = std::max(1.0, in.number("inputRadius"));
    const double time = std::clamp(in.number("inputTime"), 0.0, 1.0);
    const Point d(std::cos(angle), std::sin(angle));
    double smin = HUGE_VAL, smax = -HUGE_VAL;
    for (Point c : {e.origin, Point(e.origin.x + e.size.width, e.origin.y), Point(e.origin.x, e.origin.y + e.size.height),
                    Point(e.origin.x + e.size.width, e.origin.y + e.size.height)}) {
        const double s = c.x * d.x + c.y * d.y;
        smin = std::min(smin, s), smax = std::max(smax, s);
    }
    const double line = smax - time * (smax - smin + kPi * radius);
    RecipePointer frontR = front.recipe(), backR = back.recipe();
    RecipePointer targetR = target.isNull() ? nullptr : target.recipe();
    RecipePointer shadingR = shading.isNull() ? nullptr : shading.recipe();
    const Rect shadingExtent = shading.isNull() ? Rect::null() : shading.extent();

    return FilterImage(recipes::custom(e, [=](PixelBuffer& out) {
        // Page points always lie in E.
        const PixelRect page = PixelRect::covering(e);
        const PixelBuffer frontPixels = frontR->evaluate(page);
        const PixelBuffer backPixels = backR == frontR ? PixelBuffer() : backR->evaluate(page);
        const PixelBuffer& backSource = backR == frontR ? frontPixels : backPixels;
        const PixelBuffer targetPixels = targetR ? targetR->evaluate(out.rect()) : PixelBuffer();
        PixelBuffer shadingPixels;
        if (shadingR && !rectIsEmpty(shadingExtent) && !recipes::isInfiniteExtent(shadingExtent))
            shadingPixels = shadingR->evaluate(PixelRect::covering(shadingExtent));
        auto inPage = [&](Point q) {
            return q.x >= e.origin.x && q.x <= e.origin.x + e.size.width && q.y >= e.origin.y && q.y <= e.origin.y + e.size.height;
        };
        auto darken = [](Rgba c, double k) {
            for (int i = 0; i < 3; ++i)
                c[i] = float(c[i] * k);
            return c;
        };
        const PixelRect r = out.rect();
        for (std::int64_t y = r.y; y < r.maxY(); ++y)
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const Point p(x + 0.5, y + 0.5);
                const double off = p.x * d.x + p.y * d.y - line;
                auto pagePoint = [&](double u) { return Point(p.x + (u - off) * d.x, p.y + (u - off) * d.y); };
                Rgba v{0, 0, 0, 0};
                bool done = false;
                if (off >= 0 && off <= radius) {
                    const double theta = std::asin(std::min(1.0, off / radius));
                    const Point qb = pagePoint(radius * (kPi - theta));
                    if (inPage(qb)) {
                        v = darken(backSource.sample(qb.x, qb.y), 0.65 + 0.35 * off / radius);
                        if (shadingPixels.rect().area() > 0) {
                            const Rgba s = shadingPixels.sample(shadingExtent.origin.x + shadingExtent.size.width * off / radius,
                                                                shadingExtent.origin.y + shadingExtent.size.height / 2);
                            for (int c = 0; c < 3; ++c)
                                v[c] = s[c] * v[3] + v[c] * (1 - s[3]);
                        }
                        done = true;
                    } else {
                        const Point qf = pagePoint(radius * theta);
                        if (inPage(qf)) {
                            v = darken(frontPixels.sample(qf.x, qf.y), 0.85);
                            done = true;
                        }
                    }
                } else if (off < 0) {
                    const Point qb = pagePoint(kPi * radius - off);
                    if (inPage(qb)) {
                        v = darken(backSource.sample(qb.x, qb.y), 0.8);
                        done = true;
                    } else if (inPage(p)) {
                        v = frontPixels.sample(p.x, p.y);
                        done = true;
                    }
                }
                if (!done && targetR)
                    v = targetPixels.at(x, y);
                std::copy(v.begin(), v.end(), out.pixel(x, y));
            }
    }));
}

} // namespace

void addTransitionFilters(FilterDefinitions& d)
{
    d.push_back(FilterDefinition{"CIPageCurlTransition",
                                 {imageParameter("inputImage"), imageParameter("inputTargetImage", true),
                                  imageParameter("inputBacksideImage", true), imageParameter("inputShadingImage", true),
                                  vectorParameter("inputExtent", FilterVector{0, 0, 300, 300}), numberParameter("inputTime", 0),
                                  numberParameter("inputAngle", 0), numberParameter("inputRadius", 100)},
                                 pageCurl});
}

} // namespace platform::imaging
