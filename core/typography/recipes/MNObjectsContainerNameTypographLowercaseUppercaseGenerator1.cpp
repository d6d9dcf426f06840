/*
 * Sets the words of the name in one row, alternating between light lowercase and heavy capitals.
 * The index decides which style the first word has. The letters of the name component are changed
 * in place word by word, and each word's text object is made right after its own letters were
 * converted.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographLowercaseUppercaseGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"

using Recipe = MNObjectsContainerNameTypographLowercaseUppercaseGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographLowercaseUppercaseGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographLowercaseUppercaseGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    // Checked before the component is dereferenced. Words of a single letter rule the whole name
    // out.
    if (!hasLetters(name))
        return 0;
    const RangeList words = name->rangesOfLettersSeparatedWithSpaces();
    return words.size() >= 2 && everyRangeHasAtLeastLetters(words, 2) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const platform::Font light = fontWithNameAndSize("AppleSDGothicNeo-Light", 90);
    const platform::Font heavy = fontWithNameAndSize("AppleSDGothicNeo-Heavy", 68);
    const auto words = nameComponent()->rangesOfLettersSeparatedWithSpaces();
    const auto& letters = nameComponent()->letters();
    // With three words, index 0 gives lower, UPPER, lower and index 1 gives UPPER, lower, UPPER.
    bool lower = index == 0;
    double x = 0;
    for (const auto& range : words) {
        // The second condition stops a range that reaches past the end of the letter list.
        for (std::int64_t i = range.location; i < range.location + range.length && i < std::int64_t(letters.size()); ++i) {
            if (lower)
                letters[std::size_t(i)]->convertToLowercase();
            else
                letters[std::size_t(i)]->convertToUppercase();
        }
        auto word = textOfName(range, lower ? light : heavy, true, lower ? MNTypographyStyleHint::MainText : MNTypographyStyleHint::Emphasis);
        // Switched before the null check, so a word that produces no object still uses up its turn
        // in the alternation.
        lower = !lower;
        if (!word)
            continue;
        const platform::Rect r = rectOfObject(word);
        // Moves the word sideways only: its bottom edge goes back to its own y, so descenders
        // still hang below the common baseline.
        moveObjectToPointWithAnchorPointOnObject(word, {x, r.origin.y}, {0, 0});
        // Words 200 and 150 wide put the next ones at x 208 and 366.
        x += 8 + r.size.width;
    }
}
