#pragma once

// Segmentation flattens shading into bands of regions. Here every region of more than 100 pixels
// is tried as a linear gradient of up to 20 colour steps along the best of a narrowing search of
// directions, measured against the source picture; neighbouring regions whose gradients run the
// same way and agree are merged into one, and a second pass fits the merged regions again and
// drops the steps that their neighbours predict. Results go into the regions' records.

#include "core/vectorize/MNVectorizationTracing.h"

#include <cstdint>
#include <vector>

struct MultiStepGradientInfoStruct {
    Vector2 startPoint, endPoint;
    std::vector<double> stepPositions;              // 0 ... 1, ascending
    std::vector<std::array<double, 4>> stepColors;   // B, G, R, A, 0 ... 255
    std::int64_t stepCount() const { return std::int64_t(stepPositions.size()); }
};

namespace vectorization {

// Regions that are merged or have 100 pixels or fewer are skipped. `lanes` bounds the workers
// (0: as many as the pool has).
void calculateGradientsForPolygons(MNVectorizationTracing& tracing, const std::uint8_t* source, const std::uint8_t* segmented,
                                   bool reduce, std::size_t lanes = 0);
// False when the search stopped without deciding (the region keeps what it had).
bool calculateMultiStepGradient(polygonInfoStruct& polygon, const MNVectorizationTracing& tracing, const std::uint8_t* source,
                                const std::uint8_t* segmented, bool reduce);
std::vector<std::array<std::int32_t, 2>> pointsForSegment(std::int32_t seedX, std::int32_t seedY, const MNVectorizationTracing& tracing);
bool testMultiStepGradient(Vector2 direction, Vector2 centre, double stepLength, const std::vector<std::array<std::int32_t, 2>>& points,
                           const std::uint8_t* source, const std::uint8_t* segmented, std::int32_t width,
                           const std::array<double, 4>& flatColor, MultiStepGradientInfoStruct& gradient, double& error);
void reduceMultiStepGradient(MultiStepGradientInfoStruct& gradient);
// Merges neighbouring regions with matching gradients (relabelling the label map).
void mergePolygonsIfPossible(MNVectorizationTracing& tracing);
// Radians between the (a, b) vectors of two Lab colours; 0 when either has no chroma.
double angleBetweenLabColors(double a1, double b1, double a2, double b2);
double angleBetweenGradients(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2);

} // namespace vectorization
