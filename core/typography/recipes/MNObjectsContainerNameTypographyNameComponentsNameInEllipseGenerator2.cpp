/*
 * Draws the name and a crescent that reaches up into it. The crescent is what remains of an outer
 * ellipse after an inner ellipse, two lines and a thickened outline of the letters are taken out.
 * Its sizes follow from the measured width of the name and the top of its box, so the text is made
 * first. The name stays outside the crescent's group; just the outline copy goes in, so the
 * cutting leaves the visible letters alone.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator2.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator2;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator2", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator2)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Stilu-BoldOblique", 90), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    const double w = n.size.width;
    const double top = n.origin.y + n.size.height;
    auto outline = outlineCopyOfObjectWithStrength(name, 4.0f);

    // The crescent: an outer ellipse reaching a little further out and down than the inner one
    // that is cut from it, both with their tops at half the name's top.
    const platform::Rect inner(n.origin.x - double(0.15f) * w, -top / 2, double(1.3f) * w, top);
    const double widen = double(0.12f) * w, lower = double(0.04f) * w;
    // For a name at x = 0 with w = 400 and top = 64, inner is (-60, -32, 520, 64) and outer (-108,
    // -48, 616, 80). Both end at y = 32, so the crescent is 16 thick at the bottom and closes at
    // the top.
    const platform::Rect outer(inner.origin.x - widen, inner.origin.y - lower, inner.size.width + 2 * widen, inner.size.height + lower);
    auto innerEllipse = newShapeObjectWithFrame<MNEllipseObject>(inner, 0);
    auto outerEllipse = newShapeObjectWithFrame<MNEllipseObject>(outer, 0);

    // Two slanted cuts through the crescent, down to twice its bottom.
    const float lineWidth = 0.02f * float(w);
    const double d = double(0.08f) * w;
    // Going past the lower edge takes the cuts right through the crescent: to -96 in the example,
    // where the edge is at -48.
    const double bottom = 2 * outer.origin.y;
    auto cut = [&](double side) {
        // Both ends shift by the same side * d, so the lines are parallel. In the example they run
        // from x = 103 and 167 at y = 0 to -92 and -28 at the bottom.
        return newLineObjectFromPointToPoint({n.origin.x + side * d + 0.5 * w - 0.125 * inner.size.width, 0},
                                             {n.origin.x + side * d + (w - inner.size.width) / 2, bottom}, lineWidth, 0);
    };
    auto first = cut(-1), second = cut(+1);

    auto crescent = groupFromObjects({outline, innerEllipse, first, second, outerEllipse});
    // The outer ellipse is the one member left without the mode, as the others are cut from it.
    for (const ObjectPointer& member : {outline, ObjectPointer(innerEllipse), ObjectPointer(first), ObjectPointer(second)})
        setCombineModeOfObject(member, 1);
    styleGroupForObject(crescent, MNTypographyStyleHint::Emphasis);
}
