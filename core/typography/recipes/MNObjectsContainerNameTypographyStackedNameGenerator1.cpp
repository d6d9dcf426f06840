/*
 * Cuts each part of a name into its first letter and the rest, sets them as a row in two columns,
 * and puts a rounded block behind one of the columns. The count and the layout split the name with
 * the same call, so results are offered just for names that can be cut up. The pieces are made
 * first, then aligned sideways, then moved into rows. The block comes last because it is sized
 * from their final places.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyStackedNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyStackedNameGenerator1;

// The static local makes the first call register the class; later calls return the same reference.
const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyStackedNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyStackedNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    if (!hasLetters(input.nameComponent()))
        return 0;
    const RangeList parts = partsSplitAtSpacesAndCaseChanges(input.nameComponent());
    // Each part needs two letters because the layout takes one off the front and still needs a
    // rest to set beside it.
    return parts.size() >= 2 && everyRangeHasAtLeastLetters(parts, 2) ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 3)
        return;
    const platform::Font bold = fontWithNameAndSize("HelveticaNeue-Bold", 90);
    const platform::Font thin = fontWithNameAndSize("HelveticaNeue-Thin", 90);
    // Index 0 is a bold first letter on the block and 1 a thin one; 2 and 3 repeat that pair with
    // the block behind the rests.
    const bool boldFirstLetters = index == 0 || index == 2;
    const bool blockBehindFirstLetters = index == 0 || index == 1;
    // The column outside the block gets the main text hint here. The blocked one gets 0 and is
    // styled through its group at the end.
    const std::uint32_t firstHint = index >= 2 ? MNTypographyStyleHint::MainText : 0;
    const std::uint32_t restHint = index <= 1 ? MNTypographyStyleHint::MainText : 0;

    ObjectList firsts, rests;
    for (const Range& part : partsSplitAtSpacesAndCaseChanges(nameComponent())) {
        // A part at location 5 with length 5 gives the ranges {5, 1} and {6, 4}.
        auto first = textOfName({part.location, 1}, boldFirstLetters ? bold : thin, true, firstHint);
        auto rest = textOfName({part.location + 1, part.length - 1}, boldFirstLetters ? thin : bold, true, restHint);
        if (!first || !rest) {
            // A part shows only when both pieces exist; a lone piece is not left lying about.
            removeObject(first ? first : rest);
            continue;
        }
        firsts.push_back(first);
        rests.push_back(rest);
    }
    if (firsts.empty())
        return;

    // The first letters centred in a column as wide as the widest; the rows S apart.
    double column = 0, rowHeight = 0;
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        const platform::Rect f = rectOfObject(firsts[i]), r = rectOfObject(rests[i]);
        column = std::max(column, f.size.width);
        rowHeight = std::max({rowHeight, f.size.height, r.size.height});
    }
    // With a tallest piece of 70 the step is 72, so the row tops land at 0, -72 and -144; y grows
    // upward.
    rowHeight += 2;
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        // Both rectangles are read before either piece moves. In a column of 60, a first letter 40
        // wide shifts right by 10, and the rest starts 18 past the column.
        const platform::Rect f = rectOfObject(firsts[i]), r = rectOfObject(rests[i]);
        moveObjectByDelta(rests[i], {f.origin.x + column + 18 - r.origin.x, 0});
        moveObjectByDelta(firsts[i], {(column - f.size.width) / 2, 0});
        const platform::Rect row = rectOfObjects({firsts[i], rests[i]});
        // One delta for both pieces keeps their vertical relation within the row.
        const platform::Point down(0, -(row.origin.y + row.size.height + double(i) * rowHeight));
        moveObjectByDelta(firsts[i], down);
        moveObjectByDelta(rests[i], down);
    }

    // A rounded block over the first letters (or the rests) that knocks them out.
    const ObjectList& behind = blockBehindFirstLetters ? firsts : rests;
    auto block = newRectObjectWithFrame(rectGrownBy(rectOfObjects(behind), 12), MNRectObject::EdgeModeRound);
    // One piece is grouped too, so that the block has a group to join.
    auto group = groupFromObjects(behind);
    if (group && block) {
        container->moveObjectToGroup(block, group);
        moveObjectToLastPositionInGroup(block, group);
        setCombineModeOfObject(block, 3);
        setCornerRadiiOfRect(block, blockBehindFirstLetters ? 15 : 6);
    }
    styleGroupForObject(group, MNTypographyStyleHint::Artwork);
}
