// The group's outline is the combination of its sub-objects: its rects and its answers to the
// compositor's planning questions come from theirs.

#include "core/model/MNGroupObject.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Compares pointers, so only the very same filter instance counts as ignored, not one with equal
// settings.
bool isIgnored(const std::shared_ptr<MNBaseFilter>& filter, const std::vector<std::shared_ptr<MNBaseFilter>>& ignored)
{
    return std::find(ignored.begin(), ignored.end(), filter) != ignored.end();
}

// The zero rect stands for "nothing yet": the first contribution replaces it, so the origin
// is not dragged into the extent.
void accumulate(platform::Rect& into, const platform::Rect& rect)
{
    into = into == platform::Rect() ? rect : platform::rectUnion(into, rect);
}

// Which sub-objects make up the extent: the bottom one, and above it those that add or
// exclude. Subtracting and intersecting members only ever cut the shape.
bool countsForExtent(const MNBaseObject& sub, bool isBottom)
{
    // Checked before the bottom rule, so a hidden or maskless bottom member adds nothing either.
    if (!sub.visible() || !sub.hasValidMaskRect())
        return false;
    if (isBottom)
        return true;
    const std::int32_t mode = sub.enclosingGroupObjectCombineMode();
    return mode == 0 || mode == 3;
}
} // namespace

// The additional transform is handed on to each member, since the group has none to combine it
// with. The result is the zero rect when no member counts.
platform::Rect MNGroupObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const
{
    platform::Rect extent;
    for (std::size_t i = 0; i < m_subObjects.size(); ++i) {
        const auto& sub = m_subObjects[i];
        // "Bottom" means index 0, not the lowest visible member. If member 0 is hidden and member
        // 1 subtracts, neither counts and the extent stays zero.
        if (sub && countsForExtent(*sub, i == 0))
            accumulate(extent, sub->transformedMaskRectWithAdditionalTransformToApply(transform));
    }
    return extent;
}

// Joins the members' own filtered rects first, then runs the group's enabled filters over the
// result in order. Two rects travel along, the mask and the area the filters cover, and each
// filter gets what the previous ones left.
platform::Rect MNGroupObject::approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(
    const OptionalTransform& transform) const
{
    platform::Rect mask;
    for (std::size_t i = 0; i < m_subObjects.size(); ++i) {
        const auto& sub = m_subObjects[i];
        if (sub && countsForExtent(*sub, i == 0))
            accumulate(mask, sub->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(transform));
    }
    platform::Rect filterRect = mask;
    // A mask without area skips the group's filters altogether.
    if (mask.size.width > 0 && mask.size.height > 0 && filterCollection()) {
        for (const auto& filter : filterCollection()->filters()) {
            if (!filter || !filter->enabled())
                continue;
            // Both outputs start as the current rects, so a filter that writes neither of them
            // leaves the estimate unchanged.
            platform::Rect newMask = mask;
            platform::Rect newFilter = filterRect;
            filter->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
                mask, filterRect, newMask, newFilter, *this);
            // Joining with the previous rects means a filter can enlarge the estimate but not
            // shrink it.
            mask = platform::rectUnion(mask, newMask);
            filterRect = platform::rectUnion(filterRect, newFilter);
        }
    }
    return platform::rectUnion(mask, filterRect);
}

// Turns the members' bounds points upright about the centre and only then takes their bounds. The
// order matters: bounds taken first would describe the box around the turned shape. A 100 by 50
// box shown at 90 degrees covers 50 by 100 on the canvas, yet comes back as 100 by 50. The centre
// passed in must also be the one used to turn the result back, or the frame lands elsewhere.
platform::Rect MNGroupObject::unrotatedRectOfSubObjectsWithCenter(platform::Point center) const
{
    std::vector<platform::Point> points = allBoundsPointsOfSubObjects();
    if (points.empty())
        return platform::Rect();
    const double theta = m_rotationForHandles;
    if (theta != 0) {
        const double radians = theta * std::numbers::pi / 180.0;
        const double cosine = std::cos(radians);
        const double sine = std::sin(radians);
        for (auto& point : points) {
            const double dx = point.x - center.x;
            const double dy = point.y - center.y;
            // Both differences are taken before the point is overwritten. At 90 degrees a point 10
            // to the right of the centre, (10, 0), ends at (0, 10).
            point = platform::Point(center.x + dx * cosine - dy * sine, center.y + dx * sine + dy * cosine);
        }
    }
    return HVGeometryHelper::boundsOfPoints(points);
}

// Returns the upright size of the handle frame, and through the pointer the transform that places
// a box of that size, starting at (0, 0), onto the canvas. The two belong together and are cached
// as a pair.
platform::Size MNGroupObject::sizeInCanvasForSelectionMarkerWithReturnTransform(platform::AffineTransform* transform) const
{
    platform::Size size;
    platform::AffineTransform placed;
    if (!cachedSelectionMarker(size, placed)) {
        const platform::Point center = pointToUseAsCenterForRotation();
        const platform::Rect unrotated = unrotatedRectOfSubObjectsWithCenter(center);
        if (!m_subObjects.empty() && unrotated.size.width > 0 && unrotated.size.height > 0) {
            size = unrotated.size;
            // The same single-precision step as radiansFromDegreesInSinglePrecision, with the sign
            // reversed because the handles count the other way. Handles at 90 give -0.25 turns,
            // which is minus half pi.
            const float turns = (-1.0f / 360.0f) * m_rotationForHandles;
            const double angle = static_cast<double>(turns) * 2.0 * std::numbers::pi;
            // The steps apply in the order written: shift the box to its upright origin, move the
            // centre to zero, turn, move the centre back. Turning before the centre is at zero
            // would swing the box around the canvas origin.
            placed = platform::transformMakeTranslation(unrotated.origin.x, unrotated.origin.y);
            placed = platform::transformConcat(placed, platform::transformMakeTranslation(-center.x, -center.y));
            placed = platform::transformConcat(placed, platform::transformMakeRotation(angle));
            placed = platform::transformConcat(placed, platform::transformMakeTranslation(center.x, center.y));
        } else {
            // An empty or flat group gets a zero size and the identity, and this answer is cached
            // like any other.
            size = platform::Size();
            placed = platform::AffineTransform::identity();
        }
        storeCachedSelectionMarker(size, placed);
    }
    // The transform is optional; callers that need just the size may pass null.
    if (transform)
        *transform = placed;
    return size;
}

// The answer is yes only if the base class agrees, every enabled member yields such planes, and no
// filter of the group turns combine planes into bitmaps where combine planes occur.
bool MNGroupObject::resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(
    bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const
{
    if (!MNBaseObject::resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(applyingFilters, ignoredFilters))
        return false;
    const auto style = filterCollection();
    if (applyingFilters && style &&
        !resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(applyingFilters, ignoredFilters)) {
        for (const auto& filter : style->filters())
            if (filter && filter->willConvertCombinePlanesToBitmapPlanes())
                return false;
    }
    // Members are asked with their own filters applied, whatever the caller passed for the group's
    // filters, because the group combines their finished results.
    for (const auto& sub : m_subObjects)
        if (sub && sub->enabled() && !sub->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, ignoredFilters))
            return false;
    // Looks for members that yield combine planes rather than pure paths. For those, one enabled
    // and not ignored group filter that converts combine planes is enough for a no.
    for (const auto& sub : m_subObjects) {
        if (!sub || !sub->enabled() || sub->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, ignoredFilters))
            continue;
        if (!style)
            continue;
        for (const auto& filter : style->filters())
            if (filter && filter->enabled() && !isIgnored(filter, ignoredFilters) &&
                filter->willConvertCombinePlanesToBitmapPlanes())
                return false;
    }
    return true;
}

bool MNGroupObject::resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(
    bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const
{
    // Fading several members one by one would let them show through each other where they overlap,
    // so a translucent group of two or more is no longer plain paths. With a single member the
    // group's opacity does not matter here.
    if (m_subObjects.size() >= 2 && opacity() < 1.0f)
        return false;
    if (!MNBaseObject::resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(applyingFilters, ignoredFilters))
        return false;
    for (const auto& sub : m_subObjects) {
        if (!sub || !sub->enabled())
            continue;
        // A translucent member rules the group out even if its own planes are pure paths.
        if (!sub->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, ignoredFilters) ||
            sub->opacity() < 1.0f)
            return false;
    }
    return true;
}

// True as soon as one of the collected objects needs its mask drawn. The base class is not asked,
// and a group without members answers false.
bool MNGroupObject::needsToDrawMaskIfNoCompletelyOpaqueMaskReplaceFilterIsPresent() const
{
    for (const auto& object : collectAllSubObjectsRecursively())
        if (object->needsToDrawMaskIfNoCompletelyOpaqueMaskReplaceFilterIsPresent())
            return true;
    return false;
}

// One member that yields neither path nor combine planes is enough for a no. The empty set means
// none of its filters are ignored, and disabled members are asked as well.
bool MNGroupObject::supportsDistorter() const
{
    for (const auto& sub : m_subObjects)
        if (sub && !sub->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}))
            return false;
    return MNBaseObject::supportsDistorter();
}

bool MNGroupObject::hasFiltersDependingOnCompositorImages() const
{
    if (MNBaseObject::hasFiltersDependingOnCompositorImages())
        return true;
    for (const auto& sub : m_subObjects)
        if (sub && sub->hasFiltersDependingOnCompositorImages())
            return true;
    return false;
}
