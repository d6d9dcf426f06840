/*
 * Stacks the words downwards with their large initials centred on one vertical axis and the
 * remaining letters to the right. The index picks two things at once: how far the initials overlap
 * and which of them get an outline copy that cuts its neighbours. The first loop makes and places
 * the pieces; the code after it orders the initials and copies in one group, since that order
 * decides what is cut. The small texts move last, when the widest initial is known.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographOverlappingNamesGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographOverlappingNamesGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographOverlappingNamesGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographOverlappingNamesGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    if (!hasLetters(input.nameComponent()))
        return 0;
    const RangeList words = wordsSplitAtSpaces(input.nameComponent());
    return words.size() >= 2 && everyRangeHasAtLeastLetters(words, 2) ? 6 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Indices 0 to 2 use the large overlap and 3 to 5 the small one. Within each three, the
    // remainder picks the outline pattern, so index 4 means a small overlap with words 1, 3, 5
    // outlined.
    if (index < 0 || index > 5)
        return;
    const platform::Font initialFont = fontWithNameAndSize("Streetvertising-Bold", 60);
    const platform::Font restFont = fontWithNameAndSize("Streetvertising-Medium", 30);
    // How much of its height an initial lies over the next one.
    const double overlap = index <= 2 ? double(0.36f) : double(0.05f);
    const std::int64_t outlines = index % 3; // 0 every initial, 1 words 1, 3, 5 ..., 2 words 2, 4, 6 ...

    // The pieces of one word, kept until the grouping below. A null copy marks a word that is not
    // outlined, and the later loops sort the words by it.
    struct Word {
        ObjectPointer initial, copy, rest;
    };
    std::vector<Word> words;
    double y = 0, widest = 0;
    const RangeList ranges = wordsSplitAtSpaces(nameComponent());
    const auto& letters = nameComponent()->letters();
    for (std::size_t w = 0; w < ranges.size(); ++w) {
        const Range word = ranges[w];
        // A capital initial, the rest in lower case.
        for (std::int64_t i = word.location; i < word.end(); ++i) {
            if (i == word.location)
                letters[std::size_t(i)]->convertToUppercase();
            else
                letters[std::size_t(i)]->convertToLowercase();
        }
        Word made;
        made.initial = textOfName({word.location, 1}, initialFont, false, MNTypographyStyleHint::Emphasis);
        // Measured before the initial is moved, as is the rest below. The offset between the two
        // compares their tops as the texts were first laid out.
        const platform::Rect initial = rectOfObject(made.initial);
        widest = std::max(widest, initial.size.width);
        const bool outlined = outlines == 0 || (outlines == 1 && w % 2 == 0) || (outlines == 2 && w % 2 == 1);
        if (outlined && made.initial)
            made.copy = outlineCopyOfObjectWithStrength(made.initial, 2);
        // The length is at least 1 here, because names with a one-letter word get no results.
        made.rest = textOfName({word.location + 1, word.length - 1}, restFont, false, MNTypographyStyleHint::MainText);
        const platform::Rect rest = rectOfObject(made.rest);

        for (const auto& piece : {made.initial, made.copy})
            if (piece)
                moveObjectToPointWithAnchorPointOnObject(piece, {0, y}, {0.5, 1});
        if (made.rest) {
            // Drops the small text by half the difference between the two tops. With an initial
            // reaching up to 45 and a rest up to 21, it is (21 - 45) / 2 = -12, so the rest starts
            // 12 below the initial's top.
            const double lowered = ((rest.origin.y + rest.size.height) - (initial.origin.y + initial.size.height)) / 2;
            moveObjectToPointWithAnchorPointOnObject(made.rest, {4, y + lowered}, {0, 1});
        }
        // y falls from word to word. An initial 50 high moves the next top down by 32 at an
        // overlap of 0.36 and by 47.5 at 0.05.
        y -= initial.size.height * (1 - overlap);
        words.push_back(made);
    }

    ObjectList members, copies;
    if (outlines == 0) {
        // Each initial's outline cuts the initials below it; the last needs none.
        if (!words.empty() && words.back().copy) {
            // The copy already exists as an object, so it is taken out of the drawing as well as
            // cleared here. Clearing it keeps it out of both lists below.
            removeObject(words.back().copy);
            words.back().copy = nullptr;
        }
        for (const auto& word : words)
            for (const auto& piece : {word.initial, word.copy})
                if (piece)
                    members.push_back(piece);
        for (const auto& word : words)
            if (word.copy)
                copies.push_back(word.copy);
    } else {
        // Outlined initials come first, then their copies, then the plain initials. The copies
        // therefore cut the plain initials and leave the outlined ones whole.
        for (const auto& word : words)
            if (word.copy && word.initial)
                members.push_back(word.initial);
        for (const auto& word : words)
            if (word.copy) {
                members.push_back(word.copy);
                copies.push_back(word.copy);
            }
        for (const auto& word : words)
            if (!word.copy && word.initial)
                members.push_back(word.initial);
    }
    if (!members.empty())
        groupFromObjects(members);
    for (const auto& copy : copies)
        setCombineModeOfObject(copy, 1);
    // The rests were placed 4 right of the axis. Half the widest initial is added now, so they
    // share one left edge that is 4 clear of that initial.
    for (const auto& word : words)
        if (word.rest)
            moveObjectByDelta(word.rest, {widest / 2, 0});
}
