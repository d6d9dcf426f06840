#pragma once

// Sand on an object: heaped on every upward edge, the floors of holes included, settling longer
// into flatter slopes, barely overhanging and without a hanging lower boundary; yellow with an
// orange shadow.

#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilter.h"

class MNSandPathGeneratorFilter : public MNBaseSlotBasedPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_SandPathGeneratorFilter"; }
    std::int32_t defaultPlankMode() const override { return kPlankModeEvery; }
    double defaultSmoothness() const override { return 45; }
    double defaultHeight() const override { return 12; }
    double defaultRandomHeight() const override { return 0.5; }
    double defaultRandomGrainLength() const override { return 2; }
    double simulateTimeFactor() const override { return 0.2; }
    double sumulateStickingRate() const override { return 0.1; }
    double simulateMinimumTargetHeight() const override { return 0.2; }
    double defaultOverhangWidth() const override { return 0.15; }
    double defaultOverhangHeight() const override { return 0.05; }
    double defaultBottomOverhangHeight() const override { return 0; }
    double defaultBottomOverhangGrainLength() const override { return 2; }
    double defaultBottomOverhangRandomHeight() const override { return 0.75; }
    Components standardBackgroundColor() const override { return {1.0f, 0.9f, 0.4f, 1.0f}; }
    Components standardInnerShadowColor() const override { return {1.0f, 0.6f, 0.2f, 1.0f}; }
};
