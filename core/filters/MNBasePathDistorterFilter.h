#pragma once

// Minimal form until the vector path filters work lands.
// The base of the filters that distort an object's path; callers only test for the kind.

#include "core/model/MNBaseFilter.h"

class MNBasePathDistorterFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::int32_t filterType() const override { return 1; }
};
