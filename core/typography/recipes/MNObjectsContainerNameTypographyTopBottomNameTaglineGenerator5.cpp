/*
 * Sets the name in heavy capitals, cuts a thin horizontal band out of them, and puts a widely
 * spaced tagline underneath. Both components are changed to uppercase before any text is made from
 * them. Name and band are styled together as one group, and the tagline is placed from the name's
 * box measured before that. The index picks the fonts and the band's thickness.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator5.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator5;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator5", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator5)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    taglineComponent()->convertToUppercase();
    // Index 0 takes this set; any other value takes the second one.
    const bool helvetica = index == 0;
    const platform::Font nameFont = helvetica ? fontWithNameAndSize("HelveticaNeue-Bold", 90) : fontWithNameAndSize("Gasalt-Black", 120);
    // The hint is 0 because the style goes on the group, once the band is part of it.
    auto name = textOfName(kTypographyWholeComponent, nameFont, true, 0);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    // A band through the middle of the capitals.
    const double capHeight = HVFontsHelper::capHeightOfPlatformFont(nameFont);
    const double thickness = helvetica ? 15 : 10;
    // Takes y = 0 as the baseline of the name. With a cap height of 64 and a thickness of 10 the
    // band runs from 27 to 37.
    auto band = newRectObjectWithFrame({n.origin.x, capHeight / 2 - thickness / 2, n.size.width, thickness}, MNRectObject::EdgeModeRound);
    setCornerRadiiOfRect(band, 0);
    auto group = groupFromObjects({band, name});
    // The mode is set on the band and not on the name, so the letters stay and lose a strip.
    setCombineModeOfObject(band, 1);
    styleGroupForObject(group, MNTypographyStyleHint::MainText);

    // The tagline is optional: without one the result is the cut name alone.
    if (!hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(helvetica ? "HelveticaNeue" : "HelveticaNeue-Thin", 20),
                                 false, MNTypographyStyleHint::Tagline);
    // Comes before the move, since the added spacing changes the width that the centring uses. The
    // tagline is not scaled to the name, so a long one can reach past it.
    setKerningOfObject(tagline, 14.0f);
    if (tagline)
        moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y - 10}, {0.5, 1});
}
