/*
 * Sets the name in capitals, draws two slanted bands around it from a table picked by the index,
 * and adds a fitted tagline under the lot. The name comes first because its measured box places
 * both bands; name and bands are then grouped and measured again to place the tagline. Coordinates
 * grow upward, so "below" means a smaller y. The uppercase change is made on the name component
 * itself, before any lettering is created from it.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10.h"

#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10;

const platform::ClassInfo& Recipe::classInfo()
{
    // The static local makes the registration run once, on the first call; later calls return the
    // same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 3 ? 4 : 0;
}

// The closing edge from upper left back to bottom left needs no fifth element, as the start type
// closes the path with a line. Equal shears give a parallelogram, opposite ones a trapezoid.
std::shared_ptr<MNPathObject> Recipe::pathObjectWithBottomLeftPointBottomRightPointHeightLeftShearRightShear(platform::Point bottomLeft,
                                                                                                              platform::Point bottomRight,
                                                                                                              double height,
                                                                                                              double leftShear,
                                                                                                              double rightShear)
{
    return newPathObjectWithElements({
        {MNPathObjectPathElement::TypeStartClosedByLine, bottomLeft},
        {MNPathObjectPathElement::TypeLine, bottomRight},
        {MNPathObjectPathElement::TypeLine, {bottomRight.x + rightShear, bottomRight.y + height}},
        {MNPathObjectPathElement::TypeLine, {bottomLeft.x + leftShear, bottomLeft.y + height}},
    });
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // The index goes straight into the two four-row tables below, so it must be 0 to 3.
    if (index < 0 || index > 3)
        return;
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("BanglaMN", 60), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    const double left = n.origin.x, right = n.origin.x + n.size.width;

    // Per result: the ends of each band's bottom edge (as offsets from the name's left and right
    // edges) and the shears of its upper corners; both bands keep 8 from the name.
    struct Band {
        double fromLeft, fromRight, leftShear, rightShear;
    };
    // In rows 2 and 3 the edge facing the name reaches 8 past it on both sides. In row 2 the lower
    // band starts at -24 and its shear of 16 brings the upper corner to -8; in row 3 it starts at
    // 8 and ends at -8 as well.
    static constexpr Band kUpper[4] = {{-8, 8, 16, 16}, {-8, 8, -16, -16}, {-8, 8, -16, 16}, {-8, 8, 16, -16}};
    static constexpr Band kLower[4] = {{-8, 8, 16, 16}, {-8, 8, -16, -16}, {-24, 24, 16, -16}, {8, -8, -16, 16}};
    constexpr double kBandHeight = 16;
    const Band& u = kUpper[index];
    const Band& l = kLower[index];
    // The 24 is the band height of 16 plus the gap of 8, so it must follow any change to either.
    // For a name from y 0 to 40 the upper band spans 48 to 64 and the lower one -24 to -8.
    const double upperY = n.origin.y + n.size.height + 8, lowerY = n.origin.y - 24;
    auto upper = pathObjectWithBottomLeftPointBottomRightPointHeightLeftShearRightShear(
        {left + u.fromLeft, upperY}, {right + u.fromRight, upperY}, kBandHeight, u.leftShear, u.rightShear);
    auto lower = pathObjectWithBottomLeftPointBottomRightPointHeightLeftShearRightShear(
        {left + l.fromLeft, lowerY}, {right + l.fromRight, lowerY}, kBandHeight, l.leftShear, l.rightShear);
    auto bands = groupFromObjects({upper, lower});
    styleGroupForObject(bands, MNTypographyStyleHint::TextArtwork);

    if (!hasLetters(taglineComponent()))
        return;
    auto framed = groupFromObjects({bands, name});
    // Measured with the bands included, so the tagline clears the lower band and not just the
    // name.
    const platform::Rect m = rectOfObject(framed);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("BanglaMN", 18), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // Shrinks only: a tagline 300 wide under a frame 200 wide gets 2/3, while one 100 wide keeps
    // its size.
    const double s = std::min(scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, m.size.width), 1.0);
    scaleObject(tagline, s, s);
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(m), m.origin.y - 16}, {0.5, 1});
    auto all = groupFromObjects({framed, tagline});
    moveObjectToLastPositionInGroup(tagline, all);
}
