#pragma once

// A ring round the object painted with a linear gradient between two points given relative to
// the object's mask rectangle grown by a point, on the canvas or laid out along the object's
// transform when the border aligns with it. On objects with an outline the ring stays a vector
// path painted by a private linear gradient fill with the pass's geometry (so it draws and
// exports like that fill); elsewhere the gradient is drawn through the ring mask. The gradient
// is edited on the canvas through the gradient editor, for which the border is the owner.
//
// Threads: renders read a snapshot (a private copy of the gradient and the two points) that the
// main thread swaps whole after every change.

#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"

#include <cstdint>
#include <memory>
#include <mutex>

class MNFillWithGradientFilterContextInfo;
class MNGradient;

class MNGradientBorderFilter : public MNBaseBorderFilter,
                               public MNGradientDelegate,
                               public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    MNGradientBorderFilter();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: a new gradient (yellow to pink) from (0.5, 1) to (0.5, 0), top to bottom.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_GradientBorder"; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // --- Parameters
    const std::shared_ptr<MNGradient>& gradient() const { return m_gradient; }
    // Undoable; reported as a collection change under "gradient".
    void setGradient(const std::shared_ptr<MNGradient>& gradient);
    platform::Point gradientRelativeStartPoint() const { return m_gradientRelativeStartPoint; }
    platform::Point gradientRelativeEndPoint() const { return m_gradientRelativeEndPoint; }
    // Undoable and reported; "direction" is announced with them.
    void setGradientRelativeStartPoint(platform::Point point);
    void setGradientRelativeEndPoint(platform::Point point);
    // Degrees, 0 ... 360, from the two points; setting rotates both about their midpoint.
    float direction() const;
    void setDirection(float direction);
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    void setIsInSingleObjectToolMode(bool yes) { m_isInSingleObjectToolMode = yes; }
    void gradientDidChange(const std::shared_ptr<MNGradient>& gradient) override;

    // The geometry a pass lays the points out in: the ring plane's rect, the object's canvas mask
    // rect (through the enclosing instances) grown by a point, its local mask rect and the
    // alignment transform followed by the instances' transform (zeros without an object).
    static std::shared_ptr<MNFillWithGradientFilterContextInfo>
    gradientContextInfoForPlaneRectInObjectRepresentation(const platform::Rect& planeRect,
                                                          const MNCompositorBaseObjectRepresentation& representation);

    // --- Filter answers
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    platform::ValueArray propertyEditDictionaries() const override;
    // A border per palette colour that is not dark in every channel: from the colour at 0.6 of
    // its brightness to the colour.
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const override;
    // Converts a direction of an older document into points once the object's mask is known
    // (only for a style used by one object).
    void postProcessAfterLoadingFromFile() override;

    // --- Painting the ring
    // Keeps one private linear gradient fill as the plane's draw modifier, given a copy of the
    // gradient, the points, the alignment and the pass's geometry.
    void alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(
        const PathPlanePointer& plane, const RepresentationPointer& representation, MNCompositor& compositor,
        const std::shared_ptr<MNBaseObject>& object) override;
    // Draws the gradient through the ring mask, the points laid out on the local rect with the
    // instances' transform when aligned.
    void
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object) override;

    // --- Owner of the gradient editor
    std::shared_ptr<MNGradient> gradientForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return m_gradient;
    }
    std::shared_ptr<MNObjectsContainer> objectsContainerForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return filterObjectsContainer();
    }
    std::optional<bool> isGradientForGradientAdaptorRadial(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return false;
    }
    std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<std::string> startPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("gradientRelativeStartPoint");
    }
    std::optional<std::string> endPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("gradientRelativeEndPoint");
    }
    std::shared_ptr<MNBaseObject>
    associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const override;
    std::optional<bool> isStillValidForGradientAdaptor() const override;
    void gradientAdaptorDidChangeIsInSingleObjectToolMode(bool yes) override { m_isInSingleObjectToolMode = yes; }
    std::uint64_t gradientAdaptorIdentityNumber() const override { return m_serialNumber; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    struct Snapshot {
        std::shared_ptr<MNGradient> gradient; // a private copy, never changed
        platform::Point start;
        platform::Point end;
    };
    std::shared_ptr<const Snapshot> snapshot() const;
    void refreshSnapshot();
    void attachGradient(const std::shared_ptr<MNGradient>& gradient, bool joinPalette = true);
    void detachGradient();
    std::shared_ptr<MNGradientDelegate> selfAsGradientDelegate();

    std::uint64_t m_serialNumber;
    std::shared_ptr<MNGradient> m_gradient;
    platform::Point m_gradientRelativeStartPoint{0, 0};
    platform::Point m_gradientRelativeEndPoint{0, 0};
    bool m_isInSingleObjectToolMode = false;
    mutable std::mutex m_snapshotLock;
    std::shared_ptr<const Snapshot> m_snapshot;
    bool m_snapshotStale = false;
};
