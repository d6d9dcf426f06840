#pragma once

// One closed polygon of a doodle layer's region: an outer contour, a hole in it, an island in
// the hole and so on. A run built from the polygon tree repeats its first point at its end and
// knows its parent and children; `isHole` is true exactly at even depths (top-level runs have
// depth 1). The run caches its polygon as a path (move to the first point, lines to the others,
// no close element) and a fill descriptor of it, used for hit tests (even-odd rule) and fills.
//
// The reshaping tools move, add and remove points directly and then ask the path to rebuild
// (MNDoodleControllerPath::pathPointsHaveBeenChanged), or drop the caches
// (invalidatePathCache) before the next redisplay.
//
// Links: the run owns its points and child runs; the parent is a back reference (not owning);
// the fill marker owns its run and the run refers back to it (not owning). teardown unlinks the
// marker on both sides and tears the children down.

#include "core/doodle/MNDoodleControllerPathRunPoint.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ClipperLib {
class PolyNode;
}

class MNBaseDrawingContext;
class MNDoodleControllerLayerFillMarker;
class MNObjectsContainer;
class MNPathDescriptor;

class MNDoodleControllerPathRun : public platform::Object {
public:
    using RunPointer = std::shared_ptr<MNDoodleControllerPathRun>;
    using PointList = std::vector<MNDoodleControllerPathRunPointPointer>;

    MNDoodleControllerPathRun() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static RunPointer create();

    bool isHole() const { return m_isHole; }
    void setIsHole(bool isHole) { m_isHole = isHole; }
    const PointList& points() const { return m_points; }
    // For the tools that insert, remove and reorder points; they rebuild or invalidate after.
    PointList& mutablePoints() { return m_points; }
    void setPoints(PointList points) { m_points = std::move(points); }
    // The locations of the points, in order.
    std::vector<platform::Point> pointLocations() const;

    RunPointer parentRun() const { return m_parentRun.lock(); }
    const std::vector<RunPointer>& childRuns() const { return m_childRuns; }
    std::shared_ptr<MNDoodleControllerLayerFillMarker> associatedFillMarker() const
    {
        return m_associatedFillMarker.lock();
    }

    // --- Building
    // Fills the run from a polygon-tree node: isHole from the node's level, the polygon's points
    // reversed and scaled back to canvas units, the first point repeated at the end, then a
    // child run for every child node.
    void buildAndBuildChildsFromPolyNode(const ClipperLib::PolyNode* node);
    // Drops a child (with its subtree) from childRuns; the cleanup of degenerate runs uses it.
    void removeChildRun(const RunPointer& child);
    // The run followed by the collections of its children, in order.
    std::vector<RunPointer> collectSelfAndAllChildRuns();

    // --- Caches
    // The run's polygon as a path, built on first use. Points that are not finite are left out
    // and coordinates are limited to +-kMaximumCoordinate.
    platform::Path createPathRef();
    // The fill descriptor of that path, made on first use.
    std::shared_ptr<MNPathDescriptor> createPathDescriptor();
    // Appends the points' polygon as the run's path has it: a move to the first usable point,
    // lines to the others.
    static void appendPolygonToPath(const PointList& points, platform::MutablePath& path);
    void releaseCachedPaths();
    bool hasCachedPaths() const { return m_cachedPathRef.has_value() || m_cachedPathDescriptor != nullptr; }
    // Whether the run's own polygon covers the point (even-odd rule), through the descriptor.
    bool containsPointEvenOdd(platform::Point point);

    // The run and, when asked, its descendants as one smoothed outline: every run of 2 points or
    // more fitted as a closed Bezier curve with the error and window, each a subpath. Null when
    // nothing is left.
    std::shared_ptr<MNPathDescriptor> createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSizeIncludingChildren(
        double smoothError, std::int64_t smoothWindowSize, bool includingChildren);

    // --- Queries (MNDoodleControllerPathRun_Queries.cpp)
    // The smallest rectangle holding the points (one point: a zero-size rectangle at it); the
    // zero rectangle without points.
    platform::Rect boundingBoxOfPoints() const;
    // The piece of the closed contour between the arc lengths `from` and `to` measured from the
    // first point (negative lengths count back from the end), walked forwards: the point at
    // `from`, every point passed, the point at `to`. Backwards gives the same piece in reverse
    // order. Empty for a run without length; at most one turn of the contour.
    std::vector<platform::Point> createCGPointValuesOfContourStartingAtLengthToLengthForward(double from, double to,
                                                                                            bool forward) const;

    // --- Drawing: fills the run's own polygon with the colour and the extra alpha, normal blend
    // mode. The canvas is the one the doodle draws over.
    void drawInContextInCanvasWithPlatformColorAndAlpha(MNBaseDrawingContext& context, const MNObjectsContainer* canvas,
                                                        const platform::Color& color, double alpha);

    // --- Archive keys "points" (the run points) and "isHole"; isHole is not read back (the
    // rebuild after reading sets it). Points whose location is not finite are dropped on
    // reading.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Copies of the points and the same isHole; no parent, children, marker or caches.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    // Coordinates beyond this are limited to it before any path or boolean sees them: inside the
    // integer grid's range with room to spare.
    static constexpr double kMaximumCoordinate = 1.0e9;

private:
    friend class MNDoodleControllerLayerFillMarker;

    bool m_isHole = false;
    PointList m_points;
    std::weak_ptr<MNDoodleControllerPathRun> m_parentRun;
    std::vector<RunPointer> m_childRuns;
    std::weak_ptr<MNDoodleControllerLayerFillMarker> m_associatedFillMarker;
    std::optional<platform::Path> m_cachedPathRef;
    std::shared_ptr<MNPathDescriptor> m_cachedPathDescriptor;
};

using MNDoodleControllerPathRunPointer = MNDoodleControllerPathRun::RunPointer;
