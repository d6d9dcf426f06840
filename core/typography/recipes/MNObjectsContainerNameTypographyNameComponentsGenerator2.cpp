/*
 * Sets two words one above the other with a slight overlap, cuts a strip out of both where they
 * meet and draws a line through it. The lower word is moved into place before the rectangles are
 * computed, since they depend on its final box. Each word is grouped with its own cutter, so that
 * neither cut touches the other word.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsGenerator2.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyNameComponentsGenerator2;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsGenerator2", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsGenerator2)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    if (!hasLetters(input.nameComponent()))
        return 0;
    const RangeList words = wordsSplitAtSpaces(input.nameComponent());
    // The generating method splits the name the same way and gives up unless it finds two words,
    // so the two tests have to stay in step.
    return words.size() == 2 && everyRangeHasAtLeastLetters(words, 2) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const RangeList words = wordsSplitAtSpaces(nameComponent());
    if (words.size() != 2)
        return;
    const platform::Font heavy = fontWithNameAndSize("AppleSDGothicNeo-Heavy", 90);
    const platform::Font light = fontWithNameAndSize("AppleSDGothicNeo-UltraLight", 90);
    auto upper = textOfName(words[0], index == 0 ? heavy : light, true, MNTypographyStyleHint::MainText);
    auto lower = textOfName(words[1], index == 0 ? light : heavy, true, MNTypographyStyleHint::MainText);
    if (!upper || !lower)
        return;
    const platform::Rect w1 = rectOfObject(upper);
    // Anchor (0.5, 1) is the middle of the top edge, so the lower word's top comes to y = 10.
    moveObjectToPointWithAnchorPointOnObject(lower, {platform::rectMidX(w1), 10}, {0.5, 1});
    const platform::Rect w2 = rectOfObject(lower);
    const platform::Rect u = rectOfObjects({upper, lower});

    // Each word is cut back where the other overlaps it, leaving a gap for the rule.
    auto upperCut = newRectObjectWithFrame({u.origin.x, u.origin.y, u.size.width, w2.size.height + 3}, MNRectObject::EdgeModeNone);
    // With the lower word's bottom the lowest point of the pair, this cut ends 3 above that word's
    // top, at y = 13.
    groupFromObjects({upperCut, upper});
    setCombineModeOfObject(upperCut, 1);
    // Starts at 10 - 13 = -3, so the strip between the words runs from -3 to 13.
    auto lowerCut = newRectObjectWithFrame({u.origin.x, w2.origin.y + w2.size.height - 13, u.size.width, w1.size.height + 3},
                                           MNRectObject::EdgeModeNone);
    groupFromObjects({lowerCut, lower});
    setCombineModeOfObject(lowerCut, 1);

    auto rule = newLineObjectFromPointToPoint({u.origin.x - 40, 5}, {u.origin.x + u.size.width + 40, 5}, 3, 0);
    styleGroupForObject(rule, MNTypographyStyleHint::Emphasis);
}
