#pragma once

// The outer bevel: lights a ring round the object's outline, outside it.

#include "core/filters/fills/MNBaseBevelFilter.h"

class MNOuterBevelFilter : public MNBaseBevelFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    bool isOuterBevel() const override { return true; }
    std::string displayNameKey() const override { return "_OuterBevel"; }
};
