#pragma once

// A coloured zoom-blur glow over the object: the filter's colour is laid over what the object has
// rendered so far (keeping its coverage, blended by the colour's alpha), zoom-blurred towards a
// centre given relative to the blurred image (-1 the left or bottom edge, 0 the middle, 1 the
// right or top edge) with the given strength, and laid over the object with the opacity (values
// above 1 strengthen the glow).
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

class MNZoomBlurOverlayFilter : public MNBaseFilter, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default glow colour: light blue.
    static constexpr MNFilterColorHandleHolder::Components kDefaultColor{0.3f, 0.8f, 1.f, 1.f};

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float amount() const { return m_parameters.current()->amount; }
    void setAmount(float amount);
    float centerX() const { return m_parameters.current()->centerX; }
    void setCenterX(float centerX);
    float centerY() const { return m_parameters.current()->centerY; }
    void setCenterY(float centerY);
    float opacity() const { return m_parameters.current()->opacity; }
    void setOpacity(float opacity);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; not reported to the change manager.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Class answers
    std::int32_t filterType() const override { return 3; }
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override;
    std::string displayNameKey() const override { return "_ZoomBlurOverlay"; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }
    // Strength 10, opacity 0.7, the default colour on a new colour of the canvas's palette.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The extent of the zoom blur of the current filter rectangle.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;

    // The effect pass: always a plane (also for strength 0: the colourised image), except without
    // a colour; the image covers the extent of the zoom blur of the planes.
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
        float amount = 0;
        float centerX = 0;
        float centerY = 0;
        float opacity = 0;
        std::optional<MNFilterColorHandleHolder::Components> color;
    };
    std::shared_ptr<const Parameters> parameters() const;
    void refreshColor();
    void setParameter(std::string_view key, float Parameters::*field, float value, void (MNZoomBlurOverlayFilter::*setter)(float));
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();

    MNFilterParameterSnapshot<Parameters> m_parameters;
    MNFilterColorHandleHolder m_color;
    // Set by the decoder: the colour read may still be incomplete, so its copy is made after
    // loading or on first use.
    std::atomic<bool> m_colorStale{false};
};
