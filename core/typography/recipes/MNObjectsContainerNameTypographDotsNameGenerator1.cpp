/*
 * Sets each letter of the name in a circle and lets the circle diameters follow a curve along the
 * name. The index carries two choices: its remainder by 4 picks the curve, and 4 or above picks
 * filled dots instead of outlined ones. Dots and letters are collected in separate groups so that
 * the letters can be cut out as a whole. The tagline and its rule are placed last, from the bounds
 * of the finished name.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographDotsNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographDotsNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographDotsNameGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographDotsNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 3 ? 8 : 0;
}

// With five letters c is 2 and the squares are 1, 0.25, 0, 0.25, 1. Layout 0 thus gives diameters
// 90, 45, 30, 45, 90 and layout 1 gives 30, 75, 90, 75, 30. Layouts 2 and 3 change linearly
// between 35 and 70.
double Recipe::diameterOfDot(std::int64_t index, std::int64_t letter, std::int64_t count)
{
    // t runs from -c to +c across the name; the middle of the name is t = 0. The counting rule
    // keeps c at 1 or more.
    const float c = float(count - 1) * 0.5f;
    const float t = float(letter) - c;
    // A single letter would make c zero and the divisions below 0/0, so it gets a fixed diameter.
    if (!(c > 0))
        return 30;
    const double square = double(t) * double(t) / (double(c) * double(c));
    const double share = std::abs(double(t) / double(c));
    switch (index % 4) {
    case 0:
        return 30 + 60 * square;
    case 1:
        return 90 - 60 * square;
    case 2:
        return 35 + 35 * share;
    default:
        return 70 - 35 * share;
    }
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const bool filled = index >= 4;
    nameComponent()->convertToUppercase();
    const platform::Font letterFont = fontWithNameAndSize("HiraginoSans-W1", 40);
    const std::int64_t count = numberOfLetters(nameComponent());
    ObjectList dots, letters;
    double x = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double f = diameterOfDot(index, i, count);
        // The frame starts half a diameter below zero, so dots of different sizes share the centre
        // line y = 0.
        if (auto dot = newShapeObjectWithFrame<MNEllipseObject>({x, -f / 2, f, f}, filled ? 0 : 1)) {
            dot->setStrokeLineWidth(2.0f);
            dots.push_back(dot);
        }
        // The letter stands in its dot with half the dot's diameter above the baseline.
        if (auto letter = textOfName({i, 1}, letterFont, true, MNTypographyStyleHint::MainText)) {
            // Taken before scaling: the origin plus the height is the letter's top above the
            // baseline. A top at 30 in a dot of 90 gives a factor of 45 / 30 = 1.5.
            const platform::Rect r = rectOfObject(letter);
            const double s = scaleFactorFromMeasureToTarget(r.origin.y + r.size.height, 0.5 * f);
            scaleObject(letter, s, s);
            const double h1 = rectOfObject(letter).size.height;
            // The diameter cancels out of the y term. For a letter standing on the baseline
            // r.origin.y is 0 and the result is -h1 / 2, which centres it in the dot.
            moveObjectToPointWithAnchorPointOnObject(letter, {x + f / 2, -f / 2 + r.origin.y + (f - (h1 + r.origin.y)) / 2}, {0.5, 0});
            letters.push_back(letter);
        }
        // Advances even when a dot or letter could not be made, so the others keep their places.
        // Diameters 90, 45, 30 start at x 0, 95, 145.
        x += 5 + f;
    }
    auto dotGroup = dots.empty() ? nullptr : groupFromObjects(dots);
    auto letterGroup = letters.empty() ? nullptr : groupFromObjects(letters);
    ObjectList both;
    for (const ObjectPointer& part : {ObjectPointer(letterGroup), ObjectPointer(dotGroup)})
        if (part)
            both.push_back(part);
    auto name = groupFromObjects(both);
    if (!name)
        return;
    // The filled dots have the letters cut out of them.
    if (filled && letterGroup && dotGroup)
        setCombineModeOfObject(letterGroup, 1);
    styleGroupForObject(name, MNTypographyStyleHint::MainText);

    if (!hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Tangerine", 32), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const platform::Rect q = name->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
    // The cap at 1 means the tagline is shrunk but not enlarged: 400 wide under a name of 300
    // gives 0.75, while 200 wide stays as it is.
    const double s = std::min(1.0, scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, q.size.width));
    scaleObject(tagline, s, s);
    const platform::Rect t = rectOfObject(tagline);
    const double midX = q.origin.x + q.size.width / 2;
    // The rule spans three quarters of the scaled tagline, so a tagline 200 wide gets a rule of
    // 150, 37 below the name.
    auto line = newLineObjectFromPointToPoint({midX - 0.375 * t.size.width, q.origin.y - 37}, {midX + 0.375 * t.size.width, q.origin.y - 37},
                                              0.5f, 0);
    auto rule = groupFromObjects({ObjectPointer(line)});
    styleGroupForObject(rule, MNTypographyStyleHint::Emphasis);
    moveObjectToPointWithAnchorPointOnObject(tagline, {midX, rectOfObject(rule).origin.y - 32.0}, {0.5, 1});
    auto whole = groupFromObjects({name, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
