#pragma once

// Snow on an object: a tall, loosely sticking layer on the topmost upward edges only, curling
// over open edges and hanging well below the edge line; pale blue-white with a bluish shadow.

#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilter.h"

class MNSnowPathGeneratorFilter : public MNBaseSlotBasedPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_SnowPathGeneratorFilter"; }
    double defaultSmoothness() const override { return 10; }
    double defaultHeight() const override { return 10; }
    double simulateTimeFactor() const override { return 0.2; }
    double sumulateStickingRate() const override { return 0.25; }
    double simulateMinimumTargetHeight() const override { return 1; }
    Components standardBackgroundColor() const override { return {0.9f, 0.95f, 1.0f, 1.0f}; }
    Components standardInnerShadowColor() const override { return {0.5f, 0.6f, 0.7f, 1.0f}; }
};
