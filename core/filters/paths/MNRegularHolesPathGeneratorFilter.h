#pragma once

// Punches a regular grid of round holes into an object: the circle inscribed in every cell of
// the grid (see MNRegularHoleGrid) that touches the object, or with the switch on only those
// whose cell lies fully inside. Older documents keep one distance for both directions under
// "dotDistance".

#include "core/filters/paths/MNRegularHoleGridFilter.h"

class MNRegularHolesPathGeneratorFilter : public MNRegularHoleGridFilter<MNRegularHolesPathGeneratorFilter>
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr bool kRoundHoles = true;
    std::string displayNameKey() const override { return "_RegularHolesPathGeneratorFilter"; }
    void readLegacyKeys(platform::KeyedUnarchiver& coder, Values& read) const;
};
