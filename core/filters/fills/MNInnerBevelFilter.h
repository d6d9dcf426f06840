#pragma once

// The inner bevel: lights the inside of the object's outline.

#include "core/filters/fills/MNBaseBevelFilter.h"

class MNInnerBevelFilter : public MNBaseBevelFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    bool isOuterBevel() const override { return false; }
    std::string displayNameKey() const override { return "_InnerBevel"; }
};
