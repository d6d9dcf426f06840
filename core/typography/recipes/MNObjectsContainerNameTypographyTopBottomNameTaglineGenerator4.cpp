/*
 * Splits the name into parts at spaces and changes of case, cuts two triangles out of each part,
 * and lines the parts up in a row. The cutting is done while the parts are still where they were
 * created, and each part then moves as a group with its triangles. A tagline is added only if it
 * has more letters than the name. There is a single result, so the index is not used.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator4.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <vector>

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator4;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator4", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator4)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const platform::Font font = fontWithNameAndSize("Roboto-Black", 120);
    ObjectList parts;
    // Parts that yield no object are skipped. The others get 0 as their hint, since the style is
    // applied later to the finished row.
    for (const Range& range : partsSplitAtSpacesAndCaseChanges(nameComponent()))
        if (auto part = textOfName(range, font, true, 0))
            parts.push_back(part);
    if (parts.empty())
        return;
    // One box around all the parts gives every triangle the same height and bottom, so the slants
    // match even where a part is lower than the others.
    const platform::Rect r = rectOfObjects(parts);
    const double h = r.size.height;

    // Each part's ends cut at a slant by two triangles, one on each side.
    ObjectList groups;
    std::vector<platform::Rect> own;
    for (const auto& part : parts) {
        const platform::Rect t = rectOfObject(part);
        // With the box starting at 0, h = 90 and a part 200 wide, the left triangle's frame spans
        // -135 to 45 and the right one's 140 to 320. They reach half of h into the part on the
        // left and two thirds on the right.
        auto left = newShapeObjectWithFrame<MNTriangleObject>({r.origin.x - 1.5 * h, r.origin.y, 2 * h, h});
        auto right = newShapeObjectWithFrame<MNTriangleObject>({r.origin.x - (2.0 / 3.0) * h + t.size.width, r.origin.y, 2 * h, h});
        rotateObjectByDelta(right, 180);
        auto group = groupFromObjects({left, right, part});
        setCombineModeOfObject(left, 1);
        setCombineModeOfObject(right, 1);
        groups.push_back(group);
        // The part's own box is kept from before grouping, because the triangles' frames stick out
        // on both sides and would push the parts away from each other.
        own.push_back(t);
    }
    // Edge to edge, without a gap.
    double x = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Moves by the difference between the wanted and the present left edge. Two parts starting
        // at 0, 200 and 150 wide, shift by 0 and 200, and x ends at 350.
        moveObjectByDelta(groups[i], {x - own[i].origin.x, 0});
        x += own[i].size.width;
    }
    styleGroupForObject(groupFromObjects(groups), MNTypographyStyleHint::MainText);

    // Only a tagline longer than the name, at 80 % of its width.
    if (numberOfLetters(taglineComponent()) <= numberOfLetters(nameComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Roboto-Regular", 40), false,
                                 MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // Measured again because the parts have moved; r still describes them before they were lined
    // up.
    const platform::Rect q = rectOfObjects(parts);
    // An exact fit, so a narrow tagline grows and a wide one shrinks.
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, 0.8 * q.size.width);
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(q), q.origin.y - 10}, {0.5, 1});
}
