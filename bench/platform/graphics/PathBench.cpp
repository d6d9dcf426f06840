// Stroking and flattening speed, and our stroke-then-fill against cairo's own stroke of the
// same polyline into the same image.

#include "platform/graphics/Path.h"
#include "platform/graphics/PathFlattening.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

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

void BM_StrokePolyline10k(benchmark::State& state)
{
    const Path path = polylinePath(10'000);
    const int j = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Path outline = path.copyByStroking(4, kCaps[j], kJoins[j], 10);
        benchmark::DoNotOptimize(outline);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_StrokePolyline10k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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

struct Canvas {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSurfaceSize, kSurfaceSize);
    cairo_t* cr = cairo_create(surface);
    Canvas() { cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 1.0); }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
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

// Ours: stroke to an outline, then cairo fills it (non-zero).
void BM_OurStrokeThenCairoFill(benchmark::State& state)
{
    const Path path = polylinePath(10'000);
    const int j = static_cast<int>(state.range(0));
    Canvas canvas;
    cairo_set_fill_rule(canvas.cr, CAIRO_FILL_RULE_WINDING);
    for (auto _ : state) {
        const Path outline = path.copyByStroking(4, kCaps[j], kJoins[j], 10);
        addToCairo(canvas.cr, outline);
        cairo_fill(canvas.cr);
    }
    cairo_surface_flush(canvas.surface);
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_OurStrokeThenCairoFill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Cairo's own stroker on the same polyline.
void BM_CairoStroke(benchmark::State& state)
{
    const Path path = polylinePath(10'000);
    const int j = static_cast<int>(state.range(0));
    Canvas canvas;
    cairo_set_line_width(canvas.cr, 4);
    cairo_set_line_join(canvas.cr, kCairoJoins[j]);
    cairo_set_line_cap(canvas.cr, kCairoCaps[j]);
    cairo_set_miter_limit(canvas.cr, 10);
    cairo_set_tolerance(canvas.cr, 0.6);
    for (auto _ : state) {
        addToCairo(canvas.cr, path);
        cairo_stroke(canvas.cr);
    }
    cairo_surface_flush(canvas.surface);
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_CairoStroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
