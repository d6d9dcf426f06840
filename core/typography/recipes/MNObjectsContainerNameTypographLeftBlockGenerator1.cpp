/*
 * Sets the name in heavy capitals, the tagline below it and to the left, and a filled block behind
 * the name. The three layouts differ in the block's width alone. Positions run from the name to
 * the tagline to the block, so the name's rectangle is measured first and the block follows the
 * tagline's final position. An outlined copy of the name keeps the block off the letters.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographLeftBlockGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographLeftBlockGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographLeftBlockGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographLeftBlockGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) && hasLetters(input.taglineComponent()) ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    taglineComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("AppleSDGothicNeo-Heavy", 120), true, MNTypographyStyleHint::Emphasis);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    auto gap = outlineCopyOfObjectWithStrength(name, 5.0f);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("AppleSDGothicNeo-Heavy", 60), false, 0);
    if (!tagline)
        return;
    // The tagline starts two thirds of its first letter left of the name, 20 under it.
    const auto letters = textLettersOfObject(tagline);
    // Without letter objects the width is 0: the tagline is then not shifted left, and layout 0
    // gets no block.
    const double firstWidth = letters.empty() ? 0 : letters.front()->transformedLetterBoundingBox().size.width;
    // A first letter 45 wide moves the tagline about 30 to the left of the name.
    const double m = double(0.666f * float(firstWidth));
    const platform::Rect t = moveObjectToPointWithAnchorPointOnObject(tagline, {n.origin.x - m, n.origin.y - 20}, {0, 1});
    // The block rises from the tagline's left edge behind the name's upper half: as wide as the
    // tagline's first letter, the tagline or the name.
    const double b = index == 0 ? firstWidth : index == 1 ? t.size.width : n.size.width;
    // The block starts at the name's middle and is as high as the name, so it ends half a name
    // height above it: a name from 0 to 90 gets a block from 45 to 135.
    auto block = b > 0 ? newRectObjectWithFrame({t.origin.x, n.origin.y + n.size.height / 2, b, n.size.height}, MNRectObject::EdgeModeNone,
                                                MNRectObject::kPathModeFill)
                       : nullptr;
    auto underlay = groupFromObjects({tagline, block});
    styleGroupForObject(underlay, MNTypographyStyleHint::MainText);
    groupFromObjects({name, gap, underlay});
    // The mode is set on the outlined copy and not on the name, which therefore stays a normal
    // filled object.
    setCombineModeOfObject(gap, 1);
}
