/*
 * Sets a name in a rounded outline box, with the tagline interrupting the box's lower line and the
 * initials above. The name is the fixed point: the tagline is fitted and placed from it, the box
 * is sized from both, and the initials stand on the box. The tagline must have its final size
 * before the box is computed.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyHorizontalInitialsGenerator2.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyHorizontalInitialsGenerator2;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyHorizontalInitialsGenerator2", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyHorizontalInitialsGenerator2)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // The single layout uses all three texts, so a missing one rules it out.
    return hasLetters(input.initialsComponent()) && hasLetters(input.nameComponent()) && hasLetters(input.taglineComponent()) ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    auto initials = textOfInitials(kTypographyWholeComponent, fontWithNameAndSize("IncopinsClusters", 100), true,
                                   MNTypographyStyleHint::Emphasis);
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Streetvertising-Light", 40), true,
                           MNTypographyStyleHint::MainText);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Tangerine", 24), true, 0);
    // Box and gap are computed from the name and tagline, so neither can be missing. The initials
    // are optional from here on.
    if (!name || !tagline)
        return;
    const platform::Rect n = rectOfObject(name);

    // No wider than nine tenths of the name, 8 below it.
    const double widest = double(0.9f) * n.size.width;
    const double width = rectOfObject(tagline).size.width;
    // Only a tagline that is too wide is changed: under a name 200 wide, one of 240 shrinks to
    // about 180.
    if (width > widest)
        scaleObjectFromMeasureToTarget(tagline, width, widest);
    // The box below depends on this rectangle. For a tagline 20 high the name's frame grows by 8 +
    // 10 = 18, and the tagline, running from 8 to 28 below the name, has its middle at 18 too.
    const platform::Rect t = moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y - 8}, {0.5, 1});

    // A rounded box around the name whose lower edge runs through the tagline's middle.
    const platform::Rect b = rectGrownBy(n, 8 + t.size.height / 2);
    auto box = newRectObjectWithFrame(b, MNRectObject::EdgeModeRound, MNRectObject::kPathModeStroke);
    if (box)
        box->setStrokeLineWidth(2);
    setCornerRadiiOfRect(box, 4);
    // The initials stand centred over the name, 16 above the box's upper edge.
    if (initials)
        moveObjectToPointWithAnchorPointOnObject(initials, {platform::rectMidX(n), b.origin.y + b.size.height + 16}, {0.5, 0});

    // The box line stops short of the tagline on both sides.
    auto gap = newRectObjectWithFrame(rectGrownBy(t, t.size.height / 2), MNRectObject::EdgeModeNone);
    // The tagline is listed ahead of the gap, so the gap opens the box line and leaves the tagline
    // whole. Name and initials stay outside this group.
    auto group = groupFromObjects({tagline, gap, box});
    setCombineModeOfObject(gap, 1);
    styleGroupForObject(group, MNTypographyStyleHint::TextArtwork);
}
