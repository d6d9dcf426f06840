/*
 * Sets the name letter by letter along a running x, pulling most letters back over their left
 * neighbour and cutting a thin gap where they meet. Letters and their outline copies are collected
 * in reading order, grouped, and only then are the copies turned into cutters. The index chooses
 * between the name's own case and capitals, and whether a tagline is added underneath.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographSqueezeNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographSqueezeNameGenerator1;

namespace {
// The narrow letters: too thin to carry a gap of their own or to be overlapped.
constexpr std::u16string_view kNarrowLetters = u"iIl";
} // namespace

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographSqueezeNameGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographSqueezeNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    if (!hasLetters(name))
        return 0;
    const RangeList words = name->rangesOfLettersSeparatedWithSpaces();
    if (words.empty() || !everyRangeHasAtLeastLetters(words, 2))
        return 0;
    // Indices 1 and 3 are the layouts that place a tagline.
    return hasLetters(input.taglineComponent()) ? 4 : 2;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // The case changes before the letters are tested for narrowness below. In capitals "l" becomes
    // "L" and overlaps like the others, while "i" becomes "I" and stays narrow.
    if (index == 2 || index == 3)
        nameComponent()->convertToUppercase();
    const platform::Font letterFont = fontWithNameAndSize("AppleSDGothicNeo-Bold", 80);
    const auto& letters = nameComponent()->letters();
    const std::int64_t count = std::int64_t(letters.size());
    ObjectList items, gaps;
    double x = 0;
    for (const Range& word : nameComponent()->rangesOfLettersSeparatedWithSpaces()) {
        const std::int64_t end = std::min(word.location + word.length, count);
        for (std::int64_t i = word.location; i < end; ++i) {
            auto letter = textOfName({i, 1}, letterFont, true, MNTypographyStyleHint::MainText);
            if (!letter)
                continue;
            items.push_back(letter);
            const bool narrow = isTextLetterWithCharacterInSet(letters[std::size_t(i)], kNarrowLetters);
            const bool afterNarrow = i > word.location && isTextLetterWithCharacterInSet(letters[std::size_t(i - 1)], kNarrowLetters);
            // A letter after a narrow one keeps its distance too, so a narrow letter has the plain
            // spacing of 4 on both sides.
            const double overlap = narrow || afterNarrow ? 0 : kOverlap;
            const bool last = i + 1 == end;
            ObjectPointer gap;
            // The last letter of a word gets no copy, as it has no neighbour in the word to cut
            // into.
            if (!narrow && !last) {
                gap = outlineCopyOfObjectWithStrength(letter, kGap);
                if (gap) {
                    items.push_back(gap);
                    gaps.push_back(gap);
                }
            }
            const platform::Rect r = rectOfObject(letter);
            // Letter and copy move by the same delta, measured from the letter alone, so the copy
            // stays where it was made around the letter.
            const platform::Point delta {x - overlap - r.origin.x, 0};
            moveObjectByDelta(letter, delta);
            if (gap)
                moveObjectByDelta(gap, delta);
            // Two letters 50 wide: the first goes to -7 and ends at 43, x becomes 0 - 7 + 50 + 4 =
            // 47, and the second starts at 40. The real overlap is thus 3, the overlap of 7 less
            // the spacing of 4.
            x = x - overlap + r.size.width + (last ? 0 : kSpacing);
        }
        x += kWordSpacing;
    }
    if (items.empty())
        return;
    // Each letter lies over the next one and its outline copy cuts a white gap into it.
    auto name = groupFromObjects(items);
    for (const auto& gap : gaps)
        setCombineModeOfObject(gap, 1);
    if (!name || (index != 1 && index != 3) || !hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Avenir", 24), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const platform::Rect g = rectOfObject(name);
    // Capped at 1, so a short tagline keeps its size. It is measured again after scaling, because
    // the centring needs the final width.
    const double s = std::min(1.0, scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, g.size.width));
    scaleObject(tagline, s, s);
    const platform::Rect t = rectOfObject(tagline);
    // Centres the tagline and puts its top 10 below the name. Under a name 200 wide starting at 0,
    // a tagline 100 wide starts at 50.
    moveObjectByDelta(tagline, {g.origin.x - t.origin.x + (g.size.width - t.size.width) / 2, g.origin.y - 10 - (t.origin.y + t.size.height)});
    auto whole = groupFromObjects({name, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
