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
#include "core/filters/fills/MNBaseLinearGradientFilter.h"

#include <cstdint>
#include <memory>
#include <mutex>

class MNFillWithGradientFilterContextInfo;
class MNGradient;

class MNGradientBorderFilter : public MNBaseLinearGradientFilter<MNGradientBorderFilter, MNBaseBorderFilter> {
public:
    MNGradientBorderFilter();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: a new gradient (yellow to pink) from (0.5, 1) to (0.5, 0), top to bottom.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_GradientBorder"; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // --- Parameters (the gradient, its two points and direction: see the base)

    // The geometry a pass lays the points out in: the ring plane's rect, the object's canvas mask
    // rect (through the enclosing instances) grown by a point, its local mask rect and the
    // alignment transform followed by the instances' transform (zeros without an object).
    static std::shared_ptr<MNFillWithGradientFilterContextInfo>
    gradientContextInfoForPlaneRectInObjectRepresentation(const platform::Rect& planeRect,
                                                          const MNCompositorBaseObjectRepresentation& representation);

    // --- Filter answers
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
    std::uint64_t gradientAdaptorIdentityNumber() const override { return m_serialNumber; }

    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::uint64_t m_serialNumber;
};
