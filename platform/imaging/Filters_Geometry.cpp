// Geometric filters: affine transform, crop, perspective warp and Lanczos scaling.

#include "platform/imaging/FilterDefinition.h"
#include "platform/imaging/LanczosScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::imaging {

namespace {

using recipes::infiniteExtent;
using recipes::isInfiniteExtent;

// The projective map of the unit square onto the quadrilateral (0,0) -> p0, (1,0) -> p1,
// (1,1) -> p2, (0,1) -> p3, as a 3 x 3 matrix (row major, last entry 1).
std::array<double, 9> squareToQuad(Point p0, Point p1, Point p2, Point p3)
{
    // dx3 and dy3 measure how far the corners are from a parallelogram. When both are 0, g and h
    // stay 0 and the map is affine.
    const double dx1 = p1.x - p2.x, dx2 = p3.x - p2.x, dx3 = p0.x - p1.x + p2.x - p3.x;
    const double dy1 = p1.y - p2.y, dy2 = p3.y - p2.y, dy3 = p0.y - p1.y + p2.y - p3.y;
    double g = 0, h = 0;
    const double den = dx1 * dy2 - dx2 * dy1;
    // Corners (0,0), (4,0), (3,2), (1,2) give den = -4, g = 0 and h = 1. The matrix then sends
    // (1,1) to (6,4) over w = 2, which is (3,2) as required. Testing den avoids a division by
    // zero.
    if ((dx3 != 0 || dy3 != 0) && den != 0) {
        g = (dx3 * dy2 - dx2 * dy3) / den;
        h = (dx1 * dy3 - dx3 * dy1) / den;
    }
    return {p1.x - p0.x + g * p1.x, p3.x - p0.x + h * p3.x, p0.x, p1.y - p0.y + g * p1.y, p3.y - p0.y + h * p3.y, p0.y,
            g, h, 1};
}

// Inverse as the adjugate over the determinant. Returns false and leaves r unwritten when the
// determinant is tiny or not finite, so callers must test the result before using r.
bool invert3(const std::array<double, 9>& m, std::array<double, 9>& r)
{
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    // Cofactors of the first row: they give the determinant and, divided by it, the first column
    // of the inverse.
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + c * C;
    if (!std::isfinite(det) || std::abs(det) < 1e-18)
        return false;
    r = {A / det, -(b * i - c * h) / det, (b * f - c * e) / det, B / det, (a * i - c * g) / det, -(a * f - c * d) / det,
         C / det, -(a * h - b * g) / det, (a * e - b * d) / det};
    return true;
}

// Output points are pulled back through the inverse, so a zero determinant has to be ruled out
// before transformInvert. An identity transform hands back the same image and adds no resampling
// step.
FilterImage affine(const FilterImage& image, const AffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0)
        return FilterImage::emptyImage();
    if (t.isIdentity())
        return image;
    const Rect e = image.extent();
    // Null and unbounded extents are carried over as they are; only a finite rectangle goes
    // through the transform.
    const Rect extent = e.isNull() ? e : (isInfiniteExtent(e) ? infiniteExtent() : rectApplyTransform(e, t));
    const AffineTransform inverse = transformInvert(t);
    return FilterImage(recipes::warp(image.recipe(), [inverse](Point p) { return pointApplyTransform(p, inverse); }, extent));
}

// Resamples along one axis: out[o] = sum of in[s] weighted by Lanczos-3 around the source
// position (o + 0.5) / scale - 0.5, stretched by 1 / scale when shrinking.
struct AxisWeights {
    // first[i] is the source index that weights[i][0] applies to; i counts from outStart, not from
    // output pixel 0.
    std::vector<std::int64_t> first;
    std::vector<std::vector<float>> weights;
};

// Scale must be above 0, which lanczos checks. At scale 0.5 the stretch is 2 and the support 6, so
// output pixel 0 has centre 1 and takes the 13 source pixels -5 to 7.
AxisWeights axisWeights(std::int64_t outStart, std::int64_t count, double scale)
{
    AxisWeights w;
    const double stretch = scale < 1 ? 1 / scale : 1.0;
    const double support = 3 * stretch;
    for (std::int64_t o = outStart; o < outStart + count; ++o) {
        // Centre is a continuous coordinate in which source pixel s has its middle at s + 0.5,
        // hence the same half added in the weight's argument.
        const double centre = (double(o) + 0.5) / scale;
        const std::int64_t s0 = std::int64_t(std::floor(centre - support)), s1 = std::int64_t(std::ceil(centre + support));
        std::vector<float> ws;
        double sum = 0;
        for (std::int64_t s = s0; s <= s1; ++s) {
            const double v = lanczos3Weight((double(s) + 0.5 - centre) / stretch);
            ws.push_back(float(v));
            sum += v;
        }
        // Kernel values taken at whole pixel steps need not add up to 1. Dividing by their sum
        // keeps a flat colour flat instead of rippling with the sampling phase.
        for (float& v : ws)
            v = float(v / sum);
        w.first.push_back(s0);
        w.weights.push_back(std::move(ws));
    }
    return w;
}

FilterImage lanczos(const FilterImage& image, double sx, double sy)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(sx > 0) || !(sy > 0))
        return FilterImage();
    const Rect e = image.extent();
    if (e.isNull())
        return image;
    // Origin and size both scale: (10, 20, 100, 40) at 0.5 by 0.5 becomes (5, 10, 50, 20).
    const Rect extent = isInfiniteExtent(e) ? infiniteExtent()
                                            : Rect(e.origin.x * sx, e.origin.y * sy, e.size.width * sx, e.size.height * sy);
    // The closure holds its own shared pointer, so the input recipe lives as long as the recipe
    // that reads it.
    RecipePointer input = image.recipe();
    return FilterImage(recipes::custom(extent, [input, sx, sy](PixelBuffer& out) {
        const PixelRect r = out.rect();
        const AxisWeights wx = axisWeights(r.x, r.width, sx), wy = axisWeights(r.y, r.height, sy);
        // Source positions rise with the output index, so the first window gives the lower bound
        // and the last one the upper. ix1 and iy1 are one past the last pixel read.
        const std::int64_t ix0 = wx.first.front(), ix1 = wx.first.back() + std::int64_t(wx.weights.back().size());
        const std::int64_t iy0 = wy.first.front(), iy1 = wy.first.back() + std::int64_t(wy.weights.back().size());
        // Clipping to the input's extent keeps the request finite and small. If nothing is left,
        // out stays as the zeroed buffer it came in as.
        const PixelRect need = PixelRect{ix0, iy0, ix1 - ix0, iy1 - iy0}.intersection(input->pixelExtent());
        if (need.isEmpty())
            return;
        const PixelBuffer in = input->evaluate(need);
        // Horizontal into rows of the needed height, then vertical.
        PixelBuffer mid(PixelRect{r.x, need.y, r.width, need.height});
        // This pass gives mid the output's columns but still the source's rows; the vertical pass
        // then reduces those rows to the output's.
        for (std::int64_t y = need.y; y < need.maxY(); ++y)
            for (std::int64_t i = 0; i < r.width; ++i) {
                float acc[4] = {0, 0, 0, 0};
                const auto& ws = wx.weights[size_t(i)];
                for (size_t k = 0; k < ws.size(); ++k) {
                    const Rgba v = in.at(wx.first[size_t(i)] + std::int64_t(k), y);
                    for (int c = 0; c < 4; ++c)
                        acc[c] += ws[k] * v[c];
                }
                std::copy(acc, acc + 4, mid.pixel(r.x + i, y));
            }
        for (std::int64_t j = 0; j < r.height; ++j)
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                float acc[4] = {0, 0, 0, 0};
                const auto& ws = wy.weights[size_t(j)];
                for (size_t k = 0; k < ws.size(); ++k) {
                    const Rgba v = mid.at(x, wy.first[size_t(j)] + std::int64_t(k));
                    for (int c = 0; c < 4; ++c)
                        acc[c] += ws[k] * v[c];
                }
                // Lanczos rings: keep the result a valid premultiplied colour.
                float* p = out.pixel(x, r.y + j);
                // Alpha is settled first because the colour clamp uses it as upper bound. Sums of
                // alpha 1.04, red 1.02 and green -0.03 end as 1, 1 and 0.
                p[3] = recipes::clamp01(acc[3]);
                for (int c = 0; c < 3; ++c)
                    p[c] = std::clamp(acc[c], 0.0f, p[3]);
            }
    }));
}

} // namespace

// Appends four definitions to d, each pairing a filter name and its parameters' defaults with the
// function that builds the output image from the inputs.
void addGeometryFilters(FilterDefinitions& d)
{
    // Bilinear resampling through the inverse transform; the extent is the transformed
    // extent's bounding box. A singular transform leaves nothing.
    d.push_back(FilterDefinition{"CIAffineTransform",
                                 {imageParameter("inputImage"), transformParameter("inputTransform", AffineTransform())},
                                 [](const FilterInputs& in) {
                                     return affine(in.image("inputImage"), in.transform("inputTransform"));
                                 }});
    d.push_back(FilterDefinition{
        "CICrop",
        {imageParameter("inputImage"), vectorParameter("inputRectangle", FilterVector::fromRect(infiniteExtent()))},
        [](const FilterInputs& in) {
            const FilterImage image = in.image("inputImage");
            // An unset inputRectangle is the infinite extent, so by default the crop rectangle
            // sets no bound.
            return FilterImage(recipes::crop(image.recipe(), in.vector("inputRectangle").rect()));
        }});
    // The input's extent mapped projectively onto the four corners (y-up pixels), bilinear
    // sampling, transparent outside; the extent is the corners' bounding box.
    d.push_back(FilterDefinition{
        "CIPerspectiveTransform",
        {imageParameter("inputImage"), vectorParameter("inputTopLeft", FilterVector{118, 484}),
         vectorParameter("inputTopRight", FilterVector{646, 507}), vectorParameter("inputBottomRight", FilterVector{548, 140}),
         vectorParameter("inputBottomLeft", FilterVector{155, 153})},
        [](const FilterInputs& in) {
            const FilterImage image = in.image("inputImage");
            const Rect e = image.extent();
            // An image with no extent passes through unchanged. An unbounded one has no corners to
            // pin to the quadrilateral, so it gives a default FilterImage.
            if (e.isNull() || isInfiniteExtent(e))
                return e.isNull() ? image : FilterImage();
            const Point bl = in.point("inputBottomLeft"), br = in.point("inputBottomRight"), tr = in.point("inputTopRight"),
                        tl = in.point("inputTopLeft");
            // The order matters: bottom left is the unit square's origin, u runs towards bottom
            // right and v towards top left.
            const std::array<double, 9> forward = squareToQuad(bl, br, tr, tl);
            std::array<double, 9> inv;
            if (!invert3(forward, inv))
                return FilterImage::emptyImage();
            const double x0 = std::min({bl.x, br.x, tr.x, tl.x}), x1 = std::max({bl.x, br.x, tr.x, tl.x});
            const double y0 = std::min({bl.y, br.y, tr.y, tl.y}), y1 = std::max({bl.y, br.y, tr.y, tl.y});
            // Standardised so that u = 0, v = 0 falls on the lower left corner even if the extent
            // has negative sizes.
            const Rect source = rectStandardize(e);
            // Takes an output point back to the unit square and from there into the source extent.
            // It captures by value because it outlives this call inside the recipe.
            auto inverse = [inv, forward, source](Point p) {
                const double u = inv[0] * p.x + inv[1] * p.y + inv[2];
                const double v = inv[3] * p.x + inv[4] * p.y + inv[5];
                const double w = inv[6] * p.x + inv[7] * p.y + inv[8];
                const double nan = std::nan("");
                // NaN coordinates stand for "no source point"; w = 0 would otherwise divide by
                // zero.
                if (w == 0)
                    return Point(nan, nan);
                // The division by w loses its sign, so the forward denominator is tested at (su,
                // sv). With g = 0 and h = 1, sv = -1.5 gives -0.5 and the point is dropped.
                const double su = u / w, sv = v / w;
                // Points behind the projection's horizon have no source.
                if (forward[6] * su + forward[7] * sv + 1 <= 0)
                    return Point(nan, nan);
                // For a source of (10, 20, 200, 100), su = 0.25 and sv = 0.5 land on (60, 70).
                return Point(source.origin.x + su * source.size.width, source.origin.y + sv * source.size.height);
            };
            return FilterImage(recipes::warp(image.recipe(), inverse, Rect(x0, y0, x1 - x0, y1 - y0)));
        }});
    // Lanczos-3 resampling by inputScale (times inputAspectRatio horizontally), the kernel
    // stretched when shrinking so that it also filters; extent scaled about the origin.
    d.push_back(FilterDefinition{"CILanczosScaleTransform",
                                 {imageParameter("inputImage"), numberParameter("inputScale", 1),
                                  numberParameter("inputAspectRatio", 1)},
                                 [](const FilterInputs& in) {
                                     const double s = in.number("inputScale");
                                     // The aspect ratio touches only the horizontal scale:
                                     // inputScale 0.5 with ratio 2 keeps the width and halves the
                                     // height.
                                     return lanczos(in.image("inputImage"), s * in.number("inputAspectRatio"), s);
                                 }});
}

} // namespace platform::imaging
