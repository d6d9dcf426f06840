/*
 * Knocks the name, in capitals, out of a solid plate that has two round and two sharp corners at
 * opposite ends. The plate is sized from the finished text, so the font must be chosen and the
 * text built first. Both are then grouped, and the group is styled as one piece of artwork.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographySpecialRoundedRectNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographySpecialRoundedRectNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographySpecialRoundedRectNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySpecialRoundedRectNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 4 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    // Index 1 selects BPdots; any other index falls back to Stilu-Bold.
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(index == 1 ? "BPdots" : "Stilu-Bold", 90), false, 0);
    if (!name)
        return;
    // The margin is given as 50 horizontally and 25 vertically.
    auto plate = newRectObjectWithFrame(rectGrownBy(rectOfObject(name), 50, 25), MNRectObject::EdgeModeRound);
    if (plate) {
        // Rounded at the left top and the right bottom, sharp at the other two corners.
        plate->setLockEdgesToSameValue(false);
        // The lock on equal edge values has been released just above, as the four radii set here
        // differ.
        plate->setEdgeRadius_leftTop(60);
        plate->setEdgeRadius_rightBottom(60);
        plate->setEdgeRadius_leftBottom(0);
        plate->setEdgeRadius_rightTop(0);
    }
    auto group = groupFromObjects({name, plate});
    // The name acts as the cutter, so its letters become openings in the plate and take no colour
    // of their own.
    setCombineModeOfObject(name, 1);
    styleGroupForObject(group, MNTypographyStyleHint::Artwork);
}
