#pragma once

// A drop shadow that lets the object's own colours show through, like the shadow of tinted
// glass: the shadow colour is laid over the blurred object with a strength the see-through
// factor lowers (0: the colour covers as far as its alpha allows; 1: the object's own colours),
// and the result fades by opacity x the colour's alpha. Always an image, also at radius 0.

#include "core/filters/shadows/MNShadowFilter.h"

class MNSeeThroughShadowFilter : public MNShadowFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    double seeThroughFactor() const { return parameters()->seeThroughFactor; }
    // Undoable, reported under "seeThroughFactor"; users of the style are marked dirty.
    void setSeeThroughFactor(double factor);

    std::string displayNameKey() const override { return "_SeeThroughShadowFilter"; }
    bool supportsPathPlaneWhenRadiusIsZero() const override { return false; }
    // The drop shadow's defaults, then a factor of 0.5.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The drop shadow's rows and the factor between opacity and colour.
    platform::ValueArray propertyEditDictionaries() const override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

protected:
    // The colour over the image with source atop at (1 - factor) x its alpha, then every
    // channel times the effective opacity.
    std::shared_ptr<MNImageDescriptor> alternateImageDescriptorAfterBlurWithOpacityWithCompositor(
        const std::shared_ptr<MNImageDescriptor>& image, float opacity, MNCompositor& compositor,
        const Parameters& parameters, const ColorComponents& color) const override;
};
