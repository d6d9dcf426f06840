/*
 * Splits the name into parts, turns each on its side, lines them up from left to right at equal
 * height and draws a rounded frame around them. The first part that can be built sets the height
 * and vertical position; each later one is scaled and moved to match, with x carrying the next
 * free left edge along. The frame comes last because it is grown from the rect of all the parts.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyRotatedFramedNameComponentsGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using Recipe = MNObjectsContainerNameTypographyRotatedFramedNameComponentsGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyRotatedFramedNameComponentsGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyRotatedFramedNameComponentsGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    if (!hasLetters(input.nameComponent()))
        return 0;
    const RangeList parts = partsSplitAtSpacesAndCaseChanges(input.nameComponent());
    // "Red Fox" gives one result, while "A Fox" gives none because its first part has a single
    // letter.
    return parts.size() >= 2 && everyRangeHasAtLeastLetters(parts, 2) ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // The split is repeated here with the same helper, so the ranges agree with those that were
    // counted as long as the name is unchanged.
    const RangeList ranges = partsSplitAtSpacesAndCaseChanges(nameComponent());
    const platform::Font thin = fontWithNameAndSize("HelveticaNeue-Thin", 120);
    const platform::Font bold = fontWithNameAndSize("HelveticaNeue-Bold", 120);
    ObjectList parts;
    // A flag is used instead of testing k == 0, since the first range may yield no text and the
    // next one then becomes the reference.
    bool haveReference = false;
    double y0 = 0, h0 = 0, x = 0;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const bool even = k % 2 == 0;
        // Font and direction follow the range's position, so a skipped part does not swap the look
        // of those after it.
        auto part = textOfName(ranges[k], even ? thin : bold, true, 0);
        if (!part)
            continue;
        // Even parts read upward, odd parts downward.
        rotateObjectByDelta(part, even ? 90 : -90);
        if (!haveReference) {
            // The first part is the reference the others take their height from.
            const platform::Rect r0 = rectOfObject(part);
            y0 = r0.origin.y;
            h0 = r0.size.height;
            // The next part starts 10 further right, cut to a whole number: a first part at 0 and
            // 86.7 wide gives 96.
            x = std::trunc(r0.origin.x + 10 + r0.size.width);
            haveReference = true;
        } else {
            // After the turn, the height is the length of the word. A part 300 long beside a
            // reference of 240 is scaled by 0.8, and its width is read again for the next x.
            scaleObjectFromMeasureToTarget(part, rectOfObject(part).size.height, h0);
            moveObjectToPointWithAnchorPointOnObject(part, {x, y0 + h0 / 2}, {0, 0.5});
            x = std::trunc(x + 10 + rectOfObject(part).size.width);
        }
        parts.push_back(part);
    }
    if (parts.empty())
        return;
    // Measured before the frame exists, so the rect covers the text parts alone.
    const platform::Rect all = rectOfObjects(parts);
    styleGroupForObject(groupFromObjects(parts), MNTypographyStyleHint::MainText);
    auto box = newRectObjectWithFrame(rectGrownBy(all, 25), MNRectObject::EdgeModeRound, MNRectObject::kPathModeStroke);
    if (box)
        box->setStrokeLineWidth(5);
    styleGroupForObject(box, MNTypographyStyleHint::TextArtwork);
}
