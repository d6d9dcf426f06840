/*
 * Draws the name as a stroked text outline and lays two flat rectangles over its top and bottom to
 * trim it. The count method admits names of six letters or more; the generate method then builds
 * the text, measures it and derives both rectangles from that one measurement. Text settings that
 * change the box therefore have to be applied before the measurement. The tagline is not used.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomSubstractOutlineNameTaglineGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyTopBottomSubstractOutlineNameTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    // The base's classInfo() runs as an argument here, so the parent's record is obtained before
    // this class is registered; the static makes this happen once.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomSubstractOutlineNameTaglineGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomSubstractOutlineNameTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) > 5 ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = std::dynamic_pointer_cast<MNTextObject>(
        textOfName(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue-Bold", 90), false, 0));
    // A name of several pieces (with a substitute letter) has no one outline to cut.
    if (!name)
        return;
    name->setPathMode(MNTextObject::kPathModeStroke);
    name->setLineJoin(0);
    name->setStrokeLineWidth(3.0f);
    // Kerning widens the text, so it is set before the box is read; otherwise the rectangles would
    // stop short of the last letters.
    setKerningOfObject(name, 5.0f);
    const platform::Rect n = rectOfObject(name);
    // The outline loses its top and bottom edges.
    auto lower = newRectObjectWithFrame({n.origin.x, n.origin.y - 4, n.size.width, 10}, MNRectObject::EdgeModeRound);
    // Each rectangle is 10 high and bites 6 into the box: with the name's top at 70 this one runs
    // from 64 to 74, and with its foot at 0 the lower one runs from -4 to 6.
    auto upper = newRectObjectWithFrame({n.origin.x, n.origin.y + n.size.height - 6, n.size.width, 10}, MNRectObject::EdgeModeRound);
    setCornerRadiiOfRect(lower, 0);
    setCornerRadiiOfRect(upper, 0);
    auto group = groupFromObjects({upper, lower, name});
    setCombineModeOfObject(upper, 1);
    setCombineModeOfObject(lower, 1);
    styleGroupForObject(group, MNTypographyStyleHint::MainText);
}
