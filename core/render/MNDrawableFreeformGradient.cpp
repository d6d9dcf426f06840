/*
 * Turns the elements of a freeform gradient into the byte blocks the kernels read, and trims a
 * list of elements to a work budget. limitWorkToBudget prices each element with workUnits and
 * copies what fits into a second snapshot, leaving its own unchanged. shaderBlock then packs an
 * element, whole or shortened, by writing each field at a fixed offset, so a change to the layout
 * has to be made in the kernels too.
 */
#include "core/render/MNDrawableFreeformGradient.h"

#include <cstring>

namespace {

// Copies bytes without a bounds check, so the block must already be sized to hold offset + length.
void put(std::vector<std::uint8_t>& block, std::size_t offset, const void* value, std::size_t length)
{
    std::memcpy(block.data() + offset, value, length);
}

void putFloat(std::vector<std::uint8_t>& block, std::size_t offset, double value)
{
    const auto f = static_cast<float>(value);
    put(block, offset, &f, sizeof f);
}

struct Placement
{
    // Holds references only, so a Placement must not outlive the arguments it was built from.
    const platform::Rect& gradientRect;
    const platform::Rect& rectForPoints;
    const platform::AffineTransform& transform;

    void write(std::vector<std::uint8_t>& block, std::size_t offset, platform::Point p) const
    {
        const platform::Rect& r = rectForPoints;
        const platform::Point q(r.origin.x + p.x * r.size.width, r.origin.y + p.y * r.size.height);
        const platform::AffineTransform& t = transform;
        const double x = t.a * q.x + t.c * q.y + t.tx;
        const double y = t.b * q.x + t.d * q.y + t.ty;
        putFloat(block, offset, x);
        // Mirrors y about the middle of the gradient rect: with origin y 10 and height 100, a y of
        // 30 becomes 100 + 20 - 30 = 90, as far below the centre at 60 as it was above it.
        putFloat(block, offset + 4, gradientRect.size.height + 2 * gradientRect.origin.y - y);
    }
};

} // namespace

std::vector<std::uint8_t> MNFreeformGradientDrawingElement::shaderBlock(const platform::Rect& gradientRect,
                                                                        const platform::Rect& rectForPoints,
                                                                        const platform::AffineTransform& pointsTransform) const
{
    const Placement placement{gradientRect, rectForPoints, pointsTransform};
    std::vector<std::uint8_t> block;
    if (kind == kKindPoint) {
        if (points.empty())
            return block;
        const auto& p = points.front();
        block.assign(32, 0);
        put(block, 0, &kind, 4);
        put(block, 4, p.color, 16);
        placement.write(block, 20, p.position);
        putFloat(block, 28, p.weight);
        return block;
    }
    if ((kind != kKindLines && kind != kKindBeziers) || points.empty())
        return block;
    // Both layouts share the first 44 bytes: two colours, the flag with its padding, and the
    // position. A polyline adds the weight for 48; a Bezier line puts two control points of 8
    // bytes each before it for 64.
    const std::size_t entry = kind == kKindLines ? 48 : 64;
    const auto count = static_cast<std::int32_t>(points.size());
    // Zero filling also settles the padding after the one-byte flag, which is not written later.
    // Three polyline points take 8 + 3 * 48 = 152 bytes.
    block.assign(8 + entry * points.size(), 0);
    put(block, 0, &kind, 4);
    put(block, 4, &count, 4);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        const std::size_t at = 8 + entry * i;
        put(block, at, p.color, 16);
        put(block, at + 16, p.secondaryColor, 16);
        block[at + 32] = p.secondaryColorEnabled ? 1 : 0;
        placement.write(block, at + 36, p.position);
        if (kind == kKindLines) {
            putFloat(block, at + 44, p.weight);
        } else {
            placement.write(block, at + 44, p.controlPoint1);
            placement.write(block, at + 52, p.controlPoint2);
            putFloat(block, at + 60, p.weight);
        }
    }
    return block;
}

std::size_t MNFreeformGradientDrawingElement::workUnits() const
{
    // A line with a single point has no segment but still costs 1. Four Bezier points make three
    // segments and cost 36.
    if (kind == kKindPoint || points.size() < 2)
        return points.empty() ? 0 : 1;
    return (points.size() - 1) * (kind == kKindBeziers ? kBezierPieces : 1);
}

bool MNFreeformGradientDrawingSnapshot::limitWorkToBudget(std::size_t budget, MNFreeformGradientDrawingSnapshot& limited) const
{
    // The target is emptied before the elements are read, so it must not be this same snapshot.
    limited.elements.clear();
    std::size_t spent = 0;
    for (const auto& element : elements) {
        const std::size_t units = element.workUnits();
        if (spent + units <= budget) {
            limited.elements.push_back(element);
            spent += units;
            continue;
        }
        const std::size_t perSegment = element.kind == MNFreeformGradientDrawingElement::kKindBeziers
                                           ? MNFreeformGradientDrawingElement::kBezierPieces
                                           : 1;
        // Cannot wrap below zero, because spent grows only when the sum stays within the budget.
        const std::size_t left = budget - spent;
        if (element.kind != MNFreeformGradientDrawingElement::kKindPoint && left >= perSegment) {
            MNFreeformGradientDrawingElement part;
            part.kind = element.kind;
            // n segments need n + 1 points. With 30 units left, a Bezier line of four points
            // costing 36 keeps 30 / 12 = 2 segments, hence three points. The range stays inside
            // the vector because the whole element cost more than what was left.
            part.points.assign(element.points.begin(),
                               element.points.begin() + static_cast<std::ptrdiff_t>(left / perSegment + 1));
            limited.elements.push_back(std::move(part));
        }
        // Stops at the first element that does not fit, even if a later one would.
        return true;
    }
    return false;
}
