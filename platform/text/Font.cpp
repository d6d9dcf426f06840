/*
 * Turns a requested name, family or role plus a size into a Font, then answers metric and glyph
 * questions by scaling the face's font units to points. The factories ask FontLibrary for a
 * FontFaceInfo, open it there and end in the private constructor, which cleans the size. When a
 * lookup fails, withName and withFamily return nothing, while withNameOrDefault and systemFont
 * drop to defaultFont. The measuring methods hold no state of their own: they read the shared face
 * and multiply by scale().
 */
#include "platform/text/Font.h"

#include "platform/text/FontFace.h"
#include "platform/text/FontLibrary.h"

#include <harfbuzz/hb.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace platform {

namespace {

// Sizes from documents may be zero, negative or not a number; such a font would produce
// degenerate outlines and divisions by zero, so they become the smallest usable size.
double sanitizedSize(double size)
{
    // The finite test runs first, so infinity gives 0.01 and not the upper cap, while 250000 is
    // cut to 100000.
    if (!std::isfinite(size) || size <= 0)
        return 0.01;
    return std::min(size, 100000.0);
}

// Puts the enum on the scale of FontFaceInfo::weight, so that resolveFamily can measure distances
// between them. Semibold's 180 is also the threshold in isBold and boldVariant, so these must
// change together. The final return serves values outside the enumerators.
int fontconfigWeight(FontWeight w)
{
    switch (w) {
    case FontWeight::UltraLight: return 0;
    case FontWeight::Thin: return 40;
    case FontWeight::Light: return 50;
    case FontWeight::Regular: return 80;
    case FontWeight::Medium: return 100;
    case FontWeight::Semibold: return 180;
    case FontWeight::Bold: return 200;
    case FontWeight::Heavy: return 205;
    case FontWeight::Black: return 210;
    }
    return 80;
}

bool reportSubstitutes()
{
    // Unset, empty and "0" all mean off. The variable is read on each call.
    const char* v = std::getenv("MONDREL_FONT_DEBUG");
    return v && *v && std::string_view(v) != "0";
}

} // namespace

Font::Font(std::shared_ptr<const FontFace> face, double size, std::string name, std::string requested, bool substitute)
    : face_(std::move(face)), size_(sanitizedSize(size)), name_(std::move(name)), requestedName_(std::move(requested)),
      isSubstitute_(substitute)
{
}

std::optional<Font> Font::fromInfoName(std::string_view name, double size, bool byFamily)
{
    FontLibrary& library = FontLibrary::shared();
    auto info = byFamily ? library.resolveFamily(name) : library.resolveName(name);
    if (!info)
        return std::nullopt;
    auto face = library.openFace(*info);
    if (!face)
        return std::nullopt;
    // An alias keeps the name it was asked by, so that documents and font texts round-trip.
    std::string logical = byFamily ? info->postScriptName : std::string(name);
    // aliasCandidates tells the two cases apart. With no alias entry, a full name such as
    // "Liberation Sans Bold" becomes the face's PostScript name; a name listed in the table stays
    // as asked. The requested name passed below is the caller's text either way.
    if (!byFamily && info->postScriptName != name && library.aliasCandidates(name).empty())
        logical = info->postScriptName;  // a full or family name: answer with the face's own name
    return Font(face, size, logical, std::string(name), false);
}

std::optional<Font> Font::withName(std::string_view name, double size)
{
    return fromInfoName(name, size, false);
}

std::optional<Font> Font::withFamily(std::string_view family, double size)
{
    return fromInfoName(family, size, true);
}

Font Font::withNameOrDefault(std::string_view name, double size)
{
    if (auto f = withName(name, size))
        return *f;
    Font fallback = defaultFont(size);
    if (reportSubstitutes())
        std::cerr << "fonts: \"" << name << "\" is not installed; using " << fallback.facePostScriptName() << "\n";
    // name_ keeps the default face's name; the request and the flag together make archiveName()
    // return the missing name.
    fallback.requestedName_ = std::string(name);
    fallback.isSubstitute_ = true;
    return fallback;
}

Font Font::defaultFont(double size)
{
    FontLibrary& library = FontLibrary::shared();
    auto info = library.resolveRole("DefaultFont");
    std::shared_ptr<const FontFace> face = info ? library.openFace(*info) : nullptr;
    // This exception also passes through withNameOrDefault and systemFont when they end here. A
    // face implies that info is set, so the dereference below is valid.
    if (!face)
        throw std::runtime_error("no usable font is installed");
    return Font(face, size, info->postScriptName, info->postScriptName, false);
}

Font Font::systemFont(double size, FontWeight weight)
{
    FontLibrary& library = FontLibrary::shared();
    // Relies on the enumerators being declared from light to black: Semibold and heavier start
    // from the bold role.
    auto base = library.resolveRole(weight >= FontWeight::Semibold ? "BoldSystemFont" : "SystemFont");
    if (!base)
        return defaultFont(size);
    // The role supplies family and width, and the nearest upright weight is then picked. Light
    // asks for 50, so a family with only 80 and 200 gives 80. Regular and Bold use the role's own
    // face instead.
    auto info = library.resolveFamily(base->family, fontconfigWeight(weight), 0, base->width);
    if (!info || (weight == FontWeight::Regular || weight == FontWeight::Bold))
        info = base;
    auto face = library.openFace(*info);
    if (!face)
        return defaultFont(size);
    return Font(face, size, info->postScriptName, info->postScriptName, false);
}

Font Font::fromFace(std::shared_ptr<const FontFace> face, double size)
{
    // The face must not be null. The name is copied out before the pointer is moved into the new
    // font.
    std::string name = face->info().postScriptName;
    return Font(std::move(face), size, name, name, false);
}

std::vector<InstalledFont> Font::installedFonts()
{
    std::vector<InstalledFont> result;
    for (const auto& f : FontLibrary::shared().installedFaces()) {
        // Each empty test must precede front(), which is undefined on an empty string.
        if (f.postScriptName.empty() || f.postScriptName.front() == '.' || f.family.empty() || f.family.front() == '.')
            continue;
        result.push_back({f.postScriptName, f.family, f.fullName, f.style});
    }
    return result;
}

const std::string& Font::facePostScriptName() const { return face_->info().postScriptName; }
const std::string& Font::familyName() const { return face_->info().family; }
const std::string& Font::displayName() const { return face_->info().fullName; }
const std::string& Font::styleName() const { return face_->info().style; }

// FontFace::open replaces a zero units-per-em, so this division is defined. At 12 points and 1000
// units the scale is 0.012, and an ascender of 800 units measures 9.6 points.
double Font::scale() const { return size_ / face_->unitsPerEm(); }
double Font::ascender() const { return face_->ascender() * scale(); }
double Font::descender() const { return face_->descender() * scale(); }
double Font::leading() const { return face_->lineGap() * scale(); }
double Font::capHeight() const { return face_->capHeight() * scale(); }
double Font::xHeight() const { return face_->xHeight() * scale(); }
unsigned Font::unitsPerEm() const { return face_->unitsPerEm(); }

bool Font::isBold() const { return face_->info().weight >= 180; }
bool Font::isItalic() const { return face_->info().slant != 0; }
int Font::weight() const { return face_->info().weight; }

Font Font::withSize(double size) const
{
    Font copy = *this;
    // The copy bypasses the constructor, so the size has to be cleaned here again.
    copy.size_ = sanitizedSize(size);
    return copy;
}

Font Font::boldVariant() const
{
    if (isBold())
        return *this;
    FontLibrary& library = FontLibrary::shared();
    const FontFaceInfo& info = face_->info();
    auto bold = library.resolveFamily(info.family, 200, info.slant, info.width);
    // resolveFamily returns the nearest face even when it is not bold, hence the weight test.
    // Slant outweighs weight there: an italic whose family has bold only in roman gets an italic
    // face back and stays as it is.
    if (!bold || bold->weight < 180)
        return *this;
    auto face = library.openFace(*bold);
    if (!face)
        return *this;
    return Font(face, size_, bold->postScriptName, bold->postScriptName, false);
}

uint32_t Font::glyphForCharacter(char32_t c) const { return face_->glyphForCharacter(c); }
std::vector<char32_t> Font::coveredCharacters() const { return face_->coveredCharacters(); }
double Font::advanceOfGlyph(uint32_t glyph) const { return face_->advanceOfGlyph(glyph) * scale(); }

Rect Font::boundsOfGlyph(uint32_t glyph) const
{
    Rect r = face_->outlineOfGlyph(glyph)->controlBounds();
    // outlineOfGlyph returns an object even for blanks, so only the box needs testing before it is
    // scaled.
    if (r.isNull())
        return Rect();
    double s = scale();
    return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

double Font::kerningBetweenCharacters(char32_t first, char32_t second) const
{
    uint32_t a = glyphForCharacter(first), b = glyphForCharacter(second);
    if (a == 0 || b == 0)
        return 0;
    // Shape the pair and compare with the plain advances: this sees GPOS kerning as well as
    // the old kern table.
    hb_buffer_t* buffer = hb_buffer_create();
    uint32_t text[2] = {static_cast<uint32_t>(first), static_cast<uint32_t>(second)};
    hb_buffer_add_utf32(buffer, text, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer);
    // Guessing sets script and language but may choose right-to-left from the text. Forcing the
    // direction afterwards keeps the first character's glyph at position 0, which is read below.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // A ligature would merge the pair into one glyph, and its advance would be mistaken for
    // kerning.
    hb_feature_t features[2] = {{HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u}, {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u}};
    hb_shape(face_->shapingFont(), buffer, features, 2);
    unsigned count = 0;
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // The positions belong to the buffer, so the advance is copied out before the buffer is
    // destroyed.
    double shaped = count > 0 ? pos[0].x_advance : 0;
    hb_buffer_destroy(buffer);
    // Both advances are in font units. If the first glyph advances 667 alone and 593 in the pair,
    // the difference is -74, or -0.888 points at 12 points and 1000 units per em.
    return (shaped - face_->advanceOfGlyph(a)) * scale();
}

std::shared_ptr<const GlyphOutline> Font::outlineInFontUnits(uint32_t glyph) const { return face_->outlineOfGlyph(glyph); }

} // namespace platform
