#pragma once

// What a layout remembers about how it showed one input letter: the letter and the font it was
// laid out in, so that a substitute letter can be laid out in the same font.

#include "platform/foundation/Object.h"
#include "platform/text/Font.h"

#include <memory>
#include <optional>

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;

class MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation : public platform::Object {
public:
    using LetterPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation>
    createWithLetterAndPlatformFont(const LetterPointer& letter, const std::optional<platform::Font>& font);
    void initWithLetter(const LetterPointer& letter) { m_letter = letter; }
    void teardown() override;

    const LetterPointer& letter() const { return m_letter; }
    const std::optional<platform::Font>& platformFont() const { return m_platformFont; }
    void setPlatformFont(const std::optional<platform::Font>& font) { m_platformFont = font; }

private:
    LetterPointer m_letter;
    std::optional<platform::Font> m_platformFont;
};
