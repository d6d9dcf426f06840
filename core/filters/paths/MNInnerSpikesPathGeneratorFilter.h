#pragma once

// Spikes turned inward and cut out of the object: their base lies one point outside the outline,
// their tips reach into the object, and they reach nowhere outside it.

#include "core/filters/paths/MNSpikesPathGeneratorFilter.h"

class MNInnerSpikesPathGeneratorFilter : public MNSpikesPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_InnerSpikesPathGeneratorFilter"; }
    std::int32_t combineModeForDecoration() const override { return 2; }
    double defaultSpikeLengthForObject(const MNBaseObject* object) const override;
};
