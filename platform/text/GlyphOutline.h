#pragma once

// The outline of one glyph in font units, y up, origin at the glyph's pen position on the
// baseline. TrueType glyphs arrive as quadratic segments, CFF glyphs as cubic ones; both are
// kept as they come so nothing is approximated before the caller scales the outline.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

class GlyphOutline {
public:
    enum class Kind : uint8_t { Move, Line, Quad, Cubic, Close };
    struct Element {
        Kind kind;
        // Move and Line use points[0]; Quad uses points[0] (control) and points[1] (end);
        // Cubic uses all three.
        Point points[3];
    };

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point control1, Point control2, Point end);
    void close();

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // Bounding box of every point including control points; the null rectangle when empty.
    Rect controlBounds() const;

private:
    std::vector<Element> elements_;
};

} // namespace platform
