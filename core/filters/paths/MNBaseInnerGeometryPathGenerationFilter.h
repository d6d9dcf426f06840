#pragma once

// The family of inner decorations that fill an object with separate pieces of geometry; it adds
// nothing to the inner decoration base and is the parent of the random packing.

#include "core/filters/paths/MNBaseInnerPathDecorationPathGeneratorFilter.h"

class MNBaseInnerGeometryPathGenerationFilter : public MNBaseInnerPathDecorationPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};
