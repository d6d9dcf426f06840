#pragma once

// The worn look of a rubber-stamp print: Perlin noise cut out of the object, where one noise
// colour shows the object fully and the other with alpha 1 - pressure. `frequency` is the noise
// frequency per canvas point at effects scaling 1, `octaves` a whole number of noise octaves
// (used within 1 ... 4), `strength` its amplitude and `bias` its bias.
//
// A filter starts with all five at 0; the style gives a new one its defaults (frequency suited to
// the object, 4 octaves, strength 2.5, pressure 1, bias 4). A document without "bias" reads 1.

#include "core/filters/MNFloatParameterFilter.h"
#include "core/filters/colors/MNBaseMaskModifyingFilter.h"

#include <array>
#include <string_view>

struct MNRubberStampMaskFilterValues {
    float frequency = 0;
    float octaves = 0;
    float strength = 0;
    float pressure = 0;
    float bias = 0;
};

class MNRubberStampMaskFilter
    : public MNFloatParameterFilter<MNRubberStampMaskFilter, MNRubberStampMaskFilterValues, MNBaseMaskModifyingFilter> {
public:
    using Values = MNRubberStampMaskFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr double kMaximumMaskPixels = 16.0 * 1024 * 1024;

    static constexpr std::array<FloatParameter, 5> kFloatParameters{{{"frequency", &Values::frequency},
                                                                     {"octaves", &Values::octaves},
                                                                     {"strength", &Values::strength},
                                                                     {"pressure", &Values::pressure},
                                                                     {"bias", &Values::bias}}};
    static float missingFloatParameter(std::string_view key) { return key == "bias" ? 1.f : 0.f; }

    float frequency() const { return parameterValue(&Values::frequency); }
    float octaves() const { return parameterValue(&Values::octaves); }
    float strength() const { return parameterValue(&Values::strength); }
    float pressure() const { return parameterValue(&Values::pressure); }
    float bias() const { return parameterValue(&Values::bias); }
    // Undoable, reported under their names; users of the style are marked dirty.
    void setFrequency(float value) { setParameter("frequency", &Values::frequency, value); }
    void setOctaves(float value) { setParameter("octaves", &Values::octaves, value); }
    void setStrength(float value) { setParameter("strength", &Values::strength, value); }
    void setPressure(float value) { setParameter("pressure", &Values::pressure, value); }
    void setBias(float value) { setParameter("bias", &Values::bias, value); }

    std::string categoryNameKey() const override { return "_Generator_Masking"; }
    std::string displayNameKey() const override { return "_RubberStamp"; }
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The noise at the object's size: octaves held to 1 ... 4, frequency / effects scaling /
    // scale; the scale is lowered where the image would exceed the largest bitmap or
    // kMaximumMaskPixels.
    std::shared_ptr<MNImageDescriptor>
    clipImageDescriptorToUseForModifiedMaskForObjectRepresentationWithContentsScaleWithCompositorWithRenderingModeWithPlanesAndRectForPlanes(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double& contentsScale,
        MNCompositor& compositor, std::int32_t renderingMode,
        const std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>& planes,
        const platform::Rect& rect) override;

    // The noise image the values give over `pixels` (whole pixels) at `frequency` per pixel; null
    // for an empty size.
    static platform::Image noiseImageForValuesWithFrequencyPerPixelOfSize(const Values& values, float frequencyPerPixel,
                                                                           platform::Size pixels);
};
