// Compositing and generators: the Porter-Duff operators, multiply, blending through a mask, a
// constant colour and a linear gradient. All work on premultiplied colour.

#include "platform/imaging/FilterDefinition.h"

#include <algorithm>
#include <cmath>

namespace platform::imaging {

namespace {

using recipes::binary;

FilterImage compose(const FilterInputs& in, const Rect& extent, recipes::PixelMix f)
{
    const FilterImage s = in.image("inputImage"), d = in.image("inputBackgroundImage");
    return FilterImage(binary(s.recipe(), d.recipe(), std::move(f), extent));
}

FilterDefinition compositing(const std::string& name, std::function<FilterImage(const FilterInputs&)> build)
{
    return FilterDefinition{name, {imageParameter("inputImage"), imageParameter("inputBackgroundImage")}, std::move(build)};
}

} // namespace

void addCompositingFilters(FilterDefinitions& d)
{
    // S + D (1 - Sa) over the union of both extents.
    d.push_back(compositing("CISourceOverCompositing", [](const FilterInputs& in) {
        const Rect e = rectUnion(in.image("inputImage").extent(), in.image("inputBackgroundImage").extent());
        return compose(in, e, [](const Rgba& s, const Rgba& b) {
            const float k = 1 - s[3];
            return Rgba{s[0] + b[0] * k, s[1] + b[1] * k, s[2] + b[2] * k, s[3] + b[3] * k};
        });
    }));
    // S Da, where both are.
    d.push_back(compositing("CISourceInCompositing", [](const FilterInputs& in) {
        Rect e = rectIntersection(in.image("inputImage").extent(), in.image("inputBackgroundImage").extent());
        return compose(in, e, [](const Rgba& s, const Rgba& b) {
            return Rgba{s[0] * b[3], s[1] * b[3], s[2] * b[3], s[3] * b[3]};
        });
    }));
    // S Da + D (1 - Sa), within the background.
    d.push_back(compositing("CISourceAtopCompositing", [](const FilterInputs& in) {
        const Rect e = in.image("inputBackgroundImage").extent();
        return compose(in, e, [](const Rgba& s, const Rgba& b) {
            const float k = 1 - s[3];
            return Rgba{s[0] * b[3] + b[0] * k, s[1] * b[3] + b[1] * k, s[2] * b[3] + b[2] * k, b[3]};
        });
    }));
    // S D + S (1 - Da) + D (1 - Sa); alpha Sa + Da - Sa Da.
    d.push_back(compositing("CIMultiplyBlendMode", [](const FilterInputs& in) {
        const Rect e = rectUnion(in.image("inputImage").extent(), in.image("inputBackgroundImage").extent());
        return compose(in, e, [](const Rgba& s, const Rgba& b) {
            Rgba r;
            for (int c = 0; c < 3; ++c)
                r[c] = s[c] * b[c] + s[c] * (1 - b[3]) + b[c] * (1 - s[3]);
            r[3] = s[3] + b[3] - s[3] * b[3];
            return r;
        });
    }));
    // S m + D (1 - m) with m the mask's alpha; no background counts as transparent.
    d.push_back(FilterDefinition{
        "CIBlendWithAlphaMask",
        {imageParameter("inputImage"), imageParameter("inputBackgroundImage", true), imageParameter("inputMaskImage")},
        [](const FilterInputs& in) {
            const FilterImage s = in.image("inputImage"), m = in.image("inputMaskImage");
            FilterImage b = in.image("inputBackgroundImage");
            if (b.isNull())
                b = FilterImage::emptyImage();
            const Rect e = rectUnion(rectIntersection(s.extent(), m.extent()), b.extent());
            auto sm = binary(s.recipe(), m.recipe(), [](const Rgba& x, const Rgba& y) {
                return Rgba{x[0] * y[3], x[1] * y[3], x[2] * y[3], x[3] * y[3]};
            }, rectIntersection(s.extent(), m.extent()));
            // D (1 - m), then the sum of the two parts.
            auto mb = binary(m.recipe(), b.recipe(), [](const Rgba& y, const Rgba& x) {
                const float k = 1 - y[3];
                return Rgba{x[0] * k, x[1] * k, x[2] * k, x[3] * k};
            }, b.extent());
            return FilterImage(binary(sm, mb, [](const Rgba& x, const Rgba& y) {
                return Rgba{x[0] + y[0], x[1] + y[1], x[2] + y[2], x[3] + y[3]};
            }, e));
        }});
    d.push_back(FilterDefinition{"CIConstantColorGenerator",
                                 {colorParameter("inputColor", Color::black())},
                                 [](const FilterInputs& in) {
                                     return FilterImage(recipes::constant(in.premultipliedColor("inputColor")));
                                 }});
    // Colour 0 at point 0 to colour 1 at point 1 along the line between them, constant beyond
    // both ends and across the line; premultiplied colours are mixed linearly. Infinite extent.
    d.push_back(FilterDefinition{
        "CILinearGradient",
        {vectorParameter("inputPoint0", FilterVector{0, 0}), vectorParameter("inputPoint1", FilterVector{200, 200}),
         colorParameter("inputColor0", Color::white()), colorParameter("inputColor1", Color::black())},
        [](const FilterInputs& in) {
            const Point p0 = in.point("inputPoint0"), p1 = in.point("inputPoint1");
            const Rgba c0 = in.premultipliedColor("inputColor0"), c1 = in.premultipliedColor("inputColor1");
            const double dx = p1.x - p0.x, dy = p1.y - p0.y, len2 = dx * dx + dy * dy;
            return FilterImage(recipes::generator(
                [=](double x, double y) {
                    double t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 1.0;
                    const float f = float(std::clamp(t, 0.0, 1.0));
                    return Rgba{c0[0] + (c1[0] - c0[0]) * f, c0[1] + (c1[1] - c0[1]) * f, c0[2] + (c1[2] - c0[2]) * f,
                                c0[3] + (c1[3] - c0[3]) * f};
                },
                recipes::infiniteExtent()));
        }});
}

} // namespace platform::imaging
