/*
 * Computes the polyline that replaces a stretch of outline between a left and a right point: a
 * smoothed copy of its points, a straight chord, a corner at the mouse, or that corner rounded
 * off. Each tool supplies its shape through targetPolylineForStretch, which only returns points
 * and leaves the run's own points as they are. The tools are entered in the registry during static
 * initialisation, under the identifiers they are created by. The two adjustable settings share one
 * pattern: the setter limits the value, stores it between the two change notices, then tells the
 * delegates. Only the corner radius is kept in the user defaults; smoothness starts again at its
 * maximum on each init.
 */
#include "core/doodle/MNDoodleControllerSmoothTool.h"

#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Point;
using namespace mngeometry;

namespace {

// Falls back to the key itself when the bundle can't be had, so a label still has some text.
std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Runs before main as the initialiser of a constant, which is why the lambda has to return a
// value. Each factory call makes a new tool held by a shared_ptr, which slider() relies on for
// shared_from_this.
const bool registered = [] {
    MNDoodleControllerToolRegistry::registerTool("Smooth", [] { return std::make_shared<MNDoodleControllerSmoothTool>(); });
    MNDoodleControllerToolRegistry::registerTool("Edge", [] { return std::make_shared<MNDoodleControllerEdgeTool>(); });
    MNDoodleControllerToolRegistry::registerTool("RoundEdge",
                                                 [] { return std::make_shared<MNDoodleControllerRoundEdgeTool>(); });
    MNDoodleControllerToolRegistry::registerTool("Straight",
                                                 [] { return std::make_shared<MNDoodleControllerStraightTool>(); });
    return true;
}();

// Describes one slider bound to a property of the tool. The tool must already be owned by a
// shared_ptr, or shared_from_this throws, so this can't be called from a constructor. The key has
// to be a property name registered in classInfo, as "smoothness" and "edgeRadius" are.
platform::ValueDictionary slider(const MNDoodleControllerBaseTool& tool, const char* key, const char* text, double minimum,
                                 double maximum)
{
    return platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "SliderValueEditor"},
        {Keys::kValueTarget, platform::Value(std::const_pointer_cast<platform::Object>(tool.shared_from_this()))},
        {Keys::kValueTargetKey, key},
        {Keys::kTextDescription, localized(text)},
        {"MinValue", minimum},
        {"MaxValue", maximum}};
}

// A unit vector in single precision; (0, 0) for a zero or non-finite vector.
Point unitVector(Point v)
{
    const float x = float(v.x), y = float(v.y);
    const float l = std::sqrt(x * x + y * y);
    // Written as a negated comparison so that NaN is caught too. Float squares overflow or
    // underflow long before doubles do, so extremely long or short vectors also end up as (0, 0).
    if (!(l > 0) || !std::isfinite(l))
        return {0, 0};
    return {double(x / l), double(y / l)};
}

} // namespace

// --- Smooth ------------------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerSmoothTool::classInfo()
{
    using T = MNDoodleControllerSmoothTool;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerSmoothTool", MNDoodleControllerBaseAlterIntersectionsShapeTool::classInfo())
            .property("smoothness", &T::smoothness, &T::setSmoothness)
            .registerClass();
    (void)registered;
    return info;
}

void MNDoodleControllerSmoothTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseAlterIntersectionsShapeTool::initWithDoodleController(controller);
    // Set directly rather than through the setter, so starting up sends no change notice.
    m_smoothness = 1;
}

void MNDoodleControllerSmoothTool::setSmoothness(double smoothness)
{
    // std::clamp would let NaN through, because all its comparisons with NaN are false.
    if (std::isnan(smoothness))
        return;
    smoothness = std::clamp(smoothness, 0.0, 1.0);
    // Compared after limiting: setting 1.7 while the value is 1 becomes 1 and notifies nobody.
    if (smoothness == m_smoothness)
        return;
    willChangeValueForKey("smoothness");
    m_smoothness = smoothness;
    didChangeValueForKey("smoothness");
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

platform::ValueArray MNDoodleControllerSmoothTool::propertyEditDictionariesForToolSettings() const
{
    auto descriptions = MNDoodleControllerBaseAlterIntersectionsShapeTool::propertyEditDictionariesForToolSettings();
    descriptions.push_back(slider(*this, "smoothness", "_MNDoodleController_Smoothness", 0, 1));
    return descriptions;
}

// Resamples the stretch, then replaces each inner point by a weighted mean of its neighbours,
// measured by distance along the line rather than by point count. The first and last resampled
// points are kept, so the stretch stays joined to the rest of the outline.
std::vector<Point>
MNDoodleControllerSmoothTool::smoothedPointValuesForRunPointsBetweenIntersectionsWithLeftIntersectionPointAndRightIntersection(
    const MNDoodleControllerPathRun::PointList& points, Point left, Point right) const
{
    std::vector<Point> locations;
    locations.reserve(points.size() + 2);
    locations.push_back(left);
    for (const auto& point : points)
        locations.push_back(point->location());
    locations.push_back(right);
    const auto state = MNGeometryAnalysisState::createWithPoints(locations, false);
    MNGeometryAnalysis::create()->increasePointCountWithMinimumDistanceInState(1, state);
    const Point* p = state->points();
    const auto n = std::size_t(state->pointCount());
    std::vector<Point> resampled(p, p + n);
    const double window = size() * m_smoothness;
    // A window below 2 would make h zero and the weights below divide by it; with fewer than three
    // points there is no inner point to move.
    if (!(window >= 2) || !std::isfinite(window) || n < 3)
        return resampled;
    // Half the window in whole units, rounded down: a window of 9 gives 4.
    const double h = double(std::int64_t(window) / 2);
    // Sums read from the unsmoothed copy, so points already moved don't influence later ones.
    std::vector<Point> smoothed = resampled;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Point sum = resampled[i];
        double weights = 1;
        for (const int side : {-1, 1}) {
            double walked = 0; // from point i to the previous neighbour on this side
            std::size_t previous = i;
            for (std::size_t j = 1;; ++j) {
                // Tested before the index is formed, since i - j is unsigned and would wrap below
                // zero.
                if (side < 0 ? j > i : i + j >= n)
                    break;
                const std::size_t index = side < 0 ? i - j : i + j;
                // Uses the distance walked before this neighbour's own segment, so the nearest
                // neighbour on each side counts fully and no weight reaches zero. With points 1
                // apart and h = 4, each side gets 1, 0.75, 0.5 and 0.25, for a total of 6 with the
                // point itself.
                const double weight = 1 - walked / h;
                sum = add(sum, scale(resampled[index], weight));
                weights += weight;
                walked += distance(resampled[previous], resampled[index]);
                previous = index;
                if (walked >= h)
                    break;
            }
        }
        // Dividing by the weights actually gathered keeps the mean correct near the ends, where
        // one side runs out of points early.
        smoothed[i] = scale(sum, 1 / weights);
    }
    return smoothed;
}

std::vector<Point> MNDoodleControllerSmoothTool::targetPolylineForStretch(const Stretch& stretch, Point) const
{
    return smoothedPointValuesForRunPointsBetweenIntersectionsWithLeftIntersectionPointAndRightIntersection(
        stretch.between, stretch.left, stretch.right);
}

// --- Straight and edge -------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerStraightTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerStraightTool>("MNDoodleControllerStraightTool",
                                                               MNDoodleControllerBaseAlterIntersectionsShapeTool::classInfo())
            .registerClass();
    (void)registered;
    return info;
}

std::vector<Point> MNDoodleControllerStraightTool::targetPolylineForStretch(const Stretch& stretch, Point) const
{
    // The points in between are dropped, leaving just the chord.
    return {stretch.left, stretch.right};
}

const platform::ClassInfo& MNDoodleControllerEdgeTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerEdgeTool>("MNDoodleControllerEdgeTool",
                                                           MNDoodleControllerBaseAlterIntersectionsShapeTool::classInfo())
            .registerClass();
    (void)registered;
    return info;
}

std::vector<Point> MNDoodleControllerEdgeTool::targetPolylineForStretch(const Stretch& stretch, Point mousePoint) const
{
    // The mouse position becomes the tip of a sharp corner, joined to both ends by straight legs.
    return {stretch.left, mousePoint, stretch.right};
}

// --- Round edge --------------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerRoundEdgeTool::classInfo()
{
    using T = MNDoodleControllerRoundEdgeTool;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerRoundEdgeTool", MNDoodleControllerBaseAlterIntersectionsShapeTool::classInfo())
            .property("edgeRadius", &T::edgeRadius, &T::setEdgeRadius)
            .registerClass();
    (void)registered;
    return info;
}

void MNDoodleControllerRoundEdgeTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseAlterIntersectionsShapeTool::initWithDoodleController(controller);
    // A defaults file may hold anything: limited like the setter limits it.
    double radius = kDefaultEdgeRadius;
    // The stored number may come back as a double or an integer; a value of another type leaves
    // the default radius in place.
    if (hasValueForKeyInUserDefaults("edgeRadius")) {
        const platform::Value value = valueForKeyInUserDefaults("edgeRadius");
        if (const double* d = value.asDouble())
            radius = *d;
        else if (const std::int64_t* i = value.asInt64())
            radius = double(*i);
    }
    // NaN becomes the default, while infinities are limited to the nearest bound. Assigning the
    // member directly avoids saving and announcing a value that was just loaded.
    m_edgeRadius = std::isnan(radius) ? kDefaultEdgeRadius : std::clamp(radius, kMinimumEdgeRadius, kMaximumEdgeRadius);
}

void MNDoodleControllerRoundEdgeTool::setEdgeRadius(double edgeRadius)
{
    if (std::isnan(edgeRadius))
        return;
    edgeRadius = std::clamp(edgeRadius, kMinimumEdgeRadius, kMaximumEdgeRadius);
    if (edgeRadius == m_edgeRadius)
        return;
    willChangeValueForKey("edgeRadius");
    m_edgeRadius = edgeRadius;
    didChangeValueForKey("edgeRadius");
    // The limited value is what gets saved, not the one passed in.
    saveValueToUserDefaultsWithKey(platform::Value(edgeRadius), "edgeRadius");
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

platform::ValueArray MNDoodleControllerRoundEdgeTool::propertyEditDictionariesForToolSettings() const
{
    auto descriptions = MNDoodleControllerBaseAlterIntersectionsShapeTool::propertyEditDictionariesForToolSettings();
    auto radius = slider(*this, "edgeRadius", "_MNDoodleController_EdgeRadius", kMinimumEdgeRadius, kMaximumEdgeRadius);
    radius["HasAdditionalSpacingToPrevious"] = true;
    descriptions.push_back(radius);
    return descriptions;
}

// Builds the corner left, mouse, right with its tip replaced by an arc touching both legs. Returns
// 24 points: left, the first touching point, 20 arc samples, the second touching point and right.
// Returns none when there is no corner to round.
std::vector<Point> MNDoodleControllerRoundEdgeTool::roundEdgePointsForLeftIntersectionRightIntersectionAndMousePoint(
    Point left, Point right, Point mouse) const
{
    const Point u1 = unitVector(subtract(left, mouse)), u2 = unitVector(subtract(right, mouse));
    const double turn = cross(u1, u2);
    // A leg without length has no direction, and parallel legs would make centreFor divide by
    // zero.
    if ((u1.x == 0 && u1.y == 0) || (u2.x == 0 && u2.y == 0) || turn == 0)
        return {};
    // The normals pointing into the corner.
    Point e1(-u1.y, u1.x), e2(-u2.y, u2.x);
    // A normal pointing away from the other leg is flipped, which puts the centre between the legs
    // whichever way the corner turns.
    if (dot(e1, subtract(right, mouse)) < 0)
        e1 = scale(e1, -1);
    if (dot(e2, subtract(left, mouse)) < 0)
        e2 = scale(e2, -1);
    // The centre at distance rho from both legs: M + rho e1 + s u1 = M + rho e2 + r u2.
    const auto centreFor = [&](double rho) {
        // Taking the cross product of both sides with u2 removes r and leaves s. With the mouse at
        // (0, 0), left (10, 0), right (0, 10) and rho 4, s is 4 and the centre (4, 4).
        const double s = cross(scale(subtract(e2, e1), rho), u2) / turn;
        return add(add(mouse, scale(e1, rho)), scale(u1, s));
    };
    // Projects the centre onto a leg, giving the point where the circle touches it: (4, 0) and (0,
    // 4) in that example.
    const auto footOn = [&](Point c, Point u) { return add(mouse, scale(u, dot(subtract(c, mouse), u))); };
    double rho = m_edgeRadius;
    Point centre = centreFor(rho);
    Point t1 = footOn(centre, u1);
    const double leftLeg = distance(mouse, left), footDistance = distance(mouse, t1);
    // The touching point would lie beyond the left end. Its distance from the mouse grows in
    // proportion to rho, so one scaling puts it exactly on the end: a left leg of 2 in the example
    // reduces rho from 4 to 2.
    if (footDistance > leftLeg) {
        rho = rho * leftLeg / footDistance;
        centre = centreFor(rho);
        t1 = footOn(centre, u1);
    }
    const Point t2 = footOn(centre, u2);
    // Nearly parallel legs can push the centre out of range; nothing is returned then rather than
    // unusable points.
    if (!isFinite(centre) || !isFinite(t1) || !isFinite(t2))
        return {};
    const double beta = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(left, mouse, right);
    double divisor = centre.x - t1.x;
    // Keeps the divisor away from zero while preserving its sign, so gamma lands just beside a
    // quarter turn.
    if (std::fabs(divisor) < 1e-6)
        divisor = divisor < 0 ? -1e-6 : 1e-6;
    const double gamma = std::atan2(centre.y - t1.y, divisor);
    std::vector<Point> points{left, t1};
    for (int i = 0; i < 20; ++i) {
        // Beta is in degrees and gamma in radians. At i = 0 the angle is -gamma, which gives the
        // first touching point again; the sign of beta sets the direction of the sweep. The last
        // sample stops at 19/20 of beta, and t2 closes the arc.
        const double theta = beta * i / 20 * std::numbers::pi / 180 - gamma;
        points.emplace_back(centre.x - rho * std::cos(theta), centre.y + rho * std::sin(theta));
    }
    points.push_back(t2);
    points.push_back(right);
    return points;
}

std::vector<Point> MNDoodleControllerRoundEdgeTool::targetPolylineForStretch(const Stretch& stretch, Point mousePoint) const
{
    return roundEdgePointsForLeftIntersectionRightIntersectionAndMousePoint(stretch.left, stretch.right, mousePoint);
}

void MNDoodleControllerRoundEdgeTool::strokeTargetPreview(MNBaseDrawingContext& context, const std::vector<Point>& target,
                                                          const Stretch&, Point) const
{
    // An empty target is a normal result for a corner that can't be rounded, and front() needs at
    // least one point.
    if (target.empty())
        return;
    platform::MutablePath path;
    path.moveTo(target.front());
    for (std::size_t i = 1; i < target.size(); ++i)
        path.lineTo(target[i]);
    // The path is left open, so no line is drawn from the right end back to the left.
    context.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(path.path()), 1, platformHighlightColorForTools(), 1, 0);
}
