#pragma once

// A font at a point size: an immutable value, cheap to copy, safe to share between threads.
// Names are PostScript names as documents store them; a name that is not installed resolves
// through the alias table in resources/core to a face with compatible metrics.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FontFace;
class GlyphOutline;
class MutablePath;
class Path;

enum class FontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

// One entry of the installed-font list.
struct InstalledFont {
    std::string postScriptName;
    std::string familyName;
    std::string displayName;
    std::string styleName;
};

class Font {
public:
    // The font of that name: an installed PostScript name, an alias, a full name or a family.
    // Empty when nothing installed answers to it.
    static std::optional<Font> withName(std::string_view name, double size);
    // The face of a family nearest to regular weight.
    static std::optional<Font> withFamily(std::string_view family, double size);
    // Never fails: a missing name gives the default text font, marked as a substitute that
    // still remembers (and archives) the name asked for.
    static Font withNameOrDefault(std::string_view name, double size);
    // The bold sans the text tools start with.
    static Font defaultFont(double size);
    static Font systemFont(double size, FontWeight weight = FontWeight::Regular);
    static Font boldSystemFont(double size) { return systemFont(size, FontWeight::Bold); }
    // Every installed face, sorted by PostScript name; names beginning with "." are hidden.
    static std::vector<InstalledFont> installedFonts();
    // A font on an already opened face (the layout's per-character fallback uses this).
    static Font fromFace(std::shared_ptr<const FontFace> face, double size);

    // The name the font answers to: the alias or name it was asked for when that resolved,
    // else the face's own PostScript name.
    const std::string& name() const { return name_; }
    // The PostScript name written to archives: the name asked for, even for a substitute, so
    // that a document keeps its font where that font is installed.
    const std::string& archiveName() const { return isSubstitute_ ? requestedName_ : name_; }
    double archiveSize() const { return size_; }
    const std::string& facePostScriptName() const;
    const std::string& familyName() const;
    const std::string& displayName() const;
    const std::string& styleName() const;
    bool isSubstitute() const { return isSubstitute_; }
    const std::string& requestedName() const { return requestedName_; }

    double pointSize() const { return size_; }
    double ascender() const;
    double descender() const;  // negative
    double leading() const;
    double capHeight() const;
    double xHeight() const;
    unsigned unitsPerEm() const;
    // The natural distance between baselines: ascender - descender + leading.
    double lineHeight() const { return ascender() - descender() + leading(); }

    bool isBold() const;
    bool isItalic() const;
    int weight() const;  // fontconfig scale: 80 regular, 200 bold

    Font withSize(double size) const;
    // The bold face of the same family and slant; the font itself when the family has none.
    Font boldVariant() const;

    // 0 when the font has no glyph for the character.
    uint32_t glyphForCharacter(char32_t c) const;
    bool coversCharacter(char32_t c) const { return glyphForCharacter(c) != 0; }
    std::vector<char32_t> coveredCharacters() const;
    double advanceOfGlyph(uint32_t glyph) const;
    // The box of the glyph's outline at this size, y up from the baseline; the zero rectangle
    // for an empty glyph.
    Rect boundsOfGlyph(uint32_t glyph) const;
    Rect boundsOfCharacter(char32_t c) const { return boundsOfGlyph(glyphForCharacter(c)); }
    // The pair adjustment the font's kerning applies between two characters (0 without one).
    double kerningBetweenCharacters(char32_t first, char32_t second) const;
    // The glyph's outline in font units (scale by pointSize / unitsPerEm).
    std::shared_ptr<const GlyphOutline> outlineInFontUnits(uint32_t glyph) const;
    // The glyph's outline at this size, y up, its pen position at the origin, moved by the
    // transform when one is given.
    Path outlineOfGlyph(uint32_t glyph, const AffineTransform* transform = nullptr) const;
    // Appends that outline to a path being built (one path for many glyphs).
    void appendOutlineOfGlyph(MutablePath& path, uint32_t glyph, const AffineTransform* transform = nullptr) const;

    const std::shared_ptr<const FontFace>& face() const { return face_; }
    double scale() const;  // points per font unit

    // Same face and size (the name asked for does not matter).
    friend bool operator==(const Font& a, const Font& b) { return a.face_ == b.face_ && a.size_ == b.size_; }

private:
    Font(std::shared_ptr<const FontFace> face, double size, std::string name, std::string requested, bool substitute);
    static std::optional<Font> fromInfoName(std::string_view name, double size, bool byFamily);

    std::shared_ptr<const FontFace> face_;
    double size_ = 12;
    std::string name_;
    std::string requestedName_;
    bool isSubstitute_ = false;
};

// --- Fonts in keyed archives: an object of class "NSFont" with "NSName" (the archive name, a
// PostScript name) and "NSSize" (double). Reading also accepts the text "<name>;<size>" that
// older archives hold under the key. A font that is not installed reads as the default font
// remembering the name asked for, so writing it again keeps the name.
class KeyedArchiver;
class KeyedUnarchiver;
inline constexpr const char* kFontArchiveClassName = "NSFont";
void encodeFont(KeyedArchiver& coder, const Font& font, std::string_view key);
// None when the key is absent or holds neither form (a class outside the two fails the read).
std::optional<Font> decodeFont(KeyedUnarchiver& coder, std::string_view key);

} // namespace platform
