/*
 * Lays the name's words out in one row, switching between plain words in the main text style and
 * words in the emphasis style lifted above a slanted band. The count method decides whether a name
 * qualifies; the generate method then builds one layout per index. It recases the letters, makes a
 * text for each word at a running x and groups the row. The tagline is fitted last, because its
 * size and place come from the finished group.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    // Built and registered once, on the first call. The base class's info is passed in, so it is
    // obtained before this class is registered.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1)

namespace {
// Where the underline starts left of its word and how far its ends lean right: the slant of the
// oblique face.
constexpr double kUnderlineLeftInset = 2.9538462405233012;
constexpr double kUnderlineShear = 2.215384680392476;
} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // "Jo Li" gives 2 and "Jo L" gives 0. A single word would leave nothing to alternate with.
    const RangeList words = wordsSplitAtSpaces(input.nameComponent());
    return words.size() >= 2 && everyRangeHasAtLeastLetters(words, 2) ? 2 : 0;
}

std::shared_ptr<MNPathObject> Recipe::pathObjectWithBottomLeftPointBottomRightPointHeightLeftShearRightShear(platform::Point a, platform::Point c,
                                                                                                         double hgt, double sl, double sr)
{
    // The points run bottom left, bottom right, top right, top left, so the outline does not cross
    // itself. With a = (0, 0), c = (100, 0), a height of 12 and both shears 2.2, the top edge runs
    // from 2.2 to 102.2.
    return newPathObjectWithElements({{10, a}, {1, c}, {1, {c.x + sr, c.y + hgt}}, {1, {a.x + sl, a.y + hgt}}});
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const platform::Font wordFont = fontWithNameAndSize("Stilu-BoldOblique", 90);
    const auto& letters = nameComponent()->letters();
    ObjectList members;
    bool flagged = index == 0;
    double x = 0;
    for (const Range& word : wordsSplitAtSpaces(nameComponent())) {
        // Index 0 lifts words 1, 3, 5 and so on, index 1 words 2, 4, 6. The flag flips before a
        // word without a text is skipped, so that word still takes its turn.
        const bool raised = flagged;
        flagged = !flagged;
        // Each word capitalised: its first letter upper case, the others lower case.
        for (std::int64_t i = word.location; i < word.location + word.length && i < std::int64_t(letters.size()); ++i) {
            if (i == word.location)
                letters[std::size_t(i)]->convertToUppercase();
            else
                letters[std::size_t(i)]->convertToLowercase();
        }
        auto text = textOfName(word, wordFont, true, raised ? MNTypographyStyleHint::Emphasis : MNTypographyStyleHint::MainText);
        if (!text)
            continue;
        const platform::Rect r = rectOfObject(text);
        if (!raised) {
            moveObjectToPointWithAnchorPointOnObject(text, {x, r.origin.y}, {0, 0});
            members.push_back(text);
        } else {
            // The band fills 0 to 12, so whatever hung lower than -4 before this lift of 16 now
            // reaches into it. The outline copy below clears the band there.
            const platform::Rect w = moveObjectToPointWithAnchorPointOnObject(text, {x, r.origin.y + 16}, {0, 0});
            const double t = w.origin.x - kUnderlineLeftInset;
            auto underline = pathObjectWithBottomLeftPointBottomRightPointHeightLeftShearRightShear({t, 0}, {t + w.size.width, 0}, 12,
                                                                                                kUnderlineShear, kUnderlineShear);
            // In the group the copy stands between the word and the band, so it cuts the band and
            // leaves the word whole.
            auto gap = outlineCopyOfObjectWithStrength(text, 2.0f);
            auto raisedWord = groupFromObjects({text, gap, underline});
            setCombineModeOfObject(gap, 1);
            styleGroupForObject(underline, MNTypographyStyleHint::MainText);
            members.push_back(raisedWord);
        }
        x += 4 + r.size.width;
    }
    auto words = members.empty() ? nullptr : groupFromObjects(members);
    if (!words || !hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Stilu-Oblique", 20), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const platform::Rect g = rectOfObject(words);
    // The tagline is shrunk to the width of the row when it is wider, but never enlarged.
    const double factor = scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, g.size.width);
    if (factor < 1)
        scaleObject(tagline, factor, factor);
    moveObjectToPointWithAnchorPointOnObject(tagline, {g.origin.x + g.size.width, g.origin.y - 8}, {1, 1});
    auto all = groupFromObjects({words, tagline});
    moveObjectToLastPositionInGroup(tagline, all);
}
