// Tracing the outlines of every region of a 600 x 600 label map of about 1,800 regions (blocks
// of 14 x 14 with ragged edges, as a segmentation leaves them), one thread: ours collects every
// region's steps in one pass over the map; the plain baseline written here scans the whole map
// once per region and chains each step by searching the region's step list. Both results are
// checked equal (same regions, same loops, same corners) before timing.

#include "core/vectorize/MNVectorizationPolygonTracer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Builds a synthetic label map, traces it with the library's tracer and with a slow reference, and
// times each once the two agree. The map is generated once from a fixed seed, so both tracers and
// all iterations see the same labels. The comparison is by position, which means the reference
// must produce regions, loops and corners in the same order as the tracer, not just the same
// shapes.
constexpr std::int32_t kSide = 600;

const std::vector<std::int64_t>& labelMap()
{
    static const std::vector<std::int64_t> labels = [] {
        std::vector<std::int64_t> map;
        std::uint32_t seed = 7;
        for (std::int32_t y = 0; y < kSide; ++y)
            for (std::int32_t x = 0; x < kSide; ++x) {
                // A plain generator that relies on unsigned wrap-around; the fixed seed gives the
                // same map on every run.
                seed = seed * 1664525u + 1013904223u;
                const std::int32_t jitterX = static_cast<std::int32_t>((seed >> 20) % 5) - 2;
                const std::int32_t jitterY = static_cast<std::int32_t>((seed >> 12) % 5) - 2;
                // The jitter of -2 to 2 moves the lookup, not the pixel: x = 13 with jitter 1
                // reads column 14 and lands in block 1, which frays the borders. Indexes run from
                // 0 to 599 / 14 = 42, so there are at most 43 x 43 = 1,849 labels.
                const std::int32_t bx = std::max(0, std::min(kSide - 1, x + jitterX)) / 14;
                const std::int32_t by = std::max(0, std::min(kSide - 1, y + jitterY)) / 14;
                // Unique because bx stays below 1000; row 2, column 5 becomes 2005.
                map.push_back(static_cast<std::int64_t>(by) * 1000 + bx);
            }
        return map;
    }();
    return labels;
}

// The same steps and the same turning rule, written plainly.
std::vector<MNVectorizationRegionOutline> plainTrace(const std::vector<std::int64_t>& labels, std::int32_t width, std::int32_t height)
{
    // Directions 0 to 3 are right, down, left and up, with y growing downwards, so adding 1 is a
    // right turn.
    constexpr int stepX[4] = {1, 0, -1, 0}, stepY[4] = {0, 1, 0, -1};
    auto labelAt = [&](std::int32_t x, std::int32_t y) -> std::int64_t {
        // Outside the map reads as -1, a label no region has, so regions at the border get steps
        // along it.
        return x < 0 || y < 0 || x >= width || y >= height ? -1 : labels[static_cast<std::size_t>(y) * width + x];
    };
    // The set is sorted, which puts the outlines in ascending label order.
    std::set<std::int64_t> present;
    for (auto label : labels)
        if (label >= 0)
            present.insert(label);
    std::vector<MNVectorizationRegionOutline> outlines;
    // One unit edge of a region's border, from corner (x, y) in the given direction.
    struct Step {
        std::int32_t x, y;
        int direction;
        bool used;
    };
    for (const std::int64_t label : present) {
        MNVectorizationRegionOutline region{label, 0, {}};
        std::vector<Step> steps;
        // A full scan for each label: with 1,849 labels that is 1,849 x 360,000 = 665,640,000
        // pixel tests.
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x) {
                if (labelAt(x, y) != label)
                    continue;
                ++region.pixelCount;
                // The four sides run clockwise on screen, keeping the region on the right. A lone
                // pixel (3, 5) gives (3, 5), (4, 5), (4, 6), (3, 6). Sides between two pixels of
                // the region are not recorded.
                if (labelAt(x, y - 1) != label)
                    steps.push_back({x, y, 0, false});
                if (labelAt(x + 1, y) != label)
                    steps.push_back({x + 1, y, 1, false});
                if (labelAt(x, y + 1) != label)
                    steps.push_back({x + 1, y + 1, 2, false});
                if (labelAt(x - 1, y) != label)
                    steps.push_back({x, y + 1, 3, false});
            }
        // Each unused step starts another loop, so holes and separate pieces get loops of their
        // own, in scan order.
        for (std::size_t start = 0; start < steps.size(); ++start) {
            if (steps[start].used)
                continue;
            MNVectorizationLoop corners;
            std::size_t current = start;
            while (!steps[current].used) {
                steps[current].used = true;
                corners.push_back({steps[current].x, steps[current].y});
                const std::int32_t nx = steps[current].x + stepX[steps[current].direction];
                const std::int32_t ny = steps[current].y + stepY[steps[current].direction];
                std::vector<std::size_t> choices;
                for (std::size_t i = 0; i < steps.size(); ++i)
                    if (steps[i].x == nx && steps[i].y == ny)
                        choices.push_back(i);
                std::size_t next = choices[0];
                // Two steps leave a corner where two pixels of the region touch only diagonally.
                // The right turn stays on the same pixel; if it is already used, the other step is
                // tried, and the loop ends if that is used too.
                if (choices.size() == 2) {
                    const int right = (steps[current].direction + 1) % 4;
                    next = steps[choices[0]].direction == right ? choices[0] : choices[1];
                    if (steps[next].used)
                        next = next == choices[0] ? choices[1] : choices[0];
                }
                current = next;
            }
            MNVectorizationLoop merged;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i
                // = 0.
                const auto& a = corners[(i + corners.size() - 1) % corners.size()];
                const auto& b = corners[i];
                const auto& c = corners[(i + 1) % corners.size()];
                // The cross product is 0 on a straight run: (0,0), (1,0), (2,0) drops the middle
                // point, while (0,0), (1,0), (1,1) gives 1 and keeps it.
                if (static_cast<std::int64_t>(b.x - a.x) * (c.y - b.y) - static_cast<std::int64_t>(b.y - a.y) * (c.x - b.x) != 0)
                    merged.push_back(b);
            }
            if (merged.size() >= 4)
                region.loops.push_back(std::move(merged));
        }
        outlines.push_back(std::move(region));
    }
    return outlines;
}

bool sameOutlines(const std::vector<MNVectorizationRegionOutline>& a, const std::vector<MNVectorizationRegionOutline>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].label != b[i].label || a[i].pixelCount != b[i].pixelCount || a[i].loops != b[i].loops)
            return false;
    return true;
}

void checkEqualOnce()
{
    static const bool equal = [] {
        const auto ours = MNVectorizationPolygonTracer::traceRegions(labelMap(), kSide, kSide);
        // The lower bound keeps two equal but nearly empty results from passing as agreement.
        return ours.size() > 1000 && sameOutlines(ours, plainTrace(labelMap(), kSide, kSide));
    }();
    if (!equal)
        throw std::runtime_error("our tracing and the plain tracing differ");
}

void BM_Trace600x600_OneThread(benchmark::State& state)
{
    checkEqualOnce();
    for (auto _ : state)
        benchmark::DoNotOptimize(MNVectorizationPolygonTracer::traceRegions(labelMap(), kSide, kSide));
    state.counters["threads"] = 1;
}

void BM_Trace600x600_PlainBaselineOneThread(benchmark::State& state)
{
    checkEqualOnce();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainTrace(labelMap(), kSide, kSide));
    state.counters["threads"] = 1;
}

} // namespace

BENCHMARK(BM_Trace600x600_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_Trace600x600_PlainBaselineOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
