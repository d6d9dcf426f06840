// Resampling, lengths, moving-average smoothing and the smooth Bezier fitting.

#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using namespace mngeometry;

const platform::ClassInfo& MNGeometryAnalysis::classInfo()
{
    // The function-local static registers the class on the first call only; later calls return the
    // same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGeometryAnalysis>("MNGeometryAnalysis", platform::Object::classInfo()).registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGeometryAnalysis)

std::shared_ptr<MNGeometryAnalysis> MNGeometryAnalysis::create()
{
    auto analysis = std::make_shared<MNGeometryAnalysis>();
    analysis->init();
    return analysis;
}

void MNGeometryAnalysis::teardown()
{
    platform::Object::teardown();
}

void MNGeometryAnalysis::increasePointCountWithMinimumDistanceInState(double minimumDistance,
                                                                      const MNGeometryAnalysisStatePointer& state) const
{
    if (!state || !state->pointsStructArray())
        return;
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    auto result = MNGeometryAnalysisState::newPointsStructArray(n);
    // A distance that is not positive would split every segment without end.
    const bool splits = minimumDistance > 0 && std::isfinite(minimumDistance);
    // The extra visit of a closed state wraps to point 0, which resamples the closing segment and
    // repeats the first point at the end. Without the n > 0 test an empty closed state would reach
    // i % 0.
    const std::int64_t visits = state->isClosedRun() && n > 0 ? n + 1 : n;
    Point previous;
    for (std::int64_t i = 0; i < visits; ++i) {
        const Point current = p[i % n];
        if (i > 0 && splits) {
            const double length = distance(previous, current);
            if (length > minimumDistance) {
                // With a length of 10 and a minimum distance of 3, k is 3 and the new points lie
                // at 1/4, 2/4 and 3/4, so the steps are 2.5. Dividing by k + 1 keeps the new
                // points off both ends of the segment.
                const std::int64_t k = segmentSplitCount(length, minimumDistance);
                for (std::int64_t j = 1; j <= k; ++j)
                    appendPoint(*result, interpolate(previous, current, static_cast<double>(j) / static_cast<double>(k + 1)));
            }
        }
        appendPoint(*result, current);
        previous = current;
    }
    // Replaced only after the loop, because p reads the state's own points until then.
    state->setPointsStructArray(std::move(result));
}

double MNGeometryAnalysis::lengthOfPointsInStateInRange(const MNGeometryAnalysisStatePointer& state,
                                                        std::int64_t location, std::int64_t length)
{
    if (!state || !state->points())
        return 0;
    const std::int64_t n = state->pointCount();
    // The part of the range before point 0 is cut off, not shifted: location -2 with length 5
    // becomes location 0 with length 3, which measures two segments.
    if (location < 0) {
        length += location;
        location = 0;
    }
    if (location >= n || length <= 0)
        return 0;
    // Compares against n - location instead of adding first, so a huge length cannot overflow the
    // sum.
    const std::int64_t end = length > n - location ? n : location + length;
    const Point* p = state->points();
    double sum = 0;
    for (std::int64_t i = location + 1; i < end; ++i)
        sum += distance(p[i - 1], p[i]);
    return sum;
}

void MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(const MNGeometryAnalysisStatePointer& state,
                                                                       std::int64_t smoothWindowSize)
{
    // A window of no neighbours leaves every point where it is (also the last point of a closed
    // state, which the smoothing would otherwise pull onto the first).
    if (!state || !state->points() || smoothWindowSize <= 0)
        return;
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    // The limit bounds the work per point, which grows with 2w + 1 neighbours.
    const std::int64_t w = std::min(smoothWindowSize, kMaximumSmoothWindowSize);
    const bool closed = state->isClosedRun();
    // Averages go into a separate list so that each one reads the original neighbours, not ones
    // already smoothed.
    std::vector<Point> smoothed(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1)) {
            smoothed[i] = p[i];
            continue;
        }
        double x = 0, y = 0;
        std::int64_t used = 0;
        for (std::int64_t k = i - w; k <= i + w; ++k) {
            std::int64_t index = k;
            if (closed) {
                // The remainder of a negative number is negative or zero in C++, so with n = 10
                // index -1 stays -1 until n is added and gives 9.
                index %= n;
                if (index < 0)
                    index += n;
            } else if (k < 0 || k >= n) {
                continue;
            }
            x += p[index].x;
            y += p[index].y;
            ++used;
        }
        // Divides by the neighbours actually summed: in an open state of 10 points with w = 3,
        // point 1 averages the five points 0 to 4, not seven.
        smoothed[i] = Point(x / static_cast<double>(used), y / static_cast<double>(used));
    }
    // The first and last points are averaged over different windows, so they can drift apart;
    // copying the first closes the ring exactly again.
    if (closed && n >= 3 && !(smoothed[n - 1] == smoothed[0]))
        smoothed[n - 1] = smoothed[0];
    state->setPoints(smoothed);
}

std::vector<Point>
MNGeometryAnalysis::generateSmoothBezierCGPointsFromCGPointValuesWithSmoothErrorAndSmoothWindowSizeAndPathIsClosedAndReturnUsedPointRanges(
    const std::vector<Point>& points, double smoothError, std::int64_t smoothWindowSize, bool pathIsClosed,
    std::vector<FitCurveRange>* usedPointRanges)
{
    if (usedPointRanges)
        usedPointRanges->clear();
    if (points.empty())
        return {};
    // Densify to steps of at most about 2; each point remembers the input index that ends its
    // segment. The closing segment of a closed list is left alone.
    // Far-off points (outside input) would ask for millions: then every segment gets its share.
    double wanted = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const double half = distance(points[k - 1], points[k]) * 0.5;
        wanted += std::isfinite(half) ? std::floor(half) : 0;
    }
    // Scales every segment's extra points by the same factor, so the total stays within the limit
    // and long segments still get more than short ones. The floor below can only lower the sum.
    const double share = wanted > kMaximumDensifiedPoints ? kMaximumDensifiedPoints / wanted : 1;
    std::vector<Point> dense;
    std::vector<std::int64_t> inputIndexOfDense;
    dense.reserve(points.size() + static_cast<std::size_t>(std::min(wanted, kMaximumDensifiedPoints)));
    inputIndexOfDense.reserve(dense.capacity());
    dense.push_back(points[0]);
    inputIndexOfDense.push_back(0);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const double half = distance(points[k - 1], points[k]) * 0.5;
        // A segment of length 10 gets 5 extra points at full share, giving 6 steps of about 1.67;
        // one shorter than 2 gets none. A length that is not finite adds none, which also keeps it
        // out of the integer conversion.
        const std::int64_t extra = std::isfinite(half) ? static_cast<std::int64_t>(std::floor(std::floor(half) * share)) : 0;
        for (std::int64_t j = 1; j <= extra; ++j) {
            dense.push_back(interpolate(points[k - 1], points[k], static_cast<double>(j) / static_cast<double>(extra + 1)));
            inputIndexOfDense.push_back(static_cast<std::int64_t>(k));
        }
        dense.push_back(points[k]);
        inputIndexOfDense.push_back(static_cast<std::int64_t>(k));
    }
    if (dense.size() < 2)
        return {};

    // Fit; while no curve comes back, try again with half the error and half the window. A run
    // of points the fitter cannot use at all (every point the same) ends the retries.
    double error = smoothError;
    std::int64_t window = smoothWindowSize;
    std::vector<FitCurveRange> ranges;
    std::vector<Point> fit;
    for (int attempt = 0; attempt < kMaximumFitAttempts; ++attempt) {
        // Ranges from a failed attempt must not mix with those of the next one, since they are
        // matched to the curves that are finally returned.
        ranges.clear();
        fit = FitCurveSmoothWindow(dense, static_cast<std::int32_t>(std::clamp<std::int64_t>(window, INT32_MIN, INT32_MAX)),
                                   pathIsClosed, &ranges, error);
        if (fit.size() >= 4)
            break;
        error *= 0.5;
        // The window shrinks to 1 and stays there: 5, 2, 1, 1. The error keeps halving on every
        // attempt.
        window = window / 2 < 2 ? 1 : window / 2;
    }
    if (fit.size() < 4)
        return fit;

    // The fit need not hit the ends exactly. A closed outline gets its last point set to its first
    // so no gap remains; an open one gets the input's own first and last points back.
    if (pathIsClosed) {
        fit.back() = fit.front();
    } else {
        fit.front() = dense.front();
        fit.back() = dense.back();
    }
    if (usedPointRanges) {
        // The fitter's ranges count densified points, so both ends are translated back to input
        // indices. If points 0 and 1 lie 10 apart, a range over dense points 0 to 6 becomes
        // location 0, length 2; one starting at dense point 3 already starts at input index 1. The
        // clamps keep both lookups inside the table, and a range of length 0 counts as one point.
        const std::int64_t last = static_cast<std::int64_t>(dense.size()) - 1;
        for (const FitCurveRange& range : ranges) {
            const std::int64_t first = std::clamp<std::int64_t>(range.location, 0, last);
            const std::int64_t end =
                std::clamp<std::int64_t>(range.location + std::max<std::int64_t>(range.length, 1) - 1, first, last);
            const std::int64_t s = inputIndexOfDense[static_cast<std::size_t>(first)];
            const std::int64_t e = inputIndexOfDense[static_cast<std::size_t>(end)];
            usedPointRanges->push_back(FitCurveRange{s, e - s + 1});
        }
    }
    return fit;
}
