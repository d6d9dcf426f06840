#pragma once

// Random letters: every sprite is a capital or small letter of the alphabet picked by two
// numbers of the render's sequence (before its colour), the glyph of "Helvetica" at 100 points
// centred on the sprite, not stretched to the sprite's extent. In grid mode the rows follow the
// proportions of one letter drawn at the start of the render.
//
// The glyph outlines are made once per process and letter (52 at most) and shared by every
// render on any thread.

#include "core/paint/MNBasePathBasedGeneratedPattern.h"

class MNLettersGeneratedPattern : public MNBasePathBasedGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr const char* kFontName = "Helvetica";
    static constexpr double kFontSize = 100;
    static constexpr float kOutlineFlatness = 0.01f;

    void initDefaults() override;
    std::string displayNameKey() const override { return "_LettersGeneratedPattern"; }
    bool canCachePath() const override { return false; }

    // The letter two numbers of a sequence pick: a capital for r1 <= 0.5, else a small one,
    // the place in the alphabet from r2.
    static char letterForRandomNumbers(float r1, float r2);
    // The outline of the letter centred on the origin (made on first use); none when the font
    // has no glyph for it.
    static std::optional<platform::Path> cachedOutlineOfLetter(char letter);
    // How many outlines the process keeps.
    static std::size_t numberOfCachedLetters();

protected:
    std::optional<platform::Path> pathWithSizeForRender(float halfExtent, SpriteRender& render) const override;
};
