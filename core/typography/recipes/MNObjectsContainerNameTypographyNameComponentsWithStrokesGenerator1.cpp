/*
 * Cuts horizontal stripes out of a name set in capitals and, if there is a tagline with letters,
 * hangs it under the right end. One pass does the work: the name is built and measured, the
 * stripes are laid out from its rect, and the group of both is measured again to size and place
 * the tagline. The result index sets how many stripes there are, so the count of four and the
 * accepted indexes 0 to 3 have to change together.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsWithStrokesGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyNameComponentsWithStrokesGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    // The local static runs the registration once, on the first call; later calls return the same
    // reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsWithStrokesGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsWithStrokesGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 3)
        return;
    // This changes the component itself, so it has to come before the text is built from it.
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Arial-BoldMT", 90), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    // index + 1 stripes 10 apart, the lowest just above the middle of a name on the baseline.
    ObjectList stripes;
    // For index 3 the stripes lie at -14, -4, 6 and 16 from half the name's top edge; for index 0
    // the single stripe lies at 1. The set is centred on the same height whatever the count.
    const double firstY = (n.origin.y + n.size.height) * 0.5 + 1 - 5 * double(index);
    for (std::int64_t k = 0; k <= index; ++k) {
        const double y = firstY + 10 * double(k);
        stripes.push_back(newLineObjectFromPointToPoint({n.origin.x - 20, y}, {n.origin.x + n.size.width + 20, y}, 5.0f, 0));
    }
    auto lines = groupFromObjects(stripes);
    auto cut = groupFromObjects({lines, name});
    setCombineModeOfObject(lines, 1);

    if (!hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("ArialNarrow-Italic", 32), false,
                                 MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const platform::Rect g = rectOfObject(cut);
    // The cap at 1 lets a long tagline shrink to the group's width but leaves a short one at its
    // font size. Scaling precedes the move so that the top right anchor is placed with the final
    // size.
    const double s = std::min(1.0, scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, g.size.width));
    scaleObject(tagline, s, s);
    moveObjectToPointWithAnchorPointOnObject(tagline, {g.origin.x + g.size.width, g.origin.y - 20}, {1, 1});
    auto all = groupFromObjects({cut, tagline});
    moveObjectToLastPositionInGroup(tagline, all);
}
