/*
 * Sets the first letter large and the rest of the name smaller, placed by offsets from the large
 * letter's measured box. The letters are first rewritten in place as one capital followed by lower
 * case, because both text objects are taken from the same component. Size, kerning and offsets
 * then depend on the first letter, and for L on the result index as well.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsLEffectGenerator1.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyNameComponentsLEffectGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsLEffectGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsLEffectGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    if (numberOfLetters(name) < 3)
        return 0;
    if (isTextLetterWithCharacterInSet(name->firstLetter(), u"Ll"))
        return 2;
    return isTextLetterWithCharacterInSet(name->firstLetter(), u"EeFfPpTtYy") ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const auto& letters = nameComponent()->letters();
    const std::int64_t n = std::int64_t(letters.size());
    // The size test comes first: it keeps front() from being called on an empty list and the range
    // {1, n - 1} below from being empty.
    if (n < 2 || !letters.front()->asTextLetter())
        return;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i == 0)
            letters[i]->convertToUppercase();
        else
            letters[i]->convertToLowercase();
    }
    // Read after the conversion, so the capitals compared below also match a name typed with a
    // small first letter.
    const char16_t first = letters.front()->asTextLetter()->letter();
    auto letter = textOfName({0, 1}, fontWithNameAndSize("Stilu-Bold", 90), false, MNTypographyStyleHint::Emphasis);
    if (!letter)
        return;
    const platform::Rect f = rectOfObject(letter);

    // The rest's size and kerning and where it sits in the letter's corner.
    double size = 25.5, dx = 38, dy = 0;
    // A first F or P keeps these starting values.
    float kerning = 17;
    if (first == u'E') {
        // The gap after the E equals the kerning of 17; the first L layout does the same with 10.
        dx = f.size.width + 17;
    } else if (first == u'T' || first == u'Y') {
        dx = 59;
    } else if (first == u'L' && index == 0) {
        kerning = 10;
        dx = f.size.width + 10;
    } else if (first == u'L') {
        size = 45;
        kerning = 5;
        dx = 20;
        dy = 17;
    }
    auto rest = textOfName({1, n - 1}, fontWithNameAndSize("Stilu-Bold", size), false, MNTypographyStyleHint::MainText);
    if (!rest)
        return;
    // Kerning changes the width of the text, so it is set before the box is measured.
    setKerningOfObject(rest, kerning);
    const platform::Rect r = rectOfObject(rest);
    // Adding r.origin.y back makes the rest move vertically by f.origin.y + dy alone, so a
    // descender still hangs below its line instead of being lifted onto it.
    moveObjectToPointWithAnchorPointOnObject(rest, {f.origin.x + dx, f.origin.y + r.origin.y + dy}, {0, 0});
}
