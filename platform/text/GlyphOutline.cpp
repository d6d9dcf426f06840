/*
 * Records a glyph's segments in the order they are added and measures the box around their points.
 */
#include "platform/text/GlyphOutline.h"

#include <algorithm>

namespace platform {

void GlyphOutline::moveTo(Point p) { elements_.push_back({Kind::Move, {p, {}, {}}}); }
void GlyphOutline::lineTo(Point p) { elements_.push_back({Kind::Line, {p, {}, {}}}); }
void GlyphOutline::quadTo(Point c, Point e) { elements_.push_back({Kind::Quad, {c, e, {}}}); }
void GlyphOutline::cubicTo(Point c1, Point c2, Point e) { elements_.push_back({Kind::Cubic, {c1, c2, e}}); }
void GlyphOutline::close() { elements_.push_back({Kind::Close, {{}, {}, {}}}); }

Rect GlyphOutline::controlBounds() const
{
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Element& e : elements_) {
        // Only the points a kind uses may count: a Line keeps two default points in its unused
        // slots, which would stretch the box.
        int count = e.kind == Kind::Cubic ? 3 : e.kind == Kind::Quad ? 2 : e.kind == Kind::Close ? 0 : 1;
        for (int i = 0; i < count; ++i) {
            const Point& p = e.points[i];
            // The first point sets all four edges, since starting from the zeros above would pull
            // the origin into each box.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    if (!any)
        return Rect::null();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace platform
