#pragma once

// A timing means nothing unless both sides drew the same picture. Two premultiplied BGRA8
// pictures of the same size agree when the share of pixels they touch (alpha above zero) and
// their mean alpha each differ by at most the tolerance, given in percent of the full range;
// where both pictures are at hand, so must the mean absolute difference of their bytes (which
// catches a picture drawn in the wrong place with the right amount of paint).
// A benchmark checks this once before its loop and refuses to report a time otherwise.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

struct PictureSummary {
    double coverage = 0;  // percent of pixels with alpha > 0
    double meanAlpha = 0; // percent of 255
};

inline PictureSummary summarize(const std::uint8_t* bgra, std::size_t width, std::size_t height, std::size_t stride)
{
    std::uint64_t touched = 0, alpha = 0;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bgra + y * stride;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t a = row[4 * x + 3];
            touched += a != 0;
            alpha += a;
        }
    }
    const double pixels = double(width) * double(height);
    return {100.0 * double(touched) / pixels, 100.0 * double(alpha) / (255.0 * pixels)};
}

constexpr double kPictureTolerancePercent = 0.5;

// Mean absolute difference of all bytes, in percent of 255.
inline double meanDifference(const std::uint8_t* a, std::size_t strideA, const std::uint8_t* b, std::size_t strideB,
                             std::size_t width, std::size_t height)
{
    std::uint64_t sum = 0;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < 4 * width; ++x) {
            const int d = int(a[y * strideA + x]) - int(b[y * strideB + x]);
            sum += std::uint64_t(d < 0 ? -d : d);
        }
    return 100.0 * double(sum) / (255.0 * 4.0 * double(width) * double(height));
}

// Records both summaries as counters; on disagreement stops the benchmark with an error and
// returns false.
inline bool picturesAgree(benchmark::State& state, const PictureSummary& ours, const PictureSummary& theirs,
                          double difference = 0, double tolerance = kPictureTolerancePercent)
{
    state.counters["diff%"] = difference;
    state.counters["cover%"] = ours.coverage;
    state.counters["alpha%"] = ours.meanAlpha;
    state.counters["dCover%"] = ours.coverage - theirs.coverage;
    state.counters["dAlpha%"] = ours.meanAlpha - theirs.meanAlpha;
    if (std::abs(ours.coverage - theirs.coverage) <= tolerance && std::abs(ours.meanAlpha - theirs.meanAlpha) <= tolerance &&
        difference <= tolerance)
        return true;
    const std::string message = "pictures disagree: coverage " + std::to_string(ours.coverage) + "% vs " +
                                std::to_string(theirs.coverage) + "%, mean alpha " + std::to_string(ours.meanAlpha) +
                                "% vs " + std::to_string(theirs.meanAlpha) + "%, mean difference " +
                                std::to_string(difference) + "%";
    state.SkipWithError(message.c_str());
    return false;
}

} // namespace bench
