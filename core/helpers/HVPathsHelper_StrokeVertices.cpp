// Thin strokes for the GPU: every segment as two triangles whose vertices carry the segment's
// normal, so that the vertex stage can widen the line.

#include "core/helpers/HVPathsHelper.h"

#include <cfloat>
#include <cmath>

using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace {

// The six vertices written per segment take 8 floats each, 48 in all, so the byte count in the
// class has to match that layout.
constexpr std::size_t kFloatsPerSegment = HVPathsHelper::kStrokeSegmentByteCount / sizeof(float);

void writeVertex(float* out, float px, float py, float nx, float ny)
{
    out[0] = px;
    out[1] = py;
    out[2] = 0.0f;
    out[3] = 1.0f;
    out[4] = nx;
    out[5] = ny;
    out[6] = 0.0f;
    out[7] = 1.0f;
}

} // namespace

// Appends count - 1 segments behind what vertices already holds, so several subpaths can share one
// buffer. With no points or just one there is no segment and the buffer stays untouched.
void HVPathsHelper::appendPointsWithCountToStrokeVerticesWithCurrentStrokeVerticesLength(const Point* points,
                                                                                     std::int64_t count,
                                                                                     FloatData& vertices)
{
    if (!points || count < 2)
        return;
    const std::size_t oldSize = vertices.size();
    vertices.resize(oldSize + static_cast<std::size_t>(count - 1) * kFloatsPerSegment);
    // Taken after the resize, which may move the storage.
    float* out = vertices.data() + oldSize;
    for (std::int64_t i = 1; i < count; ++i, out += kFloatsPerSegment) {
        const auto x0 = static_cast<float>(points[i - 1].x);
        const auto y0 = static_cast<float>(points[i - 1].y);
        const auto x1 = static_cast<float>(points[i].x);
        const auto y1 = static_cast<float>(points[i].y);
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float length2 = dx * dx + dy * dy;
        float ux = 0.0f;
        float uy = 0.0f;
        // Zero-length (and non-finite) segments get no offset, so their triangles have no area.
        if (length2 >= FLT_MIN && std::isfinite(length2)) {
            const float length = std::sqrt(length2);
            ux = dx / length;
            uy = dy / length;
        }
        // The unit direction turned by a quarter: from (0,0) to (3,4) the length is 5, the
        // direction (0.6, 0.8) and the normal (0.8, -0.6).
        const float nx = uy;
        const float ny = -ux;
        // Both triangles share the diagonal from the start with +n to the end with -n. Positions
        // stay on the line itself; only the sign of the normal tells the two sides apart.
        writeVertex(out + 0, x0, y0, nx, ny);
        writeVertex(out + 8, x0, y0, -nx, -ny);
        writeVertex(out + 16, x1, y1, -nx, -ny);
        writeVertex(out + 24, x0, y0, nx, ny);
        writeVertex(out + 32, x1, y1, nx, ny);
        writeVertex(out + 40, x1, y1, -nx, -ny);
    }
}

// Returns null when no subpath was found. A path holding only a Move still counts as flushed and
// gives an empty, non-null buffer.
FloatDataPointer HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(const Path& path, double flatness)
{
    const Path flattened = flattenedPathWithFlatness(path, static_cast<float>(flatness));
    auto vertices = std::make_shared<FloatData>();
    std::vector<Point> buffer;
    bool flushed = false;
    auto flush = [&] {
        appendPointsWithCountToStrokeVerticesWithCurrentStrokeVerticesLength(
            buffer.data(), static_cast<std::int64_t>(buffer.size()), *vertices);
        buffer.clear();
        flushed = true;
    };
    for (const PathElement& element : flattened.elements()) {
        switch (element.type) {
        case PathElementType::Close:
            if (!buffer.empty()) {
                // Repeating the first point makes the closing edge an ordinary segment.
                buffer.push_back(buffer.front());
                flush();
            }
            break;
        case PathElementType::Move:
            // An open subpath ends here, so that no segment joins it to the next one.
            if (!buffer.empty())
                flush();
            [[fallthrough]];
        case PathElementType::Line:
            // True only before the first point, as clear() keeps the capacity.
            if (buffer.capacity() == 0)
                buffer.reserve(100);
            buffer.push_back(element.points[0]);
            break;
        // The path was flattened above, so curves add nothing here.
        case PathElementType::Quad:
        case PathElementType::Cubic:
            break;
        }
    }
    if (!buffer.empty())
        flush();
    if (!flushed)
        return nullptr;
    return vertices;
}
