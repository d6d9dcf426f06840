/*
 * Sets the name, scales the tagline to a fixed share of its width, centres it below and draws a
 * line on either side of it. Each step measures the result of the one before: the name gives the
 * tagline its size, and the tagline, once scaled and moved, gives the lines their height and inner
 * ends. The index changes only the pair of fonts; the layout is the same for all three.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 5 && numberOfLetters(input.taglineComponent()) >= 6 ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Each row holds the font of the name, then that of the tagline.
    static constexpr const char* kFonts[3][2] = {
        {"JosefinSans-Light", "JosefinSans-Bold"},
        {"Roboto-Black", "Roboto-Light"},
        {"Tangerine-Bold", "Tangerine-Bold"},
    };
    // An index outside the table falls back to the first row.
    const auto& fonts = kFonts[index >= 0 && index < 3 ? index : 0];
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(fonts[0], 90), true, MNTypographyStyleHint::MainText);
    const platform::Rect n = rectOfObject(name);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(fonts[1], 36), false, MNTypographyStyleHint::Tagline);

    // The tagline at six tenths of the name's width, hung below it by a fifth of its height.
    const double width = rectOfObject(tagline).size.width;
    if (width > 0)
        scaleObject(tagline, 0.6 * n.size.width / width, 0.6 * n.size.width / width);
    const double scaledHeight = rectOfObject(tagline).size.height;
    // The gap follows the scaled height, so it must be read after scaling: a tagline 30 tall hangs
    // about 6 below the name.
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y - double(0.2f) * scaledHeight}, {0.5, 1});
    const platform::Rect t = rectOfObject(tagline);

    const double y = platform::rectMidY(t);
    // Tagline and two gaps add up to the full width (0.6 + 0.2 + 0.2), so the outer ends of the
    // lines meet the name's edges. For a name from 0 to 500 the tagline spans 100 to 400 and the
    // lines run from 0 to 90 and from 500 to 410. Changing one share breaks this alignment.
    const double gap = 0.2 * n.size.width;
    auto left = newLineObjectFromPointToPoint({t.origin.x - gap, y}, {t.origin.x - 10, y}, 2.5f, 0);
    auto right = newLineObjectFromPointToPoint({t.origin.x + t.size.width + gap, y}, {t.origin.x + t.size.width + 10, y}, 2.5f, 0);
    // The group gives both lines one style; name and tagline are not part of it.
    styleGroupForObject(groupFromObjects({left, right}), MNTypographyStyleHint::TextArtwork);
}
