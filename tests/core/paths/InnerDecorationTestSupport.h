#pragma once

// Shapes and lookups for the tests of the inner decorations: outlines built from points (stars,
// stars with holes, polygons), path objects on a canvas, and the path planes a filter made.

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNPathObject.h"

#include "tests/core/fills/FillTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

namespace innertest {

using filltest::Canvas;
using platform::Path;
using platform::Point;
using platform::Rect;

// A closed polygon through the points.
inline Path polygon(const std::vector<Point>& points)
{
    platform::MutablePath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveTo(points[i]);
        else
            path.lineTo(points[i]);
    }
    path.close();
    return path.path();
}

// A star of `tips` tips round `centre`, tips at `outer`, notches at `inner`.
inline std::vector<Point> starPoints(Point centre, double outer, double inner, int tips)
{
    std::vector<Point> points;
    for (int i = 0; i < 2 * tips; ++i) {
        const double angle = M_PI / 2 + M_PI * i / tips;
        const double r = i % 2 ? inner : outer;
        points.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    }
    return points;
}

// The path with its curves flattened into lines, as path filters receive outlines.
inline Path flattened(const Path& path, double flatness = 0.1)
{
    auto descriptor = MNPathDescriptor::create(path);
    descriptor->flattenWithFlatness(flatness);
    return descriptor->pathRef().value_or(Path());
}

// The star with a round hole of `hole` radius in its middle (flattened when asked).
inline Path starWithHole(Point centre, double outer, double inner, int tips, double hole, bool flat = true)
{
    platform::MutablePath path;
    path.addPath(polygon(starPoints(centre, outer, inner, tips)));
    path.addPath(HVPathsHelper::reversePath(
        Path::fromEllipseInRect(Rect(centre.x - hole, centre.y - hole, 2 * hole, 2 * hole))));
    return flat ? flattened(path.path()) : path.path();
}

inline std::shared_ptr<MNPathObject> placePath(Canvas& canvas, const Path& path)
{
    auto object = MNPathObject::create(canvas.container);
    object->setPathMode(0);
    object->convertFromPath(path);
    canvas.container->addObject(object);
    return object;
}

// Adds the filter as a person does: defaults for the object, placed where the style puts it.
inline void addAsAPersonDoes(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNBaseFilter>& filter)
{
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
}

using PathPlanePointer = std::shared_ptr<MNCompositorObjectRepresentationPathPlane>;

// The filter's path planes in the representation, ordered by identifier index is not needed:
// the tests look them up by what they hold.
inline std::vector<PathPlanePointer> pathPlanesOfFilter(const MNCompositorBaseObjectRepresentation& representation,
                                                       const platform::Object& filter)
{
    std::vector<PathPlanePointer> planes;
    for (const auto& plane : filltest::planesOfFilter(representation, filter))
        if (auto path = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane))
            planes.push_back(path);
    return planes;
}

// Number of subpaths (move elements) of a path.
inline int subpathCount(const Path& path)
{
    int count = 0;
    for (const auto& element : path.elements())
        count += element.type == platform::PathElementType::Move;
    return count;
}

} // namespace innertest
