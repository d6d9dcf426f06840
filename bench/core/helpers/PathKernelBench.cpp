// The path kernel against the bare library calls it wraps.

#include "core/helpers/HVPathsHelper.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <deque>
#include <vector>

using platform::MutablePath;
using platform::Path;
using platform::Point;

namespace {

// A wavy ring of n vertices, so that the union has many crossings.
std::vector<Point> wavyRing(int n, double cx, double cy, double radius)
{
    std::vector<Point> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // For a radius of 100 the ring moves between 95 and 105 in 40 waves, so 10,000 vertices
        // give 250 per wave.
        const double r = radius * (1 + 0.05 * std::sin(40 * a));
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

// The point lists do not repeat their first point at the end; close() supplies the last edge.
Path closedPath(const std::vector<Point>& points)
{
    MutablePath p;
    p.addLines(points.data(), points.size());
    p.close();
    return p.path();
}

// Clipper works on integers, so coordinates are scaled by 10,000 first. Rounding down moves values
// the same way on both sides of zero: -0.00005 becomes -1, where a plain cast would give 0.
ClipperLib::Path scaledContour(const std::vector<Point>& points)
{
    ClipperLib::Path contour;
    for (const Point& p : points)
        contour.emplace_back(static_cast<ClipperLib::cInt>(std::floor(p.x * 10000)),
                             static_cast<ClipperLib::cInt>(std::floor(p.y * 10000)));
    return contour;
}

// Even indices lie on the outer radius and odd ones on the inner, so the count should be even;
// with an odd count the last and first vertices would both be outer. 5,000 vertices make 2,500
// tips.
std::vector<Point> star(int vertices, double outer, double inner)
{
    std::vector<Point> points;
    for (int i = 0; i < vertices; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = 2 * M_PI * i / vertices;
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return points;
}

void BM_UnionTwo10kPolygons(benchmark::State& state)
{
    const Path a = closedPath(wavyRing(10000, 0, 0, 100));
    const Path b = closedPath(wavyRing(10000, 60, 0, 100));
    std::size_t elements = 0;
    for (auto _ : state) {
        Path result = HVPathsHelper::pathRefByAddingPathToPath(a, b);
        // This counts path elements, whereas the bare version counts contour points, so the two
        // counters need not match.
        elements = result.elementCount();
        benchmark::DoNotOptimize(result);
    }
    state.counters["vertices"] = static_cast<double>(elements);
}
BENCHMARK(BM_UnionTwo10kPolygons)->Unit(benchmark::kMillisecond);

void BM_UnionTwo10kPolygons_BareClipper(benchmark::State& state)
{
    // Scaling happens before the loop, so the bare figure covers clipping alone, while any
    // conversion inside the helper is part of the helper's time.
    const ClipperLib::Paths subject{scaledContour(wavyRing(10000, 0, 0, 100))};
    const ClipperLib::Paths clip{scaledContour(wavyRing(10000, 60, 0, 100))};
    std::size_t vertices = 0;
    for (auto _ : state) {
        // A Clipper object keeps the paths added to it, so each pass starts with a new one.
        // PreserveCollinear must be set before AddPaths, because collinear points are dropped as
        // paths are added.
        ClipperLib::Clipper clipper;
        clipper.PreserveCollinear(true);
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        clipper.AddPaths(clip, ClipperLib::ptClip, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        vertices = 0;
        for (const auto& contour : solution)
            vertices += contour.size();
        benchmark::DoNotOptimize(solution);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UnionTwo10kPolygons_BareClipper)->Unit(benchmark::kMillisecond);

void BM_TriangulateStar5k(benchmark::State& state)
{
    const Path s = closedPath(star(5000, 100, 60));
    for (auto _ : state) {
        FloatDataPointer data = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(s, 0.5);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_TriangulateStar5k)->Unit(benchmark::kMillisecond);

struct BareState {
    std::vector<float> out;
    // GLU holds raw pointers to these vertices until the polygon ends. A deque does not move
    // existing elements on push_back; a vector could reallocate and leave the pointers dangling.
    std::deque<std::array<GLdouble, 3>> combined;
};

// The first pointer is the one given to gluTessVertex or returned by bareCombine, the second the
// one given to gluTessBeginPolygon. Each vertex becomes four floats: x, y, 0, 1.
void GLAPIENTRY bareVertex(void* vertex, void* data)
{
    const auto* v = static_cast<const GLdouble*>(vertex);
    auto* s = static_cast<BareState*>(data);
    s->out.insert(s->out.end(), {static_cast<float>(v[0]), static_cast<float>(v[1]), 0.0f, 1.0f});
}
// Empty, yet it must be registered: with an edge flag callback GLU emits only separate triangles,
// no fans or strips. That is why bareBegin can ignore the primitive type.
void GLAPIENTRY bareEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY bareBegin(GLenum, void*) {}
// GLU calls this when it needs a new vertex, such as at a crossing. The weights are ignored
// because a vertex carries nothing but its position.
void GLAPIENTRY bareCombine(GLdouble c[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* s = static_cast<BareState*>(data);
    s->combined.push_back({c[0], c[1], c[2]});
    *out = s->combined.back().data();
}

void BM_TriangulateStar5k_BareGLU(benchmark::State& state)
{
    std::vector<std::array<GLdouble, 3>> vertices;
    for (const Point& p : star(5000, 100, 60))
        vertices.push_back({p.x, p.y, 0});
    for (auto _ : state) {
        BareState s;
        GLUtesselator* tess = gluNewTess();
        // The _DATA variants pass the polygon pointer as the last argument, so the callbacks reach
        // BareState without globals. The cast hides the signature, so each enum must be paired
        // with a matching function.
        gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(bareBegin));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(bareEdgeFlag));
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(bareVertex));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(bareCombine));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessBeginPolygon(tess, &s);
        gluTessBeginContour(tess);
        // The same pointer serves as coordinates and as vertex data, so the vertex callback gets
        // the position back. The array must stay unchanged until gluTessEndPolygon returns.
        for (auto& v : vertices)
            gluTessVertex(tess, v.data(), v.data());
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
        benchmark::DoNotOptimize(s.out);
    }
}
BENCHMARK(BM_TriangulateStar5k_BareGLU)->Unit(benchmark::kMillisecond);

void BM_Flatten10kCubics(benchmark::State& state)
{
    MutablePath p;
    p.moveTo({0, 0});
    for (int i = 0; i < 10000; ++i) {
        const double x = i * 10.0;
        // Each S-shaped cubic ends where the next begins. It rises about 2.3 units from its chord,
        // well above the flatness of 0.1, so a single line cannot replace it.
        p.cubicTo({x + 3, 8}, {x + 7, -8}, {x + 10, 0});
    }
    const Path path = p.path();
    for (auto _ : state) {
        Path flat = HVPathsHelper::flattenedPathWithFlatness(path, 0.1f);
        benchmark::DoNotOptimize(flat);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Flatten10kCubics)->Unit(benchmark::kMillisecond);

} // namespace
