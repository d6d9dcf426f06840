#pragma once

// The outline of one character of a symbol font, stretched to the object's rectangle, filled
// or stroked. Nothing creates new ones any more; documents that hold them are read, drawn,
// copied and written.

#include "core/paths_text/MNBaseClipartObject.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <optional>

namespace platform {
class Font;
}
class MNPathDescriptor;

class MNCharClipartObject : public MNBaseClipartObject {
public:
    static constexpr char16_t kDefaultClipartChar = u'\u20AC';
    static constexpr float kDefaultStrokeLineWidth = 4.0f;
    static constexpr float kMaximumDecodedStrokeLineWidth = 100000.0f;
    static constexpr double kOutlineFontSize = 1000.0;
    static constexpr double kStartSizeFontSize = 200.0;
    static constexpr float kOutlineFlatness = 0.25f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    char16_t clipartChar() const { return m_clipartChar; }
    // Undoable; marks nothing dirty.
    void setClipartChar(char16_t character);
    std::int32_t pathMode() const { return m_pathMode; }
    void setPathMode(std::int32_t mode);
    bool isInStrokePathMode() const { return m_pathMode == kPathModeStroke && !isInBrushMode(); }
    float strokeLineWidth() const { return m_strokeLineWidth; }
    void setStrokeLineWidth(float width);

    // The first of the symbol fonts, at the size, that has the character; none when none does.
    // Fonts that are not installed (and have no alias) are skipped.
    std::optional<platform::Font> fontWithSize(double size) const;
    // The flattened glyph outline at the font size, y up from (0, 0); none without a font.
    std::optional<platform::Path> flattenedGlyphOutlineWithFontSize(double size) const;

    bool supportsPathDescriptor() const override { return true; }
    // The glyph outline stretched so that its box fills the rectangle (inset by half the
    // stroke in stroke mode); none without a font or without room.
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::Size startSize() const override;
    bool isValid() const override;
    float proposedAspectRatio() const override;

    platform::ValueArray customPropertyEditDictionaries() const override;

private:
    char16_t m_clipartChar = kDefaultClipartChar;
    std::int32_t m_pathMode = kPathModeFill;
    float m_strokeLineWidth = kDefaultStrokeLineWidth;
};
