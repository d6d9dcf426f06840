#pragma once

// Curves to polylines at a flatness (the largest distance between the curve and the
// polyline that replaces it). The stroker, the dasher and the path kernel build on these.

#include "platform/graphics/Path.h"

#include <vector>

namespace platform {

// The smallest flatness honoured; smaller (or non-positive, or NaN) values use it.
inline constexpr double kMinimumFlatness = 1e-4;
// No single curve is cut into more pieces than this, whatever its size and the flatness.
inline constexpr int kMaximumCurvePieces = 16384;

// Appends the points that replace the curve from p0, without p0 and with the end point last.
void flattenQuadCurve(Point p0, Point control, Point end, double flatness, std::vector<Point>& out);
void flattenCubicCurve(Point p0, Point control1, Point control2, Point end, double flatness,
                       std::vector<Point>& out);

// One subpath as a polyline. A subpath that is only a move has one point and is not closed;
// `closed` means the subpath ended with a close (the closing edge is implicit).
struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

// The subpaths of a path as polylines. Elements with a non-finite coordinate are dropped;
// a line or curve after a close starts a new subpath at the closed subpath's start.
std::vector<Polyline> flattenToPolylines(const Path& path, double flatness);

// The path with every curve replaced by lines: only move, line and close elements.
Path flattenPath(const Path& path, double flatness = kDefaultFlatness);

} // namespace platform
