#pragma once

// The ellipse inscribed in the object's rectangle; stroked, it is inset by half the stroke
// (the allowance limited to half the smaller side) so the stroke stays inside the frame.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

class MNEllipseObject : public MNBaseConfigureablePathBasedRectObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    bool shouldCopyPathModeWhenCopyingSuiteableProperties() const override { return false; }
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    // The full list with the "Path" group added (the ellipse has no rows of its own).
    platform::ValueArray propertyEditDictionaries() const override;
    std::string displayName() const override;
};
