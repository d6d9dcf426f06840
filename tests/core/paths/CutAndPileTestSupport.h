#pragma once

// Shapes and helpers the tests of the hole grids, scanlines and piles share: outlines as path
// objects (a U, a ring, a ledge over a floor), and the planes a filter left in a pass.

#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNPathObject.h"

#include "tests/core/fills/FillTestSupport.h"

#include <memory>
#include <vector>

namespace cuttest {

using platform::Path;
using platform::Point;
using platform::Rect;

// A closed polygon through the points (y up).
inline Path polygon(const std::vector<Point>& points)
{
    platform::MutablePath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.close();
    return path.path();
}

// A U of the given frame: two arms of `arm` width joined by a base of `base` height.
inline Path uShape(const Rect& frame, double arm, double base)
{
    const double x0 = frame.origin.x, y0 = frame.origin.y;
    const double x1 = x0 + frame.size.width, y1 = y0 + frame.size.height;
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x1 - arm, y1}, {x1 - arm, y0 + base}, {x0 + arm, y0 + base},
                    {x0 + arm, y1}, {x0, y1}});
}

// A ring: the outer circle with the inner one cut out.
inline Path ring(const Rect& outer, double width)
{
    platform::MutablePath path(Path::fromEllipseInRect(outer));
    path.addPath(HVPathsHelper::reversePath(Path::fromEllipseInRect(platform::rectInset(outer, width, width))));
    return path.path();
}

// A five-pointed star around the centre.
inline Path star(Point centre, double outer, double inner)
{
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        points.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    }
    return polygon(points);
}

inline std::shared_ptr<MNPathObject> pathObject(filltest::Canvas& canvas, const Path& path)
{
    auto object = MNPathObject::create(canvas.container);
    object->setPathMode(0);
    object->convertFromPath(path);
    canvas.container->addObject(object);
    return object;
}

inline std::shared_ptr<MNCompositorObjectRepresentationPathPlane> asPathPlane(const std::shared_ptr<filltest::Plane>& plane)
{
    return std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane);
}

inline bool hasCurves(const Path& path)
{
    for (const auto& element : path.elements())
        if (element.type == platform::PathElementType::Quad || element.type == platform::PathElementType::Cubic)
            return true;
    return false;
}

} // namespace cuttest
