/*
 * Opens one font file with two libraries: HarfBuzz for metrics, character lookup and advances,
 * FreeType for outlines. open() fills in the whole face before handing it out; afterwards only the
 * outline cache and FreeType's glyph slot change. An outline request goes through outlineOfGlyph,
 * which locks and checks the cache, then to loadOutline, whose callbacks feed FreeType's segments
 * into a GlyphOutline.
 */
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <harfbuzz/hb-ot.h>
#include <harfbuzz/hb.h>

#include <cmath>

namespace platform {

namespace {

// One FreeType library for the process. Creating and freeing faces must be serialised on
// it; loading glyphs only needs the face's own lock.
std::mutex& libraryMutex()
{
    static std::mutex m;
    return m;
}

FT_Library library()
{
    // Initialisation runs once, and a failure is remembered as null, which makes open() return
    // null for every file.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

// The state handed to the callbacks through their user pointer; open is true while a contour has
// been started but not closed.
struct Decomposer {
    GlyphOutline* outline;
    bool open = false;
};

// Glyphs are loaded unscaled, so the coordinates are whole font units and need no fixed-point
// division.
Point toPoint(const FT_Vector* v) { return Point(static_cast<double>(v->x), static_cast<double>(v->y)); }

int moveToCallback(const FT_Vector* to, void* user)
{
    auto* d = static_cast<Decomposer*>(user);
    // FreeType does not report the end of a contour, so the next move closes the previous one, and
    // loadOutline closes the last. Returning 0 from a callback lets the decomposition go on.
    if (d->open)
        d->outline->close();
    d->outline->moveTo(toPoint(to));
    d->open = true;
    return 0;
}

int lineToCallback(const FT_Vector* to, void* user)
{
    static_cast<Decomposer*>(user)->outline->lineTo(toPoint(to));
    return 0;
}

int conicToCallback(const FT_Vector* control, const FT_Vector* to, void* user)
{
    static_cast<Decomposer*>(user)->outline->quadTo(toPoint(control), toPoint(to));
    return 0;
}

int cubicToCallback(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    static_cast<Decomposer*>(user)->outline->cubicTo(toPoint(c1), toPoint(c2), toPoint(to));
    return 0;
}

} // namespace

std::shared_ptr<FontFace> FontFace::open(const FontFaceInfo& info)
{
    // Held by the shared pointer from the start, so each early return below runs the destructor
    // and releases what was opened so far.
    std::shared_ptr<FontFace> face(new FontFace());
    face->info_ = info;
    {
        // The block ends the lock before the later early returns: the destructor takes this same
        // non-recursive mutex to free the FreeType face.
        std::lock_guard lock(libraryMutex());
        FT_Library lib = library();
        if (!lib || FT_New_Face(lib, info.file.c_str(), info.index, &face->ftFace_) != 0) {
            face->ftFace_ = nullptr;
            return nullptr;
        }
    }
    if (!FT_IS_SCALABLE(face->ftFace_))
        return nullptr;

    hb_blob_t* blob = hb_blob_create_from_file_or_fail(info.file.c_str());
    if (!blob)
        return nullptr;
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(info.index));
    // The HarfBuzz face holds its own reference to the blob, and the font does the same with the
    // face, so the local references are dropped at once.
    hb_blob_destroy(blob);
    face->glyphCount_ = hb_face_get_glyph_count(hbFace);
    face->unitsPerEm_ = hb_face_get_upem(hbFace);
    if (face->unitsPerEm_ == 0)
        face->unitsPerEm_ = 1000;
    face->hbFont_ = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // With the scale equal to the units per em, HarfBuzz positions come out in font units. It must
    // be set before the font is made immutable, since later changes are ignored.
    hb_font_set_scale(face->hbFont_, static_cast<int>(face->unitsPerEm_), static_cast<int>(face->unitsPerEm_));
    hb_font_make_immutable(face->hbFont_);

    auto metric = [&](hb_ot_metrics_tag_t tag) {
        hb_position_t v = 0;
        hb_ot_metrics_get_position_with_fallback(face->hbFont_, tag, &v);
        return static_cast<double>(v);
    };
    face->ascender_ = metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER);
    face->descender_ = metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER);
    face->lineGap_ = metric(HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP);
    // Some fonts store the descent as a positive number; 212 becomes -212 to keep y pointing up.
    if (face->descender_ > 0)
        face->descender_ = -face->descender_;
    // After the flip above, the second test holds only for a descender of exactly 0. With 1000
    // units and nothing from FreeType either, the split is 800 and -200.
    if (face->ascender_ <= 0 && face->descender_ >= 0) {
        // A face without usable vertical metrics: take FreeType's, else a conventional split.
        face->ascender_ = face->ftFace_->ascender > 0 ? face->ftFace_->ascender : 0.8 * face->unitsPerEm_;
        face->descender_ = face->ftFace_->descender < 0 ? face->ftFace_->descender : -0.2 * face->unitsPerEm_;
    }
    // Cap and x height come from OS/2 when the font has them; otherwise from the glyph boxes
    // of "H" and "x", which is what the fallback of HarfBuzz does too.
    face->capHeight_ = metric(HB_OT_METRICS_TAG_CAP_HEIGHT);
    face->xHeight_ = metric(HB_OT_METRICS_TAG_X_HEIGHT);
    // Uses the half-built face, so hbFont_ and glyphCount_ must already be set. A missing glyph
    // gives 0, which leaves the height at 0.
    auto glyphTop = [&](char32_t c) {
        uint32_t g = face->glyphForCharacter(c);
        if (g == 0)
            return 0.0;
        Rect r = face->outlineOfGlyph(g)->controlBounds();
        return r.isNull() ? 0.0 : r.origin.y + r.size.height;
    };
    if (face->capHeight_ <= 0)
        face->capHeight_ = glyphTop(U'H');
    if (face->xHeight_ <= 0)
        face->xHeight_ = glyphTop(U'x');
    return face;
}

FontFace::~FontFace()
{
    if (hbFont_)
        hb_font_destroy(hbFont_);
    if (ftFace_) {
        // Freeing a face changes the library's own list of faces, so it needs the process-wide
        // lock.
        std::lock_guard lock(libraryMutex());
        FT_Done_Face(ftFace_);
    }
}

uint32_t FontFace::glyphForCharacter(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(hbFont_, c, &glyph))
        return 0;
    return glyph;
}

double FontFace::advanceOfGlyph(uint32_t glyph) const
{
    return static_cast<double>(hb_font_get_glyph_h_advance(hbFont_, glyph));
}

std::shared_ptr<const GlyphOutline> FontFace::outlineOfGlyph(uint32_t glyph) const
{
    // Held through the load as well, because a FreeType face has a single glyph slot that each
    // load overwrites. Failed loads are cached as empty outlines and are not retried.
    std::lock_guard lock(mutex_);
    auto it = outlines_.find(glyph);
    if (it != outlines_.end())
        return it->second;
    auto outline = loadOutline(glyph);
    outlines_.emplace(glyph, outline);
    return outline;
}

// The caller must hold mutex_. The result is never null; whatever fails gives an empty outline.
std::shared_ptr<const GlyphOutline> FontFace::loadOutline(uint32_t glyph) const
{
    auto outline = std::make_shared<GlyphOutline>();
    if (glyph >= glyphCount_)
        return outline;
    if (FT_Load_Glyph(ftFace_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return outline;
    if (ftFace_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return outline;
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveToCallback;
    funcs.line_to = lineToCallback;
    funcs.conic_to = conicToCallback;
    funcs.cubic_to = cubicToCallback;
    Decomposer d{outline.get()};
    // A failure midway may leave part of the glyph in outline, so a new empty one is returned.
    if (FT_Outline_Decompose(&ftFace_->glyph->outline, &funcs, &d) != 0)
        return std::make_shared<GlyphOutline>();
    if (d.open)
        outline->close();
    return outline;
}

std::vector<char32_t> FontFace::coveredCharacters() const
{
    hb_set_t* set = hb_set_create();
    hb_face_collect_unicodes(hb_font_get_face(hbFont_), set);
    std::vector<char32_t> result;
    result.reserve(hb_set_get_population(set));
    // Starting from the invalid value makes hb_set_next begin at the smallest member, so the
    // result is in ascending order.
    hb_codepoint_t c = HB_SET_VALUE_INVALID;
    while (hb_set_next(set, &c))
        result.push_back(c);
    hb_set_destroy(set);
    return result;
}

} // namespace platform
