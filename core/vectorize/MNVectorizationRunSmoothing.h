#pragma once

// Smoothing one run of pixel corners in place: the run is cut into pieces at corners that must
// stay sharp (pixel zig-zags first absorbed into the straight stretches around them), each piece
// becomes a straight line or a chain of cubic curves by the curve smoothing factor (0 never
// curves, 1 curves every piece that is not exactly straight), and the corners that remain anchors
// are marked used. Handles go into the corners' control-point maps keyed by the neighbouring
// anchor, so both regions along the run draw the same curve, each in its own direction.

#include "core/vectorize/MNVectorizationTracing.h"

#include <cstdint>
#include <vector>

struct MNVectorizationPointRecord {
    double x = 0, y = 0;
    double stepX = 0, stepY = 0;
    std::int32_t direction = -1; // 0 up, 1 right, 2 down, 3 left, -1 other or last
    std::int32_t repairCount = 0;
    std::uint8_t forcedEdge = 0;
    std::uint8_t noAngleEdge = 0;
};

struct MNVectorizationRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend bool operator==(const MNVectorizationRange&, const MNVectorizationRange&) = default;
};

class MNVectorizationRunSmoothing {
public:
    MNVectorizationRunSmoothing(MNVectorizationTracing& tracing, double curveSmoothingFactor)
        : m_tracing(tracing), m_factor(curveSmoothingFactor)
    {
    }

    // Smooths every run in list order; `progress(i, count)` before runs at multiples of 100,
    // `stop()` between runs.
    template <class Stop, class Progress> void smoothAllRuns(const Stop& stop, const Progress& progress)
    {
        const std::size_t count = m_tracing.runs.size();
        for (std::size_t i = 0; i < count && !stop(); ++i) {
            if (i % 100 == 0)
                progress(i, count);
            smoothRun(m_tracing.runs[i]);
        }
    }
    void smoothRun(cornerPointRunStruct& run);

    std::vector<MNVectorizationPointRecord> pointsOfRun(const cornerPointRunStruct& run) const;
    static void detectAndRepairSmallCornerAtStartAndEndInPointsWithPointsCount(std::vector<MNVectorizationPointRecord>& points);
    static bool detectAndRepairDownBeforeUpZigZagInPoints(std::vector<MNVectorizationPointRecord>& points, std::int64_t index,
                                                          std::int64_t& newIndex);
    static bool detectAndRepairSharpEdgeWithOneInsetInPoints(std::vector<MNVectorizationPointRecord>& points, std::int64_t index,
                                                             std::int64_t& newIndex);
    static bool detectAndRepairSmallZigZagInPoints(std::vector<MNVectorizationPointRecord>& points, std::int64_t index,
                                                   std::int64_t& newIndex);
    static bool detectAndRepairLargeZigZagInPoints(std::vector<MNVectorizationPointRecord>& points, std::int64_t index,
                                                   std::int64_t& newIndex);
    // All four repairs over the run, as the smoothing applies them.
    static void repairZigZags(std::vector<MNVectorizationPointRecord>& points);
    static std::vector<MNVectorizationRange> findRangesInPoints(const std::vector<MNVectorizationPointRecord>& points);
    static std::vector<std::int64_t> findEdgeIndexesInPoints(const std::vector<MNVectorizationPointRecord>& points,
                                                            const std::vector<MNVectorizationRange>& ranges);
    static bool isEdgeInPointsBetweenRange1AndRange2(const std::vector<MNVectorizationPointRecord>& points, MNVectorizationRange first,
                                                     MNVectorizationRange second);
    double errorToStraightLineInRun(const cornerPointRunStruct& run, MNVectorizationRange range) const;
    bool requiresMoreThanTwoPointsInRunWithPolygonInformation(const cornerPointRunStruct& run, const polygonInfoStruct& polygon) const;
    void convertToStraightLineInRun(cornerPointRunStruct& run, MNVectorizationRange range, bool moreThanTwoPointsRequired);
    void smoothPointsAsBezierCurvesInRun(cornerPointRunStruct& run, MNVectorizationRange range, bool moreThanTwoPointsRequired);

private:
    MNVectorizationTracing& m_tracing;
    double m_factor;
};
