/*
 * Lets the user grab one point of a doodle run and drag it while the rest of the run trails
 * behind. Mouse-down refines the nearest run, picks the grabbed point and builds two chains of
 * joints that leave it in opposite directions. A drag moves that point first and then fixes the
 * joints in chain order, because a follower's new place is computed from a leader that has already
 * moved. Mouse-up closes the stroke and drops the joints. Hovering is a separate path that only
 * computes and draws a highlight, which stays hidden while a point is grabbed.
 */
#include "core/doodle/MNDoodleControllerPinchTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Point;

namespace {

// Runs during static initialisation, so the tool can be created by name before any of its own code
// is called. classInfo() mentions the constant so that it counts as used.
const bool registered = [] {
    MNDoodleControllerToolRegistry::registerTool("Pinch", [] { return std::make_shared<MNDoodleControllerPinchTool>(); });
    return true;
}();

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    // Without the bundle the key itself becomes the label, so a slider still has some text.
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// A stored setting is outside input: anything not a finite number gives the default, the rest
// is limited to the editor's range.
double storedUnitValue(const MNDoodleControllerBaseTool& tool, std::string_view key, double fallback)
{
    if (!tool.hasValueForKeyInUserDefaults(key))
        return fallback;
    const auto value = tool.valueForKeyInUserDefaults(key).toDouble();
    if (!value || !std::isfinite(*value))
        return fallback;
    return std::clamp(*value, 0.0, 1.0);
}

double length(Point v)
{
    return std::hypot(v.x, v.y);
}

bool coincide(Point a, Point b)
{
    // Compares squared distances and so needs no root: 1e-8 means a distance of 0.0001. Points
    // 0.00005 apart coincide, points 0.0002 apart do not.
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < 1e-8;
}

// The run's distinct points: a closed run repeats its first point at its end, and that copy only
// follows the first.
std::size_t distinctPointCount(const MNDoodleControllerPathRun& run)
{
    const auto& points = run.points();
    const std::size_t n = points.size();
    // A run of five points whose last lies on the first gives 4. A single point is not its own
    // copy, hence the test for two.
    if (n >= 2 && coincide(points.front()->location(), points.back()->location()))
        return n - 1;
    return n;
}

std::size_t wrap(std::int64_t index, std::size_t count)
{
    const auto m = std::int64_t(count);
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: -1 with a count of 4 gives -1, then 3, then 3. The count must not be
    // zero.
    return std::size_t(((index % m) + m) % m);
}

} // namespace

const platform::ClassInfo& MNDoodleControllerPinchTool::classInfo()
{
    using T = MNDoodleControllerPinchTool;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerPinchTool", MNDoodleControllerBaseTool::classInfo())
            .property("elasticity", &T::elasticity, &T::setElasticity)
            .property("angleRigidity", &T::angleRigidity, &T::setAngleRigidity)
            .registerClass();
    (void)registered;
    return info;
}

void MNDoodleControllerPinchTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseTool::initWithDoodleController(controller);
    // Written straight to the fields: going through the setters would notify observers and save
    // the values that were just read.
    m_elasticity = storedUnitValue(*this, "elasticity", kDefaultElasticity);
    m_angleRigidity = storedUnitValue(*this, "angleRigidity", kDefaultAngleRigidity);
}

void MNDoodleControllerPinchTool::teardown()
{
    // Lets go of the run and its points before the base class tears down, so that no grabbed
    // point, hover run or joint outlives the tool's working life.
    m_pointToPinch.reset();
    m_runOfPointToPinch.reset();
    clearHover();
    releaseJoints();
    MNDoodleControllerBaseTool::teardown();
}

void MNDoodleControllerPinchTool::setElasticity(double elasticity)
{
    // Tested before the clamp, because std::clamp hands NaN back unchanged.
    if (!std::isfinite(elasticity))
        return;
    elasticity = std::clamp(elasticity, 0.0, 1.0);
    // Compared after limiting, so setting 1.5 when the value is already 1 neither notifies nor
    // saves.
    if (elasticity == m_elasticity)
        return;
    // The field changes between the two notifications, so observers can read the old value at the
    // first and the new one at the second. Saving and the delegates come last and see the finished
    // state.
    willChangeValueForKey("elasticity");
    m_elasticity = elasticity;
    didChangeValueForKey("elasticity");
    saveValueToUserDefaultsWithKey(platform::Value(elasticity), "elasticity");
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

void MNDoodleControllerPinchTool::setAngleRigidity(double angleRigidity)
{
    if (!std::isfinite(angleRigidity))
        return;
    // Follows the same sequence as setElasticity(). The joints read both settings from the tool
    // whenever they are fixed, so a change takes effect at the next drag event without rebuilding
    // the chains.
    angleRigidity = std::clamp(angleRigidity, 0.0, 1.0);
    if (angleRigidity == m_angleRigidity)
        return;
    willChangeValueForKey("angleRigidity");
    m_angleRigidity = angleRigidity;
    didChangeValueForKey("angleRigidity");
    saveValueToUserDefaultsWithKey(platform::Value(angleRigidity), "angleRigidity");
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

platform::ValueArray MNDoodleControllerPinchTool::propertyEditDictionariesForToolSettings() const
{
    platform::ValueArray descriptions = MNDoodleControllerBaseTool::propertyEditDictionariesForToolSettings();
    // The editor writes through this target, so the const of this method has to be cast away.
    // shared_from_this() needs the tool to be owned by a shared_ptr, as the registered factory
    // makes it.
    const platform::Value target(std::const_pointer_cast<platform::Object>(shared_from_this()));
    // Each key names both the property to edit and its label. The slider limits match the 0 to 1
    // range that the setters enforce.
    for (const auto& [key, text] : {std::pair{"elasticity", "_MNDoodleController_Elasticity"},
                                    std::pair{"angleRigidity", "_MNDoodleController_AngleRigidity"}})
        descriptions.push_back(platform::ValueDictionary{{Keys::kValueTargetKey, key},
                                                         {Keys::kValueTarget, target},
                                                         {Keys::kPropertyEditorClassName, "SliderValueEditor"},
                                                         {Keys::kMinValue, 0.0},
                                                         {Keys::kMaxValue, 1.0},
                                                         {Keys::kTextDescription, localized(text)}});
    return descriptions;
}

double MNDoodleControllerPinchTool::approximateLengthOfEffectWhenUsedAtRunWithLength(double) const
{
    // With the defaults this is (1 - 0.03) * 0.5 * 600 = 291. The run's length plays no part. The
    // value only sizes the hover highlight: the pull itself fades with distance but has no
    // cut-off.
    return (1 - 0.3 * m_elasticity) * m_angleRigidity * 600;
}

void MNDoodleControllerPinchTool::clearHover()
{
    // The run pointer marks whether there is a hover place at all. The stored place and run length
    // keep their old values and mean nothing while it is null.
    m_runOfPossiblePointToPinch.reset();
    m_forwardsHighlight.clear();
    m_backwardsHighlight.clear();
}

void MNDoodleControllerPinchTool::updatePossiblePointToPinchAtMousePoint(Point mouse)
{
    const auto controller = doodleController();
    const auto layer = controller ? controller->selectedLayer() : nullptr;
    const auto path = layer ? layer->strokesPath() : nullptr;
    Point found;
    MNDoodleControllerPathRunPointer run;
    double travelled = 0;
    if (!path
        || !path->findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
            mouse, &found, &run, nullptr, &travelled, nullptr)
        || !run || length(Point(found.x - mouse.x, found.y - mouse.y)) > kReach) {
        // Any failure, including a run farther away than kReach, removes the previous highlight
        // instead of leaving it at an old place.
        clearHover();
        return;
    }
    m_runOfPossiblePointToPinch = run;
    m_possiblePointToPinch = found;
    m_lengthOfRunOfPossiblePointToPinch = HVGeometryHelper::lengthOfOrderedCGPointValues(run->pointLocations());
    const double effect = approximateLengthOfEffectWhenUsedAtRunWithLength(m_lengthOfRunOfPossiblePointToPinch);
    // Half of the effect goes each way, 145.5 with the default settings. The extra points cut long
    // segments into short ones, because the highlight is drawn with one opacity per segment and
    // would otherwise fade in coarse jumps.
    m_forwardsHighlight = HVGeometryHelper::insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance(
        run->createCGPointValuesOfContourStartingAtLengthToLengthForward(travelled, travelled + effect / 2, true), 3.0);
    // Runs towards the hover place, not away from it, which is why its fade is drawn the other way
    // round.
    m_backwardsHighlight = HVGeometryHelper::insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance(
        run->createCGPointValuesOfContourStartingAtLengthToLengthForward(travelled - effect / 2, travelled, true), 3.0);
}

bool MNDoodleControllerPinchTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers, int clickCount,
                                                       const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                       const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    clearHover();
    const auto controller = doodleController();
    if (!controller)
        return true;
    // Comes before the refining and thinning below, since both already change the path and belong
    // to the stroke.
    controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(point, true);
    const auto selected = controller->selectedLayer();
    const auto path = selected ? selected->strokesPath() : nullptr;
    MNDoodleControllerPathRunPointer run;
    if (!path
        || !path->findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
            point, nullptr, &run, nullptr, nullptr, nullptr)
        || !run)
        return true; // the stroke stays open until mouse-up
    const MNDoodleControllerPath::RunList only{run};
    // Only the nearest run is refined. The extra points give the chains short links, so the run
    // can bend smoothly between its former points.
    path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1.0, Point(0, 0), nullptr, &only);
    // Coincident points would make links of no length that never move again.
    auto& points = run->mutablePoints();
    if (points.size() > 1) {
        // The first point is kept in every case, and each later one is compared with its direct
        // predecessor. The closing copy normally survives, because its predecessor is the last
        // distinct point and not the first.
        MNDoodleControllerPathRun::PointList kept{points.front()};
        kept.reserve(points.size());
        for (std::size_t i = 1; i < points.size(); ++i)
            if (!coincide(points[i]->location(), points[i - 1]->location()))
                kept.push_back(points[i]);
        points = std::move(kept);
    }
    // Searched again after refining and thinning, because the best point to grab may be one that
    // has just been added.
    m_pointToPinch = path->findClosestRunPointInRunsToPointAndReturnRun(point, &m_runOfPointToPinch);
    if (!m_pointToPinch || !m_runOfPointToPinch
        || length(Point(m_pointToPinch->location().x - point.x, m_pointToPinch->location().y - point.y)) > kReach) {
        // Both pointers are cleared together: the drag handler takes a missing one as nothing
        // grabbed and leaves the run alone.
        m_pointToPinch.reset();
        m_runOfPointToPinch.reset();
        return true;
    }
    // The closing copy of the first point only follows it: grab the first point instead.
    const auto& runPoints = m_runOfPointToPinch->points();
    if (runPoints.size() > 1 && m_pointToPinch == runPoints.back() && distinctPointCount(*m_runOfPointToPinch) < runPoints.size())
        m_pointToPinch = runPoints.front();
    buildJoints();
    return true;
}

void MNDoodleControllerPinchTool::createJointForCurrentPointAndPointToMove(std::vector<MNDoodleControllerPinchToolJoint>& chain,
                                                                          const MNDoodleControllerPathRunPointPointer& current,
                                                                          const MNDoodleControllerPathRunPointPointer& toMove)
{
    // Records the link as it stands at mouse-down. The vectors holding the joints belong to the
    // tool, so the plain pointer back to it lasts as long as they do.
    MNDoodleControllerPinchToolJoint joint;
    joint.run = m_runOfPointToPinch;
    joint.pinchTool = this;
    joint.currentPoint = current;
    // The leader's movement is measured from here, so this must be its place before the next drag
    // event, not after it.
    joint.currentPointPreviousPosition = current->location();
    joint.pointToMove = toMove;
    joint.originalLengthBetweenCurrentPointAndPointToMove =
        length(Point(toMove->location().x - current->location().x, toMove->location().y - current->location().y));
    chain.push_back(std::move(joint));
}

void MNDoodleControllerPinchTool::buildJoints()
{
    // Starts from empty chains, so the early returns below leave none rather than those of an
    // earlier grab.
    releaseJoints();
    if (!m_runOfPointToPinch || !m_pointToPinch)
        return;
    const auto& p = m_runOfPointToPinch->points();
    const std::size_t n = distinctPointCount(*m_runOfPointToPinch);
    auto found = std::find(p.begin(), p.end(), m_pointToPinch);
    if (found == p.end() || n < 2)
        return;
    std::size_t g = std::size_t(found - p.begin());
    if (g >= n) // the closing copy stands for the first point
        g = 0;
    // Offsets count from the grabbed point and wrap over the distinct points only. Counting the
    // closing copy would put a link of no length into the chain.
    const auto at = [&](std::int64_t offset) { return p[wrap(std::int64_t(g) + offset, n)]; };
    createJointForCurrentPointAndPointToMove(m_leftJoints, at(0), at(-1));
    // In a run of two distinct points both neighbours are the same point, and only the left chain
    // may move it.
    if (at(1) != at(-1))
        createJointForCurrentPointAndPointToMove(m_rightJoints, at(0), at(1));
    // Each round lengthens both chains by one link, whose leader is the follower of the link
    // before. With six points and point 0 grabbed, the left chain moves 5, 4, 3 and the right one
    // 1, 2. With five points they move 4, 3 and 1, 2.
    for (std::int64_t i = 1; i < std::int64_t(n / 2); ++i) {
        createJointForCurrentPointAndPointToMove(m_leftJoints, at(-i), at(-i - 1));
        // With an even count the chains meet at the opposite point. It stays with the left chain,
        // since a second joint would move it twice in one event.
        if (at(i + 1) != m_leftJoints.back().pointToMove)
            createJointForCurrentPointAndPointToMove(m_rightJoints, at(i), at(i + 1));
    }
}

void MNDoodleControllerPinchTool::releaseJoints()
{
    m_leftJoints.clear();
    m_rightJoints.clear();
}

void MNDoodleControllerPinchToolJoint::fixWithDistanceToPinchPointAndCompletePathRunLength(double s, double)
{
    // The original length is used only for this test. The stretch limit below works from the
    // link's length just before the current event.
    if (!(originalLengthBetweenCurrentPointAndPointToMove > 0) || !pinchTool || !currentPoint || !pointToMove)
        return;
    const Point c = currentPoint->location();
    const Point previous = currentPointPreviousPosition;
    const Point m = pointToMove->location();
    // The share of the leader's movement that is passed on: 1 at the grabbed point and falling
    // with distance. At a rigidity of 0.5 the divisor is 5001, so a leader 5001 away passes on
    // half. At a rigidity of 0 the divisor is 1, and half is reached at a distance of 1.
    const double f = 1 / (s / (pinchTool->angleRigidity() * 10000 + 1) + 1);
    const Point target(m.x + f * (c.x - previous.x), m.y + f * (c.y - previous.y));
    // The link's length before this event: the follower has not moved yet, and the leader's former
    // place is used.
    const double before = length(Point(m.x - previous.x, m.y - previous.y));
    double v = length(Point(target.x - c.x, target.y - c.y));
    // Only stretching is held back, while a link that gets shorter keeps its new length. With a
    // former length of 10, a wanted length of 14 and an elasticity of 0.1, the link becomes 10.4
    // long.
    if (v >= before)
        v = before + pinchTool->elasticity() * (v - before);
    // The direction is normalised in single precision; a target on its leader has none, and the
    // point keeps its place rather than becoming NaN.
    const float dx = float(target.x - c.x), dy = float(target.y - c.y);
    const float norm = std::sqrt(dx * dx + dy * dy);
    if (!(norm > 0) || !std::isfinite(v))
        return;
    pointToMove->setLocation(Point(c.x + v * double(dx / norm), c.y + v * double(dy / norm)));
}

void MNDoodleControllerPinchTool::pullPointsInRunByMovedPointByDelta(const MNDoodleControllerPathRunPointer& run,
                                                                     const MNDoodleControllerPathRunPointPointer& grabbed,
                                                                     Point delta)
{
    // A delta that is not finite would pass from leader to follower and spoil the whole run.
    if (!run || !grabbed || !std::isfinite(delta.x) || !std::isfinite(delta.y))
        return;
    const auto& p = run->points();
    // Decided before anything moves: once the first point is dragged away, its closing copy no
    // longer coincides with it and would count as a point of its own.
    const std::size_t n = distinctPointCount(*run);
    const bool closingCopy = n < p.size();
    // The distance of every point from the grabbed one along the run: the shorter way round.
    std::vector<double> along(n, 0);
    auto found = std::find(p.begin(), p.end(), grabbed);
    if (found != p.end() && n > 0) {
        std::size_t g = std::size_t(found - p.begin());
        if (g >= n)
            g = 0;
        // Sums the links from the grabbed point outwards in both directions. On a square with
        // sides of 10 and corner 0 grabbed, forwards is 0, 10, 20, 30 and backwards 0, 30, 20, 10,
        // so the shorter way is 0, 10, 20, 10.
        std::vector<double> forwards(n, 0), backwards(n, 0);
        for (std::size_t k = 1; k < n; ++k) {
            const std::size_t i = wrap(std::int64_t(g + k), n), before = wrap(std::int64_t(g + k) - 1, n);
            forwards[i] = forwards[before] + length(Point(p[i]->location().x - p[before]->location().x,
                                                          p[i]->location().y - p[before]->location().y));
            const std::size_t j = wrap(std::int64_t(g) - std::int64_t(k), n), after = wrap(std::int64_t(g) - std::int64_t(k) + 1, n);
            backwards[j] = backwards[after] + length(Point(p[j]->location().x - p[after]->location().x,
                                                           p[j]->location().y - p[after]->location().y));
        }
        for (std::size_t i = 0; i < n; ++i)
            along[i] = std::min(forwards[i], backwards[i]);
    }
    const auto distanceOf = [&](const MNDoodleControllerPathRunPointPointer& point) {
        if (point == grabbed)
            return 0.0;
        const auto at = std::find(p.begin(), p.begin() + std::ptrdiff_t(n), point);
        // A point that is not among the distinct ones counts as distance 0 and so passes its
        // movement on in full.
        return at == p.begin() + std::ptrdiff_t(n) ? 0.0 : along[std::size_t(at - p.begin())];
    };
    // The distances above are taken from the shape before this move, and the joints below need
    // their first leader already moved.
    grabbed->setLocation(Point(grabbed->location().x + delta.x, grabbed->location().y + delta.y));
    // Within a chain the order matters, as each joint reads the place its predecessor has just
    // set. The two chains share only the grabbed point, so either could go first.
    for (auto* chain : {&m_leftJoints, &m_rightJoints})
        for (auto& joint : *chain)
            joint.fixWithDistanceToPinchPointAndCompletePathRunLength(distanceOf(joint.currentPoint), 0);
    // The places reached now become the starting places for the next drag event.
    for (auto* chain : {&m_leftJoints, &m_rightJoints})
        for (auto& joint : *chain)
            joint.currentPointPreviousPosition = joint.currentPoint->location();
    // Done last, after the first point has its final place, so the outline stays closed.
    if (closingCopy)
        p.back()->setLocation(p.front()->location());
}

bool MNDoodleControllerPinchTool::toolMouseDraggedFromPointToPoint(Point from, Point to, std::uint64_t modifiers,
                                                                   const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                                   const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    if (!m_pointToPinch || !m_runOfPointToPinch)
        return true;
    const Point at = m_pointToPinch->location();
    // The delta runs from the grabbed point's own place to the pointer, not between the two mouse
    // places. The first drag therefore closes any gap left at mouse-down, and rounding errors do
    // not add up.
    pullPointsInRunByMovedPointByDelta(m_runOfPointToPinch, m_pointToPinch, Point(to.x - at.x, to.y - at.y));
    const auto controller = doodleController();
    // The points were moved directly, so the path has to be told that what it has cached is out of
    // date.
    if (controller && controller->selectedLayer() && controller->selectedLayer()->strokesPath())
        controller->selectedLayer()->strokesPath()->invalidatePathCache();
    if (auto view = controller ? controller->canvasView() : nullptr)
        view->needsRedisplay();
    return true;
}

bool MNDoodleControllerPinchTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                     MNDocumentCanvasViewServices* canvas, const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    m_pointToPinch.reset();
    m_runOfPointToPinch.reset();
    if (const auto controller = doodleController())
        controller->endApplyingToolToStrokePathAndCleanup();
    // The joints point to the run and its points, so they are dropped as soon as the stroke ends.
    releaseJoints();
    return true;
}

bool MNDoodleControllerPinchTool::toolMouseMovedToPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                        MNDocumentCanvasViewServices* canvas)
{
    MNDoodleControllerBaseTool::toolMouseMovedToPoint(point, modifiers, layer, canvas);
    updatePossiblePointToPinchAtMousePoint(point);
    // Asks for a redraw even when nothing was found, because an earlier highlight may have to
    // disappear.
    if (const auto controller = doodleController())
        if (auto view = controller->canvasView())
            view->needsRedisplay();
    return true;
}

void MNDoodleControllerPinchTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(
    MNBaseDrawingContext& context, Point point, const EventInformation& information, bool mouseIsDown)
{
    MNDoodleControllerBaseTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(context, point, information,
                                                                                            mouseIsDown);
    constexpr double noPosition = std::numeric_limits<double>::max();
    // The largest double in either coordinate stands for a pointer without a position. The grabbed
    // point is tested too, as the highlight must not show during a pinch.
    if (point.x == noPosition || point.y == noPosition || !m_runOfPossiblePointToPinch || m_pointToPinch)
        return;
    const auto controller = doodleController();
    highlightPointOnPathWithContextInCanvasViewWithSize(m_possiblePointToPinch, context,
                                                        controller ? controller->canvasView().get() : nullptr, 6.0);
    drawHighlightInContext(m_forwardsHighlight, context, true);
    drawHighlightInContext(m_backwardsHighlight, context, false);
}

void MNDoodleControllerPinchTool::drawHighlightInContext(const std::vector<Point>& points, MNBaseDrawingContext& context,
                                                         bool lastPointShouldBeHighlighted) const
{
    // An empty list, a single point or points all in one place have no length, and the fade below
    // divides by it.
    const double total = HVGeometryHelper::lengthOfOrderedCGPointValues(points);
    if (!(total > 0))
        return;
    double walked = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        walked += length(Point(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
        // With the flag set, the opacity falls towards the last point; otherwise it rises towards
        // it. For three segments of 10 it is about 0.47, 0.23 and 0 with the flag, and 0.23, 0.47
        // and 0.7 without. Both highlights are thus strongest near the hover place.
        const double alpha = lastPointShouldBeHighlighted ? 0.7 - 0.7 * walked / total : 0.7 * walked / total;
        context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            points[i - 1], points[i], 3.0, platformHighlightColorForTools(), alpha, 0);
    }
}
