/*
 * Sets the name between two horizontal rules and, if the tagline is long enough, fits that to the
 * name's width underneath. The name's rectangle is measured once, and rules and tagline are all
 * placed from it. The index chooses the weights: heavy, heavy in capitals, or thin.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomLineNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyTopBottomLineNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomLineNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomLineNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Also keeps the index within kTaglineFonts further down.
    if (index < 0 || index > 2)
        return;
    if (index == 1)
        nameComponent()->convertToUppercase();
    const float lineWidth = index == 2 ? 3.0f : 10.0f;
    const double l = lineWidth;
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(index == 2 ? "Roboto-Thin" : "Roboto-Black", 90), true, 0);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    // The rules run from the name's left edge to this x, so their length follows the name.
    const double right = n.origin.x + n.size.width;
    // Each rule keeps 5 between its edge and the name.
    const double upperY = n.origin.y + n.size.height + 5 + l / 2, lowerY = n.origin.y - 5 - l / 2;
    // The points give the middle of the stroke. A rule 10 wide therefore lies 10 from the name,
    // which leaves 5 clear of its edge.
    auto upper = newLineObjectFromPointToPoint({n.origin.x, upperY}, {right, upperY}, lineWidth, 0);
    auto lower = newLineObjectFromPointToPoint({n.origin.x, lowerY}, {right, lowerY}, lineWidth, 0);
    styleGroupForObject(groupFromObjects({name, upper, lower}), MNTypographyStyleHint::MainText);

    // The count does not ask for a tagline, so a short one just ends the layout here: 8 letters
    // are skipped, 9 are set.
    if (numberOfLetters(taglineComponent()) < 9)
        return;
    static constexpr const char* kTaglineFonts[3] = {"Roboto-Light", "Roboto-Bold", "Roboto-Thin"};
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(kTaglineFonts[index], 36), false,
                                 MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // Spacing comes before the width is measured, so that the scaling takes it into account.
    if (index != 0)
        setKerningOfObject(tagline, 10);
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, n.size.width);
    // This leaves 10 under the lower rule. With the name's bottom at 0, a rule 10 wide covers -5
    // to -15 and the tagline starts at -25; a rule 3 wide ends at -8 and the tagline starts at
    // -18.
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y - 15 - l}, {0.5, 1});
}
