/*
 * Draws the whole name inside a stroked rounded rectangle and hangs a tagline under it. The box is
 * derived from the measured name, and the tagline's width and place from the box, so the steps
 * have to run in that order. Name and box are grouped and styled as one, while the tagline stays
 * outside the group with its own style hint.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyBorderedNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyBorderedNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyBorderedNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyBorderedNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) && numberOfLetters(input.taglineComponent()) >= 8 ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue-UltraLight", 90), true, 0);
    // The margin of 6 keeps the box clear of the letters. Everything below is measured from f, not
    // from the stroked outline.
    const platform::Rect f = rectGrownBy(rectOfObject(name), 6);
    auto border = newRectObjectWithFrame(f, MNRectObject::EdgeModeRound, MNRectObject::kPathModeStroke);
    setCornerRadiiOfRect(border, 10);
    if (border)
        border->setStrokeLineWidth(2);
    auto boxed = groupFromObjects({name, border});

    // The tagline at half the box's width, 10 below it.
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue", 36), false,
                                 MNTypographyStyleHint::Tagline);
    // Scales in either direction, whatever the tagline's length: under a box 400 wide it becomes
    // 200 wide.
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, f.size.width / 2);
    if (tagline)
        moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(f), f.origin.y - 10}, {0.5, 1});
    // The name was created with hint 0 and gets its MainText hint here, together with the border.
    styleGroupForObject(boxed, MNTypographyStyleHint::MainText);
}
