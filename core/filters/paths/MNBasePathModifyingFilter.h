#pragma once

// The base of every filter that takes an object's outline as vector paths and returns vector
// paths. The compositor runs it like any filter; the base picks the planes a path filter may
// read and either hands each path plane to the subclass on its own (per-plane operation, the
// distorters) or the combined, flattened outline of all of them once (combined operation, the
// generators). It prepares the paths (flattened, long segments cut into short lines so that a
// point mapping can bend straight edges) and, per plane, finds its result planes again every
// pass under stable identifiers, places them on whole device pixels and keeps their paths when
// the content has not changed.
//
// Rendering modes: 0 full, 1 pixel aligned (rects align at scale 1), 2 wireframe (aligned at the
// pass's scale like mode 0).
//
// Threads: the render entry runs on the compositor's thread; subclasses read their parameters
// through immutable snapshots. The base keeps no state between passes.

#include "core/model/MNBaseFilter.h"

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNPathDescriptor;

class MNBasePathModifyingFilter : public MNBaseFilter
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;
    using RepresentationPointer = std::shared_ptr<MNCompositorBaseObjectRepresentation>;
    using PathPointer = std::shared_ptr<MNPathDescriptor>;

    // The planes a path filter reads: every flag but shadow, outer, inner and 0x80000.
    static constexpr std::uint32_t kReadablePlaneTypeMask = 0xfff17fff;
    // Added to every plane with a computed path.
    static constexpr std::uint32_t kTypeFlagFill = 2;
    // No prepared path grows beyond this many elements: a huge outline is cut more coarsely.
    static constexpr std::int64_t kMaximumPreparedPathElements = 1000000;
    // What the logging entry point hears.
    static constexpr const char* kBitmapPlaneMessage = " Bitmap Plane passed to path modifying filter!";
    static constexpr const char* kNoPathMessage =
        "No path descriptor returned from alternate path for path modify filter returned!";

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- Class answers
    std::int32_t filterType() const override { return 1; }
    // Before the first enabled filter that can only give bitmaps, else at the end.
    std::int32_t defaultFilterPlacement() const override { return 2; }
    bool isCompletelyOpaqueMaskReplaceFilter() const override { return true; }
    // Refused after any filter (enabled or not) that can only result in bitmap planes.
    bool isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(
        const FilterList& previous, const FilterList& next,
        const std::shared_ptr<MNBaseObject>& object) const override;

    // --- The render entry: the planes this filter made in the pass (possibly none).
    PlaneList
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const RepresentationPointer& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
    // The per-plane step for one source path plane: its result plane, found again under
    // "Filter <filter> Index <index> <path plane kind>".
    PlanePointer
    alternateSeparatePlaneWithObjectRepresentationAndIndexWithRectOfAllPlanesWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const PlanePointer& plane, const RepresentationPointer& representation, std::int32_t index,
        const platform::Rect& rectOfAllPlanes, MNCompositor& compositor, bool dirtyContent,
        bool dirtyGeometry, std::int32_t renderingMode);

    // --- What subclasses answer
    // Per-plane (YES) or combined (NO) operation.
    virtual bool usesSeparateCallsPerPlane() const { return false; }
    // Curves are flattened with this before the subclass sees the path; 0 or less: not in
    // per-plane operation.
    virtual double flattenedPathFlattness() const { return 0.1; }
    // The longest line the subclass receives; -1 (and anything not above 0.0001) keeps lines
    // whole.
    virtual double subdivisionLengthThreshold() const { return -1; }
    // Per-plane: the prepared path (the call's own copy), the source plane (may be null), the
    // frame (origin (0, 0) in the per-plane step), the rendering mode and the object (may be
    // null). A new path in the same coordinates, or none.
    virtual PathPointer
    alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer& plane, const platform::Rect& bounds,
        std::int32_t renderingMode, const MNBaseObject* object) const
    {
        return nullptr;
    }
    // Per-plane: the rect the result plane will have; a rect that is not zero lets a pass with
    // clean content keep last pass's path. The base has none.
    virtual platform::Rect
    rectOfCopiedPlaneWhenAlternatePathDescriptorIsCalledForCompositorWithBoundsOfAllPlanesToAlternateOfObject(
        const PlanePointer& plane, const MNCompositor* compositor, const platform::Rect& rectOfAllPlanes,
        const MNBaseObject* object) const
    {
        return platform::Rect();
    }
    // Combined: whether a pass with clean content needs the combined outline. One that only
    // moves planes made earlier answers false, and the outline is neither built nor handed over
    // (the bounds of the planes still are).
    virtual bool combinedOutlineIsNeededForRepresentationWithCleanContent(const RepresentationPointer& representation) const
    {
        return true;
    }
    // Combined: the planes the subclass made from the combined, prepared outline (it finds or
    // creates them itself under identifiers of its own).
    virtual PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes,
        bool geometryIsDirty, bool contentIsDirty, std::int32_t renderingMode, double contentsScale)
    {
        return {};
    }

    // --- Services
    // Outward to whole device pixels of the compositor's pass: scale 1 in pixel-aligned mode,
    // else the pass's scale; unaligned without a compositor or for a scale not above 0.
    static platform::Rect pixelAlignedRectForCompositor(const platform::Rect& rect,
                                                        const MNCompositor* compositor);
    // Flattens (flatness above 0), takes the stroked outline in fill mode without dash, and cuts
    // lines longer than the threshold (bounded in count); `subdivide` says whether to cut at all.
    static void preparePathDescriptorWithFlatnessAndThreshold(MNPathDescriptor& path, double flatness,
                                                              double threshold, bool subdivide);
    // The union of the rects of the planes the combined outline of `planes` would be made from.
    static platform::Rect rectOfPlanesOutlineWouldCover(const PlaneList& planes);
    // The closed rectangle cut into lines of at most `threshold` (bounded in count).
    static PathPointer subdividedRectPathDescriptor(const platform::Rect& rect, double threshold);
};
