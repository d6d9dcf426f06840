#pragma once

// The long, hard-edged shadow of flat design: the object's outline swept along one direction for
// a length, the object cut out, the rest filled with a linear gradient of the shadow colour that
// can fade out along the shadow. It stays a vector path plane (sharp at every zoom, exported as a
// path); no image is made in any rendering mode.
//
// Length, angle, opacity and the fading numbers undo and re-render but make no keyframe (they
// are not told to the change manager); the blend mode is.
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start, and the colour's components once.

#include "core/filters/shadows/MNBaseColoredShadowFilter.h"

#include <array>
#include <cstdint>
#include <memory>

class MNPathDescriptor;

struct MNFlatShadowFilterParameters {
    double shadowLength = 0;
    double shadowAngle = 0;
    double opacity = 0;
    std::int32_t blendMode = 0;
    double colorEndFadingStrength = 0;
    double startFadingOffset = 0;
    double endFadingOffset = 0;
};

class MNFlatShadowFilter : public MNBaseColoredShadowFilter<MNFlatShadowFilter, MNFlatShadowFilterParameters> {
public:
    using Parameters = MNFlatShadowFilterParameters;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The sweep in canvas points.
    double shadowLength() const { return parameters()->shadowLength; }
    void setShadowLength(double length);
    // Degrees: 0 sweeps along +y, 90 along +x.
    double shadowAngle() const { return parameters()->shadowAngle; }
    void setShadowAngle(double angle);
    // Multiplies the colour's alpha in both gradient steps.
    double opacity() const { return parameters()->opacity; }
    void setOpacity(double opacity);
    // 0 normal, 1 multiply; reported to the change manager.
    std::int32_t blendMode() const { return parameters()->blendMode; }
    void setBlendMode(std::int32_t blendMode);
    // 0 a solid shadow; 1 the far end fully clear. Observers of "hasEndFadingStrength" are told.
    double colorEndFadingStrength() const { return parameters()->colorEndFadingStrength; }
    void setColorEndFadingStrength(double strength);
    bool hasEndFadingStrength() const { return colorEndFadingStrength() > 0; }
    // Pull the gradient's start (far end) and end (at the object) towards the middle.
    double startFadingOffset() const { return parameters()->startFadingOffset; }
    void setStartFadingOffset(double offset);
    double endFadingOffset() const { return parameters()->endFadingOffset; }
    void setEndFadingOffset(double offset);

    // The unit direction of an angle in degrees; one that is not finite reads 0.
    static platform::Point directionForAngle(double degrees);
    // The shadow for an outline (canvas points): every edge facing the direction swept for the
    // length, starting one unit behind the outline so that neighbours overlap without seams,
    // minus the outline. None for no outline; possibly empty.
    static std::shared_ptr<MNPathDescriptor> shadowPathDescriptorForPathDescriptorWithLengthAndAngle(
        const std::shared_ptr<MNPathDescriptor>& outline, double length, double angle);
    std::shared_ptr<MNPathDescriptor> shadowPathDescriptorForPathDescriptor(const std::shared_ptr<MNPathDescriptor>& outline) const;
    // The gradient fill's relative start and end points for the plane rectangle `q`.
    static void gradientRelativePointsForRectWithAngleAndOffsets(const platform::Rect& q, double angle,
                                                                 double startFadingOffset, double endFadingOffset,
                                                                 platform::Point& start, platform::Point& end);

    // --- Class answers
    std::int32_t principalCategory() const override { return 2; }
    std::string categoryNameKey() const override { return "_Shadow"; }
    std::string displayNameKey() const override { return "_FlatShadow"; }

    // Length 100 at 200 points of the smaller side (10 ... 300), angle 135, opacity 0.6, black,
    // fading strength 1, start offset 0.3.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle joined with itself moved along the sweep.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // One path plane (made in any pass when missing) holding the shadow path relative to its
    // rectangle, painted by a gradient fill of its own whose colours and points follow the
    // parameters on every pass.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Without "color" the filter gets a new black colour.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

    // Every plane type but shadows and the planes over content: what the sweep starts from.
    static constexpr std::uint32_t kSourcePlaneTypeMask = 0xfff17fff;

private:
    using Number = StoredNumber<double>;
    // Stored as 64-bit floats, in this order.
    static constexpr std::array<Number, 6> kStoredNumbers{{{"shadowLength", &Parameters::shadowLength},
                                                           {"shadowAngle", &Parameters::shadowAngle},
                                                           {"opacity", &Parameters::opacity},
                                                           {"colorEndFadingStrength", &Parameters::colorEndFadingStrength},
                                                           {"startFadingOffset", &Parameters::startFadingOffset},
                                                           {"endFadingOffset", &Parameters::endFadingOffset}}};
};
