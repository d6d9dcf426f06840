/*
 * Paints linear and radial gradients through the shared drawGradient. The public methods turn away
 * unusable geometry, then pass a callable that creates a fresh cairo pattern of that geometry. A
 * cairo pattern has one extend mode for both ends, so extension on one side needs three patterns,
 * combined in a group that becomes the source for impl.draw.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/GraphicsContextImpl.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {

void addStops(cairo_pattern_t* p, const Gradient& gradient)
{
    for (const GradientStop& stop : gradient.stops()) {
        const Color c = stop.color.toGenericRGB();
        // Locations are held to 0..1, so 1.5 becomes 1; NaN and either infinity become 0.
        const double loc = std::isfinite(stop.location) ? std::clamp(stop.location, 0.0, 1.0) : 0.0;
        cairo_pattern_add_color_stop_rgba(p, loc, c.components[0], c.components[1], c.components[2], c.components[3]);
    }
}


bool finitePoint(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

namespace {

// Draws a gradient whose geometry `make` creates. Extension on both sides or neither is cairo's
// own; extension on one side only paints the padded gradient through a step mask of the same
// geometry that is opaque only beyond the extended end.
void drawGradient(GraphicsContext::Impl& impl, const Gradient& gradient, unsigned options,
                  const std::function<cairo_pattern_t*()>& make)
{
    if (!impl.usable() || gradient.isEmpty()) {
        return;
    }
    const bool before = (options & GradientDrawsBeforeStartLocation) != 0;
    const bool after = (options & GradientDrawsAfterEndLocation) != 0;
    DrawShape shape;
    shape.kind = DrawShape::Paint;
    PatternRef main = adoptPattern(make());
    addStops(main.get(), gradient);
    // Equal flags mean both ends or neither, which a single extend mode can express.
    if (before == after) {
        cairo_pattern_set_extend(main.get(), before ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        impl.draw(shape, DrawSource{main.get(), impl.state().alpha});
        return;
    }
    // Transparent beyond both ends, leaving the extended side for the padded copy to fill.
    cairo_pattern_set_extend(main.get(), CAIRO_EXTEND_NONE);
    PatternRef padded = adoptPattern(make());
    addStops(padded.get(), gradient);
    cairo_pattern_set_extend(padded.get(), CAIRO_EXTEND_PAD);
    PatternRef step = adoptPattern(make());
    // Two stops at one offset make a hard edge, and cairo keeps them in the order added, so
    // swapping them would reverse the mask. For a linear gradient from x 10 to 20 extended before
    // its start, x 5 has mask alpha 1 and shows the padded colour, while x 15 has 0 and shows main
    // alone.
    if (before) {
        cairo_pattern_add_color_stop_rgba(step.get(), 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(step.get(), 0, 0, 0, 0, 0);
    } else {
        cairo_pattern_add_color_stop_rgba(step.get(), 1, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(step.get(), 1, 0, 0, 0, 1);
    }
    // Padding carries the step's two alphas outward past the ends; without it the mask would be
    // empty there.
    cairo_pattern_set_extend(step.get(), CAIRO_EXTEND_PAD);
    // The group below uses cr directly, so fills issued earlier are put on the bitmap first.
    impl.drawGatheredFills();
    cairo_t* cr = impl.cr;
    cairo_save(cr);
    cairo_push_group(cr);
    // The group inherits the context's operator, which need not be over.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source(cr, main.get());
    cairo_paint(cr);
    cairo_set_source(cr, padded.get());
    cairo_mask(cr, step.get());
    PatternRef group = adoptPattern(cairo_pop_group(cr));
    cairo_restore(cr);
    // Alpha is applied once to the finished group, so both parts fade alike.
    impl.draw(shape, DrawSource{group.get(), impl.state().alpha});
}

} // namespace

void GraphicsContext::drawLinearGradient(const Gradient& gradient, Point start, Point end, unsigned options)
{
    if (!finitePoint(start) || !finitePoint(end)) {
        return;
    }
    if (start == end) {
        return; // no direction: nothing to draw
    }
    // Capturing by reference is enough, as drawGradient calls the maker only before it returns.
    drawGradient(*impl_, gradient, options,
                 [&] { return cairo_pattern_create_linear(start.x, start.y, end.x, end.y); });
}

void GraphicsContext::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius,
                                         Point endCenter, double endRadius, unsigned options)
{
    if (!finitePoint(startCenter) || !finitePoint(endCenter) || !std::isfinite(startRadius) ||
        !std::isfinite(endRadius) || startRadius < 0 || endRadius < 0) {
        return;
    }
    // Equal centres with different radii still pass and give a ring.
    if (startCenter == endCenter && startRadius == endRadius) {
        return; // one circle: nothing between the circles
    }
    drawGradient(*impl_, gradient, options, [&] {
        return cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y,
                                           endRadius);
    });
}

} // namespace platform
