#pragma once

// A freeform gradient as the accelerated drawing context paints it: an immutable picture of the
// enabled elements (their kind, colours, relative positions, control points and weights) that
// the paint model takes on the main thread after every change. A render holds the picture it
// started with, so edits during a render never reach the kernels half done.

#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One coloured point of an element; colours are premultiplied (r·a, g·a, b·a, a).
struct MNFreeformGradientDrawingPoint
{
    float color[4] = {0, 0, 0, 0};
    float secondaryColor[4] = {0, 0, 0, 0};
    bool secondaryColorEnabled = false;
    platform::Point position;
    platform::Point controlPoint1;
    platform::Point controlPoint2;
    double weight = 1.0;
};

struct MNFreeformGradientDrawingElement
{
    static constexpr std::int32_t kKindPoint = 0;
    static constexpr std::int32_t kKindLines = 1;
    static constexpr std::int32_t kKindBeziers = 2;

    std::int32_t kind = kKindPoint;
    // One point for a point element; the line's points in order otherwise.
    std::vector<MNFreeformGradientDrawingPoint> points;

    // The element's block for the kernels: 32 bytes for a point (kind, colour, x, y, weight);
    // 8 + 48·n for a polyline and 8 + 64·n for a Bezier line (kind, n, then per point: colour,
    // secondary colour, the secondary flag and three bytes of padding, x, y, the Bezier control
    // points, weight); empty for a line without points. Each position p is placed at
    // R.origin + p·R.size, taken through T and mirrored about the horizontal centre line of G.
    std::vector<std::uint8_t> shaderBlock(const platform::Rect& gradientRect, const platform::Rect& rectForPoints,
                                          const platform::AffineTransform& pointsTransform) const;
    // What the kernels spend per grid cell on the element: 1 per point, 1 per polyline segment,
    // kBezierPieces per Bezier segment.
    std::size_t workUnits() const;
    static constexpr int kBezierPieces = 12;
};

struct MNFreeformGradientDrawingSnapshot
{
    std::vector<MNFreeformGradientDrawingElement> elements;

    // At most `budget` work units per cell: whole elements in order while they fit, then the
    // first points of the element that does not; the rest is left for this render only. Answers
    // whether anything was left out.
    bool limitWorkToBudget(std::size_t budget, MNFreeformGradientDrawingSnapshot& limited) const;
};

class MNDrawableFreeformGradient {
public:
    virtual ~MNDrawableFreeformGradient() = default;
    // Shared and never changed once made; holding it keeps it valid on any thread.
    virtual std::shared_ptr<const MNFreeformGradientDrawingSnapshot> freeformGradientDrawingSnapshot() const = 0;
};
