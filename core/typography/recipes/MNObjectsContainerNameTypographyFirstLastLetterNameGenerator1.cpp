/*
 * Sets a name as two large outer letters of equal height with a smaller middle between them, then
 * adds one or two bars or a plate above or below that middle. The count method fixes which indexes
 * exist, and the index then selects the middle's size, its vertical place and the bar's shape.
 * Coordinates grow upward from the first letter's lower left corner, so that letter's width and
 * height are the reference for the later positions.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    // A function-local static is initialised once, on the first call, so the class registers a
    // single time however often its info is asked for.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const std::int64_t n = numberOfLetters(input.nameComponent());
    // The length test comes first, so the range tried holds at least three letters: for a name of
    // seven it is {1, 5}, the second letter to the sixth.
    if (n < 5 || !objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(input.nameComponent(), {1, n - 2}))
        return 0;
    // Indexes 5 and 6 cut the tagline out of a plate, so they are offered only when it has
    // letters.
    return hasLetters(input.taglineComponent()) ? 7 : 5;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // The index reads kMiddleSizes, which has seven entries, so anything outside 0 to 6 must stop
    // here.
    if (index < 0 || index > 6)
        return;
    nameComponent()->convertToUppercase();
    taglineComponent()->convertToUppercase();
    // Counted after the capitals are made, so the ranges below fit the text as it now stands.
    const std::int64_t n = numberOfLetters(nameComponent());
    static constexpr double kMiddleSizes[7] = {140, 140, 110, 100, 100, 120, 120};
    const platform::Font outerFont = fontWithNameAndSize("GujaratiMT", 180);
    const platform::Font middleFont = fontWithNameAndSize("GujaratiMT", kMiddleSizes[index]);

    auto first = textOfName({0, 1}, outerFont, false, MNTypographyStyleHint::MainText);
    auto last = textOfName({n - 1, 1}, outerFont, false, MNTypographyStyleHint::MainText);
    auto middle = textOfName({1, n - 2}, middleFont, false, MNTypographyStyleHint::MainText);
    platform::Rect f = rectOfObject(first);
    const platform::Rect l = rectOfObject(last);
    const platform::Rect m = rectOfObject(middle);

    // The last letter as high as the first; the first at the origin.
    if (l.size.height > 0)
        scaleObject(last, f.size.height / l.size.height, f.size.height / l.size.height);
    moveObjectByDelta(first, {-f.origin.x, -f.origin.y});
    f.origin = platform::Point(0, 0);

    // The middle hangs from the top (0, 3, 5), sits on the baseline (1, 4, 6) or is centred (2).
    const bool middleAtTop = index == 0 || index == 3 || index == 5;
    const bool middleAtBottom = index == 1 || index == 4 || index == 6;
    const double anchorY = middleAtTop ? 1.0 : middleAtBottom ? 0.0 : 0.5;
    const double pointY = middleAtTop ? f.size.height : middleAtBottom ? 0.0 : f.size.height / 2;
    moveObjectToPointWithAnchorPointOnObject(middle, {f.size.width + 18, pointY}, {0, anchorY});
    // Measured again because the last letter may have been scaled since l was taken. The 36 below
    // is the gap of 18 on both sides of the middle.
    const platform::Rect placedLast = rectOfObject(last);
    moveObjectByDelta(last, {f.size.width + m.size.width + 36 - placedLast.origin.x, -placedLast.origin.y});

    // The bar: thin and full (0 to 2), thin and three quarters wide (3, 4), or a plate filling
    // the height the middle leaves free (5, 6); at the top in 1, 2, 4 and 6.
    const bool plate = index == 5 || index == 6;
    // With outer letters 130 high and a middle of 75, the plate is 130 - 15 - 75 = 40 high,
    // leaving 15 between the two.
    const double barHeight = plate ? f.size.height - 15 - m.size.height : 3;
    const double widthFactor = index == 3 || index == 4 ? 0.75 : 1;
    const bool barAtTop = index == 1 || index == 2 || index == 4 || index == 6;
    // The factor 0.75 keeps the bar centred on the middle: for a middle 400 wide it starts 50 in
    // and runs 300.
    const double barX = f.size.width + 18 + (0.5 - widthFactor / 2) * m.size.width;
    const double barWidth = widthFactor * m.size.width;
    auto newBar = [&](double y) {
        auto bar = newRectObjectWithFrame({barX, y, barWidth, barHeight}, plate ? MNRectObject::EdgeModeRound : MNRectObject::EdgeModeNone);
        if (bar && plate) {
            bar->setEdgeRadius_leftTop(5);
            bar->setEdgeRadius_rightTop(5);
            bar->setEdgeRadius_leftBottom(5);
            bar->setEdgeRadius_rightBottom(5);
        }
        return bar;
    };
    ObjectList barObjects;
    ObjectPointer cutTagline;
    if (plate) {
        cutTagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue-CondensedBlack", 50), false, 0);
        if (cutTagline) {
            barObjects.push_back(cutTagline);
            setKerningOfObject(cutTagline, 14);
            const double room = barWidth - 20;
            const std::int64_t taglineLetters = numberOfLetters(taglineComponent());
            const double width = rectOfObject(cutTagline).size.width;
            if (width < room && taglineLetters >= 2)
                setKerningOfObject(cutTagline, static_cast<float>((room - width) / double(taglineLetters - 1)));
            // Measured again, since the kerning may have changed the width.
            const platform::Rect t = rectOfObject(cutTagline);
            double s = t.size.width <= room || t.size.width <= 0 ? 1 : room / t.size.width;
            if (t.size.height > 0 && s * t.size.height > barHeight - 2)
                s *= (barHeight - 2) / t.size.height;
            // A plate no higher than 2 would make the factor zero or negative, and the scaling is
            // then left out.
            if (s > 0)
                scaleObject(cutTagline, s, s);
        }
    }
    const double barY = barAtTop ? f.size.height - barHeight : 0;
    barObjects.push_back(newBar(barY));
    if (index == 2)
        barObjects.push_back(newBar(0));
    if (cutTagline)
        moveObjectToPointWithAnchorPointOnObject(cutTagline, {barX + barWidth / 2, barY + barHeight / 2}, {0.5, 0.5});

    // The tagline was put in the list ahead of the plate it is cut from. Without a plate the list
    // holds bars only.
    auto bars = groupFromObjects(barObjects);
    setCombineModeOfObject(cutTagline, 1);
    styleGroupForObject(bars, MNTypographyStyleHint::TextArtwork);
}
