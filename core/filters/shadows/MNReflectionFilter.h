#pragma once

// A mirror image of the object below it, as if it stood on a glossy floor: the lower part of
// what the object draws (glows and perspective shadows included, other shadows not), turned
// upside down about the bottom edge of the object's own mask, fading from a start opacity at
// the mirror line to an end opacity, tinted, rippled by a sideways sine wave and blurred more
// with distance. One bitmap plane behind the object.
//
// Threads: parameters and the tint handle live on the main thread; a render reads them once at
// its start.

#include "core/filters/shadows/MNBaseColoredShadowFilter.h"

#include <array>

struct MNReflectionFilterParameters {
    float startOpacity = 0.75f;
    float endOpacity = 0;
    float height = 0.5f;
    float heightOffset = 0;
    float endBlur = 0;
    float startBlur = 0;
    float waveDistortionFrequency = 0;
    float waveDistortionStrength = 5;
    float waveDistortionOffset = 0;
};

class MNReflectionFilter : public MNBaseColoredShadowFilter<MNReflectionFilter, MNReflectionFilterParameters> {
public:
    using Parameters = MNReflectionFilterParameters;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // New, copied and decoded filters alike start with the initial values and a white tint.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // Every setter is undoable and reported under its key.
    float startOpacity() const { return parameters()->startOpacity; }
    void setStartOpacity(float v) { setParameter("startOpacity", &Parameters::startOpacity, v); }
    float endOpacity() const { return parameters()->endOpacity; }
    void setEndOpacity(float v) { setParameter("endOpacity", &Parameters::endOpacity, v); }
    // The reflection's height as a fraction of the object's.
    float height() const { return parameters()->height; }
    void setHeight(float v) { setParameter("height", &Parameters::height, v); }
    // The gap below the mirror line, in canvas points.
    float heightOffset() const { return parameters()->heightOffset; }
    void setHeightOffset(float v) { setParameter("heightOffset", &Parameters::heightOffset, v); }
    float endBlur() const { return parameters()->endBlur; }
    void setEndBlur(float v) { setParameter("endBlur", &Parameters::endBlur, v); }
    float startBlur() const { return parameters()->startBlur; }
    void setStartBlur(float v) { setParameter("startBlur", &Parameters::startBlur, v); }
    // 0 switches the ripple off.
    float waveDistortionFrequency() const { return parameters()->waveDistortionFrequency; }
    void setWaveDistortionFrequency(float v) { setParameter("waveDistortionFrequency", &Parameters::waveDistortionFrequency, v); }
    // The ripple's amplitude in canvas points.
    float waveDistortionStrength() const { return parameters()->waveDistortionStrength; }
    void setWaveDistortionStrength(float v) { setParameter("waveDistortionStrength", &Parameters::waveDistortionStrength, v); }
    float waveDistortionOffset() const { return parameters()->waveDistortionOffset; }
    void setWaveDistortionOffset(float v) { setParameter("waveDistortionOffset", &Parameters::waveDistortionOffset, v); }
    const std::shared_ptr<MNColorHandle>& tintColorHandle() const { return colorHandle(); }
    void setTintColorHandle(const std::shared_ptr<MNColorHandle>& handle) { setColorHandle(handle); }

    // --- Class answers
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override { return "_Other"; }
    std::string displayNameKey() const override { return "_Reflection"; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    // The current filter rectangle widened for blur and ripple, reaching down over the
    // reflection below the object only.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The plane rect for the union U of the source planes (before widening) and the mask union
    // M (the zero rect for none), at effects scaling e; `u` comes back widened and aligned.
    platform::Rect reflectionRectForUnionRectAndMaskRect(platform::Rect& u, const platform::Rect& mask, float e,
                                                         const MNCompositor& compositor) const;

    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // A height of 0 or less (or not a number) reads 0.01; absent wave keys keep the initial
    // values; an absent tint keeps the white one.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

    // Every plane but shadows and reflections is mirrored.
    static constexpr std::uint32_t kSourcePlaneTypeMask = 0xfff77fff;

private:
    using Number = StoredNumber<float>;
    static constexpr std::array<Number, 6> kAlwaysStored{{{"startOpacity", &Parameters::startOpacity},
                                                          {"endOpacity", &Parameters::endOpacity},
                                                          {"height", &Parameters::height},
                                                          {"heightOffset", &Parameters::heightOffset},
                                                          {"endBlur", &Parameters::endBlur},
                                                          {"startBlur", &Parameters::startBlur}}};
    static constexpr std::array<Number, 3> kWave{{{"waveDistortionFrequency", &Parameters::waveDistortionFrequency},
                                                  {"waveDistortionStrength", &Parameters::waveDistortionStrength},
                                                  {"waveDistortionOffset", &Parameters::waveDistortionOffset}}};
};
