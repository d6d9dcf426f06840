#pragma once

// The common base of objects that show other content on a unit-square frame: the instance of
// another object and the embedded document. It adds nothing of its own.

#include "core/objects/MNBaseAffineTransformRectObject.h"

class MNBaseInstanceObject : public MNBaseAffineTransformRectObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }
};
