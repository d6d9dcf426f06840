/*
 * Offers three variants of one idea: the name as a single text with a geometric shape over part of
 * its box, combined so that the covered part is inverted. The result index picks both the letter
 * case and the shape, while measuring, grouping and styling are shared. The shape is built from
 * the name's measured box, so the text has to be final before then.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyXORNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyXORNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyXORNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyXORNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // The three results match the indices 0 to 2 that the generate method accepts; a further
    // variant needs both places and the shape selection changed.
    return hasLetters(input.nameComponent()) ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 2)
        return;
    // The variant with the half keeps the name's own case, while both triangles work on capitals.
    // This has to precede the creation of the text.
    if (index != 0)
        nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Roboto-Black", 90), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    const double left = n.origin.x, right = n.origin.x + n.size.width, bottom = n.origin.y, top = n.origin.y + n.size.height;
    // The lower half of the name, the triangle under its rising diagonal or above its falling one.
    ObjectPointer shape;
    if (index == 0) {
        // Half of the measured box, not of the letter height: a box from -20 to 70 is covered up
        // to 25, so a descender pulls the dividing line down.
        auto half = newRectObjectWithFrame({left, bottom, n.size.width, n.size.height / 2}, MNRectObject::EdgeModeRound);
        setCornerRadiiOfRect(half, 0);
        shape = half;
    } else if (index == 1) {
        // The right angle sits at the bottom right corner. The last element returns to the
        // starting point and so closes the triangle.
        shape = newPathObjectWithElements({{MNPathObjectPathElement::TypeStart, {left, bottom}},
                                           {MNPathObjectPathElement::TypeLine, {right, top}},
                                           {MNPathObjectPathElement::TypeLine, {right, bottom}},
                                           {MNPathObjectPathElement::TypeLine, {left, bottom}}});
    } else {
        // The falling diagonal runs from top left to bottom right, with the right angle at the top
        // right corner.
        shape = newPathObjectWithElements({{MNPathObjectPathElement::TypeStart, {left, top}},
                                           {MNPathObjectPathElement::TypeLine, {right, top}},
                                           {MNPathObjectPathElement::TypeLine, {right, bottom}},
                                           {MNPathObjectPathElement::TypeLine, {left, top}}});
    }
    auto group = groupFromObjects({name, shape});
    // Puts the shape after the name in the group's order explicitly, before its combine mode is
    // set.
    moveObjectToLastPositionInGroup(shape, group);
    // The name inverted where the shape covers it.
    setCombineModeOfObject(shape, 3);
    styleGroupForObject(group, MNTypographyStyleHint::MainText);
}
