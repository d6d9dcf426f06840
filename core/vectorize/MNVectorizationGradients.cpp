/*
 * Fits a straight run of colour steps to each large enough region of a label map, then folds
 * neighbouring regions with agreeing fits into one. calculateGradientsForPolygons spreads the
 * regions over lanes; calculateMultiStepGradient gathers a region's pixels from its seed, scores
 * trial directions with testMultiStepGradient and stores the winner in the region's record.
 * mergePolygonsIfPossible works from those stored fits, so fitting has to come first. Merging
 * rewrites labels, seeds and pixel counts but not the steps, so a merged region carries its old
 * fit until it is fitted again. Fitting reads the label map that merging writes, so the two must
 * not overlap.
 */
#include "core/vectorize/MNVectorizationGradients.h"

#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <thread>

namespace vectorization {

namespace {

double dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

Vector2 minus(Vector2 a, Vector2 b)
{
    return {a.x - b.x, a.y - b.y};
}

// The midpoint of the two steps around f (0 ... 1) of a gradient of n steps.
std::array<double, 4> colorAt(const MultiStepGradientInfoStruct& g, double f)
{
    const auto n = g.stepCount();
    // The fraction is turned straight into a step index, so steps count as evenly spaced, and
    // there must be at least one. With 5 steps, f = 0.3 gives k = 1.2 and the mean of steps 1 and
    // 2, while f = 0.5 gives k = 2 and step 2 alone. Nothing is weighted by distance.
    const double k = f * double(n - 1);
    const auto low = std::size_t(std::clamp<std::int64_t>(std::int64_t(std::floor(k)), 0, n - 1));
    const auto high = std::size_t(std::clamp<std::int64_t>(std::int64_t(std::ceil(k)), 0, n - 1));
    std::array<double, 4> c;
    for (int i = 0; i < 4; ++i)
        c[std::size_t(i)] = (g.stepColors[low][std::size_t(i)] + g.stepColors[high][std::size_t(i)]) / 2;
    return c;
}

MultiStepGradientInfoStruct gradientOfPolygon(const polygonInfoStruct& p)
{
    MultiStepGradientInfoStruct g;
    g.startPoint = p.gradientStart;
    g.endPoint = p.gradientEnd;
    g.stepPositions = p.gradientStepPositions;
    g.stepColors = p.gradientStepColors;
    return g;
}

} // namespace

double angleBetweenLabColors(double a1, double b1, double a2, double b2)
{
    const double l1 = std::hypot(a1, b1), l2 = std::hypot(a2, b2);
    if (l1 == 0 || l2 == 0)
        return 0;
    // Rounding can carry the cosine of parallel vectors just past 1, where acos returns NaN; the
    // clamp prevents that.
    return std::acos(std::clamp((a1 * a2 + b1 * b2) / (l1 * l2), -1.0, 1.0));
}

double angleBetweenGradients(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2)
{
    const Vector2 a = minus(end1, start1), b = minus(end2, start2);
    const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    // A gradient without length has no direction. Answering with the widest angle makes it fail
    // the limit in mergePolygonsIfPossible, which never exceeds 50 degrees.
    if (la == 0 || lb == 0)
        return std::numbers::pi;
    return std::acos(std::clamp(dot(a, b) / (la * lb), -1.0, 1.0));
}

// Flood fill over the four direct neighbours, so pixels of the same label that touch only at a
// corner are not reached. The seed must carry the region's label; a label below 1 there gives an
// empty list. An explicit stack keeps large regions from exhausting the call stack.
std::vector<std::array<std::int32_t, 2>> pointsForSegment(std::int32_t seedX, std::int32_t seedY, const MNVectorizationTracing& t)
{
    std::vector<std::array<std::int32_t, 2>> points;
    const std::int32_t label = t.labelAt(seedX, seedY);
    if (label < 1)
        return points;
    std::vector<std::uint8_t> visited(std::size_t(t.w) * std::size_t(t.h), 0);
    std::vector<std::array<std::int32_t, 2>> stack {{seedX, seedY}};
    visited[std::size_t(seedY) * std::size_t(t.w) + std::size_t(seedX)] = 1;
    while (!stack.empty()) {
        const auto p = stack.back();
        stack.pop_back();
        points.push_back(p);
        const std::int32_t around[4][2] = {{p[0], p[1] - 1}, {p[0], p[1] + 1}, {p[0] - 1, p[1]}, {p[0] + 1, p[1]}};
        for (const auto& q : around) {
            // The neighbour may lie outside the picture, so this test has to come before visited
            // is indexed, and it relies on labelAt not answering with this label out there.
            if (t.labelAt(q[0], q[1]) != label)
                continue;
            auto& v = visited[std::size_t(q[1]) * std::size_t(t.w) + std::size_t(q[0])];
            if (!v) {
                // Marked when pushed rather than when popped, so a pixel reachable from several
                // sides enters the stack once and is listed once.
                v = 1;
                stack.push_back({q[0], q[1]});
            }
        }
    }
    return points;
}

// Lays an axis through c along d, averages source colours near each step and measures how far the
// result is from the source. The pictures hold four bytes per pixel in rows of width pixels. False
// means there is no usable axis, and error is then left unwritten.
bool testMultiStepGradient(Vector2 d, Vector2 c, double stepLength, const std::vector<std::array<std::int32_t, 2>>& points,
                           const std::uint8_t* source, const std::uint8_t* segmented, std::int32_t width,
                           const std::array<double, 4>& flatColor, MultiStepGradientInfoStruct& g, double& error)
{
    const double dd = dot(d, d);
    if (points.empty() || dd == 0)
        return false;
    double smallest = DBL_MAX, largest = -DBL_MAX;
    for (const auto& p : points) {
        // Position along d in units of d's own length, so d need not be normalised: with d = (2,
        // 0), a pixel 6 to the right gives 12 / 4 = 3, and c + 3d lands on it again. The extremes
        // become the ends of the axis.
        const double s = dot(minus({double(p[0]), double(p[1])}, c), d) / dd;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    const Vector2 start {c.x + smallest * d.x, c.y + smallest * d.y}, end {c.x + largest * d.x, c.y + largest * d.y};
    if (start.x == end.x && start.y == end.y)
        return false;
    const Vector2 axis = minus(end, start);
    const double length2 = dot(axis, axis), length = std::sqrt(length2);
    // One step about every stepLength pixels plus the closing one, held between 2 and 20. With a
    // stepLength of 10, a length of 45 gives 5 + 1 = 6 steps 9 pixels apart; beyond 190 the cap
    // applies and the spacing grows instead.
    std::int64_t n = std::int64_t(std::ceil(length / stepLength)) + 1;
    if (n < 3)
        n = 2;
    if (n > 20)
        n = 20;
    g.startPoint = start;
    g.endPoint = end;
    g.stepPositions.resize(std::size_t(n));
    for (std::int64_t k = 0; k < n; ++k)
        g.stepPositions[std::size_t(k)] = double(k) / double(n - 1);
    std::vector<std::array<double, 4>> sums(std::size_t(n), {0, 0, 0, 0});
    std::vector<std::int64_t> samples(std::size_t(n), 0);
    std::int64_t opaque = 0;
    for (const auto& p : points) {
        const std::size_t offset = 4 * (std::size_t(p[0]) + std::size_t(p[1]) * std::size_t(width));
        const std::uint8_t* s = source + offset;
        const std::uint8_t* m = segmented + offset;
        if (s[3] > 230)
            ++opaque;
        const double f = dot(minus({double(p[0]), double(p[1])}, start), axis) / length2;
        const double k = std::round(f * double(n - 1));
        if (k < 0 || k > double(n - 1))
            continue;
        // Only pixels less than 2 pixels along the axis from their nearest step count, which keeps
        // a step's colour local. For length 40 and 5 steps the limit is 0.05: a pixel at 11 (f =
        // 0.275, step at 0.25) is used, one at 13 (f = 0.325) is skipped.
        if (std::fabs(f - k / double(n - 1)) >= 2 / length)
            continue;
        // Pixels whose source colour is far from the segmented one, by more than 99 in blue, green
        // or red, would pull the average away, so they are left out here. They still count in the
        // error below.
        if (std::abs(int(s[0]) - int(m[0])) > 99 || std::abs(int(s[1]) - int(m[1])) > 99 || std::abs(int(s[2]) - int(m[2])) > 99)
            continue;
        auto& sum = sums[std::size_t(k)];
        for (int i = 0; i < 4; ++i)
            sum[std::size_t(i)] += s[i];
        ++samples[std::size_t(k)];
    }
    // When more than nine tenths of the pixels have alpha above 230, the region is treated as
    // solid: its steps get alpha 255 and alpha is left out of the error.
    const bool isOpaque = double(opaque) > 0.9 * double(points.size());
    g.stepColors.resize(std::size_t(n));
    for (std::size_t k = 0; k < std::size_t(n); ++k) {
        auto& colour = g.stepColors[k];
        if (samples[k] == 0) {
            // A step between samples (a thin or ragged region): the region's own colour.
            colour = flatColor;
        } else {
            for (int i = 0; i < 4; ++i)
                colour[std::size_t(i)] = sums[k][std::size_t(i)] / double(samples[k]);
        }
        if (isOpaque)
            colour[3] = 255;
    }
    double sum = 0;
    for (const auto& p : points) {
        const std::uint8_t* s = source + 4 * (std::size_t(p[0]) + std::size_t(p[1]) * std::size_t(width));
        const double f = std::clamp(dot(minus({double(p[0]), double(p[1])}, start), axis) / length2, 0.0, 1.0);
        const auto colour = colorAt(g, f);
        double e = std::fabs(colour[0] - s[0]) + std::fabs(colour[1] - s[1]) + std::fabs(colour[2] - s[2]);
        if (!isOpaque)
            e += std::fabs(colour[3] - s[3]);
        sum += e;
    }
    // Mean difference per pixel and channel. The divisor stays 4 for opaque regions too, so being
    // off by 60 in blue, green and red scores 180 / 4 = 45.
    error = sum / (4.0 * double(points.size()));
    return true;
}

// Thins the steps by splitting spans: a span whose inner steps all lie near the straight blend of
// its ends loses them, otherwise it is split at the worst step and both halves are examined. The
// first and last steps survive this stage. Spacing may be uneven afterwards, so stepPositions has
// to be used with the result.
void reduceMultiStepGradient(MultiStepGradientInfoStruct& g)
{
    const auto n = g.stepCount();
    if (n < 2)
        return;
    std::vector<bool> keep(std::size_t(n), true);
    std::vector<std::array<std::int64_t, 2>> stack {{0, n - 1}};
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        if (last - first < 2)
            continue;
        const double p0 = g.stepPositions[std::size_t(first)], p1 = g.stepPositions[std::size_t(last)];
        std::int64_t heaviest = -1;
        double weight = -1;
        for (std::int64_t i = first + 1; i < last; ++i) {
            // Two ends at the same position would divide by zero; the first end's colour is then
            // the prediction.
            const double t = p1 == p0 ? 0 : (g.stepPositions[std::size_t(i)] - p0) / (p1 - p0);
            bool candidate = false;
            double w = 0;
            for (int c = 0; c < 4; ++c) {
                const double expected = g.stepColors[std::size_t(first)][std::size_t(c)] * (1 - t) + g.stepColors[std::size_t(last)][std::size_t(c)] * t;
                const double difference = std::fabs(g.stepColors[std::size_t(i)][std::size_t(c)] - expected);
                candidate = candidate || difference > 10;
                w += difference;
            }
            // A step qualifies when one channel is off by more than 10, but the qualifying steps
            // are ranked by the sum over four channels. Halfway between 0 and 200 the prediction
            // is 100, so a value of 120 qualifies and 108 does not.
            if (candidate && w > weight) {
                weight = w;
                heaviest = i;
            }
        }
        if (heaviest < 0) {
            for (std::int64_t i = first + 1; i < last; ++i)
                keep[std::size_t(i)] = false;
        } else {
            stack.push_back({heaviest, last});
            stack.push_back({first, heaviest});
        }
    }
    MultiStepGradientInfoStruct reduced;
    reduced.startPoint = g.startPoint;
    reduced.endPoint = g.endPoint;
    for (std::size_t i = 0; i < std::size_t(n); ++i)
        if (keep[i]) {
            reduced.stepPositions.push_back(g.stepPositions[i]);
            reduced.stepColors.push_back(g.stepColors[i]);
        }
    // If just the two ends remain and no channel differs by more than 5, the region is as good as
    // flat. The steps are cleared, and calculateMultiStepGradient reads a count of zero as no
    // gradient.
    if (reduced.stepCount() == 2) {
        bool alike = true;
        for (std::size_t c = 0; c < 4; ++c)
            alike = alike && std::fabs(reduced.stepColors[0][c] - reduced.stepColors[1][c]) <= 5;
        if (alike) {
            reduced.stepPositions.clear();
            reduced.stepColors.clear();
        }
    }
    g = std::move(reduced);
}

// Narrows the direction over five passes of four trials and keeps the candidate with the lowest
// error. True does not mean that a gradient was found: a poor best fit also returns true and
// leaves the record as it was.
bool calculateMultiStepGradient(polygonInfoStruct& polygon, const MNVectorizationTracing& tracing, const std::uint8_t* source,
                                const std::uint8_t* segmented, bool reduce)
{
    const auto points = pointsForSegment(polygon.seedX, polygon.seedY, tracing);
    if (points.empty())
        return false;
    Vector2 centre;
    for (const auto& p : points) {
        centre.x += p[0];
        centre.y += p[1];
    }
    centre.x /= double(points.size());
    centre.y /= double(points.size());
    // The flat colour is put in the blue, green, red, alpha order of the picture bytes and scaled
    // from 0 ... 1 to 0 ... 255, because it stands in for steps that got no samples.
    const std::array<double, 4> flat {double(polygon.blue) * 255, double(polygon.green) * 255, double(polygon.red) * 255,
                                      double(polygon.alpha) * 255};
    double r = 0, t = std::numbers::pi, best = 3.4028234663852886e38;
    double w = -1;
    MultiStepGradientInfoStruct bestGradient;
    for (int pass = 0; pass < 5; ++pass) {
        // The first pass tries -90, -45, 0 and 45 degrees. Half a turn is enough, since opposite
        // directions describe the same line. The spacing shrinks by four each pass, from 45 to
        // 11.25 degrees and so on.
        const double angles[4] = {r - t / 2, r - t / 4, r, r + t / 4};
        const double weights[4] = {-2, -1, 0, 1};
        for (int i = 0; i < 4; ++i) {
            MultiStepGradientInfoStruct candidate;
            double error = 0;
            if (!testMultiStepGradient({std::cos(angles[i]), std::sin(angles[i])}, centre, 10, points, source, segmented, tracing.w, flat,
                                       candidate, error))
                return false;
            if (error < best) {
                best = error;
                bestGradient = std::move(candidate);
                w = weights[i];
            }
        }
        r += w * t / 4;
        t /= 4;
    }
    // Too far from the source to be called a gradient. The record is not touched, so a fit from an
    // earlier run, hasGradient included, stays in force.
    if (best >= 50)
        return true;
    if (reduce)
        reduceMultiStepGradient(bestGradient);
    if (bestGradient.stepCount() > 0) {
        polygon.gradientStart = bestGradient.startPoint;
        polygon.gradientEnd = bestGradient.endPoint;
        polygon.gradientStepPositions = std::move(bestGradient.stepPositions);
        polygon.gradientStepColors = std::move(bestGradient.stepColors);
        polygon.hasGradient = true;
    } else {
        // Only the flag is cleared and older steps stay in the record, so readers must check
        // hasGradient before using them.
        polygon.hasGradient = false;
    }
    return true;
}

void calculateGradientsForPolygons(MNVectorizationTracing& tracing, const std::uint8_t* source, const std::uint8_t* segmented, bool reduce,
                                   std::size_t lanes)
{
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < tracing.polygons.size(); ++i)
        if (!tracing.polygons[i].merged && tracing.polygons[i].pixelCount > 100)
            todo.push_back(i);
    if (lanes == 0)
        lanes = std::max(1u, std::thread::hardware_concurrency());
    // Each task writes only its own region's record and reads the pictures and the label map,
    // which nobody writes meanwhile.
    platform::parallelForIndexOnLanes(todo.size(), lanes, [&](std::size_t i) {
        calculateMultiStepGradient(tracing.polygons[todo[i]], tracing, source, segmented, reduce);
    });
}

// Works in two stages: matching pairs are first noted in parent while the records stay unchanged,
// then each noted region is folded into its root. A region with label L must sit at index L - 1.
void mergePolygonsIfPossible(MNVectorizationTracing& tracing)
{
    const auto neighbours = tracing.buildPolygonNeighboursMap();
    const std::size_t count = tracing.polygons.size();
    std::vector<std::int32_t> parent(count, 0);
    for (std::size_t r = 0; r < count; ++r) {
        const auto& R = tracing.polygons[r];
        if (!R.hasGradient || R.merged || R.gradientStepColors.empty())
            continue;
        const MultiStepGradientInfoStruct rg = gradientOfPolygon(R);
        const Vector2 rAxis = minus(rg.endPoint, rg.startPoint);
        const double rLength2 = dot(rAxis, rAxis);
        for (const auto& entry : neighbours[r]) {
            // Each pair is judged once, from its lower label. A parent's label is therefore lower
            // than its child's, so chains cannot loop. If several lower labels match one region,
            // the last one written is its parent.
            if (entry.label <= R.label)
                continue;
            const auto& N = tracing.polygons[std::size_t(entry.label - 1)];
            if (!N.hasGradient || N.merged || N.gradientStepPositions.empty())
                continue;
            const Vector2 nAxis = minus(N.gradientEnd, N.gradientStart);
            const float longest = std::sqrt(float(std::max(rLength2, dot(nAxis, nAxis))));
            // Short gradients have less certain directions, so they get more leeway: 47 degrees at
            // a length of 10, 20 at 100, and 15 from about 117 on.
            const float threshold = std::max(15.0f, 50.0f - 0.3f * longest);
            if (!(angleBetweenGradients(R.gradientStart, R.gradientEnd, N.gradientStart, N.gradientEnd) < threshold * std::numbers::pi / 180))
                continue;
            if (rLength2 == 0)
                continue;
            double total = 0;
            std::int64_t compared = 0;
            for (std::size_t k = 0; k < N.gradientStepPositions.size(); ++k) {
                const double pos = N.gradientStepPositions[k];
                const Vector2 point {N.gradientStart.x + pos * nAxis.x, N.gradientStart.y + pos * nAxis.y};
                // Projects the neighbour's step onto this region's axis. Steps that fall beyond
                // its ends, apart from a 1 percent margin, have no counterpart and are not
                // compared.
                double b = dot(minus(point, rg.startPoint), rAxis) / rLength2;
                if (!(b > -0.01 && b < 1.01))
                    continue;
                b = std::clamp(b, 0.0, 1.0);
                const auto colour = colorAt(rg, b);
                double difference = 0;
                for (std::size_t c = 0; c < 4; ++c)
                    difference += std::fabs(colour[c] - N.gradientStepColors[k][c]);
                total += difference;
                ++compared;
            }
            // The difference is summed over four channels, so 60 means an average of 15 per
            // channel. With no overlapping step there is no evidence, and the regions stay apart.
            if (compared > 0 && total / double(compared) < 60)
                parent[std::size_t(entry.label - 1)] = R.label;
        }
    }
    // Follow every region to its root; the label map is rewritten once at the end.
    std::vector<std::int32_t> relabel(count + 1, 0);
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (parent[i] == 0)
            continue;
        std::int32_t root = parent[i];
        for (std::size_t guard = 0; parent[std::size_t(root - 1)] != 0 && guard < count; ++guard)
            root = parent[std::size_t(root - 1)];
        auto& region = tracing.polygons[i];
        auto& into = tracing.polygons[std::size_t(root - 1)];
        if (&region == &into)
            continue;
        // Both counts are read before the root's count grows, so the colour is a mean weighted by
        // area: 300 pixels at 0.2 and 100 at 0.6 give 0.3. Each region is folded directly into its
        // root and so counts once.
        const double a = double(into.pixelCount), b = double(region.pixelCount);
        into.red = float((into.red * a + region.red * b) / (a + b));
        into.green = float((into.green * a + region.green * b) / (a + b));
        into.blue = float((into.blue * a + region.blue * b) / (a + b));
        into.alpha = float((into.alpha * a + region.alpha * b) / (a + b));
        into.pixelCount += region.pixelCount;
        // The root's seed becomes the topmost, then leftmost, of the seeds. It still lies in the
        // joined region once the labels are rewritten.
        if (region.seedY < into.seedY || (region.seedY == into.seedY && region.seedX < into.seedX)) {
            into.seedX = region.seedX;
            into.seedY = region.seedY;
        }
        region.merged = true;
        relabel[std::size_t(region.label)] = into.label;
        any = true;
    }
    // relabel already holds roots, so one sweep is enough. Labels below 1 belong to no region and
    // are left alone.
    if (any)
        for (auto& label : tracing.labels)
            if (label >= 1 && relabel[std::size_t(label)] != 0)
                label = relabel[std::size_t(label)];
}

} // namespace vectorization
