/*
 * Sets the parts of the name side by side, alternating between a small and a large size, with a
 * filled block under each small part. It works in two passes: the first makes the texts and finds
 * the tallest of each size, the second places them, since the block height depends on both maxima.
 * The ranges are found on the name as typed and then used on its capitals.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographNamePartsGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographNamePartsGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographNamePartsGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographNamePartsGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // This test looks at the words between spaces; the generator also cuts at case changes, so it
    // can work with more parts than there are words here.
    const RangeList words = wordsSplitAtSpaces(input.nameComponent());
    return words.size() >= 2 && everyRangeHasAtLeastLetters(words, 2) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // The parts are cut where the case changes as typed, so before the name turns to capitals.
    const RangeList parts =
        nameComponent()->rangesOfLettersSeparatedBySpacesAndByLowercaseFollowedByUppercaseAndUppercaseFollowedByLowercase(true, true, true);
    nameComponent()->convertToUppercase();
    const platform::Font smallFont = fontWithNameAndSize("HiraginoSans-W7", 60);
    const platform::Font largeFont = fontWithNameAndSize("HiraginoSans-W7", 90);

    // The size is stored with the object because skipped parts make the position in the list
    // unreliable for telling small from large.
    struct Part {
        ObjectPointer object;
        bool small;
    };
    std::vector<Part> made;
    bool small = index == 0;
    for (const Range& range : parts) {
        auto part = textOfName(range, small ? smallFont : largeFont, true,
                               small ? MNTypographyStyleHint::MainText : MNTypographyStyleHint::Emphasis);
        // A part that makes nothing keeps the alternation where it is.
        if (!part)
            continue;
        made.push_back({part, small});
        small = !small;
    }
    // e becomes the height of the tallest small part and f that of the tallest large one. The
    // conditional yields the variable itself, so one statement updates whichever applies.
    double e = 0, f = 0;
    for (const Part& part : made)
        (part.small ? e : f) = std::max(part.small ? e : f, rectOfObject(part.object).size.height);

    // Everything hangs from y = 0 and ends at the large parts' bottom; a small part stands on a
    // block that fills the rest down to there.
    double x = 0;
    for (const Part& part : made) {
        const double w = rectOfObject(part.object).size.width;
        if (part.small) {
            // The bottom edge goes to -e, so the tallest small part reaches y = 0 and shorter ones
            // share its bottom line.
            moveObjectToPointWithAnchorPointOnObject(part.object, {x, -e}, {0, 0});
            // The 5 is the gap between part and block. With f = 66 and e = 44 the block is 17
            // high, from -66 to -49, and the part begins at -44. If the large parts are not more
            // than 5 taller, there is no block.
            const double blockHeight = f - e - 5;
            auto block = blockHeight > 0 ? newRectObjectWithFrame({x, -f, w, blockHeight}, MNRectObject::EdgeModeNone, MNRectObject::kPathModeFill)
                                         : nullptr;
            styleGroupForObject(groupFromObjects({part.object, block}), MNTypographyStyleHint::MainText);
        } else {
            moveObjectToPointWithAnchorPointOnObject(part.object, {x, -f}, {0, 0});
        }
        // The same gap of 5 separates neighbouring parts, and a block is exactly as wide as its
        // part.
        x += 5 + w;
    }
}
