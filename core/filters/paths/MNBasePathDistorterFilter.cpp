/*
 * Gives path distorters their shared parts: the check whether an object takes them, two
 * predictions of where a distorted result will lie, and a helper that maps a path through a named
 * callback. Both predictions send a finely cut rectangle through the filter's own
 * alternatePathDescriptor method and take the box of what comes back. An override of that method
 * therefore has to cope with a bare rectangle, and with a null plane, as the filter rect
 * prediction passes none.
 */
#include "core/filters/paths/MNBasePathDistorterFilter.h"

#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using platform::Rect;

const platform::ClassInfo& MNBasePathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBasePathDistorterFilter>("MNBasePathDistorterFilter",
                                                          MNBasePathModifyingFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBasePathDistorterFilter)

namespace {

bool isFiniteRect(const Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

// The outline's box, or the zero rect for no path or an empty one.
Rect boundsOrZero(const MNBasePathModifyingFilter::PathPointer& path)
{
    if (!path)
        return Rect();
    const Rect box = path->boundsOfPath();
    return isFiniteRect(box) ? box : Rect();
}

} // namespace

bool MNBasePathDistorterFilter::isValidForObjectReasonString(const MNBaseObject& object,
                                                             std::string* reason) const
{
    // Comes first, so a background is refused whatever supportsDistorter says, and reason is left
    // as it was.
    if (object.isKindOfClass("MNBackgroundObject"))
        return false;
    if (object.supportsDistorter())
        return MNBasePathModifyingFilter::isValidForObjectReasonString(object, reason);
    if (reason)
        *reason = MNFilterParameterSupport::localized("_FilterInvalid_DoesNotSupportDistorters");
    return false;
}

// A non-finite filter rect leaves newFilterRect as the caller set it, and the mask rects are
// neither read nor written.
void MNBasePathDistorterFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const Rect&, const Rect& currentFilterRect, Rect&, Rect& newFilterRect,
        const MNBaseObject& object) const
{
    if (!isFiniteRect(currentFilterRect))
        return;
    // A current rect at (0.4, 0.4) of size 9.2 by 9.2 becomes (0, 0) with 10 by 10, and the bounds
    // below (-1, -1) with 12 by 12.
    const Rect frame = platform::rectIntegral(currentFilterRect);
    const auto rectangle = subdividedRectPathDescriptor(frame, 1.0);
    const Rect bounds = platform::rectIntegral(platform::rectInset(frame, -1, -1));
    const auto distorted =
        alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
            rectangle, nullptr, bounds, 0, &object);
    const Rect box = boundsOrZero(distorted);
    newFilterRect = box == Rect() ? box : platform::rectIntegral(box);
}

Rect MNBasePathDistorterFilter::
    rectOfCopiedPlaneWhenAlternatePathDescriptorIsCalledForCompositorWithBoundsOfAllPlanesToAlternateOfObject(
        const PlanePointer& plane, const MNCompositor* compositor, const Rect& rectOfAllPlanes,
        const MNBaseObject* object) const
{
    if (!plane || !compositor)
        return Rect();
    // The sides are cut up because a mapping moves points: with the four corners alone, a side
    // that bulges outwards would be missing from the box.
    const auto rectangle = subdividedRectPathDescriptor(plane->rect(), 1.0);
    const auto distorted =
        alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
            rectangle, plane, rectOfAllPlanes, 0, object);
    const Rect box = boundsOrZero(distorted);
    // Returned before the alignment, so that no result stays exactly the zero rect.
    if (box == Rect())
        return box;
    return pixelAlignedRectForCompositor(box, compositor);
}

MNBasePathModifyingFilter::PathPointer MNBasePathDistorterFilter::distortedPathDescriptorWithCallbackAndInfo(
    const PathPointer& path, std::string_view callback, platform::ValueDictionary info, const Rect& bounds)
{
    if (!path)
        return nullptr;
    const auto outline = path->createPathRefWithStrockedElementsAsPath();
    // info is this method's own copy, so the caller's dictionary stays unchanged; a "bounds" entry
    // it brought along is replaced.
    info["bounds"] = platform::Value(bounds);
    return MNPathDescriptor::create(HVPathsHelper::applySelectorOfTargetToPathWithInfo(
        callback, HVPathsHelper::kDistortTarget, outline ? *outline : platform::Path(), info));
}
