/*
 * Three brush tools that shift the points of the selected layer's path where they lie under the
 * brush outline. Push and Smear cut each drag into short steps, so that a fast movement does not
 * jump over points, and apply the brush once per step. Force does its work in the periodic call
 * instead, and its mouse events only record the pointer and the pressure. All three open a stroke
 * at mouse-down and close it at mouse-up. They set point locations directly, so an edit ends by
 * invalidating the path's cache and asking for a redraw.
 */
#include "core/doodle/MNDoodleControllerPushTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <unordered_set>

using platform::Point;
using namespace mngeometry;

namespace {

// Runs during static initialisation and makes the three tools available by name. Each factory
// returns a new shared object.
const bool registered = [] {
    MNDoodleControllerToolRegistry::registerTool("Smear", [] { return std::make_shared<MNDoodleControllerSmearTool>(); });
    MNDoodleControllerToolRegistry::registerTool("Push", [] { return std::make_shared<MNDoodleControllerPushTool>(); });
    MNDoodleControllerToolRegistry::registerTool("Force", [] { return std::make_shared<MNDoodleControllerForceTool>(); });
    return true;
}();

MNDoodleControllerPathPointer selectedPath(const std::shared_ptr<MNDoodleController>& controller)
{
    // A missing controller, layer or path all end in null, so callers need only one test.
    const auto layer = controller ? controller->selectedLayer() : nullptr;
    return layer ? layer->strokesPath() : nullptr;
}

void redisplay(const std::shared_ptr<MNDoodleController>& controller)
{
    if (controller)
        if (const auto view = controller->canvasView())
            view->needsRedisplay();
}

void finishEdit(const std::shared_ptr<MNDoodleController>& controller)
{
    // Called once after a whole sweep or periodic call and not after every step, since the cached
    // path is of no use until the last point has moved.
    if (const auto path = selectedPath(controller))
        path->invalidatePathCache();
    redisplay(controller);
}

void openStroke(const std::shared_ptr<MNDoodleController>& controller, Point point)
{
    // Each stroke opened here has to be ended by closeStroke(), which the tools do at mouse-up.
    if (controller)
        controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(point, true);
}

void closeStroke(const std::shared_ptr<MNDoodleController>& controller)
{
    if (controller)
        controller->endApplyingToolToStrokePathAndCleanup();
}

} // namespace

std::optional<MNDoodleControllerDragSweep>
MNDoodleControllerDragSweep::sweepForDragVectorWithMaximumStep(Point vector, double maximumStep)
{
    // The length is computed in single precision. A vector whose squares overflow a float gives
    // infinity and one whose squares vanish gives zero, and both yield no sweep.
    const float fx = float(vector.x), fy = float(vector.y);
    const double d = double(std::sqrt(fx * fx + fy * fy));
    if (!(d > 0) || !std::isfinite(d) || !(maximumStep > 0))
        return std::nullopt;
    MNDoodleControllerDragSweep sweep;
    // The smear's step of 0.7 is taken as its reciprocal, as its count is.
    const double steps = maximumStep == 0.7 ? std::ceil(1.4285714285714286 * d) : std::ceil(d / maximumStep);
    // Rounding the count up keeps each step within the maximum. A drag of 2.5 with a maximum of 1
    // gives 3 steps of about 0.83, and a drag of 1 with a maximum of 0.7 gives 2 steps of 0.5.
    sweep.count = std::int64_t(std::max(1.0, steps));
    sweep.step = d / double(sweep.count);
    // Divided by the same length as the step, so that count times step times unit leads back to
    // the whole drag vector.
    sweep.unit = scale(vector, 1 / d);
    return sweep;
}

// --- Push --------------------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerPushTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerPushTool>("MNDoodleControllerPushTool",
                                                           MNDoodleControllerBaseShapeTool::classInfo())
            .registerClass();
    (void)registered;
    return info;
}

void MNDoodleControllerPushTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseShapeTool::initWithDoodleController(controller);
    // Set after the base class has initialised, so that its set-up cannot replace this value.
    setStrength(0.5);
}

bool MNDoodleControllerPushTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers, int clickCount,
                                                      const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                      const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    openStroke(doodleController(), point);
    // The first drag event measures its movement from here. Without it the sweep would start from
    // the end of an earlier stroke.
    m_lastDragPoint = point;
    m_lastSweepStepCount = 0;
    return true;
}

bool MNDoodleControllerPushTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                    MNDocumentCanvasViewServices* canvas,
                                                    const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    // Only ends the stroke: the release itself moves no points.
    closeStroke(doodleController());
    return true;
}

double MNDoodleControllerPushTool::weightForAngleFromMovement(double degrees)
{
    const double a = std::fabs(degrees);
    // Written as a negated test so that NaN also gives 0.
    if (!(a < 100))
        return 0;
    // Full weight up to 90 degrees either side of the movement, then a short ramp down: 95 degrees
    // gives 0.5 and 100 gives 0. Points behind the brush centre are therefore left alone.
    return std::clamp(10 - 0.1 * a, 0.0, 1.0);
}

bool MNDoodleControllerPushTool::toolMouseDraggedFromPointToPoint(Point from, Point to, std::uint64_t modifiers,
                                                                  const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                                  const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    const auto controller = doodleController();
    m_lastSweepStepCount = 0;
    // Without a controller the direction is zero, so the test below also keeps the sweep from
    // using a null controller.
    const Point direction = controller ? controller->approximateDragDirection() : Point(0, 0);
    // Only the length and direction of the movement since the last event come from here. The place
    // where the sweep starts is chosen separately.
    const auto sweep = MNDoodleControllerDragSweep::sweepForDragVectorWithMaximumStep(subtract(to, m_lastDragPoint), 1);
    if (sweep && (direction.x != 0 || direction.y != 0) && isFinite(direction)) {
        // The brush sweeps from the pointer forward, ahead of the movement.
        const Point start = controller->lastDragPoint().value_or(to);
        // Shares the spreading out from the centre among the steps, so that a long drag does not
        // widen the shape more than a short one. With 5 steps each gets 0.01.
        const double outward = 0.05 / double(sweep->count);
        for (std::int64_t i = 1; i <= sweep->count; ++i) {
            // Step i covers the stretch from (i - 1) to i step lengths, so each step begins where
            // the one before ended.
            const double t = double(i) * sweep->step;
            pushStepFromPointToPoint(add(start, scale(sweep->unit, t - sweep->step)), add(start, scale(sweep->unit, t)),
                                     direction, outward);
        }
        m_lastSweepStepCount = sweep->count;
        finishEdit(controller);
    }
    // Updated even when no sweep was made, so movement that was skipped is not made up for in the
    // next event.
    m_lastDragPoint = to;
    return true;
}

void MNDoodleControllerPushTool::pushStepFromPointToPoint(Point p0, Point p1, Point dragDirection, double outward)
{
    const auto path = selectedPath(doodleController());
    const auto outline = hitTestOutlineAtPointZero();
    if (!path || !outline)
        return;
    // Adds points around the brush before the loops below, since their flags are kept by index and
    // the point list must not change afterwards. It is repeated for each step because the brush
    // has moved on.
    path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1.0, p0, this, nullptr);
    const Point delta = subtract(p1, p0);
    const double force = strength();
    for (const auto& run : path->runs()) {
        if (!run)
            continue;
        const auto& points = run->points();
        // The two flags differ on purpose: a point under the brush but behind its centre is inside
        // without being moved, and it still takes part in the smoothing.
        std::vector<bool> inside(points.size(), false), moved(points.size(), false);
        bool anyMoved = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point p = points[i]->location();
            // The hit test and the angle use the start of the step, while the falloff further down
            // uses its end.
            if (!isPointUnderBrushCenteredAtPointWithOutline(p, p0, *outline))
                continue;
            inside[i] = true;
            const Point r = subtract(p, p0);
            // The angle between the ray from the brush centre to the point and the drag direction.
            // It decides whether the point lies ahead of the brush or behind it.
            const double alpha = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(r, {0, 0}, dragDirection);
            const double w = weightForAngleFromMovement(alpha);
            if (!(w > 0))
                continue;
            const double m = shapeFalloffForPointInsideShapeWithCenterPoint(p, p1) * w * force;
            // Moves the point with the brush and slightly away from its centre. With a delta of
            // (1, 0), an offset r of (0, 10), an outward share of 0.01 and m = 0.5, the point
            // shifts by (0.5, 0.05).
            const Point next = add(p, scale(add(scale(r, outward), delta), m));
            if (isFinite(next))
                points[i]->setLocation(next);
            moved[i] = true;
            anyMoved = true;
        }
        // A run that was not pushed is not smoothed either. Otherwise passing the brush over it
        // would slowly wear down its shape.
        if (!anyMoved)
            continue;
        // Each stretch of consecutive inside points that holds a moved one is smoothed; the
        // stretches do not wrap from the run's end to its start.
        for (std::size_t i = 0; i < points.size();) {
            if (!inside[i]) {
                ++i;
                continue;
            }
            std::size_t end = i;
            bool holdsMoved = false;
            // Moves end to one past the last inside point and notes whether the stretch holds a
            // moved one. With inside flags 0 1 1 1 0 1 the stretches are points 1 to 3 and point
            // 5.
            for (; end < points.size() && inside[end]; ++end)
                holdsMoved = holdsMoved || moved[end];
            if (holdsMoved) {
                std::vector<Point> stretch;
                // Works on a copy of the locations, so the run changes only when results are
                // written back below.
                for (std::size_t j = i; j < end; ++j)
                    stretch.push_back(points[j]->location());
                const auto state = MNGeometryAnalysisState::createWithPoints(stretch, false);
                MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(state, 3);
                const Point* smoothed = state->points();
                // Bounded by the stretch and by the number of points the state holds, so neither
                // is read past its end. A result that is not finite leaves its point where the
                // push put it.
                for (std::size_t j = i; j < end && std::int64_t(j - i) < state->pointCount(); ++j)
                    if (isFinite(smoothed[j - i]))
                        points[j]->setLocation(smoothed[j - i]);
            }
            // The stretch has at least one point, so this always moves forward and the loop ends.
            i = end;
        }
    }
}

// --- Smear -------------------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerSmearTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerSmearTool>("MNDoodleControllerSmearTool",
                                                            MNDoodleControllerBaseShapeTool::classInfo())
            .registerClass();
    (void)registered;
    return info;
}

bool MNDoodleControllerSmearTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers, int clickCount,
                                                       const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                       const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    openStroke(doodleController(), point);
    // Starting place of the first sweep. Later sweeps begin where the previous one ended.
    m_lastDragPoint = point;
    m_lastSweepStepCount = 0;
    return true;
}

bool MNDoodleControllerSmearTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                     MNDocumentCanvasViewServices* canvas,
                                                     const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    closeStroke(doodleController());
    return true;
}

bool MNDoodleControllerSmearTool::toolMouseDraggedFromPointToPoint(Point from, Point to, std::uint64_t modifiers,
                                                                   const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                                   const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    smearToPoint(to);
    return true;
}

void MNDoodleControllerSmearTool::smearToPoint(Point to)
{
    m_lastSweepStepCount = 0;
    // Uses a finer step than the push tool, 0.7 instead of 1.
    const auto sweep = MNDoodleControllerDragSweep::sweepForDragVectorWithMaximumStep(subtract(to, m_lastDragPoint), 0.7);
    // Returns without touching m_lastDragPoint, so a movement too small to measure is carried over
    // to the next event.
    if (!sweep)
        return;
    // The sweep starts at the previous pointer position.
    const Point start = m_lastDragPoint;
    // The steps are equally long and lie on one line, so a single delta serves them all.
    const Point delta = scale(sweep->unit, sweep->step);
    for (std::int64_t i = 1; i <= sweep->count; ++i) {
        const double t = double(i) * sweep->step;
        smearStepFromPointToPointByDelta(add(start, scale(sweep->unit, t - sweep->step)), add(start, scale(sweep->unit, t)),
                                         delta);
    }
    m_lastSweepStepCount = sweep->count;
    finishEdit(doodleController());
    // Set last, because the sweep above starts from the old value.
    m_lastDragPoint = to;
}

void MNDoodleControllerSmearTool::smearStepFromPointToPointByDelta(Point p0, Point p1, Point delta)
{
    const auto path = selectedPath(doodleController());
    const auto outline = hitTestOutlineAtPointZero();
    if (!path || !outline)
        return;
    // Refining changes the point lists, so it has to be finished before the lanes below start to
    // read them.
    path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1.0, p0, this, nullptr);
    const double force = strength();
    // A worker count of 0 means one lane per hardware thread. The standard library may report 0
    // threads when it cannot tell, hence the lower limit of 1.
    const std::size_t lanes = m_workerCount > 0 ? m_workerCount : std::max(1u, std::thread::hardware_concurrency());
    // Points are handed out in small blocks: one index per point would spend more on handing
    // out than on the test. Each iteration writes only its own point.
    constexpr std::size_t kBlock = 64;
    for (const auto& run : path->runs()) {
        if (!run)
            continue;
        const auto& points = run->points();
        // Rounds up so that a partly filled last block is counted: 130 points give 3 blocks, the
        // last holding points 128 and 129. An empty run gives no blocks.
        const std::size_t blocks = (points.size() + kBlock - 1) / kBlock;
        // The hit test and the falloff are called from several lanes at once, so they must not
        // change shared state. A point's new place depends only on its own old one, so the result
        // is the same for any number of lanes.
        platform::parallelForIndexOnLanes(blocks, lanes, [&](std::size_t block) {
            const std::size_t end = std::min(points.size(), (block + 1) * kBlock);
            for (std::size_t i = block * kBlock; i < end; ++i) {
                const Point p = points[i]->location();
                if (!isPointUnderBrushCenteredAtPointWithOutline(p, p1, *outline))
                    continue;
                // The point follows the step by a share set by its falloff and the strength.
                // Unlike the push there is no angle test, so points on all sides of the centre are
                // carried along.
                const Point next = add(p, scale(delta, shapeFalloffForPointInsideShapeWithCenterPoint(p, p1) * force));
                if (isFinite(next))
                    points[i]->setLocation(next);
            }
        });
    }
}

// --- Force -------------------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerForceTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerForceTool>("MNDoodleControllerForceTool",
                                                            MNDoodleControllerBaseShapeTool::classInfo())
            .registerClass();
    (void)registered;
    return info;
}

void MNDoodleControllerForceTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseShapeTool::initWithDoodleController(controller);
    setStrength(0.5);
}

void MNDoodleControllerForceTool::takeEvent(Point point, const EventInformation& information)
{
    m_lastMousePoint = point;
    // An event without information counts as full pressure, so a device that reports none still
    // works.
    const double pressure = information ? information->pressure : 1;
    // NaN is tested on its own because std::clamp would let it through. Infinite values end at 0
    // or 1.
    m_lastPressure = std::isnan(pressure) ? 1 : std::clamp(pressure, 0.0, 1.0);
}

bool MNDoodleControllerForceTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers, int clickCount,
                                                       const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                       const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    openStroke(doodleController(), point);
    // Gives the periodic call a centre and a pressure even if the pointer does not move after the
    // press.
    takeEvent(point, information);
    return true;
}

bool MNDoodleControllerForceTool::toolMouseDraggedFromPointToPoint(Point from, Point to, std::uint64_t modifiers,
                                                                   const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                                   const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    // Moves no points here: the effect depends on the time the button is held and not on the
    // number of drag events.
    takeEvent(to, information);
    return true;
}

bool MNDoodleControllerForceTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                     MNDocumentCanvasViewServices* canvas,
                                                     const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    closeStroke(doodleController());
    return true;
}

bool MNDoodleControllerForceTool::toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(double timeDelta)
{
    const auto controller = doodleController();
    const auto path = selectedPath(controller);
    const auto outline = hitTestOutlineAtPointZero();
    const Point c = m_lastMousePoint;
    // Returns true without doing anything when there is no path, no outline or no usable centre.
    if (!path || !outline || !isFinite(c))
        return true;
    // Refining comes first for all runs and moving second, so the second pass also reaches the
    // points that were just added.
    std::vector<MNDoodleControllerPath::RunPointer> touched;
    for (const auto& run : path->runs()) {
        if (!run)
            continue;
        for (const auto& point : run->points())
            if (isPointUnderBrushCenteredAtPointWithOutline(point->location(), c, *outline)) {
                // The list limits refining to this run. The spacing grows with the brush: a size
                // of 100 gives 2.
                const MNDoodleControllerPath::RunList only{run};
                path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(size() * 0.02, {0, 0},
                                                                                                nullptr, &only);
                touched.push_back(run);
                // Needed for more than speed: refining may have changed the list this loop walks
                // over, so it must not go on. One point under the brush is enough to include the
                // run.
                break;
            }
    }
    // The part of the remaining way to the brush edge covered in this call. A strength of 0.5,
    // 0.02 seconds and full pressure give 0.5 * 0.1 * 1 = 0.05. Scaling by time keeps the speed
    // alike when calls come at uneven intervals, and a negative time counts as 0.
    const double share = strength() * (5 * std::max(0.0, timeDelta)) * m_lastPressure;
    if (share > 0 && std::isfinite(share)) {
        // Length of the ray sent out from the centre. It is a multiple of the brush size so that
        // it ends well outside the outline.
        const double reach = 10 * size();
        for (const auto& run : touched)
            for (const auto& point : run->points()) {
                const Point p = point->location();
                if (!isPointUnderBrushCenteredAtPointWithOutline(p, c, *outline))
                    continue;
                const float ex = float(p.x - c.x), ey = float(p.y - c.y);
                const float l = std::sqrt(ex * ex + ey * ey);
                // A point at the centre has no outward direction: it stays.
                if (!(l > 0))
                    continue;
                const Point e(double(ex / l), double(ey / l));
                // The outline is centred on the origin, so the ray starts there as well and not at
                // the pointer.
                const auto crossings =
                    HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath({0, 0}, scale(e, reach), *outline);
                if (crossings.empty())
                    continue;
                // Shifts the crossing from the outline's own coordinates to the pointer's place,
                // where it can be compared with p.
                const Point q = add(crossings.front(), c);
                // A point 10 from the centre whose edge lies at 30 moves by 1 with a share of
                // 0.05, to 11. The steps shrink as the point nears the edge, so points gather
                // along the outline.
                const Point next = add(p, scale(subtract(q, p), share));
                if (isFinite(next))
                    point->setLocation(next);
            }
    }
    // Runs even if no point was moved, because the refining above may already have changed the
    // path.
    finishEdit(controller);
    return true;
}
