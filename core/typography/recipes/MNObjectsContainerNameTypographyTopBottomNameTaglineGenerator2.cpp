/*
 * Sets the name, draws a band of fixed height just under it at the same width, and fits the
 * tagline inside the band. The index picks the font, the corner radius and whether the band is
 * solid or stroked. The name's box drives the whole layout, and the tagline is scaled before it is
 * centred. Band and tagline form one group with one style, while the name stays outside it.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator2.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator2;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator2", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator2)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // Both texts are required, as the band would have nothing to hold without a tagline.
    return hasLetters(input.nameComponent()) && hasLetters(input.taglineComponent()) ? 3 : 0;
}

std::optional<std::string> Recipe::categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const
{
    return index == 2 ? "Futuristic" : "Classic";
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Keeps the index within the font table.
    if (index < 0 || index > 2)
        return;
    static constexpr const char* kNameFonts[3] = {"HelveticaNeue-Bold", "HelveticaNeue-Light", "IncopinsClusters"};
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(kNameFonts[index], 90), true, MNTypographyStyleHint::MainText);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue", 36), false,
                                 MNTypographyStyleHint::Tagline);
    if (!name || !tagline)
        return;
    const platform::Rect n = rectOfObject(name);

    // A band of height 30 under the name, solid (sharp or rounded) or outlined, holding the
    // tagline with an inset.
    auto band = newRectObjectWithFrame({n.origin.x, n.origin.y - 32, n.size.width, 30}, MNRectObject::EdgeModeRound);
    double inset = 10;
    // The edge mode is round for all three, so a radius of 0 is what makes the band of index 0
    // sharp.
    setCornerRadiiOfRect(band, index == 0 ? 0 : 12);
    if (index == 2 && band) {
        band->setPathMode(MNRectObject::kPathModeStroke);
        band->setStrokeLineWidth(2.5f);
        // The inset is the total for both sides, so 18 leaves 9 on each and keeps the tagline off
        // the stroke.
        inset = 18;
    }
    const platform::Rect t = rectOfObject(tagline);
    // The tighter of the two fits wins, and there is no cap at 1, so a small tagline grows. With a
    // name 400 wide and a tagline of 200 by 40, index 0 takes min(390 / 200, 20 / 40) = 0.5, and
    // index 2 takes min(382 / 200, 12 / 40) = 0.3.
    const double s = std::min(scaleFactorFromMeasureToTarget(t.size.width, n.size.width - inset),
                              scaleFactorFromMeasureToTarget(t.size.height, 30 - inset));
    scaleObject(tagline, s, s);
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y - 17}, {0.5, 0.5});
    auto group = groupFromObjects({band, tagline});
    moveObjectToLastPositionInGroup(tagline, group);
    // The solid bands have the tagline cut out of them; in the outlined band it stays as filled
    // letters.
    if (index != 2)
        setCombineModeOfObject(tagline, 1);
    styleGroupForObject(group, MNTypographyStyleHint::Tagline);
}
