#pragma once

// Surrounds the object with flames: two-colour noise painted into a band around the object (the
// band's width is the size, in points before effects scaling), strongest at the object and
// fading out across the band; the fading weakens the flames from the top of the picture to its
// bottom, and an opacity above 1 saturates more of the band. The flames lie behind the object.
// The noise keeps its size in points at every scale and depends only on the parameters, the
// colours and where the object lies, so an unchanged object shows the same flames again.
//
// Threads: parameters and the two colour handles live on the main thread; a render reads the
// snapshot of the numbers and copies of both colours' components, all taken at its start.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/blurs/MNBaseBlurFilter.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <array>
#include <string_view>
#include <optional>

struct MNFlamesFilterValues {
    float size = 0;
    float frequency = 0;
    float fading = 0;
    float opacity = 1;
};

class MNFlamesFilter : public MNBaseBlurFilter<MNFlamesFilter, MNFlamesFilterValues>, public MNColorHandleDelegate {
public:
    using Values = MNFlamesFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default colours: a flame red and a half-transparent yellow.
    static constexpr MNFilterColorSlot::Components kDefaultColor1{1, 0.25, double(0.1f), 1};
    static constexpr MNFilterColorSlot::Components kDefaultColor2{1, 1, 0, 0.5};
    // In archive order. An archive without "opacity" (or with one that is not a number) gets the
    // opacity of a new filter, so that flames saved without it still show.
    static constexpr std::array<FloatParameter, 4> kFloatParameters{{{"size", &Values::size},
                                                                     {"frequency", &Values::frequency},
                                                                     {"fading", &Values::fading},
                                                                     {"opacity", &Values::opacity}}};
    static float missingFloatParameter(std::string_view key) { return key == "opacity" ? 1.f : 0.f; }

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float size() const { return parameterValue(&Values::size); }
    void setSize(float size) { setParameter("size", &Values::size, size); }
    float frequency() const { return parameterValue(&Values::frequency); }
    void setFrequency(float frequency) { setParameter("frequency", &Values::frequency, frequency); }
    float fading() const { return parameterValue(&Values::fading); }
    void setFading(float fading) { setParameter("fading", &Values::fading, fading); }
    float opacity() const { return parameterValue(&Values::opacity); }
    void setOpacity(float opacity) { setParameter("opacity", &Values::opacity, opacity); }

    // Undoable by swapping the handle back; not reported to the change manager.
    const std::shared_ptr<MNColorHandle>& color1Handle() const { return m_color1.handle(); }
    void setColor1Handle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& color2Handle() const { return m_color2.handle(); }
    void setColor2Handle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Class answers
    std::int32_t filterType() const override { return 0; }
    std::string categoryNameKey() const override { return "_Other"; }
    std::string displayNameKey() const override { return "_Flames"; }
    // Not on the canvas background.
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;

    // --- Instance answers
    // Size and frequency suit the object's size (30 and 6 at 200 points of its smaller side,
    // 10 ... 100 and 2 ... 20), fading 0.5, opacity 1, the default colours on new colours of the
    // canvas's palette.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle grown by the band.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    // The first handle, then the second, those present.
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;
    void teardown() override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // The copy gets copies of both handles.
    std::shared_ptr<platform::Object> copy() const override;

    // One bitmap plane behind the object: the object's own picture with the flames painted
    // around it. No plane while the size or the opacity is not above 0 or the object shows
    // nothing but glows.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The flames over a composite of the object (whose rectangle on the canvas is `effectRect`,
    // at `imageScale` pixels per point): the composite with the flames painted around what it
    // covers; none without a composite or without a distance map of it.
    static std::shared_ptr<MNImageDescriptor> paintFlamesOverComposite(
        const std::shared_ptr<MNImageDescriptor>& composite, const platform::Rect& effectRect, double imageScale,
        float effectsScaling, const Values& values, const MNFilterColorSlot::Components& color1,
        const MNFilterColorSlot::Components& color2);

private:
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();
    void markUsersDirty();
    void setHandleInSlot(MNFilterColorSlot MNFlamesFilter::*slot, const std::shared_ptr<MNColorHandle>& handle);
    // Straight components, a value that is not a number read as 0; transparent without a colour.
    static MNFilterColorSlot::Components componentsOf(const MNFilterColorSlot& slot);

    MNFilterColorSlot m_color1;
    MNFilterColorSlot m_color2;
};
