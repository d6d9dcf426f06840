/*
 * Sets the name's capitals in a row, derives a triangle from the row's width and reshapes each
 * letter to the height of the sides above it. The letters group is then combined with a filled
 * triangle, and a slightly larger stroked triangle frames the two. All sizes follow from the row
 * width w, so the row has to be complete before any triangle is computed. A tagline, if there is
 * one, is scaled to the emblem's width and hung below it.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1.h"

#include "core/filters/paths/MNEdgePinchPathDistorterFilter.h"
#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/typography/recipes/MNTypographyRecipePathDistorters.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1)

namespace {
// The triangle's corners as parts of the name's width, in single precision.
constexpr float kRightCorner = 17.0f / 14.0f;
// The base spans 17/14 + 3/14 = 10/7 of the width, so half of it is 5/7 and the sides climb 6/7
// over 5/7, a slope of 1.2. The generate method uses that 1.2 as a literal, so a change to any of
// these three ratios has to be carried over there.
constexpr float kApexHeight = 6.0f / 7.0f;
constexpr float kLeftCorner = -3.0f / 14.0f;
// An apex letter's pinch per point its side falls short of the apex, as a part of the width.
constexpr float kApexPinch = 1.1666666f;

// An edge pinch on the letter; none for a strength that is no number.
void pinchEdgeOfLetter(const MNObjectsContainerNameTypographySuggestionsBaseGenerator::ObjectPointer& letter, double strength, bool rightEdge)
{
    if (!std::isfinite(strength))
        return;
    // Without a filter collection on the letter the helper gives null, and the letter simply stays
    // unpinched.
    if (auto pinch = addPathDistorterFilterToObject<MNEdgePinchPathDistorterFilter>(letter)) {
        pinch->setStrength(float(strength));
        pinch->setEdge(rightEdge ? 1 : 0);
    }
}
} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) > 2 ? 1 : 0;
}

std::shared_ptr<MNPathObject> Recipe::trianglePathObjectWithPointPointPoint(platform::Point p1, platform::Point p2, platform::Point p3)
{
    return newPathObjectWithElements({{10, p1}, {1, p2}, {1, p3}});
}

// Assumes a base at y = 0 and an apex midway between p3 and p1, which must differ in x because
// their distance is the divisor. With w = 700 the corners are -150 and 850 and the apex height is
// 600: x = 100 gives a run of 250 and a height of 250 * 2 * 600 / 1000 = 300. Beyond the corners
// the result is negative.
double Recipe::heightAtPositionForTriangleWithPointPointPoint(double x, platform::Point p1, platform::Point p2, platform::Point p3)
{
    const double run = x > (p1.x + p3.x) / 2 ? p1.x - x : x - p3.x;
    return run * 2 * p2.y / (p1.x - p3.x);
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    const platform::Font font = fontWithNameAndSize("Avenir-Heavy", 90);
    ObjectList letters;
    double x = 0;
    for (std::int64_t i = 0; i < numberOfLetters(nameComponent()); ++i) {
        auto letter = textOfName({i, 1}, font, true, 0);
        // A position that yields no object still moves the row on by 4, so its neighbours do not
        // close up completely.
        if (!letter) {
            x += 4;
            continue;
        }
        const platform::Rect r = rectOfObject(letter);
        moveObjectToPointWithAnchorPointOnObject(letter, {x, r.origin.y}, {0, 0});
        x += r.size.width + 12;
        letters.push_back(letter);
    }
    if (letters.empty())
        return;
    // The width is taken from the last letter's right edge, not from x, which already includes the
    // 12 of spacing after it.
    const platform::Rect last = rectOfObject(letters.back());
    const double w = last.origin.x + last.size.width;
    // Letters without width give no triangle to fit them to.
    if (!(w > 0) || !std::isfinite(w)) {
        // The letters have been created by now, so they are taken out again rather than left
        // behind as a plain row.
        for (const auto& letter : letters)
            removeObject(letter);
        return;
    }
    auto lettersGroup = groupFromObjects(letters);

    const platform::Point p1(double(kRightCorner) * w, 0), p2(w / 2, double(kApexHeight) * w), p3(double(kLeftCorner) * w, 0);
    // The angle at the base corners, from the slope of 1.2. Moving every side by d shifts a base
    // corner by d / tan(a / 2) along the base and the apex by d / cos(a) vertically; the filled
    // triangle uses these amounts inwards, the outline outwards, so their sides stay parallel.
    const float a = std::atan(1.2f);
    const float d = float(w) / 70.0f;
    const double inset = double(d / std::tan(a / 2)), rise = double(d / std::cos(a));
    auto filled = trianglePathObjectWithPointPointPoint({p1.x - inset, d}, {w / 2, p2.y - rise}, {p3.x + inset, d});

    // Every letter stands on the base and reaches the sides: beside the apex it is stretched to
    // the height at its inner edge and pinched down to the height at its outer one; the letter
    // under the apex reaches nine tenths of the width.
    const double apexX = w / 2, apexY = p2.y;
    for (const auto& letter : letters) {
        const platform::Rect r = rectOfObject(letter);
        // The height is a divisor below; a letter without one keeps its place and shape.
        if (!(r.size.height > 0))
            continue;
        const double xL = r.origin.x, xR = r.origin.x + r.size.width;
        const double hL = heightAtPositionForTriangleWithPointPointPoint(xL, p1, p2, p3);
        const double hR = heightAtPositionForTriangleWithPointPointPoint(xR, p1, p2, p3);
        if (xL < apexX && xR < apexX) {
            // The inner edge is the taller one here. For w = 700 and a letter from 100 to 200, hL
            // is 300 and hR is 420: it is scaled to 420 high and its left edge pinched by 120 /
            // 420, about 0.29. Its width is kept, so the heights read at xL and xR stay valid.
            scaleObject(letter, 1, hR / r.size.height);
            moveObjectToPointWithAnchorPointOnObject(letter, {xL, 0}, {0, 0});
            pinchEdgeOfLetter(letter, double(float((hR - hL) / hR)), false);
        } else if (xL > apexX && xR > apexX) {
            scaleObject(letter, 1, hL / r.size.height);
            moveObjectToPointWithAnchorPointOnObject(letter, {xL, 0}, {0, 0});
            pinchEdgeOfLetter(letter, double(float((hL - hR) / hL)), true);
        } else {
            scaleObject(letter, 1, double(0.9f) * w / r.size.height);
            moveObjectToPointWithAnchorPointOnObject(letter, {xL, 0}, {0, 0});
            // The side reaching farther from the apex is pinched; a centred letter is left even.
            // The factor 7/6 undoes the apex height of 6/7, so the strength is the shortfall as a
            // part of the apex height: for w = 700 and a letter from 300 to 420, hR is 516 and the
            // strength is 84 / 600 = 0.14.
            if (apexX - xL > xR - apexX)
                pinchEdgeOfLetter(letter, (apexY - hL) * double(kApexPinch) / w, false);
            else if (apexX - xL < xR - apexX)
                pinchEdgeOfLetter(letter, (apexY - hR) * double(kApexPinch) / w, true);
        }
    }

    auto outline = trianglePathObjectWithPointPointPoint({p1.x + inset, -double(d)}, {w / 2, p2.y + rise}, {p3.x - inset, -double(d)});
    if (outline) {
        outline->setPathMode(MNPathObject::kPathModeStroke);
        outline->setLineJoin(0);
        outline->setStrokeLineWidth(d);
    }
    auto emblem = groupFromObjects({outline, lettersGroup, filled});
    setCombineModeOfObject(lettersGroup, 1);
    styleGroupForObject(emblem, MNTypographyStyleHint::MainText);

    if (!emblem || !hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("BanglaMN", 32), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const platform::Rect e = rectOfObject(emblem);
    // Measured after the emblem is grouped, so the tagline matches the full width including the
    // outline, not just the row of letters.
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, e.size.width);
    moveObjectToPointWithAnchorPointOnObject(tagline, {e.origin.x + e.size.width, e.origin.y - 16}, {1, 1});
    auto whole = groupFromObjects({emblem, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
