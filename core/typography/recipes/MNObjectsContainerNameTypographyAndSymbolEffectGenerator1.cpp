/*
 * Splits an uppercased name at its single "&" into two stacked lines and puts the "&" next to
 * them, scaled to their joint height. One helper finds the "&" for both the count and the generate
 * method, so the two agree on which names qualify. The generate method places the lines around y =
 * 0 first, because the size and place of the "&" come from the rectangle of their group.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyAndSymbolEffectGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyAndSymbolEffectGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyAndSymbolEffectGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyAndSymbolEffectGenerator1)

namespace {

// The index of the only "&" among the name's text letters, or -1 when there is none or more.
std::int64_t indexOfOnlyAmpersand(const MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent& name)
{
    // found holds the latest match, so only the count tells whether it is unique: "A&B&C" ends
    // with found 3 and count 2 and gives -1.
    std::int64_t found = -1, count = 0;
    const auto& letters = name.letters();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto* text = letters[i]->asTextLetter();
        if (text && text->letter() == u'&') {
            found = std::int64_t(i);
            ++count;
        }
    }
    return count == 1 ? found : -1;
}

} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    if (!hasLetters(name) || numberOfLetters(name) < 4)
        return 0;
    // Counted from zero, so at least two letters must come before the sign: "AB&C" gives 2
    // results, "A&BC" none.
    return indexOfOnlyAmpersand(*name) >= 2 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    // Both values are taken after the conversion, so the ranges below refer to the uppercase
    // letters.
    const std::int64_t n = numberOfLetters(nameComponent());
    const std::int64_t c = indexOfOnlyAmpersand(*nameComponent());
    // Catches -1 as well as 0, where the range before the sign would be empty.
    if (c < 1)
        return;
    const platform::Font font = fontWithNameAndSize("STSongti-SC-Light", 90);
    auto before = textOfName({0, c}, font, false, MNTypographyStyleHint::MainText);
    auto ampersand = textOfName({c, 1}, font, false, MNTypographyStyleHint::Emphasis);
    // An "&" at the end leaves no after line.
    auto after = c + 1 < n ? textOfName({c + 1, n - c - 1}, font, false, MNTypographyStyleHint::MainText) : nullptr;

    // Result 0 aligns the two lines right at x = 0, result 1 left.
    const double a = index == 0 ? 1 : 0;
    ObjectList lines;
    if (before) {
        // The first line stands with its bottom on y = 0 and the second hangs with its top at -7,
        // which leaves 7 between them.
        moveObjectToPointWithAnchorPointOnObject(before, {0, 0}, {a, 0});
        lines.push_back(before);
    }
    if (after) {
        moveObjectToPointWithAnchorPointOnObject(after, {0, -7}, {a, 1});
        lines.push_back(after);
    }
    if (lines.empty() || !ampersand)
        return;
    const platform::Rect g = rectOfObject(groupFromObjects(lines));
    // The "&" goes on the side where the lines are flush, 7 away from them: right for result 0,
    // left for result 1. Its bottom is level with that of the lower line.
    scaleObjectFromMeasureToTarget(ampersand, rectOfObject(ampersand).size.height, g.size.height);
    if (index == 0)
        moveObjectToPointWithAnchorPointOnObject(ampersand, {g.origin.x + g.size.width + 7, g.origin.y}, {0, 0});
    else
        moveObjectToPointWithAnchorPointOnObject(ampersand, {g.origin.x - 7, g.origin.y}, {1, 0});
}
