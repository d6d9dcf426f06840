/*
 * Stacks the initials in a column and sets one line of turned text to the right, scaled to the
 * column's height. Index 1 also puts a block behind the letters and combines them before the text
 * is measured against the stack. The steps must keep this order, since the text takes its height
 * and position from the finished stack.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyHorizontalInitialsGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyHorizontalInitialsGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyHorizontalInitialsGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyHorizontalInitialsGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    if (!hasLetters(input.initialsComponent()))
        return 0;
    // The text beside the stack comes from the name or the tagline, so one of them must have
    // letters.
    return hasLetters(input.nameComponent()) || hasLetters(input.taglineComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                             const ResultPointer&)
{
    const platform::Font font = fontWithNameAndSize("HelveticaNeue-Bold", 240);
    ObjectList letters;
    // One object per letter, so that each can be centred on its own; a letter that yields no
    // object is left out and takes no space.
    for (std::int64_t i = 0; i < numberOfLetters(initialsComponent()); ++i)
        if (auto letter = textOfInitials({i, 1}, font, true, 0))
            letters.push_back(letter);
    if (letters.empty())
        return;
    double column = 0;
    for (const auto& letter : letters)
        column = std::max(column, rectOfObject(letter).size.width);
    // One below the other, centred in the column, 15 apart, whole numbers.
    double s = 0;
    // Here s is how far down the next letter's top lies. After a first letter 172.6 high it
    // becomes 187, cut from 187.6, so the real gap is 14.4.
    for (const auto& letter : letters) {
        const platform::Rect r = rectOfObject(letter);
        moveObjectByDelta(letter, {(column - r.size.width) / 2 - r.origin.x, -s - (r.origin.y + r.size.height)});
        s = std::trunc(s + 15 + r.size.height);
    }
    auto stack = groupFromObjects(letters);
    if (index == 1 && stack) {
        // The letters knocked out of a solid block.
        auto block = newRectObjectWithFrame(rectGrownBy(rectOfObject(stack), 15), MNRectObject::EdgeModeRound);
        setCornerRadiiOfRect(block, 0);
        if (block) {
            // The block has to belong to the stack before it can be given a place in it. It goes
            // last, behind the letters that are knocked out of it.
            container->moveObjectToGroup(block, stack);
            moveObjectToLastPositionInGroup(block, stack);
            setCombineModeOfObject(block, 3);
        }
    }
    styleGroupForObject(stack, MNTypographyStyleHint::MainText);

    // The name, or else the tagline, turned to read upward beside the stack, as high as it.
    const bool useName = hasLetters(nameComponent());
    const ComponentPointer& side = useName ? nameComponent() : taglineComponent();
    if (index == 1)
        side->convertToUppercase();
    const double gap = index == 1 ? 6 : 15;
    // Measured after the block has joined, so for index 1 the text matches the block's height and
    // not that of the letters.
    const platform::Rect g = rectOfObject(stack);
    auto text = textOfComponent(side, kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue", 60), true,
                                MNTypographyStyleHint::Tagline);
    if (!text)
        return;
    rotateObjectByDelta(text, 90);
    // After the quarter turn the text's length is its height, which is why heights are compared.
    // Text 200 long beside a stack of 500 grows 2.5 times.
    scaleObjectFromMeasureToTarget(text, rectOfObject(text).size.height, g.size.height);
    const platform::Rect t = rectOfObject(text);
    // Sets the lower edges level, and since the heights match, the upper edges too.
    moveObjectByDelta(text, {g.origin.x + g.size.width + gap - t.origin.x, g.origin.y - t.origin.y});
}
