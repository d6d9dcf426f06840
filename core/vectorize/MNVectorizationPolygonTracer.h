#pragma once

// Region outlines of a label map, traced on the grid of pixel corners. Every pixel side between
// two labels (or at the picture's border) becomes one unit step, directed so the region lies on
// its right-hand side in picture coordinates (y down); chaining the steps gives closed loops:
// one per outer boundary and one per hole, holes running the other way round, so a filled path of
// all of a region's loops covers exactly its pixels under either fill rule. Two neighbours trace
// the same corners in opposite order, so their outlines meet without gaps. Straight runs of
// steps are merged into single lines.

#include <cstdint>
#include <vector>

struct MNVectorizationCorner {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const MNVectorizationCorner&, const MNVectorizationCorner&) = default;
};

using MNVectorizationLoop = std::vector<MNVectorizationCorner>;

struct MNVectorizationRegionOutline {
    std::int64_t label = 0;
    std::int64_t pixelCount = 0;
    // Each loop's corners once, in order; the loop closes from the last back to the first.
    std::vector<MNVectorizationLoop> loops;
};

class MNVectorizationPolygonTracer {
public:
    // labels: width x height entries, row by row. Labels are any non-negative numbers; a negative
    // label marks a pixel that belongs to no region and is left out. The outlines come in
    // ascending label order. A map whose size does not match gives no outlines.
    static std::vector<MNVectorizationRegionOutline> traceRegions(const std::vector<std::int64_t>& labels, std::int32_t width,
                                                                  std::int32_t height);

    // Twice the signed area of a loop (positive for an outer boundary, negative for a hole).
    static std::int64_t doubledSignedArea(const MNVectorizationLoop& loop);
};
