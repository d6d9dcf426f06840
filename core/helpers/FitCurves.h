#pragma once

// Fitting point sequences with cubic Bezier curves: least-squares placement of the two inner
// control points along fixed end tangents, Newton-Raphson reparameterization and splitting at
// the point of largest error. FitCurve resamples its input to unit steps first;
// FitCurveSmoothWindow smooths it with a moving window and can treat it as closed.
//
// Curves come back as four points each (start, control 1, control 2, end; the end repeats as
// the next start). Ranges say which working points (resampled or smoothed, not the caller's
// input) each curve covers; the last range also covers the final point. The error tolerance is
// compared with squared distances.

#include "core/helpers/VectorMath.h"

#include "platform/graphics/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

struct FitCurveRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend bool operator==(const FitCurveRange&, const FitCurveRange&) = default;
};

using BezierCurve = std::array<Point2Struct, 4>;

// Fewer than two working points give no curve. A tolerance that is not positive is raised to
// kFitCurveMinimumError so that the splitting ends.
inline constexpr double kFitCurveMinimumError = 1e-12;

std::vector<platform::Point> FitCurve(const std::vector<platform::Point>& points, std::vector<FitCurveRange>* ranges,
                                      double error);
std::vector<platform::Point> FitCurveSmoothWindow(const std::vector<platform::Point>& points, std::int32_t window,
                                                  bool closed, std::vector<FitCurveRange>* ranges, double error);

// Fits points first ... last and appends the curves and their ranges.
void FitCubic(const Point2Struct* d, std::int64_t first, std::int64_t last, Point2Struct tHat1, Point2Struct tHat2,
              double error, std::vector<platform::Point>& curves, std::vector<FitCurveRange>& ranges);
BezierCurve GenerateBezier(const Point2Struct* d, std::int64_t first, std::int64_t last, const double* uPrime,
                           Point2Struct tHat1, Point2Struct tHat2);
// The largest squared distance; splitPoint receives an index inside first + 1 ... last - 1.
double ComputeMaxError(const Point2Struct* d, std::int64_t first, std::int64_t last, const BezierCurve& curve,
                       const double* u, std::int64_t* splitPoint);
std::vector<double> ChordLengthParameterize(const Point2Struct* d, std::int64_t first, std::int64_t last);
std::vector<double> Reparameterize(const Point2Struct* d, std::int64_t first, std::int64_t last, const double* u,
                                   const BezierCurve& curve);
double NewtonRaphsonRootFind(const BezierCurve& Q, Point2Struct P, double u);

// Unit tangent estimates (a zero vector stays zero, except where noted).
Point2Struct ComputeLeftTangent(const Point2Struct* d, std::int64_t end);
Point2Struct ComputeRightTangent(const Point2Struct* d, std::int64_t end);
// (0, 1) instead of zero.
Point2Struct ComputeCenterTangent(const Point2Struct* d, std::int64_t center);
// Uses d[center - 1] and d[1]; (0, 1) instead of zero.
Point2Struct ComputeCircularPathTangent(const Point2Struct* d, std::int64_t center);

// The point of a Bezier curve of the degree (at most 3) at t, by de Casteljau.
Point2Struct BezierII(int degree, const Point2Struct* V, double t);
double B0(double u);
double B1(double u);
double B2(double u);
double B3(double u);

// Appends the point to a malloc'd block (capacity 100 at first, then capacity * 10 + 100),
// unless skipRepeats is set and the point equals the last one exactly. Returns the block,
// possibly moved; null when memory runs out (the old block is then freed).
Point2Struct* AddPointToMallocBlock(Point2Struct* block, std::int64_t* capacity, std::int64_t* count,
                                   Point2Struct point, bool skipRepeats);

Point2Struct V2SubII(Point2Struct a, Point2Struct b);
Point2Struct V2AddII(Point2Struct a, Point2Struct b);
Point2Struct V2ScaleIII(Point2Struct v, double s);
