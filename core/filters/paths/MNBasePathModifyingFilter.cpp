/*
 * Turns an object's vector outline into altered vector planes for the compositor, leaving the
 * alteration itself to subclasses. The render entry gathers the readable planes, then either sends
 * each path plane through the per-plane step or builds one combined outline and hands it over in a
 * single call. Both ways share the same preparation, which flattens curves, turns strokes into
 * filled outlines and cuts long lines. The per-plane step works in a frame whose origin is the
 * corner of all planes together, then moves the result into its own pixel-aligned plane. Nothing
 * is kept here between passes: results are found again through identifiers on the representation,
 * so the index given to a source plane must stay stable.
 */
#include "core/filters/paths/MNBasePathModifyingFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNLogging.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;
using platform::Rect;

// The function-local static registers the class once, on the first call. Asking for the parent's
// info as an argument makes sure the parent is set up first.
const platform::ClassInfo& MNBasePathModifyingFilter::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNBasePathModifyingFilter>(
                                                 "MNBasePathModifyingFilter", MNBaseFilter::classInfo())
                                                 .supportsSecureCoding()
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBasePathModifyingFilter)

bool MNBasePathModifyingFilter::isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(
    const FilterList& previous, const FilterList& next, const std::shared_ptr<MNBaseObject>& object) const
{
    // The general rules come first, and a refusal there is final; the check below can only narrow
    // the answer further.
    if (!MNBaseFilter::isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(previous, next,
                                                                                       object))
        return false;
    // The question put to each earlier filter needs an object to answer for, so without one only
    // the general rules count.
    if (!object)
        return true;
    // Paths cannot be read back out of pixels.
    for (const auto& filter : previous)
        if (filter &&
            filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
                {}, *object))
            return false;
    // Later filters do not matter here; the base has already been given them. Null entries in the
    // previous list are skipped.
    return true;
}

// --- Preparation and alignment -------------------------------------------------------------

Rect MNBasePathModifyingFilter::pixelAlignedRectForCompositor(const Rect& rect,
                                                              const MNCompositor* compositor)
{
    if (!compositor)
        return rect;
    // Pixel-aligned mode ignores the pass's scale. With x from 10.3 to 15.3, a pass at scale 2
    // snaps outward to 10 and 15.5, while pixel-aligned mode gives 10 and 16.
    const double scale =
        compositor->renderingMode() == MNCompositorObjectRepresentationBasePlane::kRenderingModePixelAligned
            ? 1.0
            : compositor->contentsScaleToUseForCurrentRenderingPass();
    return Representation::snapRectOutwardToPixelsAtScale(rect, scale);
}

// The path is changed in place, so callers pass a path they own. The order matters: curves are
// flattened first because the cutting helper expects straight lines, and the stroke is turned into
// an outline before the mode and dash are reset.
void MNBasePathModifyingFilter::preparePathDescriptorWithFlatnessAndThreshold(MNPathDescriptor& path,
                                                                              double flatness,
                                                                              double threshold,
                                                                              bool subdivide)
{
    if (flatness > 0)
        path.flattenWithFlatness(flatness);
    // Stopping here leaves the path mode and dash as they were, so a stroked path is still a
    // stroked path.
    if (!subdivide)
        return;
    const auto outline = path.createPathRefWithStrockedElementsAsPath();
    // The outline now contains the stroke's shape, dashes included. Left in stroke mode, it would
    // be stroked a second time.
    path.setPathMode(MNPathDescriptor::kPathModeFill);
    path.setStrokeLineDashDescriptor(nullptr);
    // If no outline can be made, the descriptor ends up with an empty path and does not keep its
    // old one.
    const platform::Path flat = outline ? *outline : platform::Path();
    // An outline 3,000,000 units long cut at 1 would need about 3,000,000 lines, three times the
    // cap, so the threshold used has to come out larger than the one asked for.
    const float bounded = HVPathsHelper::subdivisionThresholdForPathWithThresholdAndMaximumElementCount(
        flat, float(threshold), kMaximumPreparedPathElements);
    path.setPathRef(HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(flat, bounded));
}

MNBasePathModifyingFilter::PathPointer
MNBasePathModifyingFilter::subdividedRectPathDescriptor(const Rect& rect, double threshold)
{
    // A rectangle has only straight sides, so it can go to the cutting helper without being
    // flattened.
    const platform::Path path = platform::Path::fromRect(rect);
    const float bounded = HVPathsHelper::subdivisionThresholdForPathWithThresholdAndMaximumElementCount(
        path, float(threshold), kMaximumPreparedPathElements);
    return MNPathDescriptor::create(
        HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(path, bounded));
}

// The union of the rects of the planes whose outline the combined outline would take (path planes
// with a path and combine planes standing for others, each as the planes it stands for), without
// building that outline.
Rect MNBasePathModifyingFilter::rectOfPlanesOutlineWouldCover(const PlaneList& planes)
{
    Rect all(0, 0, 0, 0);
    // The first rect found replaces the zero rect instead of being joined with it, so the origin
    // is not pulled into the bounds of planes that lie far from it.
    bool any = false;
    for (const auto& plane : planes) {
        const auto substitutes = plane->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(true);
        if (!substitutes)
            continue;
        for (const auto& substitute : *substitutes) {
            auto path = std::dynamic_pointer_cast<PathPlane>(substitute);
            // The test depends on the kind of plane: a path plane counts if it has a path, any
            // other only if it can name planes that stand in for it.
            if (path ? !path->pathDescriptor()
                     : !substitute->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(false))
                continue;
            all = any ? platform::rectUnion(all, substitute->rect()) : substitute->rect();
            any = true;
        }
    }
    // If no plane qualifies, this is still the zero rect.
    return all;
}

// --- Render --------------------------------------------------------------------------------

MNBasePathModifyingFilter::PlaneList MNBasePathModifyingFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const RepresentationPointer& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    PlaneList result;
    if (!representation)
        return result;
    // Hidden planes and planes not used in this pass are left out, so they affect neither the
    // bounds nor the numbering below.
    const PlaneList planes =
        representation
            ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                kReadablePlaneTypeMask, true, true);
    if (planes.empty())
        return result;

    if (usesSeparateCallsPerPlane()) {
        // The frame spans all gathered planes, including bitmap planes that the loop skips, so
        // each path plane is altered relative to the whole object.
        const Rect all = Representation::unionRectOfAllPlanes(planes);
        std::int32_t index = 0;
        for (const auto& plane : planes) {
            if (!std::dynamic_pointer_cast<PathPlane>(plane)) {
                // Bitmap and combine planes keep their place; only path planes count.
                MNLogging::logFromObjectTypeMessage(this, 1, description() + kBitmapPlaneMessage);
                continue;
            }
            auto made =
                alternateSeparatePlaneWithObjectRepresentationAndIndexWithRectOfAllPlanesWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                    plane, representation, index, all, compositor, dirtyContent, dirtyGeometry,
                    renderingMode);
            // The index advances even when the step returned nothing, so one failure does not
            // shift the identifiers of later planes. For path, bitmap, path, the two path planes
            // get 0 and 1.
            ++index;
            if (!made)
                continue;
            made->setRepresentingPlanes({plane});
            result.push_back(made);
        }
        return result;
    }

    Rect all;
    PathPointer outline;
    // The subclass is asked only when the content is clean; dirty content needs the outline in any
    // case.
    if (dirtyContent || combinedOutlineIsNeededForRepresentationWithCleanContent(representation)) {
        outline = Representation::
            outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
                planes, true, true, false, flattenedPathFlattness(), &all);
        if (!outline)
            return result;
    } else {
        // The outline stays null on this way, so a subclass that declines it must cope with a null
        // outline and work from the bounds.
        all = rectOfPlanesOutlineWouldCover(planes);
    }
    const double threshold = subdivisionLengthThreshold();
    // Flatness is 0 because the outline was already flattened while it was combined.
    if (outline && threshold > 0)
        preparePathDescriptorWithFlatnessAndThreshold(*outline, 0, threshold, true);
    // The same list serves as path planes and as top-level planes. It was chosen by type flags and
    // not by class, so a subclass should check each entry before treating it as a path plane.
    auto made =
        alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
            outline, planes, planes, representation, all, dirtyGeometry, dirtyContent, renderingMode,
            contentsScale);
    result.insert(result.end(), made.begin(), made.end());
    return result;
}

MNBasePathModifyingFilter::PlanePointer MNBasePathModifyingFilter::
    alternateSeparatePlaneWithObjectRepresentationAndIndexWithRectOfAllPlanesWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const PlanePointer& plane, const RepresentationPointer& representation, std::int32_t index,
        const Rect& all, MNCompositor& compositor, bool dirtyContent, bool, std::int32_t renderingMode)
{
    auto source = std::dynamic_pointer_cast<PathPlane>(plane);
    if (!source || !representation)
        return nullptr;
    const MNBaseObject* object = representation->object().get();
    const Rect predicted =
        rectOfCopiedPlaneWhenAlternatePathDescriptorIsCalledForCompositorWithBoundsOfAllPlanesToAlternateOfObject(
            plane, &compositor, all, object);
    // Last pass's path may stay only if the content is clean and the subclass can foretell the
    // rect. The base foretells a zero rect, so without an override the path is computed in every
    // pass.
    const bool reuse = !dirtyContent && predicted != Rect();

    const std::string identifier =
        Representation::planeIdentifierForFilter(this, index, PathPlane::classInfo());
    // A plane left without a path last pass would take the source's path from the lookup below;
    // when it is kept as it was, it stays without.
    bool hadNoPath = false;
    if (auto existing = std::dynamic_pointer_cast<PathPlane>(representation->planeForIdentifier(identifier)))
        hadNoPath = !existing->pathDescriptor() && existing->responsibleCreator().get() == this;
    auto made = std::dynamic_pointer_cast<PathPlane>(
        representation
            ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                identifier, plane, std::static_pointer_cast<platform::Object>(shared_from_this()), false,
                true));
    if (!made)
        return nullptr;

    Rect rect = predicted;
    const platform::Point p = source->rect().origin;
    if (reuse) {
        if (hadNoPath)
            made->setPathDescriptor(nullptr);
    } else if (!source->pathDescriptor()) {
        made->setTypeFlags(made->typeFlags() | kTypeFlagFill);
        made->setPathDescriptor(nullptr);
    } else {
        // The copy keeps the translation, the cutting and the subclass's changes away from the
        // source plane's own path.
        auto path = platform::copyAs<MNPathDescriptor>(
            std::static_pointer_cast<platform::Object>(source->pathDescriptor()));
        // Every plane of the object is distorted in the frame of all of them.
        if (p.x != all.origin.x || p.y != all.origin.y)
            path->transformPathWithAffineTransform(
                platform::transformMakeTranslation(p.x - all.origin.x, p.y - all.origin.y));
        // Only a threshold of exactly 0 skips the outline step. The default of -1 still turns
        // strokes into filled outlines, although it leaves the lines whole.
        const double threshold = subdivisionLengthThreshold();
        preparePathDescriptorWithFlatnessAndThreshold(*path, flattenedPathFlattness(), threshold,
                                                      threshold != 0);
        auto altered =
            alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
                path, plane, Rect(0, 0, all.size.width, all.size.height), renderingMode, object);
        if (!altered) {
            MNLogging::logFromObjectTypeMessage(this, 1, kNoPathMessage);
        } else if (altered->isEmpty()) {
            made->setTypeFlags(made->typeFlags() | kTypeFlagFill);
            made->setPathDescriptor(nullptr);
        } else {
            // The result is relative to the frame's origin; its outline's box places the plane.
            const Rect box = altered->boundsOfPath();
            // Take a frame origin of (100, 50), a box of (-3.2, 4, 20, 10) and scale 1. The plane
            // covers (96.8, 54, 20, 10), which snaps to (96, 54, 21, 10). The shift below is then
            // (4, -4), and the path starts at (0.8, 0) inside its plane.
            if (predicted == Rect())
                rect = pixelAlignedRectForCompositor(Rect(all.origin.x + box.origin.x,
                                                          all.origin.y + box.origin.y, box.size.width,
                                                          box.size.height),
                                                     &compositor);
            const double dx = all.origin.x - rect.origin.x;
            const double dy = all.origin.y - rect.origin.y;
            if (dx != 0 || dy != 0)
                altered->transformPathWithAffineTransform(platform::transformMakeTranslation(dx, dy));
            made->setTypeFlags(made->typeFlags() | kTypeFlagFill);
            made->setPathDescriptor(altered);
        }
    }
    // The rect is set on the reuse way too, so a plane that keeps its path still follows its
    // source when only the geometry moved.
    made->setRect(rect);
    made->setPathClipRect(Rect());
    return made;
}
