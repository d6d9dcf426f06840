/*
 * Places the name above and the tagline below a horizontal rule that lies on y = 0. Both texts are
 * moved into place before they are measured together, because the rule's length is a share of
 * their joint width. The index picks the font weights and whether the rule is light or heavy.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1.h"

#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    // The base class's info is passed in as the parent, so it is obtained before this class
    // registers.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) && hasLetters(input.taglineComponent()) ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Index 0 pairs a thin name with a regular tagline, 1 a bold name with a thin tagline, and 2
    // uses thin for both.
    const platform::Font nameFont = fontWithNameAndSize(index == 1 ? "HelveticaNeue-Bold" : "HelveticaNeue-Thin", 90);
    const platform::Font taglineFont = fontWithNameAndSize(index == 0 ? "HelveticaNeue" : "HelveticaNeue-Thin", 36);

    // The name centred on x = 0 above y = 15, the tagline centred below y = -15.
    auto name = textOfName(kTypographyWholeComponent, nameFont, true, MNTypographyStyleHint::MainText);
    // The anchor is the bottom centre here and the top centre for the tagline, so either text
    // grows away from the rule whatever its height.
    moveObjectToPointWithAnchorPointOnObject(name, {0, 15}, {0.5, 0});
    auto tagline = textOfTagline(kTypographyWholeComponent, taglineFont, false, MNTypographyStyleHint::Tagline);
    moveObjectToPointWithAnchorPointOnObject(tagline, {0, -15}, {0.5, 1});

    const platform::Rect both = rectOfObjects({name, tagline});
    const bool heavyRule = index == 2;
    // Both texts are centred on 0, so the joint width is that of the wider one. At 300, the light
    // rule runs from -120 to 120, inside the text, and the heavy one from -165 to 165, 15 past
    // each side.
    const double reach = heavyRule ? 0.55 : 0.4;
    auto rule = newLineObjectFromPointToPoint({-reach * both.size.width, 0}, {reach * both.size.width, 0}, heavyRule ? 9.0f : 3.0f,
                                              heavyRule ? 1 : 0);
    // The name and tagline got their hints when they were made, so the rule is styled alone,
    // without a group.
    styleGroupForObject(rule, MNTypographyStyleHint::TextArtwork);
}
