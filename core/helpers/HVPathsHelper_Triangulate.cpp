// Filled areas as float triangles, through GLU's tessellator (no GL context needed).

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HelperLog.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>

using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace {

using Vertex = std::array<GLdouble, 3>;

// Rounds to a grid of 1 / scale: 1.2345678 at a scale of 1.0e6 becomes 1.234568. The negated
// comparison also lets NaN through unchanged.
double roundedTo(double value, double scale)
{
    // Beyond this a double has no digits left at these scales (and value * scale could overflow).
    if (!(std::fabs(value) < 1.0e12))
        return value;
    return std::round(value * scale) / scale;
}

// Contours collected first: the tessellator keeps pointers to vertices until it has finished.
struct ContourCollector {
    std::vector<Vertex> vertices;
    // Contours of 4 and 3 points give the starts 0 and 4, and the second one ends at
    // vertices.size(), 7.
    std::vector<std::size_t> contourStarts; // offsets into vertices; one past the end is implied
    std::vector<Vertex> buffer;
    Point firstPoint;
    Point lastPoint;

    // Moves the buffered points into vertices as one contour. It does nothing on an empty buffer,
    // so the extra call after the last element is harmless when the path ended with a Close.
    void finishContour()
    {
        if (buffer.empty())
            return;
        // Contours are closed implicitly by the tessellator, so a last point that repeats the
        // first to three decimals is dropped. Four points A, B, C, A become three; a contour of
        // three points or fewer is left as it is.
        if (buffer.size() > 3 && roundedTo(firstPoint.x, 1000.0) == roundedTo(lastPoint.x, 1000.0)
            && roundedTo(firstPoint.y, 1000.0) == roundedTo(lastPoint.y, 1000.0))
            buffer.pop_back();
        contourStarts.push_back(vertices.size());
        vertices.insert(vertices.end(), buffer.begin(), buffer.end());
        buffer.clear();
    }

    void add(const PathElement& element)
    {
        switch (element.type) {
        case PathElementType::Close:
            finishContour();
            return;
        case PathElementType::Move:
            // A subpath without a Close still becomes a contour of its own and is filled as if
            // closed.
            if (!buffer.empty())
                finishContour();
            firstPoint = element.points[0];
            [[fallthrough]];
        case PathElementType::Line: {
            const Point p = element.points[0];
            if (buffer.capacity() == 0)
                buffer.reserve(100);
            // The comparison in finishContour uses the unrounded points, while the tessellator
            // gets these, rounded to six decimals and in the plane z = 0.
            buffer.push_back(Vertex{roundedTo(p.x, 1.0e6), roundedTo(p.y, 1.0e6), 0.0});
            lastPoint = p;
            return;
        }
        case PathElementType::Quad:
        case PathElementType::Cubic:
            return;
        }
    }
};

// Reaches the callbacks as the polygon data given to gluTessBeginPolygon. It has to outlive
// gluTessEndPolygon, as does the vector that out points to.
struct TessellationState {
    std::vector<float>* out = nullptr;
    std::deque<Vertex> combined; // stable addresses for vertices the tessellator creates
    bool failed = false;
};

void GLAPIENTRY beginCallback(GLenum, void*) {}

// Having an edge-flag callback makes the tessellator emit separate triangles only.
void GLAPIENTRY edgeFlagCallback(GLboolean, void*) {}

// vertexData is either a pointer passed to gluTessVertex or one made by combineCallback; both lead
// to three doubles. Each vertex goes out as x, y, 0, 1.
void GLAPIENTRY vertexCallback(void* vertexData, void* polygonData)
{
    auto* state = static_cast<TessellationState*>(polygonData);
    const auto* v = static_cast<const GLdouble*>(vertexData);
    state->out->insert(state->out->end(), {static_cast<float>(v[0]), static_cast<float>(v[1]), 0.0f, 1.0f});
}

// Called where edges cross or vertices merge. Without it the tessellator reports an error for
// self-intersecting paths. The weights are ignored because a vertex carries nothing but its
// position.
void GLAPIENTRY combineCallback(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* polygonData)
{
    auto* state = static_cast<TessellationState*>(polygonData);
    state->combined.push_back(Vertex{coords[0], coords[1], coords[2]});
    *outData = state->combined.back().data();
}

void GLAPIENTRY errorCallback(GLenum, void* polygonData)
{
    // Only noted here; the result is judged once the polygon has ended.
    static_cast<TessellationState*>(polygonData)->failed = true;
}

void GLAPIENTRY endCallback(void*) {}

struct TessellatorDeleter {
    void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

} // namespace

// Null means there was nothing to fill, while a tessellator failure is logged and gives an empty
// buffer, so callers can tell the two apart.
FloatDataPointer HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(const Path& path, double flatness)
{
    if (path.isEmpty())
        return nullptr;
    const Path flattened = flattenedPathWithFlatness(path, static_cast<float>(flatness));
    if (flattened.isEmpty())
        return nullptr;

    ContourCollector collector;
    for (const PathElement& element : flattened.elements())
        collector.add(element);
    collector.finishContour();

    auto triangles = std::make_shared<FloatData>();
    std::unique_ptr<GLUtesselator, TessellatorDeleter> tess(gluNewTess());
    if (!tess) {
        HelperLog::logFromObject("HVPathsHelper", 1, "Unable to tesselate path");
        return triangles;
    }
    TessellationState state;
    state.out = triangles.get();
    // A simple polygon of n points gives n - 2 triangles of 12 floats, so this is enough for it;
    // crossings may make the vector grow further.
    triangles->reserve(collector.vertices.size() * 12);
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(beginCallback));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(edgeFlagCallback));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(vertexCallback));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(combineCallback));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(errorCallback));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(endCallback));
    // Nonzero winding: an inner contour running against the outer one cuts a hole, one running the
    // same way stays filled.
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);

    gluTessBeginPolygon(tess.get(), &state);
    const std::size_t contourCount = collector.contourStarts.size();
    for (std::size_t c = 0; c < contourCount; ++c) {
        const std::size_t begin = collector.contourStarts[c];
        const std::size_t end = c + 1 < contourCount ? collector.contourStarts[c + 1] : collector.vertices.size();
        gluTessBeginContour(tess.get());
        // The vertex is passed twice: once as the coordinates to work on, once as the pointer
        // handed back to vertexCallback. The collector must therefore not change from here on.
        for (std::size_t i = begin; i < end; ++i)
            gluTessVertex(tess.get(), collector.vertices[i].data(), collector.vertices[i].data());
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());

    // A whole triangle is 12 floats; anything else means the tessellator gave up part-way.
    if (state.failed || triangles->size() % 12 != 0) {
        HelperLog::logFromObject("HVPathsHelper", 1, "Unable to tesselate path");
        // Triangles emitted before the failure are discarded, so no partly filled area is
        // returned.
        triangles->clear();
    }
    triangles->shrink_to_fit();
    return triangles;
}
