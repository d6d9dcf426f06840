#pragma once

// Prints the object's rendered look as a black-and-white dot screen.

#include "core/filters/colors/MNBaseScreenFilter.h"

class MNDotScreenFilter : public MNBaseScreenFilter<MNDotScreenFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static constexpr const char* kImageFilterName = "CIDotScreen";

    std::string displayNameKey() const override { return "_BWHalftone"; }
};
