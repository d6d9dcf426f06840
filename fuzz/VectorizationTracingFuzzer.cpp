// Feeds bytes as a small picture (the first two bytes its width and height, 1 to 64, the rest
// its B, G, R, A pixels, repeated as needed) to the vectorization's tracing: labels, gradients
// and their merging, outlines, shared runs and their smoothing. Any picture must trace without
// crashing, in bounded time, and leave every corner at a finite position. An empty corpus works.
//
//   build-fuzz/fuzz/fuzz_vectorization_tracing -max_total_time=600 corpus/

#include "core/vectorize/MNVectorizationGradients.h"
#include "core/vectorize/MNVectorizationRunSmoothing.h"
#include "core/vectorize/MNVectorizationTracing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int w = 1 + data[0] % 64, h = 1 + data[1] % 64;
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    // Few distinct colours make regions; the low bits pick among them.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(data[2 + i % (size - 2)] & 0xC3);
    std::vector<std::uint8_t> source(pixels);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = std::uint8_t(source[i] + (i * 7) % 13);
    MNVectorizationTracing tracing(w, h);
    tracing.calculatePixelLabels(pixels.data());
    vectorization::calculateGradientsForPolygons(tracing, source.data(), pixels.data(), false, 1);
    vectorization::mergePolygonsIfPossible(tracing);
    vectorization::calculateGradientsForPolygons(tracing, source.data(), pixels.data(), true, 1);
    tracing.tracePolygons([] { return false; }, [](std::size_t, std::size_t) {});
    tracing.buildRuns();
    MNVectorizationRunSmoothing(tracing, double(data[2] % 5) / 4).smoothAllRuns([] { return false; }, [](std::size_t, std::size_t) {});
    for (const auto& corner : tracing.cornerRecords)
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
            std::abort();
    return 0;
}
