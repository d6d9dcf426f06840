/*
 * Cuts the name out of a rounded plate and fits the tagline to the plate's width. The plate's
 * frame is derived from the measured name and then serves as the reference for the tagline's
 * width, centre and height. Index 1 is the variant in capitals, with a wider margin and a spaced,
 * thinner tagline.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyStenciledNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyStenciledNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyStenciledNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyStenciledNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // The tagline is scaled to the plate's width, so the fewer letters it has, the larger they
    // come out.
    return hasLetters(input.nameComponent()) && numberOfLetters(input.taglineComponent()) >= 8 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Has to happen before the text is made and measured, as capitals change the width the plate
    // is built on.
    if (index == 1)
        nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Roboto-Black", 90), true, 0);
    const platform::Rect f = rectGrownBy(rectOfObject(name), index == 1 ? 15 : 5);
    auto plate = newRectObjectWithFrame(f, MNRectObject::EdgeModeRound);
    setCornerRadiiOfRect(plate, 3);
    auto stencil = groupFromObjects({name, plate});
    setCombineModeOfObject(name, 1);

    // The tagline as wide as the plate, 10 below it.
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(index == 1 ? "Roboto-Thin" : "Roboto-Light", 36),
                                 false, MNTypographyStyleHint::Tagline);
    // Kerning changes the text's width, so it is set before the measurement below; otherwise the
    // scaled tagline would miss the plate's width.
    if (index == 1)
        setKerningOfObject(tagline, 10);
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, f.size.width);
    // Placed after scaling, by its top centre: with the plate's bottom at -20 the tagline's top is
    // at -30.
    if (tagline)
        moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(f), f.origin.y - 10}, {0.5, 1});
    styleGroupForObject(stencil, MNTypographyStyleHint::MainText);
}
