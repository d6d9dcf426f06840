/*
 * Turns a glyph's outline from font units into path segments at the font's size. outlineOfGlyph
 * starts an empty path and leaves the work to appendOutlineOfGlyph, which a caller can also use to
 * gather many glyphs in one path.
 */
#include "platform/text/Font.h"

#include "platform/graphics/Path.h"
#include "platform/text/FontFace.h"
#include "platform/text/GlyphOutline.h"

namespace platform {

void Font::appendOutlineOfGlyph(MutablePath& path, uint32_t glyph, const AffineTransform* transform) const
{
    auto outline = face_->outlineOfGlyph(glyph);
    if (outline->isEmpty())
        return;
    double s = scale();
    // The scale goes first and the caller's transform second, so a translation of 10 moves the
    // glyph by 10 in the caller's units, whatever the font size.
    AffineTransform t = transformMakeScale(s, s);
    if (transform)
        t = transformConcat(t, *transform);
    path.reserve(outline->elements().size());
    for (const GlyphOutline::Element& e : outline->elements()) {
        switch (e.kind) {
        case GlyphOutline::Kind::Move: path.moveTo(e.points[0], &t); break;
        case GlyphOutline::Kind::Line: path.lineTo(e.points[0], &t); break;
        case GlyphOutline::Kind::Quad: path.quadTo(e.points[0], e.points[1], &t); break;
        case GlyphOutline::Kind::Cubic: path.cubicTo(e.points[0], e.points[1], e.points[2], &t); break;
        case GlyphOutline::Kind::Close: path.close(); break;
        }
    }
}

Path Font::outlineOfGlyph(uint32_t glyph, const AffineTransform* transform) const
{
    MutablePath path;
    appendOutlineOfGlyph(path, glyph, transform);
    return path.path();
}

} // namespace platform
