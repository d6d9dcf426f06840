// The side faces of an extrusion: the outline cut into short edges, each with its counterpart
// on the moved and drawn-in back outline, ordered back to front.

#include "core/filters/fills/MNBaseExtrudeFilter.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

platform::Point MNBaseExtrudeFilter::transformedCounterPointForPointAndMaskRect(platform::Point point,
                                                                                const platform::Rect& mask) const
{
    const Numbers n = numbersInRange();
    const double cx = mask.origin.x + mask.size.width / 2;
    const double cy = mask.origin.y + mask.size.height / 2;
    return platform::Point(n.xOffset + n.inset * cx + (1 - n.inset) * point.x,
                           n.yOffset + n.inset * cy + (1 - n.inset) * point.y);
}

float MNBaseExtrudeFilter::faceAngleFromPointToPoint(platform::Point q1, platform::Point q2)
{
    double dx = q1.x - q2.x;
    const double dy = q1.y - q2.y;
    // Never exactly vertical: a zero difference counts as a tiny negative one.
    if (dx > 0 && dx < 1e-6)
        dx = 1e-6;
    else if (dx <= 0 && dx > -1e-6)
        dx = -1e-6;
    return float(std::atan2(dy, dx) * 180.0 / M_PI + 180.0);
}

namespace {

double lengthOfFlatPath(const platform::Path& path)
{
    double length = 0;
    platform::Point first;
    platform::Point current;
    for (const auto& element : path.elements()) {
        switch (element.type) {
        case platform::PathElementType::Move:
            first = current = element.points[0];
            break;
        case platform::PathElementType::Close:
            length += std::hypot(first.x - current.x, first.y - current.y);
            current = first;
            break;
        default: {
            const platform::Point end = element.endPoint();
            length += std::hypot(end.x - current.x, end.y - current.y);
            current = end;
        }
        }
    }
    return length;
}

} // namespace

std::vector<MNBaseExtrudeFilter::Face>
MNBaseExtrudeFilter::generatePolyDictsWithPathDescriptorAndPlanesRect(const MNPathDescriptor& outline,
                                                                     const platform::Rect& planesRect) const
{
    const auto filled = outline.createPathRefWithStrockedElementsAsPath();
    if (!filled || filled->isEmpty())
        return {};
    const platform::Path flat = HVPathsHelper::flattenedPathWithFlatness(*filled, 0.1f);
    // Edges of two points, unless a vast outline would give more faces than a picture needs.
    const double length = lengthOfFlatPath(flat);
    if (!std::isfinite(length))
        return {};
    float threshold = kEdgeLength;
    if (length / kEdgeLength > double(kMostFaces))
        threshold = float(length / double(kMostFaces));
    const platform::Path edges = HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(flat, threshold);

    const double cx = planesRect.origin.x + planesRect.size.width / 2;
    const double cy = planesRect.origin.y + planesRect.size.height / 2;
    std::vector<Face> faces;
    faces.reserve(edges.elements().size());
    const auto add = [&](platform::Point p1, platform::Point p2) {
        Face face;
        face.p1 = p1;
        face.p2 = p2;
        face.cp1 = transformedCounterPointForPointAndMaskRect(p1, planesRect);
        face.cp2 = transformedCounterPointForPointAndMaskRect(p2, planesRect);
        // Faces turned away from the offset, and with an inset those far from the centre, lie
        // behind the others.
        const float mx = float((p1.x + p2.x) / 2);
        const float my = float((p1.y + p2.y) / 2);
        const float mcx = float((face.cp1.x + face.cp2.x) / 2);
        const float mcy = float((face.cp1.y + face.cp2.y) / 2);
        face.sortPosition = -((mx - float(cx)) * (mx - mcx) + (my - float(cy)) * (my - mcy));
        faces.push_back(face);
    };
    platform::Point first;
    platform::Point current;
    bool open = false;
    for (const auto& element : edges.elements()) {
        switch (element.type) {
        case platform::PathElementType::Move:
            first = current = element.points[0];
            open = true;
            break;
        case platform::PathElementType::Close:
            // A subpath that already ends where it began closes without another face.
            if (open && (current.x != first.x || current.y != first.y))
                add(current, first);
            current = first;
            break;
        default: {
            const platform::Point end = element.endPoint();
            if (open)
                add(current, end);
            current = end;
        }
        }
    }
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.sortPosition < b.sortPosition; });
    return faces;
}
