/*
 * Supplies the square shape for the simple geometry smear: the base class asks for one piece of
 * geometry at a time, and this class adds a rectangle for it and sets its own starting length and
 * size.
 */
#include "core/filters/paths/MNRectsEdgeSmearPathGenerationFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Simple = MNSimpleGeometryEdgeSmearPathGenerationFilter;
using platform::Point;
using platform::Rect;

const platform::ClassInfo& MNRectsEdgeSmearPathGenerationFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNRectsEdgeSmearPathGenerationFilter>("MNRectsEdgeSmearPathGenerationFilter",
                                                                     Simple::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRectsEdgeSmearPathGenerationFilter)

void MNRectsEdgeSmearPathGenerationFilter::addGeometryToPathInRectWithTangentDelta(platform::MutablePath& path,
                                                                                   const Rect& square, Point) const
{
    // The tangent is left unnamed and unused, which is what keeps the squares upright along a
    // slanted outline.
    path.addRect(square);
}

void MNRectsEdgeSmearPathGenerationFilter::defaultValuesForObject(Values& v, const MNBaseObject* object) const
{
    // Called first so that the two assignments below win over the base's values.
    Simple::defaultValuesForObject(v, object);
    v.smearLength = scaledDefault(120, 1, 200, 0, object);
    v.smearSize = scaledDefault(9, 5, 30, 0, object);
}
