/*
 * Hangs the words alternately above and below a horizontal bar and puts a vertical bar between
 * each pair of neighbours. A first pass places the words and records how far they reach up and
 * down; a second pass walks the same x steps to place the bars. Both passes must advance alike, or
 * the bars drift out of the gaps. The bars are styled as artwork, apart from the words.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographCrossNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographCrossNameGenerator1;

namespace {

// Bar thickness, overhang, gap and word distance of each pair of results.
struct CrossParameters {
    // A negative overhang makes the bars reach beyond the words: -20 adds 20 at each end. With 0
    // they end flush with them.
    double thickness, overhang, gap, distance;
};

CrossParameters parametersOfResult(std::int64_t index)
{
    if (index <= 1)
        return {1, -20, 20, 20};
    if (index <= 3)
        return {2, 0, 15, 15};
    return {5, 0, 15, 10};
}

} // namespace

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographCrossNameGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographCrossNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    if (!hasLetters(name))
        return 0;
    const RangeList words = name->rangesOfLettersSeparatedWithSpaces();
    // A single word would have no gap for a vertical bar, and one-letter words rule the name out.
    return words.size() >= 2 && everyRangeHasAtLeastLetters(words, 2) ? 6 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    // Uses the same index limits as the bar parameters, so a change to the pairs has to be made in
    // both places.
    const char* face = index <= 1 ? "AppleSDGothicNeo-Regular" : index <= 3 ? "AppleSDGothicNeo-Bold" : "AppleSDGothicNeo-UltraLight";
    const platform::Font font = fontWithNameAndSize(face, 80);
    const auto [t, a, g, e] = parametersOfResult(index);

    ObjectList words;
    for (const auto& range : nameComponent()->rangesOfLettersSeparatedWithSpaces())
        if (auto word = textOfName(range, font, true, MNTypographyStyleHint::MainText))
            words.push_back(word);
    if (words.empty())
        return;

    // Words alternate from x = -a: the first hangs below the bar in the odd results.
    double x = -a, down = 0, up = 0;
    bool hanging = index % 2 == 1;
    for (const auto& word : words) {
        const platform::Rect r = rectOfObject(word);
        if (hanging) {
            // The word's top edge goes e below the bar's lower edge at 0; in the other branch its
            // bottom edge goes e above the bar's upper edge at t.
            moveObjectToPointWithAnchorPointOnObject(word, {x, -e}, {0, 1});
            down = std::max(down, r.size.height);
        } else {
            moveObjectToPointWithAnchorPointOnObject(word, {x, t + e}, {0, 0});
            up = std::max(up, r.size.height);
        }
        // One step is the word, a gap, the vertical bar and another gap. In result 0 a word 100
        // wide at x = 20 puts the next one at 161, with the bar at 140.
        x += r.size.width + 2 * g + t;
        hanging = !hanging;
    }

    // A vertical bar in every gap, as long as the words reach above and below plus the distances.
    const double y0 = a - e - down;
    const double length = down + t + up + 2 * (e - a);
    ObjectList bars;
    x = -a;
    double end = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double width = rectOfObject(words[i]).size.width;
        if (i + 1 < words.size()) {
            x += g + width;
            bars.push_back(newRectObjectWithFrame({x, y0, t, length}, MNRectObject::EdgeModeNone, MNRectObject::kPathModeFill));
            x += t + g;
        } else {
            // The right edge of the last word, moved out by the overhang just as the left end is.
            end = x - a + width;
        }
    }
    // If only one word could be drawn, this is the only bar.
    bars.push_back(newRectObjectWithFrame({0, 0, end, t}, MNRectObject::EdgeModeNone, MNRectObject::kPathModeFill));
    styleGroupForObject(groupFromObjects(bars), MNTypographyStyleHint::TextArtwork);
}
