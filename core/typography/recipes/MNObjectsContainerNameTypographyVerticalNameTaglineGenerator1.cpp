/*
 * Stacks the name's capitals in a column and sets a vertical rule and a turned tagline to its
 * right. The letters are collected twice, by word for the spacing and in one flat list for
 * grouping and measuring. The column is placed first, because the rule and the tagline take their
 * position and length from its final box.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyVerticalNameTaglineGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using Recipe = MNObjectsContainerNameTypographyVerticalNameTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyVerticalNameTaglineGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyVerticalNameTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 6 && numberOfLetters(input.taglineComponent()) >= 9 ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    const platform::Font font = fontWithNameAndSize("HelveticaNeue-Bold", 90);
    std::vector<ObjectList> words;
    ObjectList letters;
    for (const Range& word : wordsSplitAtSpaces(nameComponent())) {
        // The entry is added before its letters are known, so a word whose letters all fail to
        // appear remains as an empty list and still adds its 90 of spacing.
        words.emplace_back();
        for (std::int64_t i = word.location; i < word.end(); ++i)
            if (auto letter = textOfName({i, 1}, font, true, 0)) {
                words.back().push_back(letter);
                letters.push_back(letter);
            }
    }
    if (letters.empty())
        return;
    styleGroupForObject(groupFromObjects(letters), MNTypographyStyleHint::MainText);

    // One letter below the other, 20 apart, whole numbers; 90 more between words.
    double y = 0;
    for (const auto& word : words) {
        for (const auto& letter : word) {
            // Letters are centred on x = 0 and hang from y by their top, so y runs downwards.
            // Truncation goes towards zero: a foot at -64.5 gives -84.5 and then -84, leaving a
            // gap of 19.5.
            const platform::Rect placed = moveObjectToPointWithAnchorPointOnObject(letter, {0, y}, {0.5, 1});
            y = std::trunc(placed.origin.y - 20);
        }
        y -= 90;
    }

    const platform::Rect a = rectOfObjects(letters);
    const double right = a.origin.x + a.size.width;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue", 30), false,
                                 MNTypographyStyleHint::Tagline);
    if (tagline) {
        setKerningOfObject(tagline, 10);
        rotateObjectByDelta(tagline, 90);
        // After the quarter turn the text's length is its height, so that is what is matched to
        // the column; the kerning is already included in it.
        scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.height, a.size.height);
        moveObjectToPointWithAnchorPointOnObject(tagline, {right + 30, a.origin.y}, {0, 0});
    }
    // Stands midway in the gap of 30 between letters and tagline, and is drawn even when no
    // tagline object was made.
    auto rule = newLineObjectFromPointToPoint({right + 15, a.origin.y}, {right + 15, a.origin.y + a.size.height}, 3, 1);
    styleGroupForObject(rule, MNTypographyStyleHint::TextArtwork);
}
