// Building the runs from the polygon tree, the caches, the booleans with strokes, copying,
// archiving and drawing.

#include "core/doodle/MNDoodleControllerPath.h"

#include "core/doodle/MNDoodleControllerLayerFillMarker.h"
#include "core/doodle/MNDoodleGridConversion.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>

using platform::Path;

const platform::ClassInfo& MNDoodleControllerPath::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerPath>("MNDoodleControllerPath", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDoodleControllerPath)

std::shared_ptr<MNDoodleControllerPath> MNDoodleControllerPath::create()
{
    return std::make_shared<MNDoodleControllerPath>();
}

// --- Building -----------------------------------------------------------------------------

void MNDoodleControllerPath::tearDownAllRuns()
{
    // Both lists are moved out first, so code reached from a run's teardown already sees an empty
    // region. A top-level run stands in both lists and parents tear down their children too, so
    // one run can get several calls; the first has already emptied its members.
    RunList runs = std::move(m_runs);
    RunList top = std::move(m_hierarchicalRuns);
    m_runs.clear();
    m_hierarchicalRuns.clear();
    for (const RunPointer& run : runs)
        run->teardown();
    for (const RunPointer& run : top)
        run->teardown();
}

// A descriptor from createPathDescriptor must not be kept across a change of the region: whoever
// still holds it is left with a torn-down one. The runs' own caches stay; invalidatePathCache
// drops those as well.
void MNDoodleControllerPath::releaseOwnCachedPaths()
{
    m_cachedPathRef.reset();
    if (m_cachedPathDescriptor) {
        m_cachedPathDescriptor->teardown();
        m_cachedPathDescriptor.reset();
    }
}

namespace {

// Lists the contours below the node in pre-order, without the node's own: an outline with a hole
// and an island in that hole gives three entries in that order.
void collectContours(const ClipperLib::PolyNode* node, ClipperLib::Paths& contours)
{
    for (const ClipperLib::PolyNode* child : node->Childs) {
        contours.push_back(child->Contour);
        collectContours(child, contours);
    }
}

} // namespace

// The answer compares what survived with what went in. If the tree gives an outline and a 0.5 x
// 0.5 hole, the cleanup leaves one run for two contours, so the result is false and a first build
// goes on to its second pass.
bool MNDoodleControllerPath::rebuildRunsFromIntegerPolygons(const ClipperLib::Paths& polygons)
{
    // 1. The old runs go; so do the caches that described them.
    tearDownAllRuns();
    releaseOwnCachedPaths();
    // 3. and 4. The tree of the area under the non-zero rule, a run per node.
    const bool anyArea = std::any_of(polygons.begin(), polygons.end(),
                                     [](const ClipperLib::Path& polygon) { return polygon.size() >= 3; });
    ClipperLib::Paths contours;
    // Without a polygon of at least three points there is no area, and the region ends up empty.
    if (anyArea) {
        const PolyTreePointer tree = HVPathsHelper::polyTree2FromPaths(polygons);
        collectContours(tree.get(), contours);
        for (const ClipperLib::PolyNode* node : tree->Childs) {
            RunPointer run = MNDoodleControllerPathRun::create();
            run->buildAndBuildChildsFromPolyNode(node);
            m_hierarchicalRuns.push_back(std::move(run));
        }
    }
    // 5. and 6.
    cleanupEmptyRunsInHierarchicalRuns();
    // The flat list is filled after the cleanup, so a run removed there never gets into it, nor
    // does anything below it.
    for (const RunPointer& top : m_hierarchicalRuns) {
        RunList all = top->collectSelfAndAllChildRuns();
        m_runs.insert(m_runs.end(), all.begin(), all.end());
    }
    // Whether the tree gave back exactly its input: then a rebuild from these runs would start
    // from the very same polygons.
    return m_runs.size() == contours.size() && mndoodlegrid::samePolygonsUpToStartAndDirection(polygons, contours);
}

void MNDoodleControllerPath::fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(const Path& flattenedPath)
{
    // 2. Integer polygons: finite, inside the grid's range, aligned to it.
    const bool normal = rebuildRunsFromIntegerPolygons(mndoodlegrid::integerPolygonsFromFlattenedPath(flattenedPath));
    // 7. The second, normalising pass (unless this is it). Runs that are their own tree's
    // polygons give their second pass the polygons of their first, whose tree they already
    // are: that pass is left out.
    if (normal && !m_isCurrentlyInPathPointsHaveBeenChanged) {
        m_hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild = false;
        return;
    }
    // When the flag is already set, this call only clears the copied mark instead of starting
    // another pass.
    pathPointsHaveBeenChanged();
}

void MNDoodleControllerPath::replaceByBoolean(const std::shared_ptr<MNPathDescriptor>& result)
{
    if (!result)
        return;
    // A missing result leaves the region as it is, but a result without a path stands for an empty
    // area and removes every run.
    fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(result->pathRef().value_or(Path()));
}

namespace {

// The stroke's outline with every point finite and inside the grid's range; null without one.
std::shared_ptr<MNPathDescriptor> sanitizedOutline(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    if (!descriptor)
        return nullptr;
    const std::optional<Path> outline = descriptor->createPathRefWithStrockedElementsAsPath();
    if (!outline)
        return nullptr;
    return MNPathDescriptor::create(mndoodlegrid::sanitizedFlattenedPath(*outline));
}

bool isEmptyOutline(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    const std::optional<Path> path = descriptor ? descriptor->pathRef() : std::nullopt;
    return !path || path->isEmpty();
}

} // namespace

void MNDoodleControllerPath::addPathDescriptor(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    const std::shared_ptr<MNPathDescriptor> stroke = sanitizedOutline(descriptor);
    if (!stroke)
        return;
    // The region's descriptor comes from the cache, so directly moved points must have been
    // announced through pathPointsHaveBeenChanged before, or the union starts from the old
    // outline.
    const std::shared_ptr<MNPathDescriptor> result = createPathDescriptor()->pathDescriptorByAddingPathDescriptor(stroke);
    // A union never loses area: an empty answer for a region that has some is a failed boolean,
    // and the region stays as it is.
    if (isEmptyOutline(result) && !m_runs.empty())
        return;
    replaceByBoolean(result);
}

void MNDoodleControllerPath::subtractPathDescriptor(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    const std::shared_ptr<MNPathDescriptor> stroke = sanitizedOutline(descriptor);
    if (!stroke)
        return;
    // Unlike in the union, an empty result is accepted here, since a cut may take away the whole
    // region.
    replaceByBoolean(createPathDescriptor()->pathDescriptorBySubstractingPathDescriptor(stroke));
}

void MNDoodleControllerPath::pathPointsHaveBeenChanged()
{
    if (!m_isCurrentlyInPathPointsHaveBeenChanged) {
        // This has to come before the flag is set, because invalidatePathCache returns at once
        // while it is up.
        invalidatePathCache();
        m_isCurrentlyInPathPointsHaveBeenChanged = true;
        // The runs' polygons straight from their points: what converting their path would give.
        std::vector<std::vector<platform::Point>> pointLists;
        // The locations are copied out because the rebuild tears the present runs down and clears
        // their points. Run and point objects held from before this call are no longer part of the
        // region afterwards.
        pointLists.reserve(m_runs.size());
        for (const RunPointer& run : m_runs)
            pointLists.push_back(run->pointLocations());
        rebuildRunsFromIntegerPolygons(mndoodlegrid::integerPolygonsFromPointLists(pointLists));
        m_isCurrentlyInPathPointsHaveBeenChanged = false;
    }
    m_hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild = false;
}

void MNDoodleControllerPath::invalidatePathCache()
{
    if (m_isCurrentlyInPathPointsHaveBeenChanged)
        return;
    // The flag is borrowed here to stop nested calls. Setting it to false at the end restores it
    // correctly, because the check above has ruled out that it was true.
    m_isCurrentlyInPathPointsHaveBeenChanged = true;
    releaseOwnCachedPaths();
    for (const RunPointer& run : m_runs)
        run->releaseCachedPaths();
    m_isCurrentlyInPathPointsHaveBeenChanged = false;
}

void MNDoodleControllerPath::cleanupEmptyRunsInHierarchicalRuns()
{
    // The loop walks a copy because the cleanup erases from the member list, which would
    // invalidate its iterators.
    const RunList top = m_hierarchicalRuns;
    for (const RunPointer& run : top)
        recursivelyCleanupEmptyRunsInHierarchicalRunsInRun(run);
}

void MNDoodleControllerPath::recursivelyCleanupEmptyRunsInHierarchicalRunsInRun(const RunPointer& run)
{
    if (!run)
        return;
    const platform::Rect bounds = run->boundingBoxOfPoints();
    // Both sides must be under 1 for the size test, so a 0.5 x 40 sliver stays while a 0.5 x 0.5
    // speck goes. The point count includes the closing point that a built run repeats at its end.
    const bool degenerate = run->points().size() < 3 || (bounds.size.width < 1 && bounds.size.height < 1);
    if (degenerate) {
        // A run without a parent is listed in m_hierarchicalRuns. m_runs is not touched here; the
        // build fills it only after the cleanup.
        if (RunPointer parent = run->parentRun())
            parent->removeChildRun(run);
        else
            std::erase(m_hierarchicalRuns, run);
        // This also tears down the runs below it, so a removed outline takes its holes and islands
        // along.
        run->teardown();
        return;
    }
    // Again a copy, as a child that goes is erased from this run's list.
    const RunList children = run->childRuns();
    for (const RunPointer& child : children)
        recursivelyCleanupEmptyRunsInHierarchicalRunsInRun(child);
}

Path MNDoodleControllerPath::createPathRef()
{
    if (m_cachedPathRef)
        return *m_cachedPathRef;
    // Built straight from the points (the same elements as the runs' own paths, which are made
    // when a hit test or a fill first needs them).
    std::size_t total = 0;
    for (const RunPointer& run : m_runs)
        total += run->points().size();
    platform::MutablePath path;
    path.reserve(total);
    // The flat list is enough, so a fresh copy can be drawn or united before its hierarchy exists.
    for (const RunPointer& run : m_runs)
        MNDoodleControllerPathRun::appendPolygonToPath(run->points(), path);
    m_cachedPathRef = path.path();
    return *m_cachedPathRef;
}

std::shared_ptr<MNPathDescriptor> MNDoodleControllerPath::createPathDescriptor()
{
    if (!m_cachedPathDescriptor)
        m_cachedPathDescriptor = MNPathDescriptor::create(createPathRef());
    return m_cachedPathDescriptor;
}

void MNDoodleControllerPath::setRunsFromCopy(const RunList& runs)
{
    tearDownAllRuns();
    releaseOwnCachedPaths();
    // The run objects are taken over, not cloned, so the caller must hand in ones no other path
    // owns. The list must not be this path's own runs() either, which the teardown above has just
    // emptied.
    m_runs = runs;
    m_hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild = true;
}

// --- Copying, archiving, teardown ---------------------------------------------------------

std::shared_ptr<platform::Object> MNDoodleControllerPath::copy() const
{
    auto path = create();
    RunList copies;
    copies.reserve(m_runs.size());
    // Each copied run comes without parent, children or fill marker, which is why the new path is
    // marked as lacking its hierarchy.
    for (const RunPointer& run : m_runs)
        copies.push_back(platform::copyAs<MNDoodleControllerPathRun>(run));
    path->setRunsFromCopy(copies);
    return path;
}

void MNDoodleControllerPath::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeObjects(m_runs, "runs");
}

void MNDoodleControllerPath::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    tearDownAllRuns();
    RunList decoded = coder.decodeObjectsOfClass<MNDoodleControllerPathRun>("runs");
    // Null entries are dropped because the loops over m_runs use each run without a check.
    std::erase(decoded, nullptr);
    m_runs = std::move(decoded);
}

void MNDoodleControllerPath::teardown()
{
    tearDownAllRuns();
    releaseOwnCachedPaths();
    platform::Object::teardown();
}

// --- Drawing ------------------------------------------------------------------------------

void MNDoodleControllerPath::drawInContextInCanvasWithPlatformColor(MNBaseDrawingContext& context,
                                                                   const MNObjectsContainer* /*canvas*/,
                                                                   const platform::Color& color)
{
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(createPathDescriptor(), color, 1, 0);
}

void MNDoodleControllerPath::drawFilledHolesInContextInCanvas(MNBaseDrawingContext& context,
                                                             const MNObjectsContainer* canvas)
{
    // A run's own path leaves out its children, so the marker's colour covers the whole outline of
    // a hole, including islands inside it.
    for (const RunPointer& run : m_runs) {
        if (const auto marker = run->associatedFillMarker())
            run->drawInContextInCanvasWithPlatformColorAndAlpha(context, canvas, marker->platformColor(), 1);
    }
}

std::shared_ptr<MNPathDescriptor> MNDoodleControllerPath::createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSize(
    double smoothError, std::int64_t smoothWindowSize)
{
    platform::MutablePath joined;
    // Children are left out of each call (the false below) because m_runs already lists every
    // descendant; otherwise a hole would be added once by itself and again with its parent.
    for (const RunPointer& run : m_runs) {
        const auto outline =
            run->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSizeIncludingChildren(smoothError,
                                                                                                   smoothWindowSize, false);
        if (const std::optional<Path> path = outline ? outline->pathRef() : std::nullopt)
            joined.addPath(*path);
    }
    if (joined.isEmpty())
        return nullptr;
    return MNPathDescriptor::create(joined.path());
}
