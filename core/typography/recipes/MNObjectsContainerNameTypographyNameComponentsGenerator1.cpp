/*
 * Sets the name as a row of separate text objects, one for each part, with ellipses between them
 * and at both ends. A running x carries the layout along, each step using the measured width of
 * the part just placed. Parts and dots are collected in two lists and grouped only at the end, so
 * that each group gets its own style. The result index selects the font and whether the dots are
 * stroked.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

#include "core/helpers/HVFontsHelper.h"
#include "core/objects/MNEllipseObject.h"

using Recipe = MNObjectsContainerNameTypographyNameComponentsGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const platform::Font font = fontWithNameAndSize(index == 0 ? "QuicksandBook-Regular" : "Streetvertising-Medium", 120);
    const double xh = HVFontsHelper::xHeightOfPlatformFont(font);
    ObjectList parts;
    // A part that yields no text is dropped here, so it leaves neither a gap nor an extra dot in
    // the row.
    for (const auto& range : partsSplitAtSpacesAndCaseChanges(nameComponent()))
        if (auto part = textOfName(range, font, true, 0))
            parts.push_back(part);
    if (parts.empty())
        return;
    // The dots are 0.6 of the x-height across, centred 0.6 of it above the baseline; result 1 strokes them.
    const double side = 0.6 * xh;
    auto dot = [&](platform::Point point, platform::Point anchor) {
        auto made = newShapeObjectWithFrame<MNEllipseObject>({0, 0, side, side}, index == 1 ? 1 : 0);
        if (!made)
            return ObjectPointer();
        if (index == 1)
            made->setStrokeLineWidth(8.0f);
        moveObjectToPointWithAnchorPointOnObject(made, point, anchor);
        return ObjectPointer(made);
    };
    ObjectList dots;
    double x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const platform::Rect r = rectOfObject(parts[i]);
        moveObjectByDelta(parts[i], {x - r.origin.x, 0});
        if (i == 0)
            dots.push_back(dot({x - 30, 0.6 * xh}, {1, 0.5}));
        // With an x-height of 60 a dot is 36 wide. A first part 100 wide then has dots from -66 to
        // -30 and from 130 to 166, and the next part starts at 196.
        x += 30 + r.size.width;
        dots.push_back(dot({x, 0.6 * xh}, {0, 0.5}));
        x += 30 + side;
    }
    // dot() returns null when it gets no ellipse; such entries must go before the list is tested
    // for being empty and grouped.
    dots.erase(std::remove(dots.begin(), dots.end(), nullptr), dots.end());
    styleGroupForObject(groupFromObjects(parts), MNTypographyStyleHint::MainText);
    if (!dots.empty())
        styleGroupForObject(groupFromObjects(dots), MNTypographyStyleHint::TextArtwork);
}
