/*
 * Sets the name in one piece, rules four horizontal lines across it and, for a tagline of nine
 * letters or more, centres that above. The lines and the tagline are both placed from the name's
 * box, which is measured once and stays valid because the name is not moved afterwards. A shorter
 * tagline is left out while the rest of the layout stands.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyWriterLineNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyWriterLineNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyWriterLineNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyWriterLineNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&)
{
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("KaushanScript-Regular", 90), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    const double top = n.origin.y + n.size.height;
    // Chosen so that the fourth line lands on -8 whatever the height: top - 2 + 3 * (-top / 3 - 2)
    // = -8. With a top of 70 the step is about -25.3 and the lines lie at 68, 42.7, 17.3 and -8.
    const double s = -top / 3 - 2;
    // Writing-paper lines from just under the name's top to 8 under the baseline: heavy outer
    // lines, fine inner ones, 10 beyond the name on both sides.
    ObjectList lines;
    // One entry for each pass of the loop below, from the top line down.
    const float widths[] = {7.5f, 2.5f, 2.5f, 7.5f};
    for (int i = 0; i < 4; ++i) {
        const double y = top - 2 + i * s;
        lines.push_back(newLineObjectFromPointToPoint({n.origin.x - 10, y}, {n.origin.x + n.size.width + 10, y}, widths[i], 0));
    }
    auto paper = groupFromObjects(lines);
    // The group may be null, and the list passed on should not carry that.
    if (paper)
        MNObjectsContainer::bringToFront({paper});
    styleGroupForObject(paper, MNTypographyStyleHint::TextArtwork);

    if (numberOfLetters(taglineComponent()) < 9)
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Roboto-Light", 20), false, MNTypographyStyleHint::Tagline);
    // Anchored by the middle of its foot, 12.5 above the name's top, which also keeps it clear of
    // the heavy upper line lying 2 below that top.
    if (tagline)
        moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y + n.size.height + 12.5}, {0.5, 0});
}
