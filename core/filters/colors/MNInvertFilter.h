#pragma once

// Inverts the colours of everything the object has rendered before it (alpha kept).

#include "core/filters/colors/MNBaseColorModifyingFilter.h"

class MNInvertFilter : public MNBaseColorModifyingFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_Invert"; }

protected:
    std::shared_ptr<MNColorModifier> makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const override;
};
