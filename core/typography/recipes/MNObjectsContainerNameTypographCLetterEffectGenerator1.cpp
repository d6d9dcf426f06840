/*
 * Builds an emblem from the leading C and a bar, then sets the remaining letters in capitals into
 * the C's opening. Every position derives from the C's measured frame, so the C is placed and
 * measured before the rest, and the bar needs the width of the rest. The tagline, if there is one,
 * is fitted last against the finished group.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographCLetterEffectGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographCLetterEffectGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographCLetterEffectGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographCLetterEffectGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    // The length test comes first, so the first letter is only looked at in a name that has one.
    // It also leaves the generator at least two letters for the rest.
    return numberOfLetters(name) >= 3 && isTextLetterWithCharacterInSet(name->firstLetter(), u"Cc") ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const std::int64_t n = numberOfLetters(nameComponent());
    // The width of the bar that runs on under the rest, and its distance to the tagline.
    const double armHeight = double(9.1f);

    auto c = textOfName({0, 1}, fontWithNameAndSize("Avenir-Heavy", 80), false, 0);
    moveObjectToPointWithAnchorPointOnObject(c, {0, rectOfObject(c).origin.y}, {0, 0});
    const platform::Rect cr = rectOfObject(c);
    const double cMidX = platform::rectMidX(cr);

    auto rest = textOfName({1, n - 1}, fontWithNameAndSize("Avenir-Heavy", 60), true, MNTypographyStyleHint::MainText);
    // The rest starts at the C's middle and sits 12 above its lower edge, which leaves 2.9 clear
    // above the 9.1 high bar.
    moveObjectToPointWithAnchorPointOnObject(rest, {cMidX, cr.origin.y + 12}, {0, 0});
    const platform::Rect r = rectOfObject(rest);

    // For a C 56 wide the middle is 28, so the cut runs from 32 to the right edge at 56, over the
    // lower half only.
    auto cut = newRectObjectWithFrame({cMidX + 4, cr.origin.y, cr.size.width / 2 - 4, cr.size.height / 2}, MNRectObject::EdgeModeNone);
    // Starting half a point left of the cut, the bar overlaps what remains of the C and shows no
    // seam. Taking 3.5 off the width makes it end flush with the rest.
    auto arm = newRectObjectWithFrame({cMidX + 3.5, cr.origin.y, r.size.width - 3.5, armHeight}, MNRectObject::EdgeModeNone);
    // The bar comes before the cut and so lies above it; behind it, the bar would be cut away
    // together with the C's quarter.
    auto emblem = groupFromObjects({arm, cut, c});
    setCombineModeOfObject(cut, 1);
    styleGroupForObject(emblem, MNTypographyStyleHint::Emphasis);

    // The rest cut free of the C and its arm by a 1.5 gap.
    auto gap = outlineCopyOfObjectWithStrength(rest, 1.5f);
    auto joined = groupFromObjects({rest, gap, emblem});
    setCombineModeOfObject(gap, 1);

    if (!hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Avenir", 18), false, MNTypographyStyleHint::Tagline);
    const platform::Rect g = rectOfObject(joined);
    const double width = rectOfObject(tagline).size.width;
    if (width > 0) {
        // Shrinks only: a 250 wide tagline under a 200 wide group is scaled by 0.8, a narrower one
        // keeps its size. The width test above avoids dividing by zero.
        const double s = std::min(g.size.width / width, 1.0);
        scaleObject(tagline, s, s);
    }
    // Its upper right corner goes to the group's right edge, one bar height below the group.
    moveObjectToPointWithAnchorPointOnObject(tagline, {g.origin.x + g.size.width, g.origin.y - armHeight}, {1, 1});
    auto withTagline = groupFromObjects({joined, tagline});
    moveObjectToLastPositionInGroup(tagline, withTagline);
}
