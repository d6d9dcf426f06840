#pragma once

// The region one doodle layer covers, held as closed runs: outer contours, their holes, islands
// in the holes and so on. `runs` lists every run (each top-level run followed by its descendants
// in pre-order), `hierarchicalRuns` the top-level runs, whose children continue the tree.
//
// Strokes are united with the region (addPathDescriptor, the pen) or cut from it
// (subtractPathDescriptor, the eraser) through the path kernel's booleans on the integer grid of
// 1/10,000 unit; after each, the runs are rebuilt from the polygon tree of the result, twice
// (the second pass, from the first pass's runs, normalises them). Reshaping tools change points
// directly and call pathPointsHaveBeenChanged, which rebuilds the runs from themselves once.
// Runs of fewer than 3 points or smaller than 1 x 1 vanish at every build.
//
// A copy has only `runs` (fresh objects, nothing shared) until pathPointsHaveBeenChanged
// rebuilds the hierarchy.
//
// Sources: MNDoodleControllerPath.cpp (building, caches, booleans, archive, copy, drawing),
// _Queries.cpp (bounds, runs at a point, closest points, segment crossings), _Resolution.cpp
// (densifying and thinning). Main thread only; the parallel point moves of the smear and
// gravity tools change point locations, never the arrays or caches.

#include "core/doodle/MNDoodleControllerPathRun.h"
#include "core/doodle/MNDoodleControllerShapeLineTest.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ClipperLib {
struct IntPoint;
}

class MNBaseDrawingContext;
class MNObjectsContainer;
class MNPathDescriptor;

class MNDoodleControllerPath : public platform::Object {
public:
    using RunPointer = MNDoodleControllerPathRunPointer;
    using RunList = std::vector<RunPointer>;

    MNDoodleControllerPath() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDoodleControllerPath> create();

    const RunList& runs() const { return m_runs; }
    const RunList& hierarchicalRuns() const { return m_hierarchicalRuns; }
    bool hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild() const
    {
        return m_hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild;
    }
    bool isCurrentlyInPathPointsHaveBeenChanged() const { return m_isCurrentlyInPathPointsHaveBeenChanged; }

    // --- Building
    // Replaces the region by the area the flattened path encloses under the non-zero rule, then
    // normalises it with a second pass unless this build runs inside pathPointsHaveBeenChanged.
    void fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(const platform::Path& flattenedPath);
    // Union with the descriptor's outline (the pen). A missing descriptor changes nothing.
    void addPathDescriptor(const std::shared_ptr<MNPathDescriptor>& descriptor);
    // The region minus the descriptor's outline (the eraser).
    void subtractPathDescriptor(const std::shared_ptr<MNPathDescriptor>& descriptor);
    // After points were moved, added or removed: rebuilds runs and holes from the points.
    void pathPointsHaveBeenChanged();
    // Drops the cached paths and descriptors of the path and of every run.
    void invalidatePathCache();
    void cleanupEmptyRunsInHierarchicalRuns();
    void recursivelyCleanupEmptyRunsInHierarchicalRunsInRun(const RunPointer& run);
    // All runs of `runs` as one path (per run: move, lines, no close), built on first use.
    platform::Path createPathRef();
    // The fill descriptor of that path, made on first use.
    std::shared_ptr<MNPathDescriptor> createPathDescriptor();
    // Tears the current runs down and takes copies' runs as they are (no hierarchy yet).
    void setRunsFromCopy(const RunList& runs);

    // --- Queries (MNDoodleControllerPath_Queries.cpp); none changes a cache except that hit
    // tests make a run's descriptor on first use.
    // The union of the runs' point bounds, skipping zero rectangles; the zero rectangle when none
    // is left.
    platform::Rect boundingBoxOfRuns() const;
    // The innermost run containing the point (even-odd rule), searched down the hierarchy; null
    // outside every top-level run.
    RunPointer findBestRunAtPoint(platform::Point point);
    // The first run of the list containing the point (even-odd rule); null when none.
    RunPointer findBestRunAtPointInRuns(platform::Point point, const RunList& runs);
    // The nearest point on any segment of any run: the point, the run, the index of the
    // segment's first point, the length along the run to the point and the segment parameter t
    // (every output may be null). The first strictly nearest candidate wins. False without any
    // segment; the outputs are then (0, 0), null, kMNGeometryNotFound and kMNGeometryMissingValue
    // for length and t.
    bool findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
        platform::Point point, platform::Point* returnPoint, RunPointer* returnRun, std::int64_t* returnIndexBeforeReturnPoint,
        double* returnTraversedLengthBeforeFoundPoint, double* returnTAfterFoundIndex) const;
    // The nearest run point object (the first on ties) and its run; null without points.
    MNDoodleControllerPathRunPointPointer findClosestRunPointInRunsToPointAndReturnRun(platform::Point point,
                                                                                       RunPointer* returnRun) const;
    // Whether a segment of some run crosses the segment from `from` to `to`. Segments that share
    // an end point with the query segment do not count; false when the two points coincide.
    bool doesPathIntersectWithLineFromPointToPoint(platform::Point from, platform::Point to) const;

    // --- Resolution (MNDoodleControllerPath_Resolution.cpp); neither invalidates the caches.
    // Refinement stops adding points to a run once it holds this many.
    static constexpr std::size_t kMaximumPointsPerRunByRefinement = 1000000;
    // Splits every affected segment longer than the distance into equal parts (the whole part of
    // length / distance, in single precision, new points) and answers the new point objects. With
    // a tool, only segments that touch the tool's shape placed at `aroundPoint` are affected;
    // with a list, only its runs (all runs without).
    std::vector<MNDoodleControllerPathRunPointPointer> increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(
        double minimumPointDistance, platform::Point aroundPoint, const MNDoodleControllerShapeLineTest* tool,
        const RunList* limitedToRuns);
    // In every run, keeps the first point and then only the points at least the distance from
    // the last kept one.
    void decreaseResolutionOfInitialRunsWithAMinimumPointDistance(double minimumPointDistance);

    // --- Drawing, normal blend mode. The canvas is the one the doodle draws over.
    // The whole region in the colour.
    void drawInContextInCanvasWithPlatformColor(MNBaseDrawingContext& context, const MNObjectsContainer* canvas,
                                                const platform::Color& color);
    // Every run with a fill marker in the marker's colour.
    void drawFilledHolesInContextInCanvas(MNBaseDrawingContext& context, const MNObjectsContainer* canvas);
    // Every run of `runs` (without children) as a smoothed closed Bezier outline, joined; null
    // when nothing is left.
    std::shared_ptr<MNPathDescriptor> createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSize(
        double smoothError, std::int64_t smoothWindowSize);

    // --- Archive key "runs" (the flat list). After reading, only `runs` is valid: the layer
    // rebuilds with pathPointsHaveBeenChanged, which also recomputes isHole.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    void tearDownAllRuns();
    void releaseOwnCachedPaths();
    void replaceByBoolean(const std::shared_ptr<MNPathDescriptor>& result);
    // Steps 1 to 6 of a build from integer polygons; true when the tree gave back exactly the
    // polygons it was built from and every run stayed.
    bool rebuildRunsFromIntegerPolygons(const std::vector<std::vector<ClipperLib::IntPoint>>& polygons);

    RunList m_runs;
    RunList m_hierarchicalRuns;
    bool m_hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild = false;
    bool m_isCurrentlyInPathPointsHaveBeenChanged = false;
    std::optional<platform::Path> m_cachedPathRef;
    std::shared_ptr<MNPathDescriptor> m_cachedPathDescriptor;
};

using MNDoodleControllerPathPointer = std::shared_ptr<MNDoodleControllerPath>;
