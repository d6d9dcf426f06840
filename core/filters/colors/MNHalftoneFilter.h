#pragma once

// Prints the object's rendered look as a screen of cyan, magenta, yellow and black dots.

#include "core/filters/colors/MNBaseScreenFilter.h"

class MNHalftoneFilter : public MNBaseScreenFilter<MNHalftoneFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static constexpr const char* kImageFilterName = "CICMYKHalftone";

    std::string displayNameKey() const override { return "_CMYKHalftone"; }
};
