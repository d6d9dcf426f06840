#pragma once

// A lens flare: up to five layers of light streaks and glows around the centre of the object's
// rectangle, generated from one random seed. It has no path: its mask is a square bitmap drawn
// through an accelerated drawing context by the flare's own shader functions. The layers hold
// the parameters; this object owns them, the seed, the streak generation and the shader data.
//
// Files may hold any number of layers and any counts: the list is brought to five after
// loading, streak counts stay within the layer's limit, and the per-layer seeds wrap in
// unsigned arithmetic.

#include "core/objects/MNBaseAffineTransformRectObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MNLenseFlareStreakLayer;

class MNLenseFlareObject : public MNBaseAffineTransformRectObject {
public:
    static constexpr std::size_t kLayerCount = 5;
    static constexpr std::int64_t kRandomSequenceLength = 500;

    // The records the shader functions receive: 32-bit values, little-endian, no padding.
    struct ShaderLayer {
        std::int32_t type;
        std::int32_t streakCount;
        float streakThickness;
        float streakRotation;
        float streakAngleRandomisation;
        float streakThicknessRandomisation;
        float streakLengthRandomisation;
        float radius;
        float streakAlpha;
        float glowAlpha;
        float glowSize;
        float innerColor[4];
        float middleColor[4];
        float outerColor[4];
        std::int32_t firstStreakIndex;
    };
    struct ShaderParameters {
        float center[2];
        float halfWidth;
        std::int32_t seed;
        ShaderLayer layers[kLayerCount];
    };
    struct Streak {
        float angle;
        float thicknessFactor;
        float lengthFactor;
    };

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }
    static bool providesObjectPropertiesDictionaryForStylePresets() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;
    void postProcessAfterLoadingFromFile() override;
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;

    // --- Layers and seed
    const std::vector<std::shared_ptr<MNLenseFlareStreakLayer>>& streakLayers() const { return m_streakLayers; }
    void setStreakLayers(const std::vector<std::shared_ptr<MNLenseFlareStreakLayer>>& layers);
    void makeSureThatEnoughStreakLayersAreAvailable();
    void setStrandardStreakLayerProperties();
    std::int64_t randomSeed() const { return m_randomSeed; }
    void setRandomSeed(std::int64_t seed);

    // --- Shader data
    // The parameters for a mask of (width, height) pixels; the streaks' first indices follow
    // the running count of `streakBuffer`.
    ShaderParameters shaderParameters(platform::Size maskSize) const;
    // Every layer's streaks in list order (inactive layers included), from the seed.
    std::vector<Streak> streakBuffer() const;

    // --- Compositor
    // The flare's mask is a square of the larger side: twice the base size for previews,
    // exports and the wireframe mode (when the compositor's modes are known), else the base
    // size at the contents scale; never beyond an accelerated context.
    static platform::Size squareMaskSizeForBaseSize(platform::Size base, double contentsScale,
                                                    std::optional<std::int32_t> optimizationMode,
                                                    std::optional<std::int32_t> renderingMode);
    platform::Size transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
        const OptionalTransform& transform, double contentsScale, MNBaseCompositor* compositor) const override;
    platform::AffineTransform
    transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& localRect, const OptionalTransform& objectMaskTransform,
        const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const override;
    std::shared_ptr<MNImageDescriptor>
    untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        platform::Size maskSize, const OptionalTransform& transform, const std::string& colorSpace,
        MNBaseCompositor* compositor, std::shared_ptr<MNPathDescriptor>* invertedImageClipPath) const override;

    // --- Behaviour
    bool canMakeEducatedGuessAboutFinalOutlineOfObject() const override { return false; }
    std::string displayName() const override;
    bool isCompatibleToFilterPresetCategory(std::string_view category) const override;
    // "Lens Flares" and "My Presets" only.
    static bool classIsCompatibleToFilterPresetCategory(std::string_view category);
    bool objectClassIsCompatibleToFilterPresetCategory(std::string_view category) const override
    {
        return classIsCompatibleToFilterPresetCategory(category);
    }
    bool isCompatibleToStylePreset(const platform::ValueDictionary& objectPropertiesOfPreset) const override;
    std::optional<platform::ValueDictionary> objectPropertiesDictionaryForStylePresets() const override;
    void applyObjectPropertiesDictionaryFromStylePreset(const platform::ValueDictionary& properties) override;
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    platform::ValueArray customPropertyEditDictionaries() const override;

private:
    std::shared_ptr<MNLenseFlareObject> sharedFlare();

    std::vector<std::shared_ptr<MNLenseFlareStreakLayer>> m_streakLayers;
    std::int64_t m_randomSeed = 0;
};

static_assert(sizeof(MNLenseFlareObject::ShaderLayer) == 96);
static_assert(sizeof(MNLenseFlareObject::ShaderParameters) == 496);
static_assert(sizeof(MNLenseFlareObject::Streak) == 12);
