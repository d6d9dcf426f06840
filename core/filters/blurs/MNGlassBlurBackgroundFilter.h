#pragma once

// Makes the object a pane of patterned glass: it shows what lies behind it on the canvas
// distorted by one of six glass textures (frozen glass, noise, bricks, waves, couch, metal),
// repeated at the given scale and displaced with the given strength, cut to the object's shape.
// The picture is made again whenever the object or anything below it changes.
//
// Threads: parameters are edited on the main thread; a render reads the snapshot of the numbers
// and the texture index it takes at its start.

#include "core/filters/blurs/MNBaseBlurFilter.h"

#include <array>
#include <atomic>
#include <cstdint>

struct MNGlassBlurBackgroundFilterValues {
    float scale = 0;
    float strength = 0;
};

class MNGlassBlurBackgroundFilter
    : public MNBaseBlurFilter<MNGlassBlurBackgroundFilter, MNGlassBlurBackgroundFilterValues> {
public:
    using Values = MNGlassBlurBackgroundFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::array<FloatParameter, 2> kFloatParameters{
        {{"scale", &Values::scale}, {"strength", &Values::strength}}};

    // The textures by index: resource name and menu title key.
    struct Texture {
        const char* resourceName;
        const char* titleKey;
    };
    static constexpr std::array<Texture, 6> kTextures{{{"FrozenGlassDisplacement", "_FrozenGlassDisplacement"},
                                                       {"NoiseDisplacement", "_NoiseDisplacement"},
                                                       {"BrickDisplacement", "_BrickDisplacement"},
                                                       {"WavesDisplacement", "_WavesDisplacement"},
                                                       {"CouchDisplacement", "_CouchDisplacement"},
                                                       {"MetalDisplacement", "_MetalDisplacement"}}};

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float scale() const { return parameterValue(&Values::scale); }
    void setScale(float scale) { setParameter("scale", &Values::scale, scale); }
    float strength() const { return parameterValue(&Values::strength); }
    void setStrength(float strength) { setParameter("strength", &Values::strength, strength); }
    // Any value a document holds; one outside 0 ... 5 names no texture (the picture is then
    // only cut). Reported with both indexes as single-precision numbers.
    std::int64_t displacementIndex() const { return m_displacementIndex.load(std::memory_order_relaxed); }
    void setDisplacementIndex(std::int64_t index);

    // --- Class answers
    std::int32_t filterType() const override { return 2; }
    std::string categoryNameKey() const override { return "_SeeThrough"; }
    std::string displayNameKey() const override { return "_BackgroundGlass"; }
    bool dependsOnCompositorImages() const override { return true; }
    // Not on the canvas background: nothing lies behind it.
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;

    // --- Instance answers
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return true; }
    // The scale suits the object's size (6 at 200 points of its smaller side, 1 ... 10), strength
    // 50, the first texture.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

    // The see-through pass: the background over the object grown by three texture scales,
    // distorted by the texture at scale x image scale with strength x effects scaling x image
    // scale squared.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The texture picture of an index (loaded once from the core resources); null outside 0 ... 5
    // or when the resource cannot be read.
    static platform::Image texturePictureForDisplacementIndex(std::int64_t index);
    // The distortion's strength in pixels for the parameters: (effects scaling x strength, single
    // precision) x image scale squared.
    static double distortionScaleForStrengthWithEffectsScalingAtImageScale(float strength, float effectsScaling,
                                                                          double imageScale);
    // The texture's grey scaled by `factor` (smoothly, repeating without seams) over a picture
    // of `size` pixels from its lower left corner; null without a texture or for a factor that
    // is not above 0.
    static platform::Image textureScaledByToCoverSize(const platform::Image& texture, double factor, platform::Size size);
    // The picture step on its own: the texture scaled by scale x image scale, then the glass
    // distortion; without a texture the distortion leaves the picture as it is.
    static void distortPictureWithDisplacementIndexScaleStrengthEffectsScalingAtImageScale(
        const std::shared_ptr<MNImageDescriptor>& picture, std::int64_t index, float scale, float strength,
        float effectsScaling, double imageScale);

private:
    std::atomic<std::int64_t> m_displacementIndex{0};
};
