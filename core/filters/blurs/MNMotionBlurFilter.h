#pragma once

// A coloured motion-blur trail behind the object: what the object has rendered so far takes the
// filter's colour at its own coverage, is blurred along the direction over the given length (in
// points before effects scaling) and is laid behind the object with the opacity (values above 1
// strengthen the trail).
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start, which carries a copy of the colour's components. A filter
// whose colour could not be read draws nothing.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterColorHandleHolder.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <atomic>
#include <optional>

class MNMotionBlurFilter : public MNBaseFilter, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default trail colour: dark blue.
    static constexpr MNFilterColorHandleHolder::Components kDefaultColor{0.f, 0.f, 0.5f, 1.f};

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float size() const { return m_parameters.current()->size; }
    void setSize(float size);
    // Degrees.
    float direction() const { return m_parameters.current()->direction; }
    void setDirection(float direction);
    float opacity() const { return m_parameters.current()->opacity; }
    void setOpacity(float opacity);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; not reported to the change manager.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Class answers
    std::int32_t filterType() const override { return 0; }
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override;
    std::string displayNameKey() const override { return "_MotionBlur"; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }
    // Size 20 at 200 points of width (1 ... 100), opacity 1, the default colour on a new colour of
    // the canvas's palette.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle grown by three lengths.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;

    // The effect pass: a length not above 0 (or no colour) makes no plane; the first composite
    // stays within a quarter of the accelerated maximum per side.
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
        float size = 0;
        float direction = 0;
        float opacity = 0;
        std::optional<MNFilterColorHandleHolder::Components> color;
    };
    std::shared_ptr<const Parameters> parameters() const;
    void refreshColor();
    void setParameter(std::string_view key, float Parameters::*field, float value, void (MNMotionBlurFilter::*setter)(float));
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();

    MNFilterParameterSnapshot<Parameters> m_parameters;
    MNFilterColorHandleHolder m_color;
    // Set by the decoder: the colour read may still be incomplete, so its copy is made after
    // loading or on first use.
    std::atomic<bool> m_colorStale{false};
};
