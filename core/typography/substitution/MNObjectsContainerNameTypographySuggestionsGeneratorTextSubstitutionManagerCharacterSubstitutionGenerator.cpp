/*
 * Offers a single substitute for a text letter whose character has a look-alike, and nothing for
 * other letters. Counting and making use the same lookup, so they agree on which letters qualify.
 * The substitute is a copy of the letter with its character exchanged; neither the result nor the
 * font takes part.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using CharacterSubstitution = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator;

namespace {
// One UTF-16 unit, so it fits the single char16_t that a text letter takes.
constexpr char16_t kEuroSign = 0x20AC;
constexpr char16_t kDollarSign = u'$';

// The look-alike of the character, or 0 for none.
char16_t lookAlikeOf(char16_t character)
{
    // Both cases share a sign: 's' and 'S' give the dollar sign, while 'A' gives 0. Only these
    // exact units match, so an accented E has no look-alike.
    switch (character) {
    case u'E':
    case u'e':
        return kEuroSign;
    case u'S':
    case u's':
        return kDollarSign;
    default:
        return 0;
    }
}
} // namespace

const platform::ClassInfo& CharacterSubstitution::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<CharacterSubstitution>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator)

std::optional<std::string> CharacterSubstitution::generatorCategoryKey() const
{
    return std::string("_TypographySuggestions_SubstitutionGenerator_LettersCategory");
}

std::int64_t CharacterSubstitution::numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                                        const ResultPointer&,
                                                                                                        const InformationPointer&)
{
    const TextLetter* text = textLetterOf(letter);
    // The condition groups as (text and look-alike) ? 1 : 0, and a null text letter stops it
    // before the lookup.
    return text && lookAlikeOf(text->letter()) != 0 ? 1 : 0;
}

CharacterSubstitution::LetterPointer CharacterSubstitution::substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
    const LetterPointer& letter, const ResultPointer&, std::int64_t, const InformationPointer&)
{
    const TextLetter* text = textLetterOf(letter);
    // Looked up again rather than relying on an earlier count, so a direct call with an unsuitable
    // letter returns null. The index is ignored because there is at most one substitute.
    const char16_t lookAlike = text ? lookAlikeOf(text->letter()) : 0;
    if (lookAlike == 0)
        return nullptr;
    // The character is changed on a copy, since the letter passed in is the base that further
    // offers are derived from.
    auto substitute = platform::copyAs<TextLetter>(letter);
    if (substitute)
        substitute->setLetter(lookAlike);
    return substitute;
}
