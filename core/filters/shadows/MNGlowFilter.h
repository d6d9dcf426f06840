#pragma once

// An outer glow: a blurred copy of the object's silhouette in the glow colour, centred behind
// the object. Unlike the drop shadow it always makes its plane (a glow of opacity 0 keeps a
// clear one) and has no offset.
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start, which carries a copy of the colour's components.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/shadows/MNShadowFilterColor.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <cstdint>
#include <memory>

class MNGlowFilter : public MNBaseFilter, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default glow colour: orange.
    static constexpr MNShadowFilterColor::Components kDefaultColor{1.f, 0.4f, 0.f, 1.f};

    // Undoable, reported under their keys; users of the style are marked dirty.
    float radius() const { return m_parameters.current()->radius; }
    void setRadius(float radius);
    float opacity() const { return m_parameters.current()->opacity; }
    void setOpacity(float opacity);
    // 0 normal, 2 screen, 27 add.
    std::int32_t blendMode() const { return m_parameters.current()->blendMode; }
    void setBlendMode(std::int32_t blendMode);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; the style's objects render again at once.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Class answers
    std::int32_t filterType() const override { return 0; }
    std::int32_t principalCategory() const override { return 3; }
    std::string categoryNameKey() const override { return "_Glow"; }
    std::string displayNameKey() const override { return "_GlowFilter"; }
    // Not on the canvas background.
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    // Radius 10 at 200 points of the smaller side (0.5 ... 100), opacity 1, normal, orange.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle grown by three radii.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;

    // The blurred-plane pass, always as an image: the silhouette grown by three radii, blurred,
    // every pixel taking the glow colour at its coverage times opacity x colour alpha.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    struct Parameters {
        float radius = 0;
        float opacity = 0;
        std::int32_t blendMode = 0;
    };
    void setFloatParameter(std::string_view key, float Parameters::*field, float value, void (MNGlowFilter::*setter)(float));

    MNFilterParameterSnapshot<Parameters> m_parameters;
    MNShadowFilterColor m_color;
};
