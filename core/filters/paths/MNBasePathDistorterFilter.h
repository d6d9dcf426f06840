#pragma once

// The base of the distorters: path filters that move every point of an object's outline and
// keep its shape's topology. Each path plane is distorted on its own, all of them in the frame of
// the rect of all the object's planes, so an object made of several planes bends as one shape.
// A member maps the flattened, finely cut outline point by point; where the distorted plane
// will lie is predicted by distorting the source plane's rectangle alone, so moving a distorted
// object costs no full distortion.

#include "core/filters/paths/MNBasePathModifyingFilter.h"

#include "platform/foundation/Value.h"

#include <string_view>

class MNBasePathDistorterFilter : public MNBasePathModifyingFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- Class answers
    std::string categoryNameKey() const override { return "_Distorter"; }
    std::int32_t principalCategory() const override { return 6; }
    bool filterRequiresPathPlanesOnly() const override { return true; }
    // Not on a background (no reason given); on an object that does not take distorters not
    // either, with the localised "_FilterInvalid_DoesNotSupportDistorters".
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;

    // --- Instance answers
    bool usesSeparateCallsPerPlane() const override { return true; }
    // The current filter rect made integral, distorted in its own frame grown by 1, made
    // integral again; the zero rect when the member makes no path of it.
    void
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    // The source plane's rect distorted in the frame of all planes and aligned to device pixels;
    // the zero rect without a compositor or without a result.
    platform::Rect
    rectOfCopiedPlaneWhenAlternatePathDescriptorIsCalledForCompositorWithBoundsOfAllPlanesToAlternateOfObject(
        const PlanePointer& plane, const MNCompositor* compositor, const platform::Rect& rectOfAllPlanes,
        const MNBaseObject* object) const override;

    // --- For members
    // The path's outline (stroked parts as their outlines) walked through the named mapping of
    // HVPathsHelper with the info, "bounds" set to `bounds`; a new fill-mode descriptor.
    static PathPointer distortedPathDescriptorWithCallbackAndInfo(const PathPointer& path,
                                                                  std::string_view callback,
                                                                  platform::ValueDictionary info,
                                                                  const platform::Rect& bounds);
};
