/*
 * Spaces the uppercased letters of a name evenly, as on a typewriter, and draws a dash under each,
 * in result 1 also one above. The letters are created word by word, then the widest and tallest
 * are measured, then all are moved into equal cells. The dashes come last because they take their
 * centres from the moved letters.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyDigitalTypeNameGenerator1.h"

#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyDigitalTypeNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyDigitalTypeNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyDigitalTypeNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    const platform::Font font = fontWithNameAndSize("Monaco", 90);
    // The items in reading order: letters, and a word break (none) between words.
    ObjectList items, letters;
    bool firstWord = true;
    for (const Range& word : wordsSplitAtSpaces(nameComponent())) {
        // A null marks the break, so "AB CD" yields A, B, null, C, D. The separate letters list
        // has no nulls and can be measured and styled without a check.
        if (!firstWord)
            items.push_back(nullptr);
        firstWord = false;
        for (std::int64_t i = word.location; i < word.end(); ++i)
            if (auto letter = textOfName({i, 1}, font, true, 0)) {
                // A letter for which no text results is left out of both lists, so it takes no
                // cell and gets no dash.
                items.push_back(letter);
                letters.push_back(letter);
            }
    }
    if (letters.empty())
        return;
    double w = 0, h = 0;
    for (const auto& letter : letters) {
        const platform::Rect r = rectOfObject(letter);
        w = std::max(w, r.size.width);
        h = std::max(h, r.size.height);
    }
    // Every letter centred in a cell 30 wider than the widest; a word break leaves one empty
    // cell as wide as the widest letter.
    double x = 0;
    for (const auto& item : items) {
        if (!item) {
            x += w;
            continue;
        }
        // With w = 50, a letter 30 wide in the first cell moves by 15 + 10 = 25 and the next cell
        // starts at 80. The shift uses only the width, so it centres a letter that starts at x =
        // 0.
        moveObjectByDelta(item, {x + 15 + (w - rectOfObject(item).size.width) / 2, 0});
        x += w + 30;
    }
    ObjectList dashes;
    for (const auto& letter : letters) {
        const double cx = platform::rectMidX(rectOfObject(letter));
        // Each dash is as wide as the widest letter, whatever its own letter's width, which leaves
        // 30 between neighbours within a word.
        dashes.push_back(newLineObjectFromPointToPoint({cx - w / 2, -15}, {cx + w / 2, -15}, 5.0f, 1));
        if (index == 1)
            dashes.push_back(newLineObjectFromPointToPoint({cx - w / 2, h + 10}, {cx + w / 2, h + 10}, 5.0f, 1));
    }
    styleGroupForObjects(letters, MNTypographyStyleHint::MainText);
    styleGroupForObjects(dashes, MNTypographyStyleHint::TextArtwork);
}
