#include "core/typography/recipes/MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1;
using Stenciled = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator;
using Information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 2 ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer& result)
{
    const platform::Font font = fontWithNameAndSize("HelveticaNeue-Bold", 90);
    const ComponentPointer& name = nameComponent();
    if (!name)
        return;
    auto stencils = std::make_shared<Stenciled>();
    // The parts are taken before any exchange: an exchanged letter is no text letter any more,
    // but it stands at the same place.
    const RangeList parts = partsSplitAtSpacesAndCaseChanges(name);
    for (const Range& part : parts) {
        if (part.location < 0 || part.location >= name->numberOfLetters())
            continue;
        const LetterPointer letter = name->letters()[std::size_t(part.location)];
        // A letter that is not typed text, or that already stands for another, stays as it is.
        if (!letter || !letter->asTextLetter() || letter->originalLetterIfLetterHasBeenReplaced())
            continue;
        auto information = std::make_shared<Information>();
        information->initWithLetter(letter);
        information->setPlatformFont(font);
        const LetterPointer stencilled =
            stencils->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(letter, result, index, information);
        information->teardown();
        if (!stencilled)
            continue;
        stencilled->setIdentifier(letter->identifier());
        // The letter to restore is a copy of the stencil, taken before the stencil records the
        // letter as its original: the two would otherwise hold each other and never be freed
        // once the layout's input is let go.
        auto restorable = platform::copyAs<BaseLetter>(stencilled);
        name->replaceLetterWithSameIdentifierWithLetter(stencilled);
        letter->setLetterToRestoreIfExchangedByGenerator(restorable);
    }
    stencils->teardown();
    textOfName(kTypographyWholeComponent, font, true, MNTypographyStyleHint::MainText);
}
