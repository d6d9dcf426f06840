/*
 * Offers four layouts that differ only in their faces, each stacking large initials, a rule and up
 * to two lines of text downwards around one centre. Generation measures the initials first,
 * because their box sets the rule's length, the width of name and tagline and the height they hang
 * from. A line of fewer than 5 letters is dropped.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyInitialsNameTaglineGenerator1.h"

#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyInitialsNameTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyInitialsNameTaglineGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyInitialsNameTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    if (!hasLetters(input.initialsComponent()))
        return 0;
    // Either line alone is enough: a name of 3 letters with a tagline of 12 still gives 4, and
    // generation then leaves the name out.
    return numberOfLetters(input.nameComponent()) >= 5 || numberOfLetters(input.taglineComponent()) >= 5 ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 3)
        return;
    // The initials' face and the face of name and tagline.
    static constexpr const char* kFonts[4][2] = {
        {"HelveticaNeue-UltraLight", "HelveticaNeue-Thin"},
        {"Foglihten", "Foglihten"},
        {"CharisSIL", "CharisSIL"},
        {"RawengulkBold", "RawengulkBold"},
    };
    auto initials = textOfInitials(kTypographyWholeComponent, fontWithNameAndSize(kFonts[index][0], 150), true,
                                   MNTypographyStyleHint::MainText);
    if (!initials)
        return;
    const platform::Rect i = rectOfObject(initials);
    const double cx = platform::rectMidX(i);
    // Half as wide as the initials: a box 200 wide centred at 100 gets a rule from 50 to 150, 12
    // below its bottom edge.
    auto rule = newLineObjectFromPointToPoint({cx - i.size.width / 4, i.origin.y - 12}, {cx + i.size.width / 4, i.origin.y - 12}, 2.5f, 1);
    styleGroupForObject(rule, MNTypographyStyleHint::TextArtwork);

    // Name and tagline beneath, each as wide as the initials.
    const platform::Font textFont = fontWithNameAndSize(kFonts[index][1], 70);
    // y is the top edge of the next line and sinks only when a name is really placed, by its
    // height after scaling. Without a name the tagline moves up into its place, 22 below the
    // initials.
    double y = i.origin.y - 20;
    if (numberOfLetters(nameComponent()) >= 5) {
        if (auto name = textOfName(kTypographyWholeComponent, textFont, false, MNTypographyStyleHint::Tagline)) {
            scaleObjectFromMeasureToTarget(name, rectOfObject(name).size.width, i.size.width);
            y -= moveObjectToPointWithAnchorPointOnObject(name, {cx, y}, {0.5, 1}).size.height;
        }
    }
    if (numberOfLetters(taglineComponent()) >= 5) {
        if (auto tagline = textOfTagline(kTypographyWholeComponent, textFont, false, MNTypographyStyleHint::Tagline)) {
            scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, i.size.width);
            moveObjectToPointWithAnchorPointOnObject(tagline, {cx, y - 2}, {0.5, 1});
        }
    }
}
