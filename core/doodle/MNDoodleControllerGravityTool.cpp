/*
 * Pulls the points of doodle strokes towards the line the mouse draws while it is down. Mouse-down
 * takes a private copy of the selected layer's path and starts a list of recorded points; each
 * drag adds to that list. After every event the whole list is smoothed, the runs under the brush
 * are refined in the private copy, and all the pulls are replayed on a fresh copy of it, which
 * then becomes the layer's path. Replaying from the start keeps the result free of build-up from
 * event to event, although smoothing may shift earlier points. Mouse-up replays once more, closes
 * the stroke with the controller and drops the stroke state.
 */
#include "core/doodle/MNDoodleControllerGravityTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleParallelPoints.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisState.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

using platform::Point;

namespace {

// Runs at load, so the controller finds the tool under "Gravity" without this source being called
// explicitly.
const bool registered = [] {
    MNDoodleControllerToolRegistry::registerTool("Gravity", [] { return std::make_shared<MNDoodleControllerGravityTool>(); });
    return true;
}();

// The z component of the cross product: its sign tells on which side of a the vector b lies, and 0
// means they are parallel.
double cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

// Whether the segment from h to p is crossed by a segment of `run` (first to last point, the
// closing segment not tested) more than 0.05 (|dx| + |dy|) before p: the point p is then hidden
// from the track by another part of its own run.
bool isHiddenByOwnRun(Point h, Point p, const std::vector<Point>& run)
{
    const Point d(p.x - h.x, p.y - h.y);
    const double reach = std::hypot(d.x, d.y);
    if (!(reach > 0))
        return false;
    const Point unit(d.x / reach, d.y / reach);
    for (std::size_t i = 1; i < run.size(); ++i) {
        const Point a = run[i - 1], b = run[i];
        // Segments that end at h or p touch the tested line by nature, above all the two
        // neighbours of p in its run, and must not count as hiding it.
        if (a == b || a == h || a == p || b == h || b == p)
            continue;
        const double ca = cross(d, Point(a.x - h.x, a.y - h.y));
        const double cb = cross(d, Point(b.x - h.x, b.y - h.y));
        // The half-open test gives a point exactly on the line to the non-negative side, so a
        // vertex shared by two segments that cross there counts once: 0 and -2 is a crossing, 0
        // and 3 is not.
        if (!((ca >= 0 && cb < 0) || (ca < 0 && cb >= 0)))
            continue;
        // Where the line through a and b meets the line through h and p.
        const Point e(b.x - a.x, b.y - a.y);
        const double denominator = cross(unit, e);
        if (denominator == 0)
            continue;
        // Distance from h towards p. With h (0,0), p (10,0), a (4,-3), b (4,3): e is (0,6), the
        // denominator 6, along 24 / 6 = 4. The crossing (4,0) lies 6 before p, so p is hidden.
        const double along = cross(Point(a.x - h.x, a.y - h.y), e) / denominator;
        if (!(along >= 0 && along <= reach))
            continue;
        const Point crossing(h.x + along * unit.x, h.y + along * unit.y);
        if (std::fabs(crossing.x - p.x) + std::fabs(crossing.y - p.y) > 0.05)
            return true;
    }
    return false;
}

} // namespace

const platform::ClassInfo& MNDoodleControllerGravityTool::classInfo()
{
    using T = MNDoodleControllerGravityTool;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerGravityTool", MNDoodleControllerBaseShapeTool::classInfo())
            .property("onlyAffectNearestPoints", &T::onlyAffectNearestPoints, &T::setOnlyAffectNearestPoints)
            .registerClass();
    (void)registered;
    return info;
}

// Reads the stored setting straight into the field, so neither observers nor delegates are told
// and nothing is written back. A stored number counts as true unless it is 0; a value that is
// neither a bool nor a usable number leaves the setting false.
void MNDoodleControllerGravityTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseShapeTool::initWithDoodleController(controller);
    m_onlyAffectNearestPoints = false;
    if (hasValueForKeyInUserDefaults("onlyAffectNearestPoints")) {
        const platform::Value stored = valueForKeyInUserDefaults("onlyAffectNearestPoints");
        if (const bool* yes = stored.asBool())
            m_onlyAffectNearestPoints = *yes;
        else if (const auto number = stored.toDouble(); number && !std::isnan(*number))
            m_onlyAffectNearestPoints = *number != 0;
    }
}

void MNDoodleControllerGravityTool::teardown()
{
    releaseStroke();
    MNDoodleControllerBaseShapeTool::teardown();
}

// An empty m_recordedPoints is the mark of "no stroke in progress" that dragging, mouse-up and
// drawing test, so the three fields are emptied together.
void MNDoodleControllerGravityTool::releaseStroke()
{
    m_originalPathAtMouseDown.reset();
    m_recordedPoints.reset();
    m_affectedRunsAlreadyIncreasedInResolution.reset();
}

void MNDoodleControllerGravityTool::setOnlyAffectNearestPoints(bool yes)
{
    // Setting the same value again causes no notification and no write to the user defaults.
    if (yes == m_onlyAffectNearestPoints)
        return;
    willChangeValueForKey("onlyAffectNearestPoints");
    m_onlyAffectNearestPoints = yes;
    didChangeValueForKey("onlyAffectNearestPoints");
    saveValueToUserDefaultsWithKey(platform::Value(yes), "onlyAffectNearestPoints");
    // Comes last, so a delegate that reads the tool or the user defaults finds the new value in
    // both.
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

void MNDoodleControllerGravityTool::record(Point point, const EventInformation& information)
{
    if (!m_recordedPoints)
        return;
    // A pressure that is not a number counts as full, as for a mouse.
    double pressure = information ? information->pressure : 1;
    // The result is in 0 to 1: 1.7 becomes 1, -0.2 becomes 0, and an infinite pressure also counts
    // as full.
    pressure = std::isfinite(pressure) ? std::clamp(pressure, 0.0, 1.0) : 1;
    // The smoothed location starts as the raw one and is replaced by the next
    // smoothRecordedPoints.
    m_recordedPoints->push_back({point, point, pressure});
}

// The order matters: the pulls follow the smoothed locations, and the refinement must be in the
// original path before it is copied for the replay, or the added points would be missing from the
// result. Only the refinement uses the given mouse point.
void MNDoodleControllerGravityTool::runTheThreeSteps(Point point)
{
    smoothRecordedPoints();
    findAffectedRunsInOriginalPathAndIncreaseResolutionAtPoint(point);
    applyRecordedPointsGravityFromOriginalStrokePathToLayer();
}

bool MNDoodleControllerGravityTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers, int clickCount,
                                                         const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                         const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    const auto controller = doodleController();
    if (!controller)
        return true;
    controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(point, true);
    const auto selected = controller->selectedLayer();
    // A copy of its own, because refinement changes it during the stroke while the layer receives
    // a new path at every event. Without a selected layer or path the stroke works on an empty
    // path.
    m_originalPathAtMouseDown = selected && selected->strokesPath()
                                    ? std::static_pointer_cast<MNDoodleControllerPath>(selected->strokesPath()->copy())
                                    : MNDoodleControllerPath::create();
    m_recordedPoints.emplace();
    m_affectedRunsAlreadyIncreasedInResolution.emplace();
    record(point, information);
    // With a single recorded point there is no segment yet, so this installs the path with any
    // refinement but moves nothing.
    runTheThreeSteps(point);
    return true;
}

bool MNDoodleControllerGravityTool::toolMouseDraggedFromPointToPoint(Point from, Point to, std::uint64_t modifiers,
                                                                     const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                                     const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    if (!m_recordedPoints)
        return true;
    // Only the end of the drag is recorded; the segment's start is the point recorded before it.
    record(to, information);
    runTheThreeSteps(to);
    if (const auto controller = doodleController())
        if (auto view = controller->canvasView())
            view->needsRedisplay();
    return true;
}

bool MNDoodleControllerGravityTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                       MNDocumentCanvasViewServices* canvas, const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    if (!m_recordedPoints)
        return true;
    // The mouse-up point is not recorded, so it adds no pull of its own, but runs under the brush
    // there can still join the affected ones.
    runTheThreeSteps(point);
    if (const auto controller = doodleController())
        controller->endApplyingToolToStrokePathAndCleanup();
    // Must follow the last replay, which needs the recorded points and the original path.
    releaseStroke();
    return true;
}

// Smooths from the raw locations each time, never from the earlier smoothed ones, so smoothing
// does not compound as the stroke grows. A recorded point can therefore still shift when later
// ones arrive.
void MNDoodleControllerGravityTool::smoothRecordedPoints()
{
    if (!m_recordedPoints || m_recordedPoints->empty())
        return;
    std::vector<Point> locations;
    locations.reserve(m_recordedPoints->size());
    for (const auto& recorded : *m_recordedPoints)
        locations.push_back(recorded.location);
    const auto state = MNGeometryAnalysisState::createWithPoints(locations, false);
    MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(state, 3);
    const auto smoothed = state->pointsVector();
    for (std::size_t i = 0; i < m_recordedPoints->size() && i < smoothed.size(); ++i)
        (*m_recordedPoints)[i].smoothedLocation = smoothed[i];
}

// Collects the runs with at least one point under the brush at the given position and refines each
// of them once per stroke. Runs are never taken off the list, and as the replay covers all
// recorded points, a run that joins late is also pulled by the earlier segments that reach it.
void MNDoodleControllerGravityTool::findAffectedRunsInOriginalPathAndIncreaseResolutionAtPoint(Point point)
{
    if (!m_originalPathAtMouseDown || !m_affectedRunsAlreadyIncreasedInResolution)
        return;
    const auto outline = hitTestOutlineAtPointZero();
    if (!outline)
        return;
    auto& affected = *m_affectedRunsAlreadyIncreasedInResolution;
    for (const auto& run : m_originalPathAtMouseDown->runs()) {
        if (std::find(affected.begin(), affected.end(), run) != affected.end())
            continue;
        for (const auto& p : run->points()) {
            if (!isPointUnderBrushCenteredAtPointWithOutline(p->location(), point, *outline))
                continue;
            affected.push_back(run);
            const MNDoodleControllerPath::RunList only{run};
            m_originalPathAtMouseDown->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(
                2.0, Point(0, 0), nullptr, &only);
            // One hit is enough, and the loop must end here: the refinement may have changed the
            // point list being iterated.
            break;
        }
    }
}

void MNDoodleControllerGravityTool::applyRecordedPointsGravityFromOriginalStrokePathToLayer()
{
    const auto controller = doodleController();
    if (!controller || !m_originalPathAtMouseDown)
        return;
    // The affected list holds runs of the original path, while the points are moved in this copy.
    // The two are matched by index below, which relies on the copy keeping the order of the runs.
    const auto working = std::static_pointer_cast<MNDoodleControllerPath>(m_originalPathAtMouseDown->copy());
    const auto& originalRuns = m_originalPathAtMouseDown->runs();
    const auto& workingRuns = working->runs();
    const auto outline = hitTestOutlineAtPointZero();
    if (m_recordedPoints && m_recordedPoints->size() >= 2 && m_affectedRunsAlreadyIncreasedInResolution && outline
        && size() > 0) {
        MNDoodleControllerPathRunPointer nearest;
        // Measured from the first raw location, not the current mouse position, so the choice
        // stays tied to where the stroke began. The setting limits the effect to this one run;
        // when none is found, nearest stays null and no run passes the test below.
        if (m_onlyAffectNearestPoints)
            working->findClosestRunPointInRunsToPointAndReturnRun(m_recordedPoints->front().location, &nearest);
        const auto& recorded = *m_recordedPoints;
        const double brushSize = size(), brushStrength = strength();
        for (const auto& affected : *m_affectedRunsAlreadyIncreasedInResolution) {
            const auto at = std::find(originalRuns.begin(), originalRuns.end(), affected);
            if (at == originalRuns.end())
                continue;
            const auto index = std::size_t(at - originalRuns.begin());
            if (index >= workingRuns.size())
                continue;
            const auto& run = workingRuns[index];
            if (m_onlyAffectNearestPoints && run != nearest)
                continue;
            // Taken from the original's run, because the points of the working run are being moved
            // in parallel while the hiding test reads these.
            const std::vector<Point> own = m_onlyAffectNearestPoints ? affected->pointLocations() : std::vector<Point>();
            const auto& points = run->points();
            // The indices are processed in parallel, so the body may write only to points[i] and
            // must treat everything else as read-only.
            mndoodleparallel::forEachPointIndex(points.size(), platform::QualityOfService::UserInteractive, [&](std::size_t i) {
                const Point p = points[i]->location();
                Point g = p;
                for (std::size_t k = 1; k < recorded.size(); ++k) {
                    const Point a = recorded[k - 1].smoothedLocation, b = recorded[k].smoothedLocation;
                    // This test, the nearest point h and the falloff all use the unmoved p; only g
                    // gathers the pulls. Which segments count thus does not depend on the pulls
                    // before them.
                    if (!isLineFromPointToPointInsideShapeAtPointWithOutline(a, b, p, *outline))
                        continue;
                    const Point ab(b.x - a.x, b.y - a.y);
                    const double segment = std::hypot(ab.x, ab.y);
                    // A zero length would make the division below invalid.
                    if (!(segment > 0))
                        continue;
                    // Projects p onto the segment, with s held to its ends. For a (0,0), b (10,0),
                    // p (4,3): s = 40 / 100 = 0.4, so h is (4,0).
                    const double s = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (segment * segment), 0.0, 1.0);
                    const Point h(a.x + s * ab.x, a.y + s * ab.y);
                    if (m_onlyAffectNearestPoints && own.size() >= 2 && h != p && isHiddenByOwnRun(h, p, own))
                        continue;
                    const double f = shapeFalloffForPointInsideShapeWithCenterPoint(h, p);
                    // Pressure scales the pull between half at 0 and full at 1, using the pressure
                    // at the segment's end.
                    const double q = 0.5 + 0.5 * recorded[k].pressure;
                    // Weighting by segment length ties the pull to the distance travelled rather
                    // than the number of events. With falloff 0.5, segment 10, q 1 and brush size
                    // 20 the pull is 0.25, which takes g from (4,3) to (4,2.25) when h is (4,0).
                    const double pull = f * segment * q / brushSize;
                    g = Point(g.x + pull * (h.x - g.x), g.y + pull * (h.y - g.y));
                }
                // Strength blends between the old position and g: at 0.5, y goes from 3 to 2.625
                // for a g.y of 2.25. A result that is not finite is dropped and the point stays
                // where it was.
                const Point moved(p.x + brushStrength * (g.x - p.x), p.y + brushStrength * (g.y - p.y));
                if (std::isfinite(moved.x) && std::isfinite(moved.y))
                    points[i]->setLocation(moved);
            });
        }
    }
    // The points were moved directly, so anything the path cached from their old positions has to
    // go before the layer gets it.
    working->invalidatePathCache();
    const auto selected = controller->selectedLayer();
    if (!selected)
        return;
    // The stroke's start registered the undo of the whole path; one copy per event on top of it
    // would only cost time and memory.
    const auto& undo = controller->undoManager();
    // Has to be matched by the enable after setStrokesPath; an early return between the two would
    // leave undo registration off.
    if (undo)
        undo->disableUndoRegistration();
    selected->setStrokesPath(working);
    if (undo)
        undo->enableUndoRegistration();
}

void MNDoodleControllerGravityTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(
    MNBaseDrawingContext& context, Point point, const EventInformation& information, bool mouseIsDown)
{
    MNDoodleControllerBaseShapeTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(context, point,
                                                                                                 information, mouseIsDown);
    // Outside a stroke only the base's drawing appears. During one, the smoothed track is added as
    // thin half-transparent lines, the same track the pulls follow, from the second recorded point
    // on.
    if (!m_recordedPoints)
        return;
    for (std::size_t i = 1; i < m_recordedPoints->size(); ++i)
        context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            (*m_recordedPoints)[i - 1].smoothedLocation, (*m_recordedPoints)[i].smoothedLocation, 1.0,
            platformHighlightColorForTools(), 0.5, 0);
}
