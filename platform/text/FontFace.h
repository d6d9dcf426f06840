#pragma once

// One opened font file. Everything here is in font units; Font scales to a point size.
// Shaping uses a HarfBuzz font that is made immutable once created and so is shared by all
// threads without a lock. FreeType faces are not thread-safe, so glyph loading runs under the
// face's own mutex, and the outlines it produces are cached as immutable objects.

#include "platform/graphics/Geometry.h"
#include "platform/text/FontFaceInfo.h"
#include "platform/text/GlyphOutline.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

typedef struct hb_font_t hb_font_t;
typedef struct FT_FaceRec_* FT_Face;

namespace platform {

class FontFace {
public:
    // Null when the file cannot be opened as a scalable font.
    static std::shared_ptr<FontFace> open(const FontFaceInfo& info);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontFaceInfo& info() const { return info_; }
    unsigned unitsPerEm() const { return unitsPerEm_; }
    // Vertical metrics in font units, y up: the descender is negative.
    double ascender() const { return ascender_; }
    double descender() const { return descender_; }
    double lineGap() const { return lineGap_; }
    double capHeight() const { return capHeight_; }
    double xHeight() const { return xHeight_; }

    hb_font_t* shapingFont() const { return hbFont_; }

    // 0 when the face has no glyph for the character.
    uint32_t glyphForCharacter(char32_t c) const;
    double advanceOfGlyph(uint32_t glyph) const;
    // The outline in font units; an empty outline for blanks and unknown glyph ids.
    std::shared_ptr<const GlyphOutline> outlineOfGlyph(uint32_t glyph) const;
    std::vector<char32_t> coveredCharacters() const;

private:
    FontFace() = default;
    std::shared_ptr<const GlyphOutline> loadOutline(uint32_t glyph) const;

    FontFaceInfo info_;
    unsigned unitsPerEm_ = 1000;
    unsigned glyphCount_ = 0;
    double ascender_ = 0, descender_ = 0, lineGap_ = 0, capHeight_ = 0, xHeight_ = 0;
    hb_font_t* hbFont_ = nullptr;
    FT_Face ftFace_ = nullptr;
    mutable std::mutex mutex_;  // guards ftFace_ and outlines_
    mutable std::unordered_map<uint32_t, std::shared_ptr<const GlyphOutline>> outlines_;
};

} // namespace platform
