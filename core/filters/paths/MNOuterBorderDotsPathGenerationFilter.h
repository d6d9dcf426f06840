#pragma once

// Border dots with other defaults for a new filter: smaller, closer, cyan to yellow, clipped to
// the outside of the outline, so that the dots show outside the shape only.

#include "core/filters/paths/MNBorderDotsPathGenerationFilter.h"

class MNOuterBorderDotsPathGenerationFilter : public MNBorderDotsPathGenerationFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::string displayNameKey() const override { return "_OuterBorderDotsPathGeneratorFilter"; }

protected:
    void defaultValuesForObject(Values& values, const MNBaseObject* object) const override;
    std::pair<Components, Components> defaultColors() const override { return {{0, 0.8, 1, 1}, {1, 1, 0, 1}}; }
};
