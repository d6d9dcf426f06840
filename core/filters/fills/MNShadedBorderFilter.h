#pragma once

// A border moulded from a shaded material: the ring's own distance map becomes a rounded relief
// coloured from the material's sphere map, so the ring looks like a tube or a bevelled band of
// gold, chrome or plastic. Always a bitmap ring.
//
// The material is edited in its own sheet; the border observes its changed notification and
// re-renders its users, unless updates are suspended while the sheet edits.
//
// Threads: parameters are edited on the main thread; the paint hook reads them through a
// snapshot swapped whole on every change.

#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/filters/fills/MNReliefSupport.h"

#include <cstdint>
#include <memory>

class MNShadedMaterial;

class MNShadedBorderFilter : public MNBaseBorderFilter {
public:
    // Sphere maps are asked for at a quarter of the ring picture's longer side, within these.
    static constexpr int kSmallestSphereMapSide = 64;
    static constexpr int kLargestSphereMapSide = 2048;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Every border starts 5 points wide with distribution 0.35 and a relief over the whole
    // ring; a new one gets a material of one light.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_ShadedBorder"; }
    bool supportsBorderPathPlane() const override { return false; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }
    // A border per palette colour that is neither clear nor dark, its light in that colour.
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(const std::shared_ptr<MNObjectsContainer>& container,
                                                                                std::int64_t maximum) const override;

    // --- Parameters: numbers within their editor ranges (a value that is not a number changes
    // nothing), undoable and reported; the type a pop-up (undoable, not reported).
    std::int32_t bevelType() const;
    void setBevelType(std::int32_t type);
    // The relief's reach as a fraction of the ring's largest inner distance.
    float shadedMaterialRadius() const;
    void setShadedMaterialRadius(float radius);
    float distributionFactor() const;
    void setDistributionFactor(float factor);
    float rotation() const;
    void setRotation(float rotation);

    const std::shared_ptr<MNShadedMaterial>& shadedMaterial() const { return m_material.material(); }
    // Undoable, reported as a one-element collection under "shadedMaterial".
    void setShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material);
    bool disableUpdatesFromShadedMaterial() const { return m_material.disableUpdates(); }
    void setDisableUpdatesFromShadedMaterial(bool disable);
    void shadedMaterialChanged();

    // --- Filter answers
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    void postProcessAfterLoadingFromFile() override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;

    // The ring's paint: the material applied to the ring mask's distance map.
    void alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object) override;
    // The side of the sphere map asked for a ring picture of this many pixels.
    static int sphereMapSideForPixelSize(int width, int height);
    // The heightmap smoothing for an object's effects scaling: truncated, within 0 ... 2.
    static float smoothFactorForEffectsScaling(float effectsScaling);

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    struct Values {
        std::int32_t bevelType = 0;
        float shadedMaterialRadius = 1;
        float distributionFactor = 0.35f;
        float rotation = 0;
    };
    std::shared_ptr<const Values> values() const { return m_values.current(); }
    void setNumber(const char* key, float Values::*field, float value, float minimum, float maximum);
    void attachMaterial(const std::shared_ptr<MNShadedMaterial>& material, bool joinPalette);

    MNFilterParameterSnapshot<Values> m_values;
    MNShadedMaterialSlot m_material;
};
