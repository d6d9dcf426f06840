/*
 * Builds a name whose first letter stands in a double frame, with an optional tagline below. The
 * first letter is placed at x = 0 and measured, and both the frames and the rest of the name are
 * positioned from that rectangle. An outline copy of the rest then cuts the framed group, and the
 * real rest is added outside that group. The tagline comes last because it is fitted to the
 * finished name.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1;

namespace {
constexpr float kFrameLineWidth = 2.0f;
} // namespace

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 4 ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Only the tagline is put in capitals; the name keeps the case it was entered in.
    taglineComponent()->convertToUppercase();
    const platform::Font nameFont = fontWithNameAndSize("GillSans-Light", 90);
    auto first = textOfName({0, 1}, nameFont, true, MNTypographyStyleHint::Emphasis);
    auto rest = textOfName({1, numberOfLetters(nameComponent()) - 1}, nameFont, true, MNTypographyStyleHint::MainText);
    if (!first)
        return;
    // Only x changes: the object's own lower edge is passed back as y, so the letter and the rest
    // keep the heights at which they were laid out.
    moveObjectToPointWithAnchorPointOnObject(first, {0, rectOfObject(first).origin.y}, {0, 0});
    const platform::Rect f = rectOfObject(first);
    if (rest)
        moveObjectToPointWithAnchorPointOnObject(rest, {f.size.width + 7, rectOfObject(rest).origin.y}, {0, 0});
    auto gap = rest ? outlineCopyOfObjectWithStrength(rest, 6.0f) : nullptr;

    // The double frame around the first letter, centred on it.
    ObjectPointer inner, outer;
    if (index == 0) {
        // Half the letter's diagonal, so the circles clear its corners. For a letter 60 by 80 this
        // is 50, giving diameters of 112 and 126: 6 beyond the corners, then 7 more to the outer
        // circle.
        const double a = std::sqrt((f.size.width * f.size.width + f.size.height * f.size.height) * 0.25);
        for (auto [frame, diameter] : {std::pair {&inner, 2 * a + 12}, std::pair {&outer, 2 * a + 26}}) {
            auto circle = newShapeObjectWithFrame<MNEllipseObject>(squareOfSideCentredOnRect(diameter, f), 1);
            if (circle)
                circle->setStrokeLineWidth(kFrameLineWidth);
            *frame = circle;
        }
    } else {
        // Squares need only clear the longer side: the same 60 by 80 letter gets sides of 100 and
        // 114.
        const double a = std::max(f.size.width, f.size.height);
        for (auto [frame, side] : {std::pair {&inner, a + 20}, std::pair {&outer, a + 34}}) {
            auto square = newRectObjectWithFrame(squareOfSideCentredOnRect(side, f), MNRectObject::EdgeModeNone, 1);
            if (square)
                square->setStrokeLineWidth(kFrameLineWidth);
            *frame = square;
        }
    }
    // Grouped before the turn or shear, so that one operation acts on both frames together.
    auto frames = groupFromObjects({inner, outer});
    if (index == 2)
        rotateObjectByDelta(frames, 45);
    else if (index == 3 && frames)
        frames->shearXByDelta(0.2f);

    // The outline copy of the rest cuts the frames (and the letter) where the rest overlaps them.
    auto framed = groupFromObjects(gap ? ObjectList {gap, frames, first} : ObjectList {frames, first});
    setCombineModeOfObject(gap, 1);
    styleGroupForObject(framed, MNTypographyStyleHint::Emphasis);
    // The rest joins one level up, out of reach of the cut that its outline copy makes.
    auto name = rest ? groupFromObjects({framed, rest}) : framed;
    if (!name || !hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("GillSans-Light", 24), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const platform::Rect g = rectOfObject(name);
    // The limit of 1 means a tagline is shrunk to the name's width when it is wider, but never
    // enlarged to fill it.
    const double s = std::min(1.0, scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, g.size.width));
    scaleObject(tagline, s, s);
    // The tagline's upper right corner goes 6 below the name's lower right corner.
    moveObjectToPointWithAnchorPointOnObject(tagline, {g.origin.x + g.size.width, g.origin.y - 6}, {1, 1});
    auto whole = groupFromObjects({name, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
