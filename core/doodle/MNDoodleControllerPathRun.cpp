/*
 * Turns a node of a clipped polygon tree into a closed run of points, with the runs of its holes
 * and islands linked below it. Paths, hit tests and fills are derived from the points through two
 * caches, so after points move releaseCachedPaths must be called before any of these is used
 * again. Building and collecting need a run owned by a shared pointer, as create() makes it.
 * Copies and archives carry the points and the hole flag but no links to parent, children or
 * marker, while teardown cuts those links and takes the whole subtree down.
 */
#include "core/doodle/MNDoodleControllerPathRun.h"

#include "core/doodle/MNDoodleControllerLayerFillMarker.h"
#include "core/doodle/MNDoodleGridConversion.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

using platform::Point;

const platform::ClassInfo& MNDoodleControllerPathRun::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerPathRun>("MNDoodleControllerPathRun", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("isHole", &MNDoodleControllerPathRun::isHole, &MNDoodleControllerPathRun::setIsHole)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDoodleControllerPathRun)

MNDoodleControllerPathRun::RunPointer MNDoodleControllerPathRun::create()
{
    return std::make_shared<MNDoodleControllerPathRun>();
}

// The locations are copied by value, so the list stays usable after the run is torn down, which
// the path's rebuild relies on.
std::vector<Point> MNDoodleControllerPathRun::pointLocations() const
{
    std::vector<Point> locations;
    locations.reserve(m_points.size());
    for (const auto& point : m_points)
        locations.push_back(point->location());
    return locations;
}

void MNDoodleControllerPathRun::buildAndBuildChildsFromPolyNode(const ClipperLib::PolyNode* node)
{
    if (!node)
        return;
    // The level counts the node's ancestors, the tree's root included.
    std::int64_t level = 0;
    // A top-level contour has only the root above it and gets level 1, its hole gets 2 and an
    // island in that hole 3. Of these only 2 is even, so only the hole is marked.
    for (const ClipperLib::PolyNode* up = node->Parent; up; up = up->Parent)
        ++level;
    m_isHole = level != 0 && level % 2 == 0;
    const ClipperLib::Path& contour = node->Contour;
    m_points.reserve(contour.size() + 1);
    // The contour is read backwards, so the run goes round in the opposite direction to the
    // clipper's polygon. Points are appended, so the method expects a run that is still empty.
    for (auto it = contour.rbegin(); it != contour.rend(); ++it)
        m_points.push_back(MNDoodleControllerPathRunPoint::create(
            Point(static_cast<double>(it->X) / HVPathsHelper::kClipperScale,
                  static_cast<double>(it->Y) / HVPathsHelper::kClipperScale)));
    // The first location is repeated as a separate point object to close the outline: a contour of
    // 4 corners gives 5 points. Code that moves the first point has to move the last one too.
    if (!m_points.empty())
        m_points.push_back(MNDoodleControllerPathRunPoint::create(m_points.front()->location()));
    auto self = std::static_pointer_cast<MNDoodleControllerPathRun>(shared_from_this());
    for (const ClipperLib::PolyNode* childNode : node->Childs) {
        RunPointer child = create();
        child->m_parentRun = self;
        m_childRuns.push_back(child);
        child->buildAndBuildChildsFromPolyNode(childNode);
    }
}

void MNDoodleControllerPathRun::removeChildRun(const RunPointer& child)
{
    std::erase(m_childRuns, child);
}

std::vector<MNDoodleControllerPathRun::RunPointer> MNDoodleControllerPathRun::collectSelfAndAllChildRuns()
{
    std::vector<RunPointer> all;
    // Depth first without recursion: deeply nested regions stay off the call stack.
    std::vector<RunPointer> pending{std::static_pointer_cast<MNDoodleControllerPathRun>(shared_from_this())};
    while (!pending.empty()) {
        RunPointer run = std::move(pending.back());
        pending.pop_back();
        // Children are pushed in reverse so that the first one is popped first. For A with
        // children B and C, and D below B, the stack gives A, B, D, C, which is pre-order.
        for (auto it = run->m_childRuns.rbegin(); it != run->m_childRuns.rend(); ++it)
            pending.push_back(*it);
        all.push_back(std::move(run));
    }
    return all;
}

platform::Path MNDoodleControllerPathRun::createPathRef()
{
    if (m_cachedPathRef)
        return *m_cachedPathRef;
    platform::MutablePath path;
    path.reserve(m_points.size());
    appendPolygonToPath(m_points, path);
    m_cachedPathRef = path.path();
    return *m_cachedPathRef;
}

void MNDoodleControllerPathRun::appendPolygonToPath(const PointList& points, platform::MutablePath& path)
{
    bool started = false;
    for (const auto& point : points) {
        // Points without a grid position are skipped and the first usable one starts the outline,
        // so a run with none adds nothing to the path.
        const std::optional<Point> p = mndoodlegrid::gridAlignedPoint(point->location());
        if (!p)
            continue;
        if (started) {
            path.lineTo(*p);
        } else {
            path.moveTo(*p);
            started = true;
        }
    }
}

std::shared_ptr<MNPathDescriptor> MNDoodleControllerPathRun::createPathDescriptor()
{
    if (!m_cachedPathDescriptor)
        m_cachedPathDescriptor = MNPathDescriptor::create(createPathRef());
    return m_cachedPathDescriptor;
}

void MNDoodleControllerPathRun::releaseCachedPaths()
{
    m_cachedPathRef.reset();
    if (m_cachedPathDescriptor) {
        m_cachedPathDescriptor->teardown();
        m_cachedPathDescriptor.reset();
    }
}

bool MNDoodleControllerPathRun::containsPointEvenOdd(Point point)
{
    // Only this run's own outline is tested, so a point in one of its holes still counts as
    // inside. Finding the innermost run is left to the search through the children.
    const std::optional<platform::Path> path = createPathDescriptor()->pathRef();
    return path && path->containsPoint(point, platform::FillRule::EvenOdd);
}

std::shared_ptr<MNPathDescriptor>
MNDoodleControllerPathRun::createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSizeIncludingChildren(
    double smoothError, std::int64_t smoothWindowSize, bool includingChildren)
{
    std::vector<RunPointer> runs;
    if (includingChildren)
        runs = collectSelfAndAllChildRuns();
    else
        runs.push_back(std::static_pointer_cast<MNDoodleControllerPathRun>(shared_from_this()));
    platform::MutablePath outline;
    for (const RunPointer& run : runs) {
        std::vector<Point> locations;
        locations.reserve(run->m_points.size());
        for (const auto& point : run->m_points)
            if (const std::optional<Point> p = mndoodlegrid::sanitizedPoint(point->location()))
                locations.push_back(*p);
        if (locations.size() < 2)
            continue;
        const std::vector<Point> curves =
            MNGeometryAnalysis::generateSmoothBezierCGPointsFromCGPointValuesWithSmoothErrorAndSmoothWindowSizeAndPathIsClosedAndReturnUsedPointRanges(
                locations, smoothError, smoothWindowSize, true, nullptr);
        // Each group of four is a start point, two control points and an end point. With 8 values
        // g takes 0 and 4 and gives two curves; an incomplete last group is ignored. A line
        // bridges the gap when a curve doesn't start where the previous one ended.
        for (std::size_t g = 0; g + 4 <= curves.size(); g += 4) {
            if (g == 0)
                outline.moveTo(curves[0]);
            else if (!(outline.currentPoint() == curves[g]))
                outline.lineTo(curves[g]);
            outline.cubicTo(curves[g + 1], curves[g + 2], curves[g + 3]);
        }
    }
    if (outline.isEmpty())
        return nullptr;
    return MNPathDescriptor::create(outline.path());
}

void MNDoodleControllerPathRun::drawInContextInCanvasWithPlatformColorAndAlpha(MNBaseDrawingContext& context,
                                                                              const MNObjectsContainer* /*canvas*/,
                                                                              const platform::Color& color, double alpha)
{
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(createPathDescriptor(), color, alpha, 0);
}

void MNDoodleControllerPathRun::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeObjects(m_points, "points");
    coder.encodeBool(m_isHole, "isHole");
}

void MNDoodleControllerPathRun::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    PointList decoded = coder.decodeObjectsOfClass<MNDoodleControllerPathRunPoint>("points");
    m_points.clear();
    m_points.reserve(decoded.size());
    for (auto& point : decoded) {
        // Null points and non-finite coordinates are dropped on reading. The archived hole flag is
        // not read back, because the rebuild after reading makes new runs that take it from their
        // depth in the tree.
        if (point && std::isfinite(point->location().x) && std::isfinite(point->location().y))
            m_points.push_back(std::move(point));
    }
}

std::shared_ptr<platform::Object> MNDoodleControllerPathRun::copy() const
{
    RunPointer run = create();
    run->m_isHole = m_isHole;
    run->m_points.reserve(m_points.size());
    // New point objects are made, so moving points in the copy leaves the original alone.
    for (const auto& point : m_points)
        run->m_points.push_back(MNDoodleControllerPathRunPoint::create(point->location()));
    return run;
}

void MNDoodleControllerPathRun::teardown()
{
    // Unlinking the marker may drop the last owner of this run.
    const std::shared_ptr<platform::Object> keepAlive = weak_from_this().lock();
    // The marker lets go of the run before its points are cleared, so it is not left associated
    // with an emptied one.
    if (auto marker = m_associatedFillMarker.lock())
        marker->setCurrentlyAssociatedPathRun(nullptr);
    m_associatedFillMarker.reset();
    m_parentRun.reset();
    // The list is moved out so that this run no longer refers to its children while they are torn
    // down.
    std::vector<RunPointer> children = std::move(m_childRuns);
    m_childRuns.clear();
    for (const RunPointer& child : children)
        child->teardown();
    m_points.clear();
    releaseCachedPaths();
    platform::Object::teardown();
}
