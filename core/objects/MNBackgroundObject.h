#pragma once

// The canvas background: an object whose mask is always the whole canvas, so that its style
// paints the full canvas behind everything else. It has no transform, handles or position,
// follows every change of the canvas size, cannot be grouped and carries no brush. Other
// code recognises it by its class.

#include "core/model/MNBaseObject.h"

class MNBackgroundObject : public MNBaseObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNBackgroundObject> create(const std::shared_ptr<MNObjectsContainer>& container);

    // (0, 0) and the size of the canvas.
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    bool supportsPathDescriptor() const override { return true; }
    // The closed rectangle of the mask size, filled.
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    void objectsContainerChangedSize(const std::shared_ptr<MNObjectsContainer>& container) override;
    bool supportsDistorter() const override { return false; }
    bool supportsBrush() const override { return false; }
    bool includeInSizeToFitOfCanvas() const override { return false; }
    bool canBeIncludedAsSubObjectInGroup(const std::shared_ptr<MNGroupObject>& group) const override { return false; }
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;
    // Only the background and the user's own preset categories.
    static bool classIsCompatibleToFilterPresetCategory(std::string_view category);
    bool objectClassIsCompatibleToFilterPresetCategory(std::string_view category) const override
    {
        return classIsCompatibleToFilterPresetCategory(category);
    }
    bool isCompatibleToFilterPresetCategory(std::string_view category) const override;
};
