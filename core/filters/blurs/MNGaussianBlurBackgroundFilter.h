#pragma once

// Makes the object a pane of frosted glass: it shows what lies behind it on the canvas blurred
// with a Gaussian of the given radius (in points before effects scaling), cut to the object's
// shape, instead of its own content. The picture is made again whenever the object or anything
// below it changes.
//
// Threads: the radius is edited on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/filters/blurs/MNBaseBlurFilter.h"

#include <array>

namespace platform::gpu {
class CommandBuffer;
}

struct MNGaussianBlurBackgroundFilterValues {
    float radius = 0;
};

class MNGaussianBlurBackgroundFilter
    : public MNBaseBlurFilter<MNGaussianBlurBackgroundFilter, MNGaussianBlurBackgroundFilterValues> {
public:
    using Values = MNGaussianBlurBackgroundFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::array<FloatParameter, 1> kFloatParameters{{{"radius", &Values::radius}}};

    float radius() const { return parameterValue(&Values::radius); }
    // Undoable, reported under "radius"; users of the style are marked dirty.
    void setRadius(float radius) { setParameter("radius", &Values::radius, radius); }

    // --- Class answers
    std::int32_t filterType() const override { return 2; }
    std::string categoryNameKey() const override { return "_SeeThrough"; }
    std::string displayNameKey() const override { return "_BackgroundGaussianBlur"; }
    bool dependsOnCompositorImages() const override { return true; }
    // Not on the canvas background: nothing lies behind it.
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;

    // --- Instance answers
    // The pane keeps the object's outline.
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return true; }
    // The radius suits the object's size: 6 at 200 points of its smaller side, 2 ... 30.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The see-through pass: the background over the object grown by three radii, at reduced
    // resolution where the compositor allows it, blurred by radius x effects scaling x image
    // scale pixels (the Gaussian's sigma) on the device.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The Gaussian of the picture step, on its own: sigma radius x effects scaling (single
    // precision) x image scale pixels, on the device (the command buffer may be null: the blur
    // then waits for itself).
    static void blurPictureWithRadiusAndEffectsScalingAtImageScale(
        MNImageDescriptor& picture, float radius, float effectsScaling, double imageScale,
        const std::shared_ptr<platform::gpu::CommandBuffer>& commandBuffer);
};
