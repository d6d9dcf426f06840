/*
 * Provides the circle as the shape for the rows of squares laid out by the base class, which
 * leaves only the registration and one drawing call here.
 */
#include "core/filters/paths/MNDotsEdgeSmearPathGenerationFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Simple = MNSimpleGeometryEdgeSmearPathGenerationFilter;
using platform::Point;
using platform::Rect;

const platform::ClassInfo& MNDotsEdgeSmearPathGenerationFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDotsEdgeSmearPathGenerationFilter>("MNDotsEdgeSmearPathGenerationFilter",
                                                                    Simple::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDotsEdgeSmearPathGenerationFilter)

void MNDotsEdgeSmearPathGenerationFilter::addGeometryToPathInRectWithTangentDelta(platform::MutablePath& path,
                                                                                  const Rect& square, Point) const
{
    // The ellipse is a circle because the rectangle is square. A circle looks the same at any
    // rotation, so the tangent is ignored.
    path.addEllipseInRect(square);
}
