#pragma once

// Moves the colours of everything the object has rendered before it towards one palette colour
// by a strength (0 changes nothing, 1 gives every pixel the colour with its own alpha). A new
// filter starts with opaque red; without a colour it changes nothing.

#include "core/filters/MNColorHandleFilter.h"
#include "core/filters/colors/MNParameterizedColorModifyingFilter.h"

#include <array>

struct MNReplaceColorFilterValues {
    float strength = 0.5f;
};

class MNReplaceColorFilter
    : public MNColorHandleFilter<MNReplaceColorFilter,
                                 MNParameterizedColorModifyingFilter<MNReplaceColorFilter, MNReplaceColorFilterValues>> {
    using Parent = MNColorHandleFilter<MNReplaceColorFilter,
                                       MNParameterizedColorModifyingFilter<MNReplaceColorFilter, MNReplaceColorFilterValues>>;

public:
    using Values = MNReplaceColorFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::array<FloatParameter, 1> kFloatParameters{{{"strength", &Values::strength}}};

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    float strength() const { return parameterValue(&Values::strength); }
    // Undoable, reported under "strength"; users of the style are marked dirty.
    void setStrength(float value) { setParameter("strength", &Values::strength, value); }

    std::string displayNameKey() const override { return "_ReplaceColor"; }
    platform::ValueArray propertyEditDictionaries() const override;
    // The copy keeps the original's change magic number (it modifies colours the same way).
    std::shared_ptr<platform::Object> copy() const override;

protected:
    std::shared_ptr<MNColorModifier> makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const override;
    void filterColorDidChange() override { updateChangeMagicNumber(); }
};
