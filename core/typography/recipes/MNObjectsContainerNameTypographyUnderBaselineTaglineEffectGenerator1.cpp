/*
 * Splits the name at its last descending letter and fits the tagline into the space to the right
 * of that letter's tail. The count method and the generate method both find the split through the
 * same helper, so they agree on the letter. The generate method spaces the three pieces along the
 * baseline, measures how deep the tail goes, and then intersects its outline with a horizontal
 * line to find where the tagline may begin. If there is no usable depth, the pieces already made
 * are removed again.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyUnderBaselineTaglineEffectGenerator1.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <string_view>

using Recipe = MNObjectsContainerNameTypographyUnderBaselineTaglineEffectGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyUnderBaselineTaglineEffectGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyUnderBaselineTaglineEffectGenerator1)

namespace {

// The baseline distance under which the tagline hangs.
constexpr double kTaglineTop = -6;

// The index of the name's last text letter g, j, p or y (lower case: the capitals have no
// descender), or -1.
std::int64_t indexOfLastDescender(const MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent& name)
{
    const auto& letters = name.letters();
    for (std::int64_t i = std::int64_t(letters.size()) - 1; i >= 0; --i) {
        // Letters that are not text letters give null here and are passed over, but they still
        // count in the index.
        const auto* text = letters[std::size_t(i)]->asTextLetter();
        if (text && std::u16string_view(u"gjpy").find(text->letter()) != std::u16string_view::npos)
            return i;
    }
    return -1;
}

} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    const std::int64_t n = numberOfLetters(name);
    if (n < 5 || !hasLetters(input.taglineComponent()))
        return 0;
    const std::int64_t c = indexOfLastDescender(*name);
    // Only the last descender counts. "Signature" has its g at 2, and 9 - 2 = 7 is enough;
    // "Geography" ends in y at 8, and 9 - 8 = 1 is not, although its earlier g would have room.
    return c >= 0 && n - c >= 5 ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const std::int64_t n = numberOfLetters(nameComponent());
    const std::int64_t c = indexOfLastDescender(*nameComponent());
    if (c < 0 || c + 1 >= n)
        return;
    // Capitals are applied to the tagline alone; the name keeps its case, since in capitals the
    // descender would be gone.
    taglineComponent()->convertToUppercase();
    const platform::Font font = fontWithNameAndSize("Philosopher-Bold", 90);
    // A descender in first place leaves nothing before it, so this piece is null and its width
    // counts as 0 below.
    auto before = c > 0 ? textOfName({0, c}, font, false, MNTypographyStyleHint::MainText) : nullptr;
    auto descender = textOfName({c, 1}, font, false, MNTypographyStyleHint::Emphasis);
    auto after = textOfName({c + 1, n - c - 1}, font, false, MNTypographyStyleHint::MainText);
    if (!descender)
        return;

    const double beforeWidth = before ? rectOfObject(before).size.width : 0;
    // The anchor is the top left corner and the y passed is the current top, so the letter moves
    // sideways only and stays on the baseline. With 100 before it and a width of 50, it starts at
    // 107 and the rest of the name at 164.
    const platform::Rect d = moveObjectToPointWithAnchorPointOnObject(
        descender, {beforeWidth + 7, rectOfObject(descender).origin.y + rectOfObject(descender).size.height}, {0, 1});
    if (after) {
        const platform::Rect a = rectOfObject(after);
        moveObjectByDelta(after, {beforeWidth + 7 + d.size.width + 7 - a.origin.x, 0});
    }

    // The tagline fills the depth from y = -6 down to the descender's foot; a face whose
    // descender does not reach below -6 leaves no room, and the layout is not offered.
    const double depth = kTaglineTop - d.origin.y;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("ElliotSans-RegularItalic", 24), false,
                                 MNTypographyStyleHint::Emphasis);
    const double height = rectOfObject(tagline).size.height;
    if (!tagline || !(depth > 0) || !(height > 0)) {
        log("The descender leaves no room under the baseline: no layout");
        // The list may hold nulls, as the outer pieces and the tagline are optional at this point.
        for (const auto& object : {before, descender, after, tagline})
            removeObject(object);
        return;
    }

    // The tagline starts 6 right of where the descender's outline last crosses y = -6.
    const double from = before ? rectOfObject(before).origin.x : 0;
    const platform::Rect last = after ? rectOfObject(after) : d;
    // Taken after the descender has been moved, because the crossings are looked up in canvas
    // coordinates.
    const platform::Path outline = flattenedOutlineOfObjectInCanvas(descender, 1.0f);
    double xr = from;
    bool crossed = false;
    for (const platform::Point& p : HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath(
             {from, kTaglineTop}, {last.origin.x + last.size.width, kTaglineTop}, outline)) {
        // The tail can cross the line several times, and the rightmost crossing wins: 120 and 131
        // give 131, so the tagline starts at 137. Without a crossing xr keeps the left end of the
        // name.
        xr = crossed ? std::max(xr, p.x) : p.x;
        crossed = true;
    }
    // One factor for both directions keeps the letterforms in proportion: a depth of 19 and a
    // height of 38 give 0.5. Scaling comes before the move, which then pins the top left corner at
    // y = -6 and so brings the foot level with the descender's.
    scaleObject(tagline, depth / height, depth / height);
    moveObjectToPointWithAnchorPointOnObject(tagline, {xr + 6, kTaglineTop}, {0, 1});
}
