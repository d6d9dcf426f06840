/*
 * Builds a wordmark whose first letter is set at 80 points and the rest at 60, with a four-point
 * path laid level with the letter's top edge as a bar running to the end of the name. The count
 * method looks only at the name's length, its first letter and whether a tagline exists; the
 * generate method then measures the placed texts and derives the bar from their rectangles. Both
 * results share that construction, and result 1 goes on to group it with a tagline. The y axis
 * points up, so a top edge is origin.y plus height.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographVLetterEffectGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographVLetterEffectGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    // The function-local static makes the registration run on the first call only; later calls
    // return the same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographVLetterEffectGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographVLetterEffectGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    if (numberOfLetters(name) < 3 || !isTextLetterWithCharacterInSet(name->firstLetter(), u"CEFKNSTUVWXY"))
        return 0;
    return hasLetters(input.taglineComponent()) ? 2 : 1;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    const auto& letters = nameComponent()->letters();
    const std::int64_t n = std::int64_t(letters.size());
    // Looser than the count's minimum of 3, but enough for what follows: letters[1] must exist and
    // the first letter must be a text letter before it is dereferenced.
    if (n < 2 || !letters.front()->asTextLetter())
        return;
    const char16_t first = letters.front()->asTextLetter()->letter();
    const bool secondIsAOrJ = isTextLetterWithCharacterInSet(letters[1], u"AJ");

    // The bar's height and where it meets the letter's top (dt) and bottom (db) edge.
    double barHeight = double(9.1f), dt = -9, db = -9;
    if (first == u'C') {
        dt = db = -22;
    } else if (first == u'K') {
        // Unequal offsets slant the bar's left end. With the K's right edge at 60, the upper
        // corner lies at 51 and the lower one at 42.
        barHeight = 8.5;
        db = -18;
    } else if (first == u'S') {
        dt = -18;
        db = -20;
    }
    double d = 5;
    // A negative gap pulls an A or J in under the slanting arm of V, Y or W. A V 55 wide shifts
    // the rest by 40 instead of 60.
    if ((first == u'V' || first == u'Y') && secondIsAOrJ)
        d = -15;
    else if (first == u'W' && secondIsAOrJ)
        d = -10;

    auto rest = textOfName({1, n - 1}, fontWithNameAndSize("Avenir-Heavy", 60), true, MNTypographyStyleHint::MainText);
    auto letter = textOfName({0, 1}, fontWithNameAndSize("Avenir-Heavy", 80), false, 0);
    if (!letter)
        return;
    const platform::Rect f = rectOfObject(letter);
    moveObjectByDelta(rest, {f.size.width + d, 0});
    const platform::Rect r = rectOfObject(rest);
    // Without a rest the bar ends at the letter's own right edge.
    const double xe = rest ? r.origin.x + r.size.width : f.origin.x + f.size.width;
    const double fTop = f.origin.y + f.size.height, fRight = f.origin.x + f.size.width;

    auto bar = newPathObjectWithElements({
        {MNPathObjectPathElement::TypeStart, {xe, fTop - barHeight}},
        {MNPathObjectPathElement::TypeLine, {xe, fTop}},
        {MNPathObjectPathElement::TypeLine, {fRight + dt, fTop}},
        {MNPathObjectPathElement::TypeLine, {fRight + db, fTop - barHeight}},
    });
    // An S or C loses its own upper right terminal where the bar takes over.
    std::shared_ptr<MNRectObject> cut;
    // The cut reaches from just right of the letter's middle to its right edge, and for S it is
    // 1.5 * 9.1 = 13.65 high, so it goes deeper than the bar itself.
    if (first == u'S')
        cut = newRectObjectWithFrame({platform::rectMidX(f) + 2, fTop - 1.5 * barHeight, f.size.width / 2 - 2, 1.5 * barHeight},
                                     MNRectObject::EdgeModeNone);
    else if (first == u'C')
        cut = newRectObjectWithFrame({platform::rectMidX(f) + 4.5, fTop - double(1.7f) * barHeight, f.size.width / 2 - 4.5,
                                      double(1.7f) * barHeight},
                                     MNRectObject::EdgeModeNone);
    auto emblem = cut ? groupFromObjects({bar, cut, letter}) : groupFromObjects({bar, letter});
    setCombineModeOfObject(letter, 0);
    // For letters other than S and C, cut is still null here.
    setCombineModeOfObject(cut, 1);
    styleGroupForObject(emblem, MNTypographyStyleHint::TextArtwork);

    if (index != 1)
        return;
    auto name = groupFromObjects({emblem, rest});
    const platform::Rect a = rectOfObject(name);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Avenir", 18), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // The cap of 1 lets a tagline shrink to the name's width but never grow: 300 over a name of
    // 240 gives 0.8, while 120 stays at 120.
    const double s = std::min(scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, a.size.width), 1.0);
    scaleObject(tagline, s, s);
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(a), a.origin.y - barHeight}, {0.5, 1});
    auto all = groupFromObjects({name, tagline});
    moveObjectToLastPositionInGroup(tagline, all);
}
