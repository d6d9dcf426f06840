#pragma once

// Fills an object with a freeform gradient: coloured points, lines and curves placed freely over
// the object's mask rectangle (or its own space along its transform), blended into each other.
// The gradient is painted by the accelerated context into one bitmap covering every received
// plane, and that bitmap is clipped by them. In X-ray rendering nothing is painted and the clip
// planes are copies of the received planes in the gradient's predominant colour.
//
// Threads: renders read a picture of the gradient and its predominant colour that the main
// thread takes after every change.

#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/paint/MNFreeformGradientDelegate.h"
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptorDelegate.h"

#include <memory>
#include <mutex>
#include <optional>

class MNFreeformGradient;
struct MNFreeformGradientDrawingSnapshot;

class MNFillWithFreeformGradientFilter : public MNBaseFillFilter,
                                         public MNFreeformGradientDelegate,
                                         public MNFreeformGradientSingleObjectToolsModeAdaptorDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: the default gradient (three points), made without recording changes.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_FillWithFreeformGradient"; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // --- Parameters
    const std::shared_ptr<MNFreeformGradient>& gradient() const { return m_gradient; }
    // Undoable; reported as a collection change under "gradient".
    void setGradient(const std::shared_ptr<MNFreeformGradient>& gradient);
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    void setIsInSingleObjectToolMode(bool yes) { m_isInSingleObjectToolMode = yes; }
    void freeformGradientDidChange(const std::shared_ptr<MNFreeformGradient>& gradient) override;

    // --- Filter answers
    platform::ValueArray propertyEditDictionaries() const override;
    // Per lively palette colour (bright, saturated, opaque): three points at random places in
    // that colour and two neighbouring hues.
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const override;
    std::optional<platform::Color> predominantFillColorForXRay() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    void postProcessAfterLoadingFromFile() override;

    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // --- Owner of the freeform gradient editor
    std::shared_ptr<MNFreeformGradient> gradientForGradientAdaptor(const MNFreeformGradientSingleObjectToolsModeAdaptor&) const override
    {
        return m_gradient;
    }
    std::shared_ptr<MNObjectsContainer> objectsContainerForGradientAdaptor(const MNFreeformGradientSingleObjectToolsModeAdaptor&) const override;
    // Aligned: the object's local mask rect and its alignment transform; otherwise its canvas
    // mask rect and the identity.
    platform::Rect freeformGradientAdaptorRectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<platform::AffineTransform>
    freeformGradientAdaptorPointTransformForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::shared_ptr<MNBaseObject>
    freeformGradientAdaptorAssociatedBaseObjectWithSelectedObjects(const std::vector<std::shared_ptr<MNBaseObject>>& selected) const override;
    std::optional<bool> isStillValidForFreeformGradientAdaptor() const override;
    void freeformGradientAdaptorDidChangeIsInSingleObjectToolMode(bool yes) override { m_isInSingleObjectToolMode = yes; }

    // The index X-ray copies of received planes are numbered from, apart from the fill's own two.
    static constexpr std::int32_t kFirstXRayCopyIndex = 1000;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    struct RenderState
    {
        std::shared_ptr<const MNFreeformGradientDrawingSnapshot> picture;
        std::optional<platform::Color> predominantColor;
    };
    void attachGradient(const std::shared_ptr<MNFreeformGradient>& gradient, bool joinPalette);
    void detachGradient();
    void refreshRenderState();
    RenderState renderState() const;

    std::shared_ptr<MNFreeformGradient> m_gradient;
    bool m_isInSingleObjectToolMode = false;
    mutable std::mutex m_renderStateLock;
    RenderState m_renderState;
};
