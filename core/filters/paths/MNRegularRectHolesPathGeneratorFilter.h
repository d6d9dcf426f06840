#pragma once

// Punches a regular grid of square holes into an object: every cell of the grid (see
// MNRegularHoleGrid) that touches the object, or with the switch on only those fully inside.
// Older documents keep the size under "rectSize" and one distance for both directions under
// "rectDistance".

#include "core/filters/paths/MNRegularHoleGridFilter.h"

class MNRegularRectHolesPathGeneratorFilter : public MNRegularHoleGridFilter<MNRegularRectHolesPathGeneratorFilter>
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr bool kRoundHoles = false;
    std::string displayNameKey() const override { return "_RegularRectHolesPathGeneratorFilter"; }
    void readLegacyKeys(platform::KeyedUnarchiver& coder, Values& read) const;
};
