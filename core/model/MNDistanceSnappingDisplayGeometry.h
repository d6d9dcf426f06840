#pragma once

// An equal-spacing marker: a gap the dragged thing now repeats, or the new gap itself. Red at
// creation; drawn thicker than alignment lines, pulled in from both ends with a short mark
// across each end.

#include "core/model/MNLineSnappingDisplayGeometry.h"

class MNDistanceSnappingDisplayGeometry : public MNLineSnappingDisplayGeometry {
public:
    MNDistanceSnappingDisplayGeometry();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDistanceSnappingDisplayGeometry> create(std::string identifier);

    std::shared_ptr<platform::Object> copy() const override;
};
