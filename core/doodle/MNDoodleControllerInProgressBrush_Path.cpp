// The area a brush stroke covers: tips at every point, shared tangents joining neighbours into a
// top and a bottom chain, whole tips and filling pieces where the chains alone leave gaps, and
// their union (the merged outline), rebuilt in the background once changes settle.

#include "core/doodle/MNDoodleControllerInProgressBrush.h"

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNFreeformTransform.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <latch>
#include <limits>
#include <numbers>
#include <thread>

using platform::Point;
using Brush = MNDoodleControllerInProgressBrush;
using BrushPoint = MNDoodleControllerInProgressBrushPoint;
using Tangent = MNDoodleControllerInProgressBrushPointTangent;

namespace {

// The limit is on the squared distance, so points up to 0.0001 apart count as equal: (0,0) and
// (0.00005,0) are the same, (0,0) and (0.001,0) are not. The exact comparison also covers equal
// infinite coordinates, whose difference would be NaN.
bool samePoint(Point a, Point b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return (a.x == b.x && a.y == b.y) || dx * dx + dy * dy <= 1e-8;
}

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Callers here read the result as signed degrees: they take its absolute value against 10,
// subtract it from 180, or use its sign as the direction of the turn.
double angleDifference(Point a, Point b, Point c)
{
    return HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(a, b, c);
}

// A path that adds a point only when it differs from the one added last.
class ChainPath {
public:
    // Compares with the last point added, not the last one offered, so tiny steps cannot drift
    // unnoticed. With steps of 0.00008 the first is dropped, but the second, now 0.00016 away, is
    // added.
    void add(Point p)
    {
        if (m_hasPoint && samePoint(p, m_last))
            return;
        if (m_hasPoint)
            m_path.lineTo(p);
        else
            m_path.moveTo(p);
        m_hasPoint = true;
        m_last = p;
    }
    bool hasPoint() const { return m_hasPoint; }
    platform::Path path() const { return m_path.path(); }

private:
    platform::MutablePath m_path;
    bool m_hasPoint = false;
    Point m_last;
};

platform::Path polygonPath(const MNGeometryAnalysisState& state)
{
    platform::MutablePath path;
    const Point* points = state.points();
    path.addLines(points, std::size_t(state.pointCount()));
    path.close();
    return path.path();
}

// An ordered list of point indices in which each index appears once.
struct IndexList {
    // The order list keeps insertion order for output, while the flag per index makes add and has
    // constant-time. Indices must be below the n given at construction, as no bounds are checked.
    std::vector<std::size_t> order;
    std::vector<char> member;
    explicit IndexList(std::size_t n) : member(n, 0) {}
    void add(std::size_t i)
    {
        if (!member[i]) {
            member[i] = 1;
            order.push_back(i);
        }
    }
    bool has(std::size_t i) const { return member[i] != 0; }
};

// Counts from zero among the tangents of one side; n drops only when the side matches. For top,
// bottom, top and n = 1 on the top side it returns the third entry. The pointer refers into the
// point's own list, so adding a tangent may invalidate it.
const Tangent* nthTangent(const BrushPoint& point, bool top, int n)
{
    for (const Tangent& t : point.tangents)
        if (t.isTopSide == top && n-- == 0)
            return &t;
    return nullptr;
}

// Tangent insertion: the first candidate sharing an outer tangent with C on that side is joined
// to it, and every candidate up to it leaves the list.
bool calculateAndInsertTangent(const MNGeometryAnalysis& analysis, std::vector<BrushPoint*>& candidates, BrushPoint& c,
                               const BrushPoint* next, bool top, bool firstOnly)
{
    if (candidates.empty())
        return false;
    // With firstOnly just the front candidate is tried, and a failure leaves the list untouched.
    // Otherwise the search goes on through later candidates, which square tips need because a
    // nearer corner may hide an older one.
    const std::size_t count = firstOnly ? 1 : candidates.size();
    for (std::size_t k = 0; k < count; ++k) {
        BrushPoint& r = *candidates[k];
        // Perpendicular to the line from R to C. For R at (0,0) and C at (10,0) the top side
        // searches along (0,10) and the bottom side along (0,-10).
        Point direction(r.location.y - c.location.y, c.location.x - r.location.x);
        if (!top)
            direction = Point(-direction.x, -direction.y);
        Point onR, onC;
        // No shared tangent means this candidate cannot be joined on this side, for example when
        // one tip lies wholly inside the other.
        if (!analysis.findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
                r.shapeState, r.location, c.shapeState, c.location, direction, &onR, &onC))
            continue;
        const double w = angleDifference(r.location, c.location, next ? next->location : Point(0, 0));
        const std::int32_t type = (w > 0) == top ? 1 : 0;
        // Both ends record their touch point. An inner point therefore usually holds first the
        // tangent from its predecessor and then the one to its successor, the order that
        // nthTangent's callers and the outline chain depend on.
        r.tangents.push_back({onR, type, top});
        c.tangents.push_back({onC, type, top});
        // With A, B, C in the list and a match at B, A and B go and C stays. The caller may then
        // append the current point.
        candidates.erase(candidates.begin(), candidates.begin() + std::ptrdiff_t(k + 1));
        return true;
    }
    return false;
}

// B's segment crosses A's: B's ends on either side of A's line, the crossing on A's segment.
bool segmentsCross(Point a0, Point a1, Point b0, Point b1)
{
    // A must have length, as it is divided by; the caller skips coinciding ends. For A from (0,0)
    // to (10,0) and B from (5,-2) to (5,2), the signed distances are 2 and -2, the crossing is
    // (5,0), and 5 lies within 0 to 10, so they cross.
    const double len = distance(a0, a1);
    const Point u((a1.x - a0.x) / len, (a1.y - a0.y) / len);
    const double s0 = (b0.x - a0.x) * u.y - (b0.y - a0.y) * u.x;
    const double s1 = (b1.x - a0.x) * u.y - (b1.y - a0.y) * u.x;
    // Zero counts with the positive side, so an end of B on A's line belongs to one side only.
    // Passing this test also means s0 and s1 differ, which the division below needs.
    if (!((s0 >= 0 && s1 < 0) || (s0 < 0 && s1 >= 0)))
        return false;
    const double t = s0 / (s0 - s1);
    const Point x(b0.x + t * (b1.x - b0.x), b0.y + t * (b1.y - b0.y));
    const double along = (x.x - a0.x) * u.x + (x.y - a0.y) * u.y;
    return along >= 0 && along <= len;
}

// The pieces normalised for one batched union: each closed contour of a single convex piece
// turned positive, the rest made positive by a union of their own.
bool appendNormalised(ClipperLib::Paths& out, const platform::Path& path, bool simplePolygons)
{
    ClipperLib::Paths paths;
    if (!HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, path))
        return false;
    if (simplePolygons) {
        // A single convex contour needs only the right direction, so turning it replaces a full
        // union. Contours with fewer than three points enclose no area and are dropped.
        for (auto& p : paths) {
            if (p.size() < 3)
                continue;
            if (!ClipperLib::Orientation(p))
                ClipperLib::ReversePath(p);
            out.push_back(std::move(p));
        }
        return true;
    }
    ClipperLib::Paths solution;
    ClipperLib::Clipper clipper;
    // Keeps vertices that lie on a straight run, which the clipper would otherwise remove from its
    // result.
    clipper.PreserveCollinear(true);
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    // Nonzero filling accepts contours of either direction. The result has positive outer contours
    // and negative holes, which is the form the final positive union expects.
    if (!clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
        return false;
    for (auto& p : solution)
        out.push_back(std::move(p));
    return true;
}

} // namespace

// --- Distortion -----------------------------------------------------------------------------------

Brush::PointList Brush::distortBrushPointsDependingOnHandles(const PointList& points) const
{
    // Without assigned corners, a second point or a box with area, the same point objects come
    // back, not copies. The outline build can still write tips and tangents to them because it
    // passes in copies of its own.
    if (!m_handlePositionsHaveBeenInitiallyAssigned || points.size() <= 1 || !(m_adjustedPointsRect.size.width > 0) ||
        !(m_adjustedPointsRect.size.height > 0))
        return points;
    // Maps the box onto the current corners. While the corners still sit on the box, the points
    // stay where they are, apart from rounding.
    const auto transform = MNFreeformTransformSinglePrecision::fromTransform(mnfreeform::rectToQuad(
        m_adjustedPointsRect, m_currentTopLeftHandlePosition.x, m_currentTopLeftHandlePosition.y,
        m_currentTopRightHandlePosition.x, m_currentTopRightHandlePosition.y, m_currentBottomLeftHandlePosition.x,
        m_currentBottomLeftHandlePosition.y, m_currentBottomRightHandlePosition.x, m_currentBottomRightHandlePosition.y));
    PointList mapped;
    mapped.reserve(points.size());
    for (const auto& p : points) {
        // Only the location changes; pressure, altitude and azimuth travel with the copy, and the
        // input points stay unmoved.
        auto copy = p->copy();
        copy->location = mnfreeform::convertPointWithTransform(p->location, transform);
        mapped.push_back(copy);
    }
    return mapped;
}

// --- Pieces ---------------------------------------------------------------------------------------

bool Brush::anyTangentIntersectingInBrushPoint1AndBrushPoint2(const BrushPoint& a, const BrushPoint& b)
{
    // Treats each tangent as a spoke from the point's centre to its touch point and looks for a
    // crossing between the spokes of two points. Spokes of no length are skipped, since
    // segmentsCross divides by the length.
    for (const Tangent& ta : a.tangents) {
        if (samePoint(a.location, ta.targetLocation))
            continue;
        for (const Tangent& tb : b.tangents) {
            if (samePoint(b.location, tb.targetLocation))
                continue;
            const Point at = ta.targetLocation, bt = tb.targetLocation;
            // Spokes that share an end meet there without crossing, so they are skipped. This
            // comparison is exact, not within the tolerance of samePoint.
            if ((bt.x == at.x && bt.y == at.y) || (bt.x == a.location.x && bt.y == a.location.y) ||
                (b.location.x == at.x && b.location.y == at.y) ||
                (b.location.x == a.location.x && b.location.y == a.location.y))
                continue;
            if (segmentsCross(a.location, at, b.location, bt))
                return true;
        }
    }
    return false;
}

bool Brush::areAnyTangentsIntersectingForBrushPointInBrushPoints(std::size_t index, const PointList& points)
{
    if (index >= points.size())
        return false;
    // The longest spoke limits how far along the stroke crossings are searched for. A point
    // without tangents has no reach and reports none.
    const BrushPoint& x = *points[index];
    double reach = 0;
    for (const Tangent& t : x.tangents)
        reach = std::max(reach, distance(x.location, t.targetLocation));
    if (!(reach > 0))
        return false;
    // Walks forward and then backward, testing neighbouring pairs rather than this point against
    // each of the others. The distance is checked after the test, so the pair that passes the
    // limit is still tested: with reach 5 and points 2 apart, three pairs are tested each way.
    double run = 0;
    for (std::size_t i = index; i + 1 < points.size(); ++i) {
        if (anyTangentIntersectingInBrushPoint1AndBrushPoint2(*points[i], *points[i + 1]))
            return true;
        run += distance(points[i]->location, points[i + 1]->location);
        if (run > reach)
            break;
    }
    run = 0;
    for (std::size_t i = index; i > 0; --i) {
        if (anyTangentIntersectingInBrushPoint1AndBrushPoint2(*points[i], *points[i - 1]))
            return true;
        run += distance(points[i]->location, points[i - 1]->location);
        if (run > reach)
            break;
    }
    return false;
}

// Fills the gap between two consecutive tips where the chains alone may leave holes: triangles
// between matching corners of square tips, plus a polygon through the touch points and both
// centres.
std::vector<platform::Path> Brush::midVolumeReplacementForLastBrushPointAndBrushPoint(const BrushPoint& v,
                                                                                       const BrushPoint& m,
                                                                                       bool squareTips)
{
    std::vector<platform::Path> pieces;
    // Corners are paired by index below, so both tips must have the same number of points.
    if (squareTips && v.shapeState && m.shapeState && v.shapeState->pointCount() == m.shapeState->pointCount()) {
        MNGeometryAnalysis analysis;
        const auto crossings =
            analysis.findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(v.shapeState, m.shapeState, 0);
        if (crossings.size() >= 3) {
            platform::MutablePath triangles;
            bool any = false;
            const Point* vc = v.shapeState->points();
            const Point* mc = m.shapeState->points();
            for (std::int64_t j = 0; j < m.shapeState->pointCount(); ++j) {
                const Point a = vc[j], b = mc[j];
                const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                if (!(len2 > 0))
                    continue;
                const Point* best = nullptr;
                double bestDistance = std::numeric_limits<double>::infinity();
                // Picks the crossing closest to the line from a to b among those that project onto
                // the segment. For a (0,0) and b (10,0), a crossing at (12,0) has t = 1.2 and is
                // skipped, while (4,1) has t = 0.4, lies 1 away and is taken.
                for (const auto& crossing : crossings) {
                    const Point& p = crossing.intersectionPoint;
                    const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len2;
                    if (t < 0 || t > 1)
                        continue;
                    const double off = std::fabs((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / std::sqrt(len2);
                    if (off < bestDistance) {
                        bestDistance = off;
                        best = &p;
                    }
                }
                if (!best)
                    continue;
                // Each triangle becomes a contour of its own in one path. Filling closes it
                // implicitly, and the final union counts these contours to decide how to normalise
                // the piece.
                triangles.moveTo(a);
                triangles.lineTo(b);
                triangles.lineTo(*best);
                any = true;
            }
            if (any)
                pieces.push_back(triangles.path());
        }
    }
    ChainPath quad;
    std::vector<Point> corners;
    const auto take = [&](const Tangent* preferred, const Tangent* fallback) {
        if (preferred)
            corners.push_back(preferred->targetLocation);
        else if (fallback)
            corners.push_back(fallback->targetLocation);
    };
    // On V the second tangent of a side is the one leading on to M; if V has just one there, as at
    // the start of a stroke, that one is used. M contributes its first, which comes from its
    // predecessor. The corners thus run around the strip: V's top, centre and bottom, then M's
    // bottom, centre and top.
    take(nthTangent(v, true, 1), nthTangent(v, true, 0));
    corners.push_back(v.location);
    take(nthTangent(v, false, 1), nthTangent(v, false, 0));
    take(nthTangent(m, false, 0), nullptr);
    corners.push_back(m.location);
    take(nthTangent(m, true, 0), nullptr);
    if (corners.size() >= 2) {
        for (const Point& p : corners)
            quad.add(p);
        pieces.push_back(quad.path());
    }
    return pieces;
}

// --- The outline ----------------------------------------------------------------------------------

std::optional<platform::Path> Brush::createPathRefAndReturnAuxilliaryPathRefs(std::vector<platform::Path>* auxiliary,
                                                                            bool forLiveUpdates,
                                                                            std::vector<platform::Path>* mainPieces)
{
    // Returns no outline without a tool, without source points, or when no usable point is left.
    // Callers must tell this apart from a path that exists.
    if (!m_brushTool)
        return std::nullopt;
    const auto& tool = *m_brushTool;
    // 1. The source points: copies, so every build starts without tips and tangents.
    PointList source;
    if (m_hasAdjustedBrushPoints) {
        source.reserve(m_adjustedBrushPoints.size());
        for (const auto& p : m_adjustedBrushPoints) {
            auto copy = p->copy();
            copy->tangents.clear();
            copy->shapeState.reset();
            source.push_back(copy);
        }
    } else {
        // Without adjusted points the raw ones are smoothed here, in location and in pressure and
        // orientation. Adjusted points skip this branch and are used as they are.
        std::vector<Point> locations;
        locations.reserve(m_initialBrushPoints.size());
        for (const auto& p : m_initialBrushPoints) {
            auto copy = p->copy();
            copy->tangents.clear();
            copy->shapeState.reset();
            source.push_back(copy);
            locations.push_back(p->location);
        }
        auto state = MNGeometryAnalysisState::createWithPoints(locations, false);
        MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(state, 2);
        const Point* smoothed = state->points();
        // Bounded by both counts and by the pointer, so a smoothed state that is empty or of
        // another length leaves the remaining locations as they were.
        for (std::size_t i = 0; i < source.size() && smoothed && std::int64_t(i) < state->pointCount(); ++i)
            source[i]->location = smoothed[i];
        // The inspector's slider runs from 0 to 1, so a setting of 0.5 passes 30 here.
        calculateSmoothPressureAndOrientationInBrushPoints(source, false, m_penPressureAndOrientationSmoothing * 60);
    }
    if (source.empty())
        return std::nullopt;
    bool useOrientation = false;
    // Orientation counts only if the tool wants it and at least one point tilts more than 0.01
    // radians from upright. An altitude of 1.55 differs from about 1.5708 by 0.02 and is enough.
    // The check reads the original angles of the initial points, so smoothing cannot change the
    // choice.
    if (tool.useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable())
        useOrientation = std::any_of(m_initialBrushPoints.begin(), m_initialBrushPoints.end(), [](const auto& p) {
            return std::fabs(p->originalAltitudeAngle - std::numbers::pi / 2) > 0.01;
        });
    const bool square = tool.shape() == MNDoodleControllerBaseShapeTool::kShapeRect;
    const double s = tool.startRadiusFactor(), m = tool.middleRadiusFactor(), e = tool.endRadiusFactor();
    const double total = lengthOfBrushPointsInArray(source);
    const PointList distorted = distortBrushPointsDependingOnHandles(source);
    PointList kept;
    kept.reserve(distorted.size());
    for (const auto& p : distorted) {
        // Non-finite locations would spoil the geometry after them, and neighbours in the same
        // place give no direction in which to search for a tangent. Of several coinciding points
        // in a row, the first is kept.
        if (!std::isfinite(p->location.x) || !std::isfinite(p->location.y))
            continue;
        if (!kept.empty() && samePoint(p->location, kept.back()->location))
            continue;
        kept.push_back(p);
    }
    const std::size_t n = kept.size();
    if (n == 0)
        return std::nullopt;

    // 2. Tips and tangent chains.
    MNGeometryAnalysis analysis;
    std::vector<BrushPoint*> topCandidates, bottomCandidates;
    // Stamps are points whose whole tip is added to the outline. A mid volume at i stands for the
    // gap between i - 1 and i.
    IndexList stamps(n), midVolumes(n);
    const double size = tool.size();
    double walked = 0;
    for (std::size_t i = 0; i < n; ++i) {
        BrushPoint& c = *kept[i];
        BrushPoint* p = i > 0 ? kept[i - 1].get() : nullptr;
        BrushPoint* next = i + 1 < n ? kept[i + 1].get() : nullptr;
        // Whole tips are added at both ends and at bends of more than 10 degrees, where the
        // straight tangents would cut off the round or square corner.
        bool cap = i == 0 || i + 1 == n;
        if (p && next && std::fabs(angleDifference(p->location, c.location, next->location)) > 10)
            cap = true;
        const double d = p ? distance(p->location, c.location) : 0;
        double factor = m;
        // The radius factor goes linearly from start to middle over the first half of the stroke
        // and from middle to end over the second. With start 0, middle 1 and end 0, both t = 0.25
        // and t = 0.75 give 0.5. A stroke without length, such as a single point, keeps the middle
        // factor.
        if (total > 0) {
            const double t = (walked + d) / total;
            factor = t < 0.5 ? s + (m - s) * 2 * t : m * (2 - 2 * t) + e * (2 * t - 1);
        }
        const double z = tool.alterPenSizeModifierForInputSizeModifier(c.smoothedPressure * factor);
        // The tolerance grows with the tip, and live drawing is six times coarser: for z = 0.5 and
        // size 20 it is 2.4 live and 0.4 otherwise.
        const double flatness = z * size * (forLiveUpdates ? 0.24 : 0.04);
        double altitude = MNDoodleControllerBaseShapeTool::kNoAltitude;
        Point azimuth(0, 0);
        if (useOrientation) {
            altitude = tool.alterPenAltitudeForInputAltitude(c.smoothedAltitudeAngle);
            azimuth = tool.alterPenAzimuthVectorForInputAzimuthVector(c.smoothedAzimuthVector);
        }
        // A zero, negative or non-finite size makes no tip. Such a point takes no part in the
        // tangents; at either end of the stroke, the chain uses its centre instead.
        if (z > 0 && std::isfinite(z))
            c.shapeState = tool.geometryAnalysisStateForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVectorFlatness(
                c.location, z, altitude, azimuth, flatness);
        // Fewer than three points enclose no area, so this counts as no tip.
        if (c.shapeState && c.shapeState->pointCount() < 3)
            c.shapeState.reset();
        if (c.shapeState) {
            // Tangents are sought before the point joins the lists, or it would be tested against
            // itself. For round tips only the front candidate is tried.
            const bool top = calculateAndInsertTangent(analysis, topCandidates, c, next, true, !square);
            const bool bottom = calculateAndInsertTangent(analysis, bottomCandidates, c, next, false, !square);
            // A round tip joins a list only if it found a tangent there, so a tip swallowed by a
            // larger one does not replace it as the partner for later points. Square tips always
            // join, which is why their search may pass over several candidates.
            if (square || top)
                topCandidates.push_back(&c);
            if (square || bottom)
                bottomCandidates.push_back(&c);
            // A tip missing from either chain would not be covered by the main outline, so it is
            // stamped whole.
            if (!top || !bottom)
                cap = true;
            // The first tip has nothing to connect to and starts both lists here.
            if (topCandidates.empty())
                topCandidates.push_back(&c);
            if (bottomCandidates.empty())
                bottomCandidates.push_back(&c);
        }
        // Examines the previous point, because its tangent to the current one has only just been
        // added.
        bool kink = false;
        if (p) {
            for (const bool side : {true, false}) {
                const Tangent* first = nthTangent(*p, side, 0);
                const Tangent* second = nthTangent(*p, side, 1);
                if (first && second) {
                    // Compares the arriving and the leaving touch point as seen from the centre.
                    // When they coincide the value is 180 and there is no kink; at 165 the gap is
                    // 15 degrees, so the tip is needed to cover it. The first side that has both
                    // tangents decides.
                    const double a = std::fabs(angleDifference(first->targetLocation, p->location, second->targetLocation));
                    kink = 180 - a > 10;
                    break;
                }
            }
        }
        if (cap)
            stamps.add(i);
        if (kink && p) {
            stamps.add(i - 1);
            // For square tips a kink can leave a hole even between the two stamps, so the space
            // from i - 1 to i is filled as well. Repeated adds change nothing, as IndexList
            // ignores them.
            if (square) {
                midVolumes.add(i);
                stamps.add(i);
                stamps.add(i - 1);
            }
        }
        walked += d;
    }
    // Runs after the main loop because the search looks at points both before and behind, so all
    // tangents must exist. Points already marked are not tested again.
    if (square)
        for (std::size_t i = 0; i < n; ++i)
            if (!midVolumes.has(i) && areAnyTangentsIntersectingForBrushPointInBrushPoints(i, kept)) {
                midVolumes.add(i);
                stamps.add(i);
                if (i > 0)
                    stamps.add(i - 1);
            }

    // 4. The main outline: the top chain forward, the bottom chain backward.
    const auto chain = [&](std::size_t first, std::size_t last) {
        ChainPath path;
        for (std::size_t i = first; i <= last; ++i) {
            const BrushPoint& c = *kept[i];
            // An end point without a tip has no touch points, so its centre closes the stroke to a
            // sharp end. Inner points without a tip add nothing.
            if (i == 0 && !c.shapeState && c.tangents.empty())
                path.add(c.location);
            for (const Tangent& t : c.tangents)
                if (t.isTopSide)
                    path.add(t.targetLocation);
        }
        // The decrement inside the condition visits last down to first without wrapping below
        // zero: for first 0 and last 2 it gives 2, 1, 0.
        for (std::size_t i = last + 1; i-- > first;) {
            const BrushPoint& c = *kept[i];
            if (i == n - 1 && !c.shapeState && c.tangents.empty())
                path.add(c.location);
            // Going backward, the tangent to the successor must come before the one from the
            // predecessor, so the list is read in reverse.
            for (auto t = c.tangents.rbegin(); t != c.tangents.rend(); ++t)
                if (!t->isTopSide)
                    path.add(t->targetLocation);
        }
        return path;
    };
    const ChainPath main = chain(0, n - 1);
    if (mainPieces) {
        // A piece may end only at a point joined on both sides to a predecessor and a successor:
        // the next piece starts there with the same touch points, so no tangent falls between.
        const auto joinedBothWays = [&](std::size_t i) {
            int top = 0, bottom = 0;
            for (const Tangent& t : kept[i]->tangents)
                (t.isTopSide ? top : bottom)++;
            return top >= 2 && bottom >= 2;
        };
        std::size_t first = 0;
        // The last point always ends a piece, so the tail is not lost. Earlier pieces end at the
        // first suitable point once they are long enough; without one, the piece simply grows.
        for (std::size_t i = 1; i < n; ++i)
            if (i == n - 1 || (i - first >= kMainOutlinePieceLength && joinedBothWays(i))) {
                const ChainPath piece = chain(first, i);
                if (piece.hasPoint())
                    mainPieces->push_back(piece.path());
                first = i;
            }
        // With a single point the loop above does not run, so the whole outline serves as the only
        // piece.
        if (n == 1 && main.hasPoint())
            mainPieces->push_back(main.path());
    }

    // 5. Auxiliary outlines: stamps, then the mid volumes.
    if (auxiliary) {
        for (const std::size_t i : stamps.order)
            if (kept[i]->shapeState && kept[i]->shapeState->pointCount() > 0)
                auxiliary->push_back(polygonPath(*kept[i]->shapeState));
        // Index 0 has no predecessor and so no gap to fill.
        for (const std::size_t i : midVolumes.order)
            if (i > 0)
                for (auto& piece : midVolumeReplacementForLastBrushPointAndBrushPoint(*kept[i - 1], *kept[i], square))
                    auxiliary->push_back(std::move(piece));
    }
    return main.path();
}

Brush::PathDescriptorPointer Brush::createPathDescriptorAndReturnAuxilliaryPathDescriptors(PathDescriptorList* auxiliary,
                                                                                        bool forLiveUpdates,
                                                                                        bool threadedPrepareTriangleData)
{
    // References to the cache of the requested mode, so live and final outlines, which differ in
    // flatness, are not mixed up. A null main descriptor is the sign that this mode must be
    // rebuilt; on a hit nothing in the block below runs, triangle preparation included.
    PathDescriptorPointer& main = forLiveUpdates ? m_cachedPathDescriptorForLiveUpdates : m_cachedPathDescriptor;
    PathDescriptorList& pieces = forLiveUpdates ? m_cachedAuxilliaryPathDescriptorsForLiveUpdates
                                                : m_cachedAuxilliaryPathDescriptors;
    if (!main) {
        std::vector<platform::Path> paths, mainPieces;
        const auto path = createPathRefAndReturnAuxilliaryPathRefs(&paths, forLiveUpdates,
                                                                   forLiveUpdates ? &mainPieces : nullptr);
        // Without an outline the caller's list is emptied and the caches keep their state, so the
        // next call tries again.
        if (!path) {
            if (auxiliary)
                auxiliary->clear();
            return nullptr;
        }
        auto made = MNPathDescriptor::create(*path);
        PathDescriptorList madePieces;
        madePieces.reserve(paths.size());
        for (const auto& piece : paths)
            madePieces.push_back(MNPathDescriptor::create(piece));
        if (forLiveUpdates) {
            // While the stroke grows only its end changes: pieces equal to those of the last
            // build keep their descriptors, and with them their prepared triangles.
            const auto reuse = [](const PathDescriptorList& before, std::size_t index, const platform::Path& path) {
                if (index < before.size() && before[index]) {
                    const auto old = before[index]->pathRef();
                    if (old && *old == path)
                        return before[index];
                }
                return MNPathDescriptor::create(path);
            };
            // This local hides the cache reference of the same name; it holds pieces of the main
            // outline, while the auxiliary ones stay in madePieces.
            PathDescriptorList pieces;
            for (std::size_t i = 0; i < mainPieces.size(); ++i)
                pieces.push_back(reuse(m_previousMainOutlinePiecesForLiveUpdates, i, mainPieces[i]));
            // The list is kept twice because invalidateOutlineCaches clears the cached one but not
            // the previous one, which the next live build needs for its comparison.
            m_cachedMainOutlinePiecesForLiveUpdates = pieces;
            m_previousMainOutlinePiecesForLiveUpdates = std::move(pieces);
            for (std::size_t i = 0; i < paths.size(); ++i)
                madePieces[i] = reuse(m_previousAuxilliaryPathDescriptorsForLiveUpdates, i, paths[i]);
            m_previousAuxilliaryPathDescriptorsForLiveUpdates = madePieces;
        }
        if (threadedPrepareTriangleData) {
            // Every piece's triangles at once, one task each, so drawing finds them ready. While
            // the stroke grows the main outline is drawn in its small pieces.
            std::vector<PathDescriptorPointer> all;
            // Descriptors reused from the last live build may already have their triangles, so
            // only those without are queued.
            const auto wanted = [&all](const PathDescriptorPointer& d) {
                if (d && !d->hasCachedTrianglesData())
                    all.push_back(d);
            };
            if (forLiveUpdates)
                for (const auto& d : m_cachedMainOutlinePiecesForLiveUpdates)
                    wanted(d);
            else
                wanted(made);
            for (const auto& d : madePieces)
                wanted(d);
            // A few tasks of several pieces each, the calling thread taking the first share:
            // dozens of tiny tasks would wait longer for workers than they take.
            const std::size_t workers = std::max<std::size_t>(1, std::thread::hardware_concurrency());
            // Allows at least two pieces per task, and at most 8 tasks or the number of hardware
            // threads. Ten pieces on four threads make 4 tasks, three pieces make 1, and one piece
            // makes 0. A reported thread count of 0 is raised to 1 above.
            const std::size_t tasks = std::min(all.size() / 2, std::min<std::size_t>(workers, 8));
            const auto share = [&all, tasks](std::size_t task) {
                // Each task takes every tasks-th piece, so no piece goes to two threads: with 4
                // tasks and 10 pieces, task 1 prepares 1, 5 and 9. It must not be called with zero
                // tasks, since the index would never advance.
                for (std::size_t i = task; i < all.size(); i += tasks)
                    (void)all[i]->trianglesDataWithTypeFloatWithFlatness(0.1);
            };
            // Counts only the tasks handed over; the calling thread's own share needs no signal.
            std::latch done(std::ptrdiff_t(tasks > 0 ? tasks - 1 : 0));
            if (tasks == 0) // one piece to prepare: no task is worth its hand-over
                for (const auto& d : all)
                    (void)d->trianglesDataWithTypeFloatWithFlatness(0.1);
            const auto lane = platform::DispatchQueue::global(platform::QualityOfService::UserInteractive);
            for (std::size_t task = 1; task < tasks; ++task)
                lane.async([&share, &done, task] {
                    share(task);
                    done.count_down();
                });
            if (tasks > 0)
                share(0);
            // The tasks refer to the list, the share function and the latch on this stack frame,
            // so the method must not leave before all of them have counted down.
            done.wait();
        }
        // The caches are filled last, so a main descriptor is present only together with its
        // finished pieces.
        main = made;
        pieces = std::move(madePieces);
    }
    if (auxiliary)
        *auxiliary = pieces;
    return main;
}

Brush::PathDescriptorPointer Brush::finalPathDescriptorToApplyToStrokePathFromPathDescriptorAndAuxilliaryPathDescriptors(
    const PathDescriptorPointer& main, const PathDescriptorList& auxiliary)
{
    // One union of all pieces rather than one after another: each piece is first made positive
    // on its own (a convex tip by turning it, anything else by a union of itself), so the
    // positive winding of the whole is exactly the union of the pieces.
    ClipperLib::Paths all;
    const auto add = [&](const PathDescriptorPointer& descriptor, bool simple) {
        if (!descriptor)
            return;
        // Elements that are stroked enter as the area they cover, since the union works on filled
        // contours only.
        const auto path = descriptor->createPathRefWithStrockedElementsAsPath();
        if (path)
            appendNormalised(all, *path, simple);
    };
    const std::size_t pieces = auxiliary.size();
    for (std::size_t i = 0; i < pieces; ++i) {
        // Stamps are single convex tips; filling pieces may hold several or crossing contours.
        const auto path = auxiliary[i] ? auxiliary[i]->pathRef() : std::nullopt;
        std::size_t contours = 0;
        if (path)
            path->forEachElement([&](const platform::PathElement& element) {
                // Each Move starts a contour. A tip has one and is only turned; a set of three
                // triangles has three and goes through its own union first.
                contours += element.type == platform::PathElementType::Move ? 1 : 0;
            });
        add(auxiliary[i], contours == 1);
    }
    // The chains may cross themselves where the stroke bends back, so the main outline always
    // takes the full union.
    add(main, false);
    ClipperLib::Paths solution;
    try {
        ClipperLib::Clipper clipper;
        clipper.PreserveCollinear(true);
        clipper.AddPaths(all, ClipperLib::ptSubject, true);
        // Once the pieces are normalised, winding numbers add up. Two overlapping pieces give 2,
        // still positive and so filled, while a hole of the main outline gives 0 and is filled
        // once a stamp over it raises it to 1.
        if (!clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftPositive, ClipperLib::pftPositive))
            solution.clear();
    } catch (const std::exception&) {
        // The clipper can throw, for instance on coordinates out of its range. The result is then
        // an empty outline instead of an exception that would escape into a background task.
        solution.clear();
    }
    return MNPathDescriptor::create(HVPathsHelper::cgPathRefFromClipper2Path(solution));
}

// --- The merged outline in the background ------------------------------------------------------------

void Brush::invalidateOutlineCaches()
{
    // The lists of previous live pieces are deliberately left alone, so that the next live build
    // can still reuse unchanged descriptors and their triangles.
    m_cachedPathDescriptor.reset();
    m_cachedAuxilliaryPathDescriptors.clear();
    m_cachedPathDescriptorForLiveUpdates.reset();
    m_cachedAuxilliaryPathDescriptorsForLiveUpdates.clear();
    m_cachedMainOutlinePiecesForLiveUpdates.clear();
}

// To be called after each change that affects the outline. The outline caches are cleared without
// a lock, while the final path and its number are guarded, because a background union may be
// storing its result at the same moment.
void Brush::invalidateCachedPaths()
{
    invalidateOutlineCaches();
    std::lock_guard<std::mutex> lock(m_cachedFinalPathDescriptorToApplyToStrokePathLock);
    m_cachedFinalPathDescriptorToApplyToStrokePath.reset();
    // A counter never repeats, so a result for older points is never taken for current.
    ++m_currentInvalidateMagicNumberForFinalPath;
}

std::int64_t Brush::currentInvalidateMagicNumberForFinalPath() const
{
    std::lock_guard<std::mutex> lock(m_cachedFinalPathDescriptorToApplyToStrokePathLock);
    return m_currentInvalidateMagicNumberForFinalPath;
}

// Returns the merged outline only if it was made for the current number. Null therefore means
// either out of date or that the stroke had no outline.
Brush::PathDescriptorPointer Brush::currentCachedFinalPathDescriptor() const
{
    std::lock_guard<std::mutex> lock(m_cachedFinalPathDescriptorToApplyToStrokePathLock);
    return m_cachedFinalPathDescriptorToApplyToStrokePathMagicNumber == m_currentInvalidateMagicNumberForFinalPath
               ? m_cachedFinalPathDescriptorToApplyToStrokePath
               : nullptr;
}

void Brush::stopFinalPathTimer()
{
    if (m_finalPathDescriptorCacheUpdateTimer) {
        m_finalPathDescriptorCacheUpdateTimer->invalidate();
        m_finalPathDescriptorCacheUpdateTimer.reset();
    }
}

// Builds the outline on the calling thread, since its caches have no lock, and hands only the
// union to a background queue. The generation must be the number read before the build, because
// the result is stored under it.
void Brush::runFinalPathRebuild(bool asynchronous, std::int64_t generation)
{
    // Held until the job ends, so that a synchronous request can wait for the running union. The
    // synchronous path does not take it here.
    if (asynchronous)
        m_waitForBackgroundThreadSemaphore.acquire();
    m_isCurrentlyRebuilding = true;
    stopFinalPathTimer();
    PathDescriptorList pieces;
    const auto main = createPathDescriptorAndReturnAuxilliaryPathDescriptors(&pieces, false, false);
    auto self = std::static_pointer_cast<Brush>(shared_from_this());
    // A union function set on the brush takes the place of the built-in one.
    const UnionFunction unite = m_unionFunction ? m_unionFunction
                                                : UnionFunction(&Brush::finalPathDescriptorToApplyToStrokePathFromPathDescriptorAndAuxilliaryPathDescriptors);
    // The union holds the brush: a teardown meanwhile leaves it alive until the union ends.
    auto job = [self, main, pieces = std::move(pieces), unite, generation, asynchronous] {
        // After a teardown the union is skipped, but the steps below still run, so that no one
        // keeps waiting for the semaphore.
        if (!self->m_hasBeenTeardowned.load()) {
            // The long union runs outside the lock, which is taken only to store the result.
            // Without a main outline, null is stored and still marked as current, so it is not
            // tried again and again.
            auto merged = main ? unite(main, pieces) : nullptr;
            std::lock_guard<std::mutex> lock(self->m_cachedFinalPathDescriptorToApplyToStrokePathLock);
            // If the points changed meanwhile, the number has moved on, say from 7 to 8, and the
            // result for 7 is dropped.
            if (self->m_currentInvalidateMagicNumberForFinalPath == generation) {
                self->m_cachedFinalPathDescriptorToApplyToStrokePath = std::move(merged);
                self->m_cachedFinalPathDescriptorToApplyToStrokePathMagicNumber = generation;
            }
        }
        if (asynchronous)
            self->m_waitForBackgroundThreadSemaphore.release();
        self->m_isCurrentlyRebuilding = false;
    };
    if (asynchronous)
        platform::DispatchQueue::global(platform::QualityOfService::UserInitiated).async(std::move(job));
    else
        job();
}

// Synchronously it returns once the rebuild is done. Asynchronously it only starts a timer, and
// each further request starts it anew, so a quick series of changes leads to one rebuild after the
// last.
void Brush::updateCachedFinalPathDescriptorToApplyToStrokePath(bool asynchronous)
{
    if (m_hasBeenTeardowned.load())
        return;
    if (!asynchronous) {
        // Taking and returning the semaphore waits for a background union to finish. Its result
        // may be the current one, in which case the check below avoids a second union.
        m_waitForBackgroundThreadSemaphore.acquire();
        m_waitForBackgroundThreadSemaphore.release();
    }
    std::int64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_cachedFinalPathDescriptorToApplyToStrokePathLock);
        if (m_cachedFinalPathDescriptorToApplyToStrokePathMagicNumber == m_currentInvalidateMagicNumberForFinalPath)
            return;
        generation = m_currentInvalidateMagicNumberForFinalPath;
    }
    if (!asynchronous) {
        runFinalPathRebuild(false, generation);
        return;
    }
    stopFinalPathTimer();
    // The timer callback holds the brush weakly, so a waiting timer does not keep it alive; if the
    // brush is gone, the callback does nothing.
    std::weak_ptr<platform::Object> weak = weak_from_this();
    m_finalPathDescriptorCacheUpdateTimer =
        platform::RunLoop::main().scheduleTimer(kFinalPathRetryInterval, true, [weak](platform::Timer&) {
            const auto strong = std::static_pointer_cast<Brush>(weak.lock());
            if (strong)
                strong->finalPathTimerFired();
        });
}

void Brush::finalPathTimerFired()
{
    if (m_hasBeenTeardowned.load()) {
        stopFinalPathTimer();
        return;
    }
    std::int64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_cachedFinalPathDescriptorToApplyToStrokePathLock);
        generation = m_currentInvalidateMagicNumberForFinalPath;
        if (m_cachedFinalPathDescriptorToApplyToStrokePathMagicNumber == generation) {
            // Already current (a synchronous request may have made it): nothing to retry.
            stopFinalPathTimer();
            return;
        }
    }
    // Starting now would block this thread on the semaphore until the running union ends, so the
    // timer is set again and the attempt is made later.
    if (m_isCurrentlyRebuilding.load()) {
        updateCachedFinalPathDescriptorToApplyToStrokePath(true);
        return;
    }
    runFinalPathRebuild(true, generation);
}

// Blocks until the merged outline for the current points is ready. After a teardown nothing is
// rebuilt, so only a result that is already current can come back.
Brush::PathDescriptorPointer Brush::finalPathDescriptorToApplyToStrokePath()
{
    updateCachedFinalPathDescriptorToApplyToStrokePath(false);
    return currentCachedFinalPathDescriptor();
}

// --- Drawing ------------------------------------------------------------------------------------------

void Brush::drawInContextInCanvas(MNBaseDrawingContext& context, MNDocumentCanvasViewServices*)
{
    // Requests the triangles as well, since the fills below need them. Leaving early without an
    // outline happens before the layer opens, so begin and end stay paired.
    PathDescriptorList pieces;
    const auto main = createPathDescriptorAndReturnAuxilliaryPathDescriptors(&pieces, m_isInLiveUpdates, true);
    if (!main)
        return;
    platform::Rect bounds = main->boundsOfPath();
    for (const auto& piece : pieces) {
        const platform::Rect b = piece ? piece->boundsOfPath() : platform::Rect();
        // Null or empty pieces are left out, so their zero rect at the origin cannot stretch the
        // layer's bounds.
        if (b.size.width > 0 && b.size.height > 0)
            bounds = platform::rectUnion(bounds, b);
    }
    // The pieces overlap: drawn into one transparency layer they show as one flat shape.
    context.beginTransparencyLayerWithTransparencyWithBlendModeInRect(0.3, 0, bounds);
    const platform::Color red = platform::Color::rgb(1, 0, 0, 1);
    // While the stroke grows, the triangles were prepared for the small pieces, not for the whole
    // outline, so those are drawn; the whole outline is used when there are none.
    if (m_isInLiveUpdates && !m_cachedMainOutlinePiecesForLiveUpdates.empty())
        for (const auto& piece : m_cachedMainOutlinePiecesForLiveUpdates)
            context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(piece, red, 1, 0);
    else
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(main, red, 1, 0);
    for (const auto& piece : pieces)
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(piece, red, 1, 0);
    context.endTransparencyLayer();
}
