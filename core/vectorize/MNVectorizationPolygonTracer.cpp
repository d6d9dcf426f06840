/*
 * Turns a label grid into closed corner loops by collecting directed unit steps in one scan and
 * then chaining each region's steps from corner to corner. Outlines and step lists grow together
 * and share an index, so both keep scan order until the chaining is done, and sorting by label
 * comes last. The used flag of a step ends a loop when it returns to its start and leads the
 * search on to the next loop.
 */
#include "core/vectorize/MNVectorizationPolygonTracer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

namespace {

// The four step directions, clockwise on screen: right, down, left, up.
constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepY[4] = {0, 1, 0, -1};

struct Step {
    std::int32_t x, y; // the corner the step starts at
    std::uint8_t direction;
    bool used = false;
};

// Packs y into the high and x into the low 32 bits, so (3, 2) becomes 0x200000003. Going through
// the unsigned 32-bit type stops a negative x from spreading its sign into y.
std::uint64_t cornerKey(std::int32_t x, std::int32_t y)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32) | static_cast<std::uint32_t>(x);
}

// Removes the corners that lie inside a straight run, so each run is one line.
MNVectorizationLoop mergedStraightRuns(const MNVectorizationLoop& corners)
{
    const std::size_t n = corners.size();
    MNVectorizationLoop merged;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& previous = corners[(i + n - 1) % n];
        const auto& here = corners[i];
        const auto& next = corners[(i + 1) % n];
        // The cross product of the steps before and after a corner is zero when they run the same
        // way. The indexes wrap, so the corner where tracing happened to start is dropped too if
        // it lies inside a straight run.
        const std::int64_t cross = static_cast<std::int64_t>(here.x - previous.x) * (next.y - here.y) -
                                   static_cast<std::int64_t>(here.y - previous.y) * (next.x - here.x);
        if (cross != 0)
            merged.push_back(here);
    }
    return merged;
}

} // namespace

std::vector<MNVectorizationRegionOutline> MNVectorizationPolygonTracer::traceRegions(const std::vector<std::int64_t>& labels,
                                                                                      std::int32_t width, std::int32_t height)
{
    std::vector<MNVectorizationRegionOutline> outlines;
    if (width <= 0 || height <= 0 || labels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return outlines;
    auto labelAt = [&](std::int32_t x, std::int32_t y) -> std::int64_t {
        // Outside the picture the answer is -1, which differs from every traced label, so border
        // pixels get their outer sides without a special case.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return -1;
        return labels[static_cast<std::size_t>(y) * width + x];
    };

    // One pass over the picture collects every region's steps.
    std::unordered_map<std::int64_t, std::size_t> regionOfLabel;
    std::vector<std::vector<Step>> steps;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int64_t label = labelAt(x, y);
            if (label < 0)
                continue;
            auto [found, inserted] = regionOfLabel.try_emplace(label, outlines.size());
            if (inserted) {
                outlines.push_back({label, 0, {}});
                steps.emplace_back();
            }
            auto& region = outlines[found->second];
            auto& own = steps[found->second];
            ++region.pixelCount;
            // The four sides run clockwise: a lone pixel at (0, 0) gives steps starting at (0, 0),
            // (1, 0), (1, 1) and (0, 1), each ending where the next begins.
            if (labelAt(x, y - 1) != label)
                own.push_back({x, y, 0});
            if (labelAt(x + 1, y) != label)
                own.push_back({x + 1, y, 1});
            if (labelAt(x, y + 1) != label)
                own.push_back({x + 1, y + 1, 2});
            if (labelAt(x - 1, y) != label)
                own.push_back({x, y + 1, 3});
        }
    }

    for (std::size_t r = 0; r < outlines.size(); ++r) {
        auto& own = steps[r];
        // A corner has at most two outgoing steps of one region (where two of its pixels touch
        // only diagonally).
        std::unordered_map<std::uint64_t, std::array<std::size_t, 2>> outgoing;
        outgoing.reserve(own.size());
        for (std::size_t i = 0; i < own.size(); ++i) {
            auto [entry, inserted] = outgoing.try_emplace(cornerKey(own[i].x, own[i].y));
            if (inserted) {
                entry->second[0] = i;
                entry->second[1] = SIZE_MAX;
            } else {
                entry->second[1] = i;
            }
        }
        for (std::size_t start = 0; start < own.size(); ++start) {
            if (own[start].used)
                continue;
            MNVectorizationLoop corners;
            std::size_t current = start;
            while (!own[current].used) {
                Step& step = own[current];
                step.used = true;
                corners.push_back({step.x, step.y});
                const std::int32_t nx = step.x + kStepX[step.direction];
                const std::int32_t ny = step.y + kStepY[step.direction];
                const auto& choices = outgoing.at(cornerKey(nx, ny));
                std::size_t next = choices[0];
                if (choices[1] != SIZE_MAX) {
                    // At a diagonal touch turn right, round the pixel just passed, so regions
                    // touching only at a corner stay separate loops.
                    const std::uint8_t right = (step.direction + 1) % 4;
                    // Take pixels (0, 0) and (1, 1) of one region: the step down from (1, 0)
                    // reaches (1, 1), where a left and a right step start. Right of down is left,
                    // so the walk stays on the first pixel. If that step is already used, the
                    // other one is taken.
                    next = own[choices[0]].direction == right ? choices[0] : choices[1];
                    if (own[next].used)
                        next = next == choices[0] ? choices[1] : choices[0];
                }
                current = next;
            }
            auto merged = mergedStraightRuns(corners);
            if (merged.size() >= 4)
                outlines[r].loops.push_back(std::move(merged));
        }
    }
    std::vector<std::size_t> order(outlines.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Labels are unique here, so the order is fully determined. Indexes are sorted first because
    // the comparison still reads the outlines, which are moved out only afterwards.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return outlines[a].label < outlines[b].label; });
    std::vector<MNVectorizationRegionOutline> sorted;
    sorted.reserve(outlines.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(outlines[i]));
    return sorted;
}

// Sums the cross products of neighbouring corners. The unit pixel (0, 0), (1, 0), (1, 1), (0, 1)
// gives 0 + 1 + 1 + 0 = 2, and an empty loop gives 0.
std::int64_t MNVectorizationPolygonTracer::doubledSignedArea(const MNVectorizationLoop& loop)
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto& a = loop[i];
        const auto& b = loop[(i + 1) % loop.size()];
        sum += static_cast<std::int64_t>(a.x) * b.y - static_cast<std::int64_t>(b.x) * a.y;
    }
    return sum;
}
