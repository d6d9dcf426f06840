/*
 * Declares the smear variant that differs from its base in shape, default sizes and default
 * colours.
 */
#pragma once

// Rows of shrinking squares, axis-aligned whatever the direction: only their places follow it.

#include "core/filters/paths/MNSimpleGeometryEdgeSmearPathGenerationFilter.h"

class MNRectsEdgeSmearPathGenerationFilter : public MNSimpleGeometryEdgeSmearPathGenerationFilter
{
public:
    static const platform::ClassInfo& classInfo();
    // Virtual, so a caller holding a base pointer still gets this class's info rather than the
    // base's.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::string displayNameKey() const override { return "_RectsEdgeSmearPathGeneratorFilter"; }
    void addGeometryToPathInRectWithTangentDelta(platform::MutablePath& path, const platform::Rect& square,
                                                 platform::Point tangentDelta) const override;

protected:
    void defaultValuesForObject(Values& values, const MNBaseObject* object) const override;
    // Red, green, blue and alpha: opaque blue to opaque cyan.
    std::pair<Components, Components> defaultColors() const override { return {{0, 0, 1, 1}, {0, 1, 1, 1}}; }
};
