/*
 * Lays a curved band across the name in capitals, cuts a margin around the letters out of it and
 * adds the tagline below when it is long enough. The name is measured first, since the band, the
 * cutter and the tagline are all placed from its box. The result index selects the shape of the
 * margin, the steepness of the curve and whether the band is stroked. The tagline comes last
 * because its height also depends on the box of the finished group.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsSineGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyNameComponentsSineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsSineGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsSineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 6 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("AppleSDGothicNeo-Heavy", 90), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    const double h = n.size.height;

    // The gap between band and letters follows the letters' outline in 0, 1 and 4 and the name's
    // box in the others.
    const bool outlineGap = index == 0 || index == 1 || index == 4;
    ObjectPointer cutter = outlineGap ? outlineCopyOfObjectWithStrength(name, 7.0f)
                                      : ObjectPointer(newRectObjectWithFrame(rectGrownBy(n, 7), MNRectObject::EdgeModeNone,
                                                                             MNRectObject::kPathModeFill));

    // The band rises from below the name's left end to above its right end through its middle;
    // the results 4 and 5 curve half as steeply.
    const double a = double(0.2f * float(n.size.width + h));
    const double b = index == 4 || index == 5 ? double(0.1f * float(n.size.width + h)) : a;
    // For a name 300 by 100 at the origin, a is 80 and the points are (-50, -50), (150, 25), (350,
    // 150) and (150, 75). They are symmetric about the name's centre, and between p1 and p3 the
    // band is h / 2 = 50 thick.
    const platform::Point p0(n.origin.x - h / 2, n.origin.y - h / 2);
    const platform::Point p1(platform::rectMidX(n), n.origin.y + h / 4);
    const platform::Point p2(n.origin.x + n.size.width + h / 2, n.origin.y + 1.5 * h);
    const platform::Point p3(platform::rectMidX(n), n.origin.y + 3 * h / 4);
    // At p1 and p3 the controls lie at opposite offsets of (a, b), which keeps both edges smooth
    // there. At p0 and p2 both controls lie on the same side, so the band ends in points. The
    // first element carries the controls of the curve from p3 back to p0.
    auto band = newPathObjectWithElements({
        {11, p0, {p3.x - a, p3.y - b}, {p0.x + a, p0.y - b}},
        {2, p1, {p0.x + a, p0.y - h / 4 - b}, {p1.x - a, p1.y - b}},
        {2, p2, {p1.x + a, p1.y + b}, {p2.x - a, p2.y + b}},
        {2, p3, {p2.x - a, p2.y + h / 4 + b}, {p3.x + a, p3.y + b}},
    });
    if (band && index % 2 == 0) {
        // Odd results keep the path mode the band was created with.
        band->setPathMode(MNPathObject::kPathModeStroke);
        band->setStrokeLineWidth(2.0f);
    }
    styleGroupForObject(band, MNTypographyStyleHint::Artwork);
    // The cutter stands ahead of the band, the shape it is cut from, and the name ahead of both.
    auto whole = groupFromObjects({name, cutter, band});
    setCombineModeOfObject(cutter, 1);

    if (numberOfLetters(taglineComponent()) < 4 || !whole)
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("AppleSDGothicNeo-Light", 45), false,
                                 MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // At most half the name's width; a short tagline keeps its size.
    const double factor = scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, n.size.width / 2);
    // Under a name 300 wide, a tagline 200 wide gets 150 / 200 = 0.75; one 120 wide would get 1.25
    // and is left alone.
    if (factor < 1)
        scaleObject(tagline, factor, factor);
    // Placed after scaling, so that its final right edge lines up with the name's. Its middle lies
    // halfway between the bottom of the name and the bottom of the group.
    moveObjectToPointWithAnchorPointOnObject(tagline, {n.origin.x + n.size.width, (n.origin.y + rectOfObject(whole).origin.y) / 2}, {1, 0.5});
    auto all = groupFromObjects({whole, tagline});
    moveObjectToLastPositionInGroup(tagline, all);
}
