// Stroking and flattening speed, and our stroker against cairo's on the same polyline.

#include "bench/support/PictureAgreement.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/PathFlattening.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

constexpr int kSurfaceSize = 2048;

// A random walk of short segments inside the image (a repeatable sequence).
std::vector<Point> walk(int segments)
{
    std::vector<Point> pts;
    pts.reserve(segments + 1);
    unsigned state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xffff) / 65535.0;
    };
    Point p{1024, 1024};
    double heading = 0;
    pts.push_back(p);
    for (int i = 0; i < segments; ++i) {
        heading += (next() - 0.5) * 2.0;
        const double len = 4 + 20 * next();
        p.x = std::clamp(p.x + len * std::cos(heading), 16.0, kSurfaceSize - 16.0);
        p.y = std::clamp(p.y + len * std::sin(heading), 16.0, kSurfaceSize - 16.0);
        pts.push_back(p);
    }
    return pts;
}

Path polylinePath(int segments)
{
    const auto pts = walk(segments);
    MutablePath m;
    m.addLines(pts.data(), pts.size());
    return m.path();
}

Path curvePath(int curves)
{
    const auto pts = walk(curves * 3);
    MutablePath m;
    m.moveTo(pts[0]);
    for (int i = 0; i < curves; ++i)
        m.cubicTo(pts[3 * i + 1], pts[3 * i + 2], pts[3 * i + 3]);
    return m.path();
}

const LineJoin kJoins[3] = {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel};
const LineCap kCaps[3] = {LineCap::Butt, LineCap::Round, LineCap::Square};
const cairo_line_join_t kCairoJoins[3] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
const cairo_line_cap_t kCairoCaps[3] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};

void BM_FlattenCurves1k(benchmark::State& state)
{
    const Path path = curvePath(1'000);
    for (auto _ : state) {
        Path flat = flattenPath(path, 0.6);
        benchmark::DoNotOptimize(flat);
    }
    state.SetItemsProcessed(state.iterations() * 1'000);
}
BENCHMARK(BM_FlattenCurves1k)->Unit(benchmark::kMicrosecond);

// The stroker alone: ours turns the polyline into its outline; cairo has no public call that
// only strokes, so its nearest is cairo_stroke_extents, which strokes the path to a polygon
// and then also cuts it into trapezoids to measure it (more work than ours does, so a tie
// means ours is faster). Neither fills: the fill is what dominated the old stroke-and-fill
// comparison (98 % of each side) and hid the strokers. Both sides run on one thread; neither
// can use more.
//
// Before timing, the outlines are checked against each other: our outline's bounds against
// cairo's stroke extents, and the picture of our outline filled (non-zero) against cairo's own
// stroke of the path, both drawn by cairo at its default anti-aliasing.

struct Canvas {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSurfaceSize, kSurfaceSize);
    cairo_t* cr = cairo_create(surface);
    Canvas() { cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 1.0); }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    const unsigned char* pixels()
    {
        cairo_surface_flush(surface);
        return cairo_image_surface_get_data(surface);
    }
    std::size_t stride() const { return std::size_t(cairo_image_surface_get_stride(surface)); }
    bench::PictureSummary summary() { return bench::summarize(pixels(), kSurfaceSize, kSurfaceSize, stride()); }
};

void addToCairo(cairo_t* cr, const Path& path)
{
    for (const PathElement& e : path.elements()) {
        switch (e.type) {
        case PathElementType::Move:
            cairo_move_to(cr, e.points[0].x, e.points[0].y);
            break;
        case PathElementType::Line:
            cairo_line_to(cr, e.points[0].x, e.points[0].y);
            break;
        case PathElementType::Quad:
        case PathElementType::Cubic:
            break; // stroke outlines hold lines only
        case PathElementType::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

constexpr double kStrokeWidth = 4, kMiterLimit = 10;

void setCairoStroke(cairo_t* cr, int j)
{
    cairo_set_line_width(cr, kStrokeWidth);
    cairo_set_line_join(cr, kCairoJoins[j]);
    cairo_set_line_cap(cr, kCairoCaps[j]);
    cairo_set_miter_limit(cr, kMiterLimit);
    cairo_set_tolerance(cr, 0.6);
}

// Draws both outlines once and compares them; false (and the case fails) when they differ.
bool outlinesAgree(benchmark::State& state, const Path& path, int j)
{
    const Path outline = path.copyByStroking(kStrokeWidth, kCaps[j], kJoins[j], kMiterLimit);
    Canvas ours, theirs;
    cairo_set_fill_rule(ours.cr, CAIRO_FILL_RULE_WINDING);
    addToCairo(ours.cr, outline);
    cairo_fill(ours.cr);
    setCairoStroke(theirs.cr, j);
    addToCairo(theirs.cr, path);
    double x0, y0, x1, y1;
    cairo_stroke_extents(theirs.cr, &x0, &y0, &x1, &y1);
    cairo_stroke(theirs.cr);
    const Rect bounds = outline.boundingBox();
    const double boundsError = std::max({std::abs(rectMinX(bounds) - x0), std::abs(rectMinY(bounds) - y0),
                                         std::abs(rectMaxX(bounds) - x1), std::abs(rectMaxY(bounds) - y1)});
    state.counters["boundsErr"] = boundsError;
    if (boundsError > 1.0) {
        state.SkipWithError("stroke bounds disagree with cairo's stroke extents");
        return false;
    }
    const double difference = bench::meanDifference(ours.pixels(), ours.stride(), theirs.pixels(), theirs.stride(),
                                                    kSurfaceSize, kSurfaceSize);
    return bench::picturesAgree(state, ours.summary(), theirs.summary(), difference);
}

// Argument: 0 miter joins and butt caps, 1 round joins and caps, 2 bevel joins and square caps.
void BM_StrokerOurs(benchmark::State& state)
{
    const Path path = polylinePath(10'000);
    const int j = static_cast<int>(state.range(0));
    if (!outlinesAgree(state, path, j))
        return;
    for (auto _ : state) {
        Path outline = path.copyByStroking(kStrokeWidth, kCaps[j], kJoins[j], kMiterLimit);
        benchmark::DoNotOptimize(outline);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_StrokerOurs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_StrokerCairo(benchmark::State& state)
{
    const Path path = polylinePath(10'000);
    const int j = static_cast<int>(state.range(0));
    if (!outlinesAgree(state, path, j))
        return;
    Canvas canvas;
    setCairoStroke(canvas.cr, j);
    addToCairo(canvas.cr, path);
    for (auto _ : state) {
        double x0, y0, x1, y1;
        cairo_stroke_extents(canvas.cr, &x0, &y0, &x1, &y1);
        benchmark::DoNotOptimize(x1);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_StrokerCairo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
