#pragma once

// The base of the letter-substitution generators. A generator answers, for one letter as first
// typed at its place and the font the layout showed it in, how many substitutes it offers and
// what substitute number i is: a new input letter, a text letter with another character or
// transform, or an object letter whose object the text layout puts on the baseline.
//
// The generator keeps no canvas: objects it makes belong to none, and groups it makes hold
// their objects as sub-objects (the first one at the bottom). Recipes use generators too (a
// stencilled first letter), from any worker: an instance keeps no state outside itself.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNTextObject;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
class MNObjectsContainerNameTypographySuggestionsGeneratorResult;
class MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase {
public:
    using BaseLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
    using LetterPointer = std::shared_ptr<BaseLetter>;
    using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
    using Result = MNObjectsContainerNameTypographySuggestionsGeneratorResult;
    using ResultPointer = std::shared_ptr<Result>;
    using Information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;
    using InformationPointer = std::shared_ptr<Information>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- What a substitution generator overrides
    // How many substitutes the generator offers for the letter; the base offers none.
    virtual std::int64_t numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                             const ResultPointer& result,
                                                                                             const InformationPointer& information)
    {
        return 0;
    }
    // Substitute number `index` as a new letter; none for the base, and none when this one
    // cannot be made (a clipart file that does not read, a letter without height).
    virtual LetterPointer substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                                   const ResultPointer& result,
                                                                                                   std::int64_t index,
                                                                                                   const InformationPointer& information)
    {
        return nullptr;
    }
    // The localisation key of the generator's category; none for the base.
    virtual std::optional<std::string> generatorCategoryKey() const { return std::nullopt; }
    // The key's text in the core "Localizable" table, the empty string for a missing entry.
    std::string localizedGeneratorCategory() const;

protected:
    // The letter's text letter: the letter itself when it is one, else null.
    static const TextLetter* textLetterOf(const LetterPointer& letter);
    // The font the layout showed the letter in, when the information has one.
    static std::optional<platform::Font> fontOfInformation(const InformationPointer& information);
    // A new text object on no canvas showing the string, in the font when there is one (else
    // in the text object's default font).
    std::shared_ptr<MNTextObject> newTextObjectWithStringAndFont(const std::u16string& string, const std::optional<platform::Font>& font);
};
