#pragma once

// One typed character of a typography input: a UTF-16 code unit (any unit, a lone surrogate
// too) with an extra offset, rotation and scaling that the layouts fold into the glyph that
// shows it.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"

#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <string>

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter
    : public MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter {
public:
    // The letter classes of `type`.
    static constexpr std::int32_t kTypeUppercase = 0;
    static constexpr std::int32_t kTypeLowercase = 1;
    static constexpr std::int32_t kTypeOther = 2;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new letter of the component showing `letter`.
    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter>
    createWithComponentAndLetter(const std::shared_ptr<Component>& component, char16_t letter);

    void initWithComponent(const std::shared_ptr<Component>& component) override;

    // A new text object on no canvas showing the letter, in the information's font when it has
    // one; a lone letter of its container also takes this letter's rotation and scaling.
    std::shared_ptr<MNBaseObject> objectToUseAsSubstitutionWithAdditionalLetterInformation(
        const std::shared_ptr<AdditionalLetterInformation>& information) const override;
    // The letter becomes the first code unit of its upper-case (lower-case) form.
    void convertToUppercase() override;
    void convertToLowercase() override;
    const MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter* asTextLetter() const override
    {
        return this;
    }

    char16_t letter() const { return m_letter; }
    void setLetter(char16_t letter) { m_letter = letter; }
    platform::Point offset() const { return m_offset; }
    void setOffset(platform::Point offset) { m_offset = offset; }
    float rotation() const { return m_rotation; }
    void setRotation(float rotation) { m_rotation = rotation; }
    float scalingX() const { return m_scalingX; }
    void setScalingX(float scaling) { m_scalingX = scaling; }
    float scalingY() const { return m_scalingY; }
    void setScalingY(float scaling) { m_scalingY = scaling; }

    // The one-unit string of the letter.
    std::u16string letterString() const { return std::u16string(1, m_letter); }
    // 0 upper-case letter, 1 lower-case letter, 2 anything else (upper case is tested first).
    std::int32_t type() const;
    // The box of the letter's glyph in the font, y up from the baseline.
    platform::Rect boundsOfLetterInPlatformFont(const platform::Font& font) const;

protected:
    LetterPointer newLetterOfSameClass() const override;
    void copyFieldsToLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter& made) const override;

private:
    char16_t m_letter = 0;
    platform::Point m_offset;
    float m_rotation = 0;
    float m_scalingX = 1;
    float m_scalingY = 1;
};
