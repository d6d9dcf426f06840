#pragma once

// Rows of shrinking circles: the circle inscribed in each square of a row.

#include "core/filters/paths/MNSimpleGeometryEdgeSmearPathGenerationFilter.h"

class MNDotsEdgeSmearPathGenerationFilter : public MNSimpleGeometryEdgeSmearPathGenerationFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::string displayNameKey() const override { return "_DotsEdgeSmearPathGeneratorFilter"; }
    void addGeometryToPathInRectWithTangentDelta(platform::MutablePath& path, const platform::Rect& square,
                                                 platform::Point tangentDelta) const override;
};
