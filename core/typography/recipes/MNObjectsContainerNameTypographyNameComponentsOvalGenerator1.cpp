/*
 * Sets two words from left to right, one as a hole in an ellipse and the other as plain text. The
 * result index is compared with the position of the word to decide which goes in the oval. A
 * running x holds the left edge for the next word and advances by the length of the oval, not of
 * the word, where there is one.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsOvalGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using Recipe = MNObjectsContainerNameTypographyNameComponentsOvalGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsOvalGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsOvalGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    if (!hasLetters(input.nameComponent()))
        return 0;
    const RangeList words = input.nameComponent()->rangesOfLettersSeparatedWithSpaces();
    return words.size() == 2 && everyRangeHasAtLeastLetters(words, 2) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    // Taken after the conversion, so the ranges count the letters as they will be set.
    const RangeList words = nameComponent()->rangesOfLettersSeparatedWithSpaces();
    const platform::Font heavy = fontWithNameAndSize("AppleSDGothicNeo-Heavy", 90);
    const platform::Font light = fontWithNameAndSize("AppleSDGothicNeo-Light", 90);
    double x = 0;
    for (std::size_t w = 0; w < words.size() && w < 2; ++w) {
        const bool inOval = std::int64_t(w) == index;
        // The word in the oval gets no style of its own, because the group around it is styled
        // below.
        auto word = textOfName(words[w], inOval ? heavy : light, true, inOval ? 0 : MNTypographyStyleHint::MainText);
        if (!word)
            continue;
        moveObjectToPointWithAnchorPointOnObject(word, {x, rectOfObject(word).origin.y}, {0, 0});
        const platform::Rect r = rectOfObject(word);
        double advance = r.size.width;
        if (inOval) {
            // An oval as long as the word's diagonal plus 70 and three tenths as high, the word
            // knocked out of it; its left edge where the word began.
            const double a = std::sqrt(r.size.width * r.size.width + r.size.height * r.size.height) + 70;
            // A word 240 by 70 has a diagonal of 250, which gives an oval 320 long and about 96
            // high.
            const double height = double(0.3f) * a;
            auto oval = newShapeObjectWithFrame<MNEllipseObject>(
                {platform::rectMidX(r) - a / 2, platform::rectMidY(r) - height / 2, a, height}, 0);
            if (oval)
                oval->setStrokeLineWidth(6);
            auto group = groupFromObjects({word, oval});
            setCombineModeOfObject(word, 1);
            styleGroupForObject(group, MNTypographyStyleHint::Emphasis);
            // The oval was centred on the word and so starts (a - width) / 2 too far left, 40 in
            // the example. Moving the whole group brings its left edge back to x and keeps the
            // word in the middle.
            moveObjectByDelta(group, {(a - r.size.width) / 2, 0});
            advance = a;
        }
        // In the example the next word starts at x + 328. A word that yields no text never gets
        // here and takes up no room.
        x += 8 + advance;
    }
}
