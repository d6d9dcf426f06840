/*
 * Sets the first capital beside the rest of the word turned by 90 degrees, adds a turned tagline
 * if it is long enough, and puts the whole on a plate. The pieces are placed from right to left,
 * each from the measured box of the one before, so each must be turned and scaled before the next
 * is placed. The plate is sized last, from everything collected in the list. The index matters
 * only at the end, where it picks between cut-out and boxed lettering.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator13.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator13;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator13", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator13)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    if (numberOfLetters(name) < 4)
        return 0;
    // A space would end up inside the turned part, so names of several words are refused. The
    // generating method does not check this again and relies on at least one letter following the
    // first.
    const RangeList words = name->rangesOfLettersSeparatedWithSpaces();
    return words.size() == 1 && words.front().length >= 2 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    const std::int64_t n = numberOfLetters(nameComponent());
    const platform::Font font = fontWithNameAndSize("Stilu-Bold", 90);
    // Ranges are a start and a length: for a name of 5 letters the first piece is {0, 1} and the
    // rest {1, 4}.
    auto first = textOfName({0, 1}, font, true, MNTypographyStyleHint::MainText);
    auto rest = textOfName({1, n - 1}, font, true, MNTypographyStyleHint::MainText);
    // The rest reads upward; the first letter stands upright beside it, as tall as it.
    rotateObjectByDelta(rest, 90);
    // Taken after the turn, so its height is the length of the word as set.
    const platform::Rect r = rectOfObject(rest);
    // A first letter 60 tall beside a turned word 300 tall grows five times.
    scaleObjectFromMeasureToTarget(first, rectOfObject(first).size.height, r.size.height);
    // The anchor is the lower right corner, and its own bottom is passed as y, so the letter only
    // slides sideways to leave a gap of 7.
    if (first)
        moveObjectToPointWithAnchorPointOnObject(first, {r.origin.x - 7, rectOfObject(first).origin.y}, {1, 0});
    ObjectList texts;
    for (const auto& object : {first, rest})
        if (object)
            texts.push_back(object);

    if (numberOfLetters(taglineComponent()) >= 6) {
        auto tagline = textOfTagline(kTypographyWholeComponent, font, false, MNTypographyStyleHint::Tagline);
        if (tagline) {
            rotateObjectByDelta(tagline, 90);
            // After the turn the length of the tagline is its height, so that is what gets fitted.
            // The factor stops at 1, so a short tagline is not enlarged.
            const double height = rectOfObject(tagline).size.height;
            const double s = std::min(scaleFactorFromMeasureToTarget(height, r.size.height), 1.0);
            scaleObject(tagline, s, s);
            const platform::Rect f = rectOfObject(first);
            // The middle of its right edge goes 7 to the left of the first letter, centred on that
            // letter's height.
            moveObjectToPointWithAnchorPointOnObject(tagline, {f.origin.x - 7, platform::rectMidY(f)}, {1, 0.5});
            texts.push_back(tagline);
        }
    }
    if (texts.empty())
        return;

    // The margin of 7 matches the gaps between the pieces. The frame covers just what is in the
    // list now, so anything added must go in before this.
    auto plate = newRectObjectWithFrame(rectGrownBy(rectOfObjects(texts), 7), MNRectObject::EdgeModeNone);
    if (plate)
        plate->setStrokeLineWidth(2);
    if (index == 0) {
        // The letters cut out of a solid plate.
        auto lettering = groupFromObjects(texts);
        auto cut = groupFromObjects({lettering, plate});
        // The mode is set on the group of letters, so they are cut from the plate as one, and the
        // result takes a single style.
        setCombineModeOfObject(lettering, 1);
        styleGroupForObject(cut, MNTypographyStyleHint::MainText);
    } else {
        // A stroked box with rounded corners around the letters.
        if (plate) {
            plate->setPathMode(MNRectObject::kPathModeStroke);
            plate->setEdgeMode(MNRectObject::EdgeModeRound);
        }
        // Nothing is combined here: letters and box stay separate shapes, each with its own style
        // hint, and are grouped only afterwards.
        auto lettering = groupFromObjects(texts);
        styleGroupForObject(lettering, MNTypographyStyleHint::MainText);
        styleGroupForObject(plate, MNTypographyStyleHint::TextArtwork);
        groupFromObjects({lettering, plate});
    }
}
