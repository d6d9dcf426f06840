/*
 * Answers with one letter for a non-null letter: the one stored on it for restoring if there is
 * one, otherwise the letter passed in. Counting and producing depend on that letter alone; the
 * result, the index and the information are ignored. No state is kept between calls, so the two
 * can be called in either order.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using RestoreOriginal = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator;

const platform::ClassInfo& RestoreOriginal::classInfo()
{
    // The static makes the registration run on the first call only, and the base's class info is
    // fetched first because it is an argument of the builder.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<RestoreOriginal>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator)

std::optional<std::string> RestoreOriginal::generatorCategoryKey() const
{
    return std::string("_TypographySuggestions_SubstitutionGenerator_OriginalCategory");
}

std::int64_t RestoreOriginal::numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                                  const ResultPointer&,
                                                                                                  const InformationPointer&)
{
    return letter ? 1 : 0;
}

RestoreOriginal::LetterPointer RestoreOriginal::substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
    const LetterPointer& letter, const ResultPointer&, std::int64_t, const InformationPointer&)
{
    if (!letter)
        return nullptr;
    // A letter with nothing stored to restore stands for itself, so the one substitution counted
    // above still has a letter to copy from.
    const LetterPointer& restored = letter->letterToRestoreIfExchangedByGenerator() ? letter->letterToRestoreIfExchangedByGenerator() : letter;
    return platform::copyAs<BaseLetter>(restored);
}
