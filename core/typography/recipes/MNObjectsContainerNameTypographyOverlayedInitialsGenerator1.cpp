/*
 * Sets large initials, cuts a horizontal band out of their middle and places the small name in the
 * opening between two thin lines. The initials' rect fixes where the band goes and the name's
 * height fixes how tall it is; the name is then centred on the band, and its new rect positions
 * the lines. Initials, band and lines form one group, while the name remains a separate object.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyOverlayedInitialsGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyOverlayedInitialsGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyOverlayedInitialsGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyOverlayedInitialsGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.initialsComponent()) && hasLetters(input.nameComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Index 0 selects the Times pair; any other index selects the Prida01 pair with a smaller
    // name.
    const bool roman = index == 0;
    auto initials = textOfInitials(kTypographyWholeComponent, fontWithNameAndSize(roman ? "Times-Bold" : "Prida01Black", 150), true, 0);
    const platform::Rect i = rectOfObject(initials);
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(roman ? "Times-Roman" : "Prida01", roman ? 20 : 14), false,
                           MNTypographyStyleHint::Tagline);
    // The letter spacing changes the text's width, so it is set before the name is measured.
    setKerningOfObject(name, 3);
    if (!initials || !name)
        return;
    platform::Rect n = rectOfObject(name);

    // A band through the middle of the initials as high as the name, which it holds.
    const platform::Rect bandFrame =
        rectGrownBy({i.origin.x, i.origin.y + (i.size.height - n.size.height) / 2, i.size.width, n.size.height}, 3.5);
    // With initials from y = 0 to 100 and a name 20 high, the frame covers 40 to 60 before it is
    // grown by 3.5. Its width follows the initials, so a longer name runs out past the band.
    auto band = newRectObjectWithFrame(bandFrame, MNRectObject::EdgeModeRound);
    setCornerRadiiOfRect(band, 0);
    n = moveObjectToPointWithAnchorPointOnObject(name, {platform::rectMidX(bandFrame), platform::rectMidY(bandFrame)}, {0.5, 0.5});

    // The lines reach 15 past whichever is wider. Initials from 0 to 200 and a name from -30 to
    // 230 give lines from -45 to 245.
    const double from = std::min(i.origin.x, n.origin.x) - 15;
    const double to = std::max(i.origin.x + i.size.width, n.origin.x + n.size.width) + 15;
    auto lower = newLineObjectFromPointToPoint({from, n.origin.y - 3.5}, {to, n.origin.y - 3.5}, 1, 0);
    auto upper = newLineObjectFromPointToPoint({from, n.origin.y + n.size.height + 3.5}, {to, n.origin.y + n.size.height + 3.5}, 1, 0);
    // The name is left out of this group, so the band is cut from the initials and not from the
    // text it holds.
    auto group = groupFromObjects({lower, upper, band, initials});
    setCombineModeOfObject(band, 1);
    styleGroupForObject(group, MNTypographyStyleHint::MainText);
    styleGroupForObject(initials, MNTypographyStyleHint::Tagline);
}
