/*
 * Bends the part of a drawn path that lies under the tool's shape towards a target line, a little
 * on each periodic call while the mouse is held. A call adds points to the path near the mouse,
 * finds the closest spot on a run and walks both ways from it to where the run crosses the shape's
 * outline. The points between the two crossings are then pulled towards the line that
 * targetPolylineForStretch answers. Mouse down opens the controller's stroke and mouse up ends it,
 * while dragging itself only redraws. Drawing uses the same search, so the preview shows the
 * stretch and target found at the pointer.
 */
#include "core/doodle/MNDoodleControllerBaseAlterIntersectionsShapeTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>

using platform::Point;

const platform::ClassInfo& MNDoodleControllerBaseAlterIntersectionsShapeTool::classInfo()
{
    // The static local makes registration run once, on the first call, and asking for the parent's
    // class info as an argument means the parent is obtained before this class is registered.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerBaseAlterIntersectionsShapeTool>(
            "MNDoodleControllerBaseAlterIntersectionsShapeTool", MNDoodleControllerBaseShapeTool::classInfo())
            .registerClass();
    return info;
}

namespace {

// The shape's outline at the pointer as polylines, one per subpath (a close repeats the first
// point; points within 1e-5 of the previous one in both coordinates are dropped).
std::vector<std::vector<Point>> outlinePolylines(const std::shared_ptr<MNPathDescriptor>& outline)
{
    std::vector<std::vector<Point>> polylines;
    if (!outline)
        return polylines;
    // Flattening first turns curves into lines, which is why the switch below handles only moves,
    // lines and closes.
    outline->flattenWithFlatness(0.5);
    const auto path = outline->createPathRefWithStrockedElementsAsPath();
    if (!path)
        return polylines;
    std::vector<Point> current;
    Point first;
    auto add = [&](Point p) {
        if (!current.empty() && std::fabs(current.back().x - p.x) < 1e-5 && std::fabs(current.back().y - p.y) < 1e-5)
            return;
        current.push_back(p);
    };
    path->forEachElement([&](const platform::PathElement& element) {
        switch (element.type) {
        case platform::PathElementType::Move:
            // A subpath with a single point has no segment that could be crossed, so it is dropped
            // here and again after the last element.
            if (current.size() > 1)
                polylines.push_back(current);
            current.clear();
            first = element.points[0];
            add(first);
            break;
        case platform::PathElementType::Line:
            add(element.points[0]);
            break;
        case platform::PathElementType::Close:
            add(first);
            break;
        default:
            break;
        }
    });
    if (current.size() > 1)
        polylines.push_back(current);
    return polylines;
}

} // namespace

// Walks the run from point a, one segment at a time, and stops at the first segment that crosses
// the outline. t is how far along the first segment, in walking direction, the search begins. The
// run is treated as a ring, so the walk passes from the last point to the first. Either output may
// be null, and both stay untouched when the answer is false.
bool MNDoodleControllerBaseAlterIntersectionsShapeTool::findIntersectionWithShapeStartingFromRunPointIndex(
    std::int64_t a, double t, bool walkingForward, const MNDoodleControllerPathRun& run, Point mousePoint,
    Point* intersection, std::int64_t* lastUsedPointIndex) const
{
    const auto& points = run.points();
    const auto n = std::int64_t(points.size());
    if (a == kMNGeometryNotFound || n < 2)
        return false;
    // Brings any index into 0 to n - 1, negative ones included: with 20 points, 20 becomes 0 and
    // -1 becomes 19.
    a = ((a % n) + n) % n;
    // The outline is taken at size modifier 1 without pencil altitude or direction, so tilt has no
    // influence on where the run is cut.
    const auto polylines = outlinePolylines(
        pathDescriptorForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVector(mousePoint, 1, kNoAltitude, {0, 0}));
    if (polylines.empty())
        return false;
    auto next = [&](std::int64_t i) { return walkingForward ? (i + 1) % n : (i - 1 + n) % n; };
    if (next(a) == a)
        return false;
    std::int64_t s = a;
    bool firstSegment = true;
    // At most one turn of the run.
    for (std::int64_t walked = 0; walked < n; ++walked) {
        const std::int64_t b = next(s);
        const Point ps = points[std::size_t(s)]->location(), pb = points[std::size_t(b)]->location();
        const Point r = mngeometry::subtract(pb, ps);
        for (const auto& polyline : polylines)
            for (std::size_t e = 0; e + 1 < polyline.size(); ++e) {
                const Point q = mngeometry::subtract(polyline[e + 1], polyline[e]);
                const double d = mngeometry::cross(r, q);
                if (d == 0)
                    continue; // parallel lines never cross
                const Point w = mngeometry::subtract(polyline[e], ps);
                // Solves ps + u * r = polyline[e] + v * q. For a run segment from (0,0) to (10,0)
                // and an outline edge from (4,-5) to (4,5), d is 100, u is 0.4 and v is 0.5, which
                // gives the crossing (4,0).
                const double u = mngeometry::cross(w, q) / d;
                const double v = mngeometry::cross(w, r) / d;
                // Both ends of a segment count, so a crossing exactly on a run point is not lost
                // between two segments. On the first segment the crossing must lie strictly beyond
                // t, otherwise the walk could report one behind its starting spot.
                if (u < 0 || u > 1 || v < 0 || v > 1 || (firstSegment && !(u > t)))
                    continue;
                if (intersection)
                    *intersection = mngeometry::interpolate(ps, pb, u);
                // This is the point before the crossing in walking direction, so it is still on
                // the starting side of it.
                if (lastUsedPointIndex)
                    *lastUsedPointIndex = s;
                return true;
            }
        firstSegment = false;
        s = b;
        // The segment leading back into a is not tested: from point 3 of 5 the walk forward covers
        // 3-4, 4-0, 0-1 and 1-2.
        if (next(s) == a)
            break;
    }
    return false;
}

// Finds the crossings on both sides of the spot at fraction t between points k and k + 1, and
// collects the run points between them in run order. Fails when either side has no crossing or the
// stretch would cover nearly the whole run.
bool MNDoodleControllerBaseAlterIntersectionsShapeTool::findIntersectionWithShapeAroundRunPointIndex(
    std::int64_t k, double t, const MNDoodleControllerPathRun& run, Point mousePoint, Point* leftIntersection,
    Point* rightIntersection, MNDoodleControllerPathRun::PointList* pointsInBetween) const
{
    const auto n = std::int64_t(run.points().size());
    // The not-found value has to be caught before k + 1 is formed, since the walk compares only
    // with the exact value.
    if (k == kMNGeometryNotFound || n < 2)
        return false;
    Point left, right;
    std::int64_t l = 0, r = 0;
    // Walking backwards, the same segment starts at k + 1, so the fraction is mirrored: a spot at
    // t = 0.3 is 0.7 along it from that end.
    if (!findIntersectionWithShapeStartingFromRunPointIndex(k + 1, 1 - t, false, run, mousePoint, &left, &l))
        return false;
    if (!findIntersectionWithShapeStartingFromRunPointIndex(k, t, true, run, mousePoint, &right, &r))
        return false;
    if (leftIntersection)
        *leftIntersection = left;
    if (rightIntersection)
        *rightIntersection = right;
    // Unrolls a stretch that passes the end of the run: with 20 points, l = 18 and r = 2 become 18
    // to 22, giving points 18, 19, 0, 1 and 2.
    while (r < l)
        r += n;
    MNDoodleControllerPathRun::PointList between;
    for (std::int64_t i = l; i <= r && std::int64_t(between.size()) <= n; ++i)
        between.push_back(run.points()[std::size_t(i % n)]);
    // Also refuses two crossings on one segment with no run point between them. With 20 points and
    // k = 7, l is 8 and r is 7, which unrolls to 27 and collects all 20. The left and right
    // outputs are already written at this stage, the points are not.
    if (double(between.size()) >= 0.9 * double(n))
        return false;
    if (pointsInBetween)
        *pointsInBetween = std::move(between);
    return true;
}

// Pairs each point with the spot at the same share of the target's length and moves it part of the
// way there. The list refers to the run's own points, so setLocation changes the run itself.
void MNDoodleControllerBaseAlterIntersectionsShapeTool::moveRunPointsCloserToLinesFormedFromCGPointValuesWithTimeDelta(
    const MNDoodleControllerPathRun::PointList& points, const std::vector<Point>& target, double timeDelta)
{
    std::vector<Point> positions;
    // Distances are measured on this copy, so points moved early in the loop don't shift the goals
    // of later ones.
    for (const auto& point : points)
        positions.push_back(point->location());
    const double runLength = HVGeometryHelper::lengthOfOrderedCGPointValues(positions);
    const double targetLength = HVGeometryHelper::lengthOfOrderedCGPointValues(target);
    // Both lengths matter below: the run's is a divisor, and a target without length gives no
    // direction to spread the points along. A single point has length 0 and stays put.
    if (!(runLength > 0) || !(targetLength > 0))
        return;
    // A value of 0.02 moves points a tenth of the way; from 0.2 upwards they land on their goal in
    // one call. The clamp prevents overshooting.
    const double rate = std::clamp(5 * timeDelta, 0.0, 1.0);
    double walked = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            walked += mngeometry::distance(positions[i - 1], positions[i]);
        // On a run of length 10 with a target of length 20, a point 5 along wants 10. If the
        // target's segments are 8 and 12 long, that is (10 - 8) / 12, a sixth into the second.
        const double wanted = walked / runLength * targetLength;
        double along = 0;
        for (std::size_t j = 0; j + 1 < target.size(); ++j) {
            const double segment = mngeometry::distance(target[j], target[j + 1]);
            if (segment == 0)
                continue;
            if (along + segment >= wanted) {
                const Point goal = mngeometry::interpolate(target[j], target[j + 1], (wanted - along) / segment);
                points[i]->setLocation(mngeometry::add(positions[i], mngeometry::scale(mngeometry::subtract(goal, positions[i]), rate)));
                break;
            }
            along += segment;
        }
    }
}

// --- The stroke ------------------------------------------------------------------------------

namespace {

void redisplay(const std::shared_ptr<MNDoodleController>& controller)
{
    if (controller)
        if (const auto view = controller->canvasView())
            view->needsRedisplay();
}

} // namespace

bool MNDoodleControllerBaseAlterIntersectionsShapeTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers,
                                                                             int clickCount, const Layer& layer,
                                                                             MNDocumentCanvasViewServices* canvas,
                                                                             const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    const auto controller = doodleController();
    // Opens the undo group and live updates that mouse up has to close, so the periodic changes in
    // between form one undo step.
    if (controller)
        controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(point, true);
    redisplay(controller);
    return true;
}

bool MNDoodleControllerBaseAlterIntersectionsShapeTool::toolMouseDraggedFromPointToPoint(
    Point from, Point to, std::uint64_t modifiers, const Layer& layer, MNDocumentCanvasViewServices* canvas,
    const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    redisplay(doodleController());
    return true;
}

bool MNDoodleControllerBaseAlterIntersectionsShapeTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers,
                                                                           const Layer& layer,
                                                                           MNDocumentCanvasViewServices* canvas,
                                                                           const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    if (const auto controller = doodleController())
        controller->endApplyingToolToStrokePathAndCleanup();
    return true;
}

// Answers nothing without a selected layer's path, for a mouse position that is unset or not
// finite, or when the run is not closer than size(). Changes nothing, so drawing can call it too.
std::optional<MNDoodleControllerBaseAlterIntersectionsShapeTool::Stretch>
MNDoodleControllerBaseAlterIntersectionsShapeTool::stretchOfSelectedLayerAtPoint(Point mousePoint) const
{
    const auto controller = doodleController();
    const auto layer = controller ? controller->selectedLayer() : nullptr;
    const auto path = layer ? layer->strokesPath() : nullptr;
    if (!path || !mngeometry::isFinite(mousePoint) || MNDoodleController::isNoPosition(mousePoint))
        return std::nullopt;
    Point closest;
    MNDoodleControllerPath::RunPointer run;
    std::int64_t k = kMNGeometryNotFound;
    double t = 0;
    if (!path->findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
            mousePoint, &closest, &run, &k, nullptr, &t)
        || !run || !(mngeometry::distance(mousePoint, closest) < size()))
        return std::nullopt;
    Stretch stretch;
    if (!findIntersectionWithShapeAroundRunPointIndex(k, t, *run, mousePoint, &stretch.left, &stretch.right,
                                                      &stretch.between))
        return std::nullopt;
    return stretch;
}

// Does one step of the reshaping and answers true even when there was nothing to move. It works
// from the last recorded mouse position, so holding the mouse still goes on pulling.
bool MNDoodleControllerBaseAlterIntersectionsShapeTool::toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(
    double timeDelta)
{
    const auto controller = doodleController();
    const auto layer = controller ? controller->selectedLayer() : nullptr;
    const auto path = layer ? layer->strokesPath() : nullptr;
    if (!path)
        return true;
    const Point mouse = controller->lastMouseMovedOrDraggedToPoint();
    if (MNDoodleController::isNoPosition(mouse) || !mngeometry::isFinite(mouse))
        return true;
    // Must come before the search: added points shift the run's indices, and a coarse run may have
    // no point between its crossings, which the search refuses.
    path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1, mouse, this, nullptr);
    const auto stretch = stretchOfSelectedLayerAtPoint(mouse);
    if (!stretch)
        return true;
    const auto target = targetPolylineForStretch(*stretch, mouse);
    if (target.empty())
        return true;
    // The mover receives the result of rateForTimeDelta as its time and multiplies it by 5 itself,
    // so a result of 0.2 already brings the points fully onto the target.
    moveRunPointsCloserToLinesFormedFromCGPointValuesWithTimeDelta(stretch->between, target, rateForTimeDelta(timeDelta));
    // The points were moved directly, without a call on the path, so its cache is dropped before
    // the redraw.
    path->invalidatePathCache();
    redisplay(controller);
    return true;
}

void MNDoodleControllerBaseAlterIntersectionsShapeTool::strokeTargetPreview(MNBaseDrawingContext& context,
                                                                           const std::vector<Point>& target,
                                                                           const Stretch&, Point) const
{
    for (std::size_t i = 0; i + 1 < target.size(); ++i)
        context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            target[i], target[i + 1], 1, platformHighlightColorForTools(), 1, 0);
}

void MNDoodleControllerBaseAlterIntersectionsShapeTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(
    MNBaseDrawingContext& context, Point point, const EventInformation& information, bool mouseIsDown)
{
    MNDoodleControllerBaseShapeTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(context, point,
                                                                                                 information, mouseIsDown);
    // Does not depend on the mouse being down, so the preview also appears while hovering. No
    // points are added here, so a coarse run may show no preview where a press would still find a
    // stretch.
    const auto stretch = stretchOfSelectedLayerAtPoint(point);
    if (!stretch)
        return;
    const auto target = targetPolylineForStretch(*stretch, point);
    if (target.empty())
        return;
    strokeTargetPreview(context, target, *stretch, point);
    const auto controller = doodleController();
    const auto canvas = controller ? controller->canvasView() : nullptr;
    highlightPointOnPathWithContextInCanvasViewWithSize(stretch->left, context, canvas.get(), 6);
    highlightPointOnPathWithContextInCanvasViewWithSize(stretch->right, context, canvas.get(), 6);
}
