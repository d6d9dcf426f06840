/*
 * Puts the first letter of an uppercased name between two large square brackets and sets the
 * remaining letters after them. Everything is positioned from the first letter outwards: the
 * brackets from its rectangle, then the rest from the closing bracket. Result 0 uses a bold face
 * for the brackets and result 1 a light one, with a matching change of the rest's face and size.
 * Letter and brackets form one styled group, and the rest stays separate with a Tagline hint.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 4 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const bool bold = index == 0;
    nameComponent()->convertToUppercase();
    auto first = textOfName({0, 1}, fontWithNameAndSize("HelveticaNeue-Bold", 160), true, 0);
    // Without the first letter there is nothing to place the brackets against, so nothing else is
    // created.
    if (!first)
        return;
    const platform::Font bracketFont = fontWithNameAndSize(bold ? "HelveticaNeue-Bold" : "HelveticaNeue-Light", 200);
    // The brackets are not letters of the name, so textOfName, which takes a range of it, cannot
    // supply them. The lambda passes on a null when no text object could be created.
    auto bracket = [&](const char16_t* shown) {
        auto text = newObjectOfClass<MNTextObject>();
        if (text) {
            text->textContainer()->setText(shown);
            text->textContainer()->setFont(bracketFont);
        }
        return text;
    };
    auto open = bracket(u"["), close = bracket(u"]");
    const platform::Font restFont = bold ? fontWithNameAndSize("HelveticaNeue", 90) : fontWithNameAndSize("HelveticaNeue-Light", 120);
    // The count asks for at least 4 letters, so this range normally holds 3 or more.
    auto rest = textOfName({1, numberOfLetters(nameComponent()) - 1}, restFont, true, MNTypographyStyleHint::Tagline);

    // Both brackets vertically centred on the first letter, touching its sides.
    const platform::Rect f = rectOfObject(first);
    const double middle = f.origin.y + f.size.height / 2;
    // The anchor is the point of the bracket that lands on the target: the middle of the right
    // side for the opening one, of the left side for the closing one.
    moveObjectToPointWithAnchorPointOnObject(open, {f.origin.x, middle}, {1, 0.5});
    moveObjectToPointWithAnchorPointOnObject(close, {f.origin.x + f.size.width, middle}, {0, 0.5});
    if (close && rest) {
        // Read only after the bracket has been moved, since the rest takes both its left edge and
        // its vertical middle from it.
        const platform::Rect b = rectOfObject(close);
        moveObjectToPointWithAnchorPointOnObject(rest, {b.origin.x + b.size.width + kGapAfterBracket, b.origin.y + b.size.height / 2},
                                                 {0, 0.5});
    }
    auto bracketed = groupFromObjects({open, close, first});
    // The first letter was created with hint 0, so its style comes from this group, shared with
    // the brackets.
    styleGroupForObject(bracketed, MNTypographyStyleHint::MainText);
}
