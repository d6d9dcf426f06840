#pragma once

// Fills an object with a lit relief of a shaded material: the object's picture becomes a
// heightmap (optionally roughened with bumps, waves or a raster), every pixel's orientation
// picks its colour from the material's sphere map, and the result -- one bitmap plane -- is
// clipped to the object's planes. Gold, chrome, glass and plastic lettering come from here.
//
// The material is edited in its own sheet; the fill observes its changed notification and
// re-renders its users, unless updates are suspended while the sheet edits.
//
// Threads: parameters are edited on the main thread; the render hook reads them through a
// snapshot swapped whole on every change, and asks the material (itself safe to share) for its
// sphere map.

#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/filters/fills/MNReliefSupport.h"

#include <cstdint>
#include <memory>

class MNShadedMaterial;

class MNShadedMaterialFilter : public MNBaseFillFilter {
public:
    static constexpr std::int32_t kSurfaceNone = 0;
    static constexpr std::int32_t kSurfaceBumps = 1;
    static constexpr std::int32_t kSurfaceWaves = 2;
    static constexpr std::int32_t kSurfaceRaster = 3;
    // Canvas renders keep the picture's longer side at most this many pixels.
    static constexpr double kLargestCanvasSide = 2000;
    // Sphere maps are asked for at 1.5 times the object's longer side in points, within these.
    static constexpr int kSmallestSphereMapSide = 64;
    static constexpr int kLargestSphereMapSide = 2048;
    // X-ray copies of the object's planes are numbered from here, apart from the fill's own.
    static constexpr std::int32_t kFirstXRayCopyIndex = 1000;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new fill gets a material with two white lights: from the upper left at brightness 1 and
    // from the lower right at 0.6.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_FillWithShadedMaterial"; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }
    // A fill per palette colour that is neither clear nor dark: its first light in the colour,
    // its second in 0.6 of it.
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(const std::shared_ptr<MNObjectsContainer>& container,
                                                                                std::int64_t maximum) const override;

    // --- Parameters. Numbers are kept within their editor ranges (a value that is not a number
    // changes nothing), undoable and reported; the type and the surface are pop-ups (undoable,
    // not reported).
    std::int32_t bevelType() const;
    void setBevelType(std::int32_t type);
    // The slope's reach as a fraction of the object's largest inner distance; 0 draws nothing.
    float radius() const;
    void setRadius(float radius);
    float furtherRoundingFactor() const;
    void setFurtherRoundingFactor(float factor);
    float distributionFactor() const;
    void setDistributionFactor(float factor);
    // Degrees the lights are turned by.
    float rotation() const;
    void setRotation(float rotation);
    std::int32_t surface() const;
    void setSurface(std::int32_t surface);
    float surfaceSize() const;
    void setSurfaceSize(float size);
    float surfaceStrength() const;
    void setSurfaceStrength(float strength);
    bool hasSurfaceIrregularity() const { return surface() != kSurfaceNone; }

    const std::shared_ptr<MNShadedMaterial>& shadedMaterial() const { return m_material.material(); }
    // Undoable, reported as a one-element collection under "shadedMaterial".
    void setShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material);
    // While on, changes of the material do not re-render; switching it off re-renders once.
    bool disableUpdatesFromShadedMaterial() const { return m_material.disableUpdates(); }
    void setDisableUpdatesFromShadedMaterial(bool disable);
    void shadedMaterialChanged();

    // --- Filter answers
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    void postProcessAfterLoadingFromFile() override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    std::optional<platform::Color> predominantFillColorForXRay() const override;

    // --- Render: a bitmap plane ("Filter <fill> Index 0 <bitmap plane>") of the lit relief and,
    // when every plane of the object is a path, a combine plane (index 1) that clips it to
    // them. A radius of 0 or no planes to fill make no planes.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
    // The side of the sphere map asked for a rect of this size in points.
    static int sphereMapSideForRectSize(platform::Size size);

    // A copy of the material and every parameter.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    struct Parameters {
        std::int32_t bevelType = 0;
        float radius = 0.7f;
        float furtherRoundingFactor = 0;
        float distributionFactor = 0.35f;
        float rotation = 0;
        std::int32_t surface = kSurfaceNone;
        float surfaceSize = 1;
        float surfaceStrength = 0.5f;
    };
    std::shared_ptr<const Parameters> parameters() const { return m_parameters.current(); }
    void setNumber(const char* key, float Parameters::*field, float value, float minimum, float maximum);
    void attachMaterial(const std::shared_ptr<MNShadedMaterial>& material, bool joinPalette);

    MNFilterParameterSnapshot<Parameters> m_parameters;
    MNShadedMaterialSlot m_material;
};
