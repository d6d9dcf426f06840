/*
 * Sets the whole name as one text in capitals and then moves its letters one by one, so the text
 * stays a single object. Both results share the face and the raised letters; only result 1 goes on
 * to draw a random tilt for each letter.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyLetterOffsetNameGenerator1.h"

#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyLetterOffsetNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyLetterOffsetNameGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyLetterOffsetNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 5 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Comes before the text is made, because the text is built from the component's letters.
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("JosefinSans-Bold", 90), false, MNTypographyStyleHint::MainText);
    // The offsets need the letters of a text object. With no text, or another kind of object,
    // generation ends here and whatever was made keeps its level line.
    if (!std::dynamic_pointer_cast<MNTextObject>(name))
        return;
    const auto letters = textLettersOfObject(name);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // Counted from 0, so the first letter stays down: of five letters the second and the
        // fourth go up by 30.
        const bool odd = i % 2 == 1;
        if (odd)
            letters[i]->setOffset({0, 30});
        // Result 1 tilts every letter at random by up to 19.8 degrees, raised letters the other way
        // (the draws come from this instance's generator, so a run's layouts are repeatable).
        if (index == 1)
            letters[i]->setRotation(float(randomNumber() % 100) * (odd ? -0.2f : 0.2f));
    }
}
