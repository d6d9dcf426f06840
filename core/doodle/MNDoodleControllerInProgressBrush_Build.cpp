// The finished stroke's shape: the samples' statistics and state (closed when nearly closed),
// its corners, straight stretches and self-crossings, a guessed rectangle and ellipse, the
// automatic choice of the type, and the adjusted points the outline is built from.

#include "core/doodle/MNDoodleControllerInProgressBrush.h"

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using platform::Point;
using Brush = MNDoodleControllerInProgressBrush;

namespace {

// Points no more than 0.0001 apart count as the same, since the squared distance is compared with
// 1e-8. (0, 0) and (0.00005, 0) match, while (0, 0) and (0.001, 0) do not.
bool samePoint(Point a, Point b)
{
    // The exact comparison below matters for equal infinite coordinates, whose difference is NaN
    // and would fail the distance test.
    const double dx = a.x - b.x, dy = a.y - b.y;
    return (a.x == b.x && a.y == b.y) || dx * dx + dy * dy <= 1e-8;
}

// The last argument is a number of points and not an end index, so the stretch from `hi` to the
// end of `n` points is asked for as `hi, n - hi`.
double len(const MNGeometryAnalysisStatePointer& state, std::int64_t from, std::int64_t count)
{
    return MNGeometryAnalysis::lengthOfPointsInStateInRange(state, from, count);
}

// The end segments' crossing: first -> es against last -> ee.
bool endExtensionsCross(Point first, Point es, Point last, Point ee, Point* crossing)
{
    // Works in the frame of the first segment: `u` is its unit direction, and `s0` and `s1` are
    // the signed distances of the second segment's ends from the line through it.
    const Point v(es.x - first.x, es.y - first.y);
    const double length = std::hypot(v.x, v.y);
    // Written as a negation so that a NaN length is rejected together with zero, before the
    // division.
    if (!(length > 0))
        return false;
    const Point u(v.x / length, v.y / length);
    const double s0 = (last.x - first.x) * u.y - (last.y - first.y) * u.x;
    const double s1 = (ee.x - first.x) * u.y - (ee.y - first.y) * u.x;
    // The second segment has to change sides of the line. Zero counts as the non-negative side, so
    // segments that run parallel or lie on the line are rejected and `s0 - s1` below cannot be
    // zero.
    if (!((s0 >= 0 && s1 < 0) || (s0 < 0 && s1 >= 0)))
        return false;
    // With s0 = 3 and s1 = -1 the crossing lies at t = 0.75, three quarters of the way from `last`
    // to `ee`.
    const double t = s0 / (s0 - s1);
    const Point x(last.x + t * (ee.x - last.x), last.y + t * (ee.y - last.y));
    // The test so far treated the first segment as an endless line; the projection onto `u` limits
    // the hit to the stretch between `first` and `es`.
    const double along = (x.x - first.x) * u.x + (x.y - first.y) * u.y;
    if (along < 0 || along > length)
        return false;
    *crossing = x;
    return true;
}

// Putting the same point at both ends makes the first and last points exactly equal, which is how
// a closed run is stored here.
void closeWith(std::vector<Point>& points, Point crossing)
{
    points.insert(points.begin(), crossing);
    points.push_back(crossing);
}

// Closes a nearly closed stroke (crossing tails cut, ends extended to meet, or the gap bridged);
// true when it closed.
bool closeIfNearlyClosed(const MNGeometryAnalysis& analysis, const MNGeometryAnalysisStatePointer& shared, bool tryToClose)
{
    // The work is done on a copy of the points and the state is written in `finish` alone, so a
    // false result leaves the caller's state as it was.
    MNGeometryAnalysisState& state = *shared;
    std::vector<Point> points = state.pointsVector();
    const auto n = std::int64_t(points.size());
    if (n < 3)
        return false;
    const double total = len(shared, 0, n);
    const auto crossings = analysis.findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(shared, shared, 4);
    if (crossings.size() > 5)
        return false;
    const auto finish = [&](std::vector<Point> closed) {
        state.setPoints(closed);
        state.setIsClosedRun(true);
        return true;
    };
    // These attempts cut or extend the ends and run only when closing is asked for. They go from
    // the least invasive case to the others, and the first that fits returns. A positive total is
    // needed because the lengths are divided by it.
    if (tryToClose && total > 0) {
        if (crossings.size() == 2) {
            const auto i1 = crossings[0].intersectionStartPointIndexInState1;
            const auto i2 = crossings[0].intersectionStartPointIndexInState2;
            const auto lo = std::min(i1, i2), hi = std::max(i1, i2);
            const double head = len(shared, 0, lo), tail = len(shared, hi, n - hi);
            // The loose ends outside the crossing may make up less than 5% of the stroke. With a
            // total of 1000, a head of 20 and a tail of 25 give 0.045 and are cut off; 30 and 25
            // give 0.055 and are kept.
            if ((head + tail) / total < 0.05 && lo >= 0 && hi < n) {
                // Segment k runs from point k - 1 to point k: the points lo ... hi - 1 lie between.
                std::vector<Point> kept(points.begin() + lo, points.begin() + hi);
                // When both indices are equal no point lies between them, and the code goes on to
                // the next attempts instead of closing an empty run.
                if (!kept.empty()) {
                    closeWith(kept, crossings[0].intersectionPoint);
                    return finish(kept);
                }
            }
        }
        // The direction is taken over 2.5% of the length, cut to a whole number: 25 for a stroke
        // of 1000, and 0 for one shorter than 40.
        const auto r = std::int64_t(0.025 * total);
        const Point dS = analysis.approximateDirectionOfRunAtStartWithLengthToUseForApproximationInState(true, r, shared);
        const Point dE = analysis.approximateDirectionOfRunAtStartWithLengthToUseForApproximationInState(false, r, shared);
        const Point first = points.front(), last = points.back();
        // Both ends are lengthened by stepping four times the direction vector backwards from the
        // end point.
        const Point es(first.x - 4 * dS.x, first.y - 4 * dS.y), ee(last.x - 4 * dE.x, last.y - 4 * dE.y);
        // The four points must differ pairwise. A zero direction makes `es` equal `first` or `ee`
        // equal `last`, which leaves no ray to intersect and skips the attempts that depend on
        // one.
        const bool distinct = !samePoint(first, es) && !samePoint(first, last) && !samePoint(first, ee) &&
                              !samePoint(es, last) && !samePoint(es, ee) && !samePoint(last, ee);
        Point crossing;
        if (distinct && endExtensionsCross(first, es, last, ee, &crossing)) {
            closeWith(points, crossing);
            return finish(points);
        }
        // Hits are put in order along the stroke, because the loops below let the first usable one
        // decide.
        const auto sorted = [](std::vector<MNGeometryAnalysisIntersectionInformation> found) {
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                if (a.intersectionStartPointIndexInState1 != b.intersectionStartPointIndexInState1)
                    return a.intersectionStartPointIndexInState1 < b.intersectionStartPointIndexInState1;
                return a.intersectionStartPointTInState2 < b.intersectionStartPointTInState2;
            });
            return found;
        };
        if (distinct) {
            for (const auto& y : sorted(analysis.findIntersectionsOfStateWithRayFromPointToRayWithPointEvaluateAsLine(shared, first, es, true))) {
                // The ray starts at the stroke's first point, so it touches the first segment
                // there. Such a hit says nothing about closing and is passed over.
                if (y.intersectionStartPointIndexInState1 == 1 && y.intersectionStartPointTInState1 < 0.1)
                    continue;
                const auto k = y.intersectionStartPointIndexInState1;
                // The part from the hit to the end is cut if it is under 30% of the length. In a
                // 200-point stroke hit at index 180, points 0 to 179 stay and the crossing is
                // added at both ends.
                if (k >= 0 && k < n && len(shared, k, n - k) / total < 0.3) {
                    std::vector<Point> kept(points.begin(), points.begin() + k);
                    closeWith(kept, y.intersectionPoint);
                    return finish(kept);
                }
                // Only the first hit that was not passed over is tried; if too much would be cut,
                // later ones are not considered.
                break;
            }
            // The mirror image for the other end: the ray leaves the last point, the touch on the
            // final segment is passed over, and the points before the hit are dropped.
            for (const auto& y : sorted(analysis.findIntersectionsOfStateWithRayFromPointToRayWithPointEvaluateAsLine(shared, last, ee, true))) {
                if (y.intersectionStartPointIndexInState1 == n - 1 && y.intersectionStartPointTInState1 > 0.9)
                    continue;
                const auto k = y.intersectionStartPointIndexInState1;
                if (k >= 0 && k < n && len(shared, 0, k) / total < 0.3) {
                    std::vector<Point> kept(points.begin() + k, points.end());
                    closeWith(kept, y.intersectionPoint);
                    return finish(kept);
                }
                break;
            }
        }
    }
    // The last resort moves the last point onto the first without adding any. For a total of 400
    // the gap must be under 20; unless closing was asked for it must also be under 10, so a gap of
    // 15 closes only on request.
    const double gap = std::hypot(points.front().x - points.back().x, points.front().y - points.back().y);
    if (gap < 0.05 * total && (tryToClose || gap < 10)) {
        points.back() = points.front();
        return finish(points);
    }
    return false;
}

} // namespace

// The steps depend on their order: closing fixes the points that corners are searched in, corners
// bound the straight stretches, and both gate the rectangle and ellipse guesses that the automatic
// choice weighs. It ends by rebuilding the adjusted points, so callers need not do so.
void Brush::rebuildShapeStatesAfterInitialPointsHaveBeenAltered()
{
    // 1. Statistics and the state of distinct sample locations.
    m_bestEdgeInformations.clear();
    // Steps 3 and 4 append to their lists, so results of an earlier run have to be cleared here.
    m_straightLineInformations.clear();
    m_intersectionInformations.clear();
    m_unalteredState.reset();
    m_guessedRectangleState.reset();
    m_guessedRectangleStateConfidence = 0;
    double pressureSum = 1, factoredSum = 1;
    m_hasAnyAltitudeOrOrientationInformation = false;
    m_squaredLengthOfUnalteredState = 0;
    const double f = m_brushTool ? m_brushTool->penPressureFactor() : 1;
    std::vector<Point> distinct;
    distinct.reserve(m_initialBrushPoints.size());
    for (std::size_t i = 0; i < m_initialBrushPoints.size(); ++i) {
        const auto& sample = *m_initialBrushPoints[i];
        pressureSum += sample.originalPressure;
        // The factor blends between full pressure and the sampled one: with f = 0.5 a pressure of
        // 0.4 counts as 0.7, and with f = 0 pressure has no effect.
        factoredSum += (1 - f) + f * sample.originalPressure;
        if (std::fabs(sample.originalAltitudeAngle - std::numbers::pi / 2) > 0.01)
            m_hasAnyAltitudeOrOrientationInformation = true;
        if (i > 0) {
            const Point d(sample.location.x - m_initialBrushPoints[i - 1]->location.x,
                          sample.location.y - m_initialBrushPoints[i - 1]->location.y);
            // This adds up the squares of the steps and is not the square of the total length:
            // three steps of 10 give 300, not 900.
            m_squaredLengthOfUnalteredState += d.x * d.x + d.y * d.y;
        }
        // The comparison is with the last point kept and not with the previous sample, so a slow
        // drift of tiny steps still yields a new point once it adds up to more than the tolerance.
        if (distinct.empty() || !samePoint(sample.location, distinct.back()))
            distinct.push_back(sample.location);
    }
    // The divisor is at least 1, which avoids dividing by zero when there are no samples.
    const double n = double(std::max<std::size_t>(m_initialBrushPoints.size(), 1));
    m_averagePressureInUnalteredState = pressureSum / n;
    m_averagePressureInUnalteredStateWithPenPressureFactorApplied = factoredSum / n;
    m_unalteredState = MNGeometryAnalysisState::createWithPoints(distinct, false);

    MNGeometryAnalysis analysis;
    const auto& state = m_unalteredState;
    // 2. Closing.
    closeIfNearlyClosed(analysis, state, m_adjustPointsTryToClosePath);
    // Count, closed flag and point pointer are read only after the closing step, as it may replace
    // the points in the state.
    const std::int64_t count = state->pointCount();
    const bool closed = state->isClosedRun();
    const Point* points = state->points();

    // 3. Corners.
    if (count >= 3) {
        // A closed run repeats its first point at the end. Leaving out the repeat keeps a corner
        // at the seam from being found twice.
        const int dup = closed && samePoint(points[0], points[count - 1]) ? 1 : 0;
        std::vector<MNGeometryAnalysisEdgeInformation> candidates;
        for (std::int64_t i = 0; i < count - dup; ++i)
            if (auto edge = analysis.findPossibleEdgeAtPointIndexInState(i, state))
                candidates.push_back(*edge);
        MNGeometryAnalysisEdgeInformationMap map;
        for (const auto& edge : candidates)
            map.emplace(edge.pointIndex + 1, edge);
        // Candidates are judged against one another, so the list and the map must be complete
        // before the first test and unchanged during the loop.
        for (const auto& edge : candidates)
            if (analysis.edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(&edge, candidates, map, state))
                m_bestEdgeInformations.push_back(edge);
    }
    // 4. Straight stretches.
    if (count >= 3 && (m_bestEdgeInformations.size() > 1 || !closed)) {
        // The stretches run between neighbouring boundaries: the corners, and for an open stroke
        // its two ends as well. A closed stroke with fewer than two corners has no such pairs.
        std::vector<std::int64_t> indices;
        if (!closed) {
            indices.push_back(0);
            indices.push_back(count - 1);
        }
        for (const auto& edge : m_bestEdgeInformations)
            indices.push_back(edge.pointIndex);
        std::sort(indices.begin(), indices.end());
        if (indices.size() > 1) {
            std::int64_t from = indices[0];
            // A closed stroke has one stretch more, from the last corner round to the first. Open
            // boundaries 0, 40 and 99 give two stretches; four corners of a closed stroke give
            // four.
            const std::size_t steps = indices.size() - 1 + (closed ? 1 : 0);
            for (std::size_t j = 1; j <= steps; ++j) {
                std::int64_t to = j < indices.size() ? indices[j] : indices[0];
                // The stretch over the seam gets an end index past the count: with 100 points and
                // corners at 10, 30 and 70 it runs from 70 to 110. The index is stored like that,
                // and only the point lookup wraps it back to 10.
                if (to < from)
                    to += count;
                const double err = analysis.calculateErrorToStraightLineFromPointIndexToPointIndexInState(from, to, state);
                if (err <= 0.02) {
                    MNGeometryAnalysisStraightLineInformation line;
                    line.fromIndex = from;
                    line.toIndex = to;
                    line.fromPoint = *state->pointAtIndex(closed ? from % count : from);
                    line.toPoint = *state->pointAtIndex(closed ? to % count : to);
                    line.error = err;
                    m_straightLineInformations.push_back(line);
                }
                from = to;
            }
        }
    }
    // 5. Self-crossings.
    m_intersectionInformations = analysis.findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(state, state, 40);

    // 6. Rectangle.
    const std::size_t corners = m_bestEdgeInformations.size();
    // An open stroke with three corners is taken as a rectangle begun at the fourth, so its start
    // point stands in as `c3`.
    if (count > 4 && ((corners == 4 && closed) || (corners == 3 && !closed))) {
        const Point c0 = m_bestEdgeInformations[0].point, c1 = m_bestEdgeInformations[1].point,
                    c2 = m_bestEdgeInformations[2].point;
        const Point c3 = corners == 4 ? m_bestEdgeInformations[3].point : points[0];
        const auto angle = [](Point a, Point b) {
            return std::fabs(HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(a, Point(0, 0), b));
        };
        // Only opposite sides are compared, c0-c1 with c2-c3 and c1-c2 with c3-c0. The angles at
        // the corners are not tested, so a slanted parallelogram also gets as far as the
        // confidence.
        if (angle({c1.x - c0.x, c1.y - c0.y}, {c3.x - c2.x, c3.y - c2.y}) < 10 &&
            angle({c2.x - c1.x, c2.y - c1.y}, {c0.x - c3.x, c0.y - c3.y}) < 10) {
            // Errors up to 10 give full confidence, 25 gives 0.4 and 400 gives 0.025, the least at
            // which a rectangle is still offered. A rectangle that could not be built gets -1 and
            // so loses to any that could.
            const auto confidence = [&](const MNGeometryAnalysisStatePointer& r) {
                if (!r)
                    return -1.0;
                const double e1 = analysis.errorMatchingState1ToState2(state, r);
                const double e2 = analysis.errorMatchingState1ToState2(r, state);
                const double e = std::min(e1, e2);
                return e == kMNGeometryMissingValue ? 0.0 : 1 / std::max(0.1 * e, 1.0);
            };
            // The fit is tried twice, with the corner order shifted by one so that a different
            // side leads; the more confident result wins, and a tie goes to the second.
            const auto a = analysis.rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(c0, c1, c2, c3, state);
            const auto b = analysis.rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(c1, c2, c3, c0, state);
            const double ca = confidence(a), cb = confidence(b);
            if (a || b) {
                const bool takeA = a && (!b || ca > cb);
                m_guessedRectangleState = takeA ? a : b;
                m_guessedRectangleStateConfidence = std::max(0.0, takeA ? ca : cb);
            }
        }
    }
    // 7. Ellipse.
    m_guessedEllipseState.reset();
    m_guessedEllipseStateConfidence = 0;
    // More than two corners or straight stretches rule out an ellipse, which also spares such
    // strokes the search over all pairs of points.
    if (count >= 3 && corners <= 2 && m_straightLineInformations.size() <= 2) {
        // The farthest pair, compared by squared distance (the same order, no square roots).
        double bigSquared = 0;
        Point p1, p2;
        for (std::int64_t i = 0; i < count; ++i)
            for (std::int64_t j = i + 1; j < count; ++j) {
                const double dx = points[i].x - points[j].x, dy = points[i].y - points[j].y;
                const double d2 = dx * dx + dy * dy;
                if (d2 > bigSquared) {
                    bigSquared = d2;
                    p1 = points[i];
                    p2 = points[j];
                }
            }
        const double big = std::sqrt(bigSquared);
        if (big > 1) {
            // The farthest pair is taken as the long axis and its middle as the centre. The line
            // through the centre at right angles to it then measures the width, as the largest
            // distance between two of its hits.
            const Point mid((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
            const Point axis(p1.x - p2.x, p1.y - p2.y);
            const auto hits = analysis.findIntersectionsOfStateWithRayFromPointToRayWithPointEvaluateAsLine(
                state, mid, Point(mid.x - axis.y, mid.y + axis.x), false);
            double small = 0;
            for (std::size_t i = 0; i < hits.size(); ++i)
                for (std::size_t j = i + 1; j < hits.size(); ++j)
                    small = std::max(small, std::hypot(hits[i].intersectionPoint.x - hits[j].intersectionPoint.x,
                                                       hits[i].intersectionPoint.y - hits[j].intersectionPoint.y));
            // A width needs two hits, and one of 1 or less would give an ellipse as flat as a
            // line.
            if (hits.size() >= 2 && small > 1) {
                const double rotation = HVGeometryHelper::angleOfRayXAndY(axis.x, axis.y);
                std::vector<Point> ellipse;
                ellipse.reserve(361);
                // One point per degree, with both 0 and 360 included so that the outline ends
                // where it began. For axes of 200 and 100, k = 90 lies 50 from the centre, across
                // the long axis.
                for (int k = 0; k <= 360; ++k) {
                    const double t = k * std::numbers::pi / 180;
                    const double x = big / 2 * std::cos(t), y = small / 2 * std::sin(t);
                    ellipse.emplace_back(mid.x + x * std::cos(rotation) - y * std::sin(rotation),
                                         mid.y + x * std::sin(rotation) + y * std::cos(rotation));
                }
                auto guess = MNGeometryAnalysisState::createWithPoints(ellipse, true);
                const auto nearest = analysis.closestPointIndexInStateToPoint(guess, points[0]);
                // The order is turned so that the guess begins near the stroke's own start.
                if (nearest != kMNGeometryNotFound)
                    std::rotate(ellipse.begin(), ellipse.begin() + nearest, ellipse.end());
                if (!analysis.isClosedStateInClockwiseOrientation(state))
                    std::reverse(ellipse.begin(), ellipse.end());
                // The guess was created early to look up the nearest index, so the reordered
                // points have to be handed to it again.
                guess->setPoints(ellipse);
                // Straight stretches and corners count against an ellipse. A match of 0.9 with one
                // stretch drops to 0.3, which is offered but not chosen automatically; with two
                // corners as well it drops to 0.075 and is not offered.
                double confidence = analysis.calculateConfidenceForState1MatchingState2BiasFactor(state, guess, closed ? 0.2 : 0.4);
                if (!m_straightLineInformations.empty())
                    confidence /= double(m_straightLineInformations.size() + 2);
                if (corners > 0)
                    confidence /= double(corners + 2);
                m_guessedEllipseState = guess;
                m_guessedEllipseStateConfidence = confidence;
            }
        }
    }
    // 8. The automatic choice, once per brush.
    if (!m_hasAlreadyAutoSelectSelectedShapeGuessType) {
        std::int32_t type = kShapeGuessTypeUnaltered;
        if (m_automaticallyGuessShapes) {
            // The count can reach this threshold only while the limit of 40 passed to the search
            // in step 5 stays above it.
            if (m_intersectionInformations.size() >= 31) {
                // A scribble: drawn as it is, for this brush only.
                m_smoothing = 0;
                // Closing has already run in this pass, so this takes effect at the next rebuild,
                // whereas the smoothing of 0 is used by the call at the end of this one.
                m_adjustPointsTryToClosePath = false;
            } else if (m_guessedRectangleState && m_guessedRectangleStateConfidence > 0.4) {
                type = kShapeGuessTypeRectangle;
            } else if (m_guessedEllipseState && m_guessedEllipseStateConfidence > 0.4) {
                type = kShapeGuessTypeEllipse;
            } else if (!m_bestEdgeInformations.empty() || !m_straightLineInformations.empty()) {
                type = kShapeGuessTypeSplitStraightsAndCurvesAndEdges;
            }
        }
        // This is set even when automatic guessing is off, so later rebuilds leave the selected
        // type alone here.
        m_hasAlreadyAutoSelectSelectedShapeGuessType = true;
        // The notifications must enclose the assignment, and they are sent only when the value
        // really changes.
        if (type != m_selectedShapeGuessType) {
            willChangeValueForKey("selectedShapeGuessType");
            m_selectedShapeGuessType = type;
            didChangeValueForKey("selectedShapeGuessType");
        }
    }
    rebuildAdjustedPointsFromSelectedStateType();
}

void Brush::validateSelectedShapeGuessTypeForNewUnalteredPoints()
{
    // The limits are well below the 0.4 needed for the automatic choice, so a selected shape
    // survives moderate changes to the stroke. They match those in `shapeGuessTypesOffered`; if
    // they differed, a type could be offered and then dropped at once.
    const bool fallBack =
        (m_selectedShapeGuessType == kShapeGuessTypeRectangle &&
         !(m_guessedRectangleState && m_guessedRectangleStateConfidence >= 0.025)) ||
        (m_selectedShapeGuessType == kShapeGuessTypeEllipse && !(m_guessedEllipseState && m_guessedEllipseStateConfidence >= 0.15)) ||
        (m_selectedShapeGuessType == kShapeGuessTypeSplitStraightsAndCurvesAndEdges && m_bestEdgeInformations.empty() &&
         m_straightLineInformations.empty());
    if (fallBack) {
        willChangeValueForKey("selectedShapeGuessType");
        m_selectedShapeGuessType = kShapeGuessTypeUnaltered;
        didChangeValueForKey("selectedShapeGuessType");
    }
}

// Works from the states and lists that the shape rebuild left behind, so a change of type or
// smoothing can be applied without analysing the stroke again.
void Brush::rebuildAdjustedPointsFromSelectedStateType()
{
    // Without a state there is nothing to check the selected type against, so it is left as it is
    // and only the points and cached paths are dropped.
    if (!m_unalteredState) {
        m_adjustedBrushPoints.clear();
        m_hasAdjustedBrushPoints = !m_isInLiveUpdates;
        invalidateCachedPaths();
        return;
    }
    validateSelectedShapeGuessTypeForNewUnalteredPoints();
    const double s = m_smoothing;
    MNGeometryAnalysisStatePointer state;
    if (m_selectedShapeGuessType == kShapeGuessTypeRectangle && m_guessedRectangleState) {
        state = m_guessedRectangleState;
    } else if (m_selectedShapeGuessType == kShapeGuessTypeEllipse && m_guessedEllipseState) {
        state = m_guessedEllipseState;
    } else {
        // Smoothing changes the points in place. The copy keeps the unaltered state as drawn, so
        // that repeated rebuilds do not smooth it further; the guessed shapes are used without
        // smoothing.
        state = std::static_pointer_cast<MNGeometryAnalysisState>(m_unalteredState->copy());
        const bool split = m_selectedShapeGuessType == kShapeGuessTypeSplitStraightsAndCurvesAndEdges;
        // Splitting takes the full path even at zero smoothing, because that is where the straight
        // stretches and corners are applied.
        if (!split && !(s > 0)) {
            MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(state, 2);
        } else {
            const double size = m_brushTool ? m_brushTool->size() : 20;
            // The minimum spacing follows the brush: size 20 at an average pressure of 0.5 gives
            // 1. Size 2 gives 0.1, which is raised to 0.5, or to 3 when the sum of squared steps
            // exceeds 4000000.
            double md = size * 0.1 * m_averagePressureInUnalteredStateWithPenPressureFactorApplied;
            if (m_squaredLengthOfUnalteredState > 4000000 && md < 3)
                md = 3;
            else
                md = std::clamp(md, 0.5, 10.0);
            MNGeometryAnalysis analysis;
            // At a smoothing of 0.5 the error is 13.5 and the window 16; at 0 they are 1 and 4.
            // Without splitting, empty lists are passed so that no stretch is straightened and no
            // corner held.
            analysis.smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
                state, 25 * s + 1, std::int64_t(24 * s + 4), md,
                split ? m_straightLineInformations : std::vector<MNGeometryAnalysisStraightLineInformation>(),
                split ? m_bestEdgeInformations : std::vector<MNGeometryAnalysisEdgeInformation>());
        }
    }
    m_adjustedBrushPoints = generateBrushPointsFromGeometryAnalysisStateAndInitialBrushPointsToTransferInfo(
        state, m_initialBrushPoints);
    m_hasAdjustedBrushPoints = true;
    // This has to follow the generation of the points, as it works on the new list, and it is told
    // whether the run is closed. A setting of 0.5 is passed as 30.
    calculateSmoothPressureAndOrientationInBrushPoints(m_adjustedBrushPoints, state->isClosedRun(),
                                                       m_penPressureAndOrientationSmoothing * 60);
    // The cached paths belong to the previous points and are dropped before the stroke path
    // descriptor is updated.
    invalidateCachedPaths();
    updateCachedFinalPathDescriptorToApplyToStrokePath(true);
}

// The unaltered type is not in the list, so an empty result means that no other shape fits. The
// strings are literals, which callers may keep without owning them.
std::vector<std::pair<std::int32_t, const char*>> MNDoodleControllerInProgressBrush::shapeGuessTypesOffered() const
{
    std::vector<std::pair<std::int32_t, const char*>> offered;
    if (!m_bestEdgeInformations.empty() || !m_straightLineInformations.empty())
        offered.emplace_back(kShapeGuessTypeSplitStraightsAndCurvesAndEdges,
                             "_MNDoodleControllerInProgressBrush_ShapeGuessType_SplitStraightsAndCurvesAndEdges");
    if (m_guessedRectangleState && m_guessedRectangleStateConfidence >= 0.025)
        offered.emplace_back(kShapeGuessTypeRectangle, "_MNDoodleController_GuessedShapes_Rectangle");
    if (m_guessedEllipseState && m_guessedEllipseStateConfidence >= 0.15)
        offered.emplace_back(kShapeGuessTypeEllipse, "_MNDoodleController_GuessedShapes_Ellipse");
    return offered;
}
