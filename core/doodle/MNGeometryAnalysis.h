#pragma once

// The geometry service of the doodle mode. The in-progress brush cleans a recorded stroke with it
// (resampling, smoothing, straight stretches and corners, a rebuild from lines and Bezier curves)
// and recognises shapes (crossings, orientation, end directions, matching against a guessed
// rectangle or ellipse); the brush outline joins consecutive brush stamps by their common
// tangents; the doodle path turns its runs into smoothed Bezier outlines; the tools smooth and
// resample point lists.
//
// Every operation works on MNGeometryAnalysisState point lists with their index wrapping. The
// object keeps no state: make one per analysis job, teardown does nothing. No operation reports
// an error: a missing state, too few points, parallel lines, a zero direction or coinciding
// centres give the "missing" answer each operation names (nothing, false, an empty list,
// kMNGeometryNotFound, the zero vector or kMNGeometryMissingValue) and change no state.
//
// Sources: MNGeometryAnalysis.cpp (resampling, lengths, smoothing, Bezier fitting),
// _Straights.cpp (rebuilding with straights and corners, straight-line error, rays, corner
// candidates and their selection), _Intersections.cpp (crossings and their duplicate removal),
// _Directions.cpp (orientation, end directions, closest and farthest points, common tangents),
// _Matching.cpp (matching error, confidence, the rectangle from four corners).
//
// Single precision is used exactly where the numbers depend on it: the whole parts of length
// ratios (resampling, ray bins), the point-to-line distances of the straight-line error, of
// the rays, of the exact touches, of the tangent search and of the matching error.

#include "core/doodle/MNGeometryAnalysisEdgeInformation.h"
#include "core/doodle/MNGeometryAnalysisIntersectionInformation.h"
#include "core/doodle/MNGeometryAnalysisState.h"
#include "core/doodle/MNGeometryAnalysisStraightLineInformation.h"
#include "core/helpers/FitCurves.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Corner candidates keyed by their point index plus one, as the brush builds the map.
using MNGeometryAnalysisEdgeInformationMap = std::unordered_map<std::int64_t, MNGeometryAnalysisEdgeInformation>;

class MNGeometryAnalysis : public platform::Object {
public:
    // A crossing counts up to this far (in segment parameter) beyond a segment's ends.
    static constexpr double kCrossingParameterTolerance = 0.005;
    // Crossings closer than this to the first or last point of the first state are the stroke's
    // ends touching themselves, not crossings.
    static constexpr double kCrossingEndPointDistance = 0.001;
    // Length of the rays fitted on either side of a corner candidate, and the smallest turn that
    // makes a candidate (degrees).
    static constexpr double kEdgeRayLength = 25.0;
    static constexpr double kMinimumEdgeAngle = 10.0;

    MNGeometryAnalysis() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNGeometryAnalysis> create();
    void init() {}
    // Nothing to release.
    void teardown() override;

    // ---------------------------------------------------------------------------------------
    // Resampling, lengths, smoothing, Bezier fitting (MNGeometryAnalysis.cpp)

    // Inserts evenly spaced points into every segment longer than d (the whole part of
    // length / d, in single precision, new points per segment); a closed state also gets its
    // closing segment resampled and ends with its first point repeated. Segments of length d or
    // less stay as they are.
    void increasePointCountWithMinimumDistanceInState(double minimumDistance,
                                                      const MNGeometryAnalysisStatePointer& state) const;
    // The polyline length through the points location ... location + length - 1 (limited to the
    // state, no wrapping); 0 for a missing state.
    static double lengthOfPointsInStateInRange(const MNGeometryAnalysisStatePointer& state, std::int64_t location,
                                               std::int64_t length);
    // Moving average over i - w ... i + w: wrapped in a closed state (whose last point then
    // becomes its first), shrinking near the ends of an open state (whose end points stay). A
    // window of 0 changes nothing.
    static void simpleSmoothPointsInStateWithSmoothWindowSize(const MNGeometryAnalysisStatePointer& state,
                                                              std::int64_t smoothWindowSize);
    // Densifies the points to steps of at most about 2, fits cubic Bezier curves (four points per
    // curve: start, two controls, end) and pins the ends to the input's. Fewer than two points,
    // or a fit that never finds a curve, give an empty list. When asked, `usedPointRanges`
    // receives per curve the range of input indices it covers.
    static std::vector<platform::Point>
    generateSmoothBezierCGPointsFromCGPointValuesWithSmoothErrorAndSmoothWindowSizeAndPathIsClosedAndReturnUsedPointRanges(
        const std::vector<platform::Point>& points, double smoothError, std::int64_t smoothWindowSize,
        bool pathIsClosed, std::vector<FitCurveRange>* usedPointRanges);

    // ---------------------------------------------------------------------------------------
    // Straights and corners (MNGeometryAnalysis_Straights.cpp)

    // Rebuilds the stroke: every straight stretch becomes its chord sampled at most d apart,
    // every stretch between straights and corners a smooth Bezier curve resampled about d apart,
    // corners stay sharp, and a closed stroke starts as near as possible to where it started.
    void smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
        const MNGeometryAnalysisStatePointer& state, double smoothError, std::int64_t smoothWindowSize,
        double minimumDistanceBetweenPoints,
        const std::vector<MNGeometryAnalysisStraightLineInformation>& straightLineInformations,
        const std::vector<MNGeometryAnalysisEdgeInformation>& edgeInformations) const;
    // The length-weighted mean distance of the points from ... to (wrapped) from their chord,
    // divided by the stretch length: 0 for a straight stretch, the same at any size.
    // kMNGeometryMissingValue when it cannot be computed (no such points, no length, coinciding
    // ends).
    double calculateErrorToStraightLineFromPointIndexToPointIndexInState(
        std::int64_t fromIndex, std::int64_t toIndex, const MNGeometryAnalysisStatePointer& state) const;
    // Fits a ray of about `length` from the point at `index`, walking forwards (or backwards when
    // reverse), near points weighing more. False when the walk covers 0.2 length or less. The
    // end point lies at the walked length; the error is the start-weighted mean distance of the
    // walked points from the ray. Every output may be null.
    bool rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
        std::int64_t index, double length, bool reverseDirection, platform::Point* returnRayStartPoint,
        platform::Point* returnRayEndPoint, double* returnError, const MNGeometryAnalysisStatePointer& state) const;
    // A corner candidate at the point: both rays of length 25 exist and turn by 10 degrees or more.
    std::optional<MNGeometryAnalysisEdgeInformation>
    findPossibleEdgeAtPointIndexInState(std::int64_t index, const MNGeometryAnalysisStatePointer& state) const;

    // Corner quality. Badness = (leftError + rightError) / (|angle| * 0.0025 * sqrt|angle|):
    // sharper corners tolerate larger ray errors. Quality = 1 - badness, limited to 0 ... 1.
    static double badnessOfEdgeInformation(const MNGeometryAnalysisEdgeInformation& edge);
    static double qualityOfEdgeInformation(const MNGeometryAnalysisEdgeInformation* edge);
    // quality(a) > quality(b); a missing candidate has quality 0.
    bool edgeInformationIsBetterThanEdgeInformation(const MNGeometryAnalysisEdgeInformation* a,
                                                    const MNGeometryAnalysisEdgeInformation* b) const;
    // Whether a better candidate than `edge` lies within `distanceToCheck` of arc length, walking
    // backwards (running left) or forwards from it. The map is keyed by point index + 1; the
    // candidate at edge's own index is edge itself. The list of all candidates is not used.
    bool anyEdgeInformationsBetterThanEdgeInformationsInEdgeInformationWithPointIndexToEdgeInformationMapWithDistanceToCheckAndRunningLeftInState(
        const MNGeometryAnalysisEdgeInformation& edge, const std::vector<MNGeometryAnalysisEdgeInformation>& all,
        const MNGeometryAnalysisEdgeInformationMap& pointIndexToEdgeInformationMap, double distanceToCheck,
        bool runningLeft, const MNGeometryAnalysisStatePointer& state) const;
    // A candidate survives when its badness is below 1 and no better one lies within
    // 4 * badness + 1 on either side: only the best corner of a small neighbourhood survives.
    bool edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(
        const MNGeometryAnalysisEdgeInformation* edge, const std::vector<MNGeometryAnalysisEdgeInformation>& all,
        const MNGeometryAnalysisEdgeInformationMap& pointToCornerSegmentMap,
        const MNGeometryAnalysisStatePointer& state) const;

    // ---------------------------------------------------------------------------------------
    // Crossings (MNGeometryAnalysis_Intersections.cpp). For a segment A -> B and a segment or
    // line C -> D, r = B - A, s = D - C: r x s exactly 0 is parallel (no crossing); otherwise
    // u = ((C - A) x s) / (r x s) along A -> B, v = ((C - A) x r) / (r x s) along C -> D, and
    // the crossing point is A + clamp(u, 0, 1) r.

    // Crossings of the state's segments (not its closing segment) with the line through P and Q;
    // asLine false tests the whole infinite line, true only the segment P -> Q. Duplicates at
    // shared vertices removed.
    std::vector<MNGeometryAnalysisIntersectionInformation> findIntersectionsOfStateWithRayFromPointToRayWithPointEvaluateAsLine(
        const MNGeometryAnalysisStatePointer& state, platform::Point fromPoint, platform::Point toPoint,
        bool evaluateAsLine) const;
    // Segment crossings of the two states (the same state finds its self-crossings), then exact
    // touches of the second state's points on the first state's segments (two informations per
    // touch), in the order of the plain pairwise loops; duplicates removed. With a bail count
    // b > 0 the search stops as soon as more than b informations are found.
    std::vector<MNGeometryAnalysisIntersectionInformation> findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(
        const MNGeometryAnalysisStatePointer& state1, const MNGeometryAnalysisStatePointer& state2,
        std::int64_t bailAfterFoundIntersectionCount) const;
    // Removes the same crossing found twice on one segment, and one crossing reported on both
    // segments that meet at a vertex.
    void cleanupIntersectionInformations(std::vector<MNGeometryAnalysisIntersectionInformation>& informations) const;

    // ---------------------------------------------------------------------------------------
    // Orientation, directions, closest and farthest points, tangents (_Directions.cpp)

    // Whether the summed turning angle is positive: clockwise on a screen whose y axis points
    // down. The points are read as a closed polygon whatever the flag says. False for a missing
    // state or one of at most 2 points.
    bool isClosedStateInClockwiseOrientation(const MNGeometryAnalysisStatePointer& state) const;
    // The vector from the first (start) or last point to the point at `length` along the stroke
    // (or to the other end when the stroke is shorter); the closing segment is not used. The
    // zero vector for fewer than two points or a length that is not positive.
    platform::Point approximateDirectionOfRunAtStartWithLengthToUseForApproximationInState(
        bool atStart, std::int64_t lengthToUseForApproximation, const MNGeometryAnalysisStatePointer& state) const;
    // The nearest point's index (the first on ties); kMNGeometryNotFound without points.
    std::int64_t closestPointIndexInStateToPoint(const MNGeometryAnalysisStatePointer& state,
                                                 platform::Point point) const;
    // The point with the largest projection onto the direction (the first on ties). False for a
    // zero direction or no points. Both outputs may be null.
    static bool findFarestInStateForDirectionVectorReturnPointReturnPointIndex(
        const MNGeometryAnalysisStatePointer& state, platform::Point directionVector, platform::Point* returnPoint,
        std::int64_t* returnPointIndex);
    // Whether the line from point `index` of the closed state to `otherTangentPoint` is a valid
    // tangent: neither neighbour of the point lies strictly on the side `validSideOfTangent`
    // (+1 or -1, negated when flipped) of it.
    bool isTangentValidInStateThroughPointAtIndexInStateAndOtherTangentPointWithValidSideOfTangentValidSideNeedsToBeFlipped(
        const MNGeometryAnalysisStatePointer& state, std::int64_t index, platform::Point otherTangentPoint,
        std::int32_t validSideOfTangent, bool validSideNeedsToBeFlipped) const;
    // The common tangent of two closed outlines (brush stamps) on the side the direction points
    // to: walks out from both outlines' farthest points in that direction, in growing blocks of a
    // tenth of each outline, and answers the first pair of points whose joining line is a valid
    // tangent of both. The walk direction assumes outlines that run clockwise (y up), as the
    // shape tools make their stamps. False when there is none, an outline has 2 points or fewer, the direction
    // is zero or the centres coincide.
    bool findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
        const MNGeometryAnalysisStatePointer& state1, platform::Point centerPoint1,
        const MNGeometryAnalysisStatePointer& state2, platform::Point centerPoint2, platform::Point direction,
        platform::Point* returnTangentOnState1, platform::Point* returnTangentOnState2) const;

    // ---------------------------------------------------------------------------------------
    // Shape matching (_Matching.cpp)

    // The length-weighted mean distance of the first state's segments from the second state's
    // points, in canvas units; kMNGeometryMissingValue when a state has fewer than 2 points or
    // the first has no length.
    double errorMatchingState1ToState2(const MNGeometryAnalysisStatePointer& state1,
                                       const MNGeometryAnalysisStatePointer& state2) const;
    // 1 / max(1, e * bias) with e the smaller of the two matching errors that exist; 0 when
    // neither does.
    double calculateConfidenceForState1MatchingState2BiasFactor(const MNGeometryAnalysisStatePointer& state1,
                                                                const MNGeometryAnalysisStatePointer& state2,
                                                                double biasFactor) const;
    // The rectangle whose sides pass through the side midpoints of the quadrilateral of the four
    // corners (in stroke order), two sides perpendicular to the axis between the first and third
    // side midpoints; resampled to steps of at most 5, started at the point nearest the stroke's
    // first point, turned in the stroke's direction and closed. Null when the first and third
    // side midpoints coincide.
    MNGeometryAnalysisStatePointer rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(
        platform::Point firstEdge, platform::Point secondEdge, platform::Point thirdEdge, platform::Point fourthEdge,
        const MNGeometryAnalysisStatePointer& originalState) const;
};
