/*
 * Stacks the name, a clipart ornament and the tagline, with the ornament and tagline scaled to the
 * name's width. The name is measured first because the others depend on it. The tagline is scaled
 * early but placed last, since its position depends on whether the ornament could be loaded. Two
 * variables carry that position: they start with values for a missing ornament and are replaced
 * once one is in place.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineClipartSeparatorGenerator1.h"

#include "core/model/MNClipartLibraryFolders.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "platform/foundation/FileSystem.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineClipartSeparatorGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineClipartSeparatorGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineClipartSeparatorGenerator1)

namespace {
// Relative to the clipart presets folder, to which it is joined during layout.
constexpr const char* kOrnamentPath = "Ornaments/553766C5-EFB6-46FD-AA07-7DFCF64C6D6F-23233-0002D621A14CD17C.mondrelClipart";

struct Fonts {
    const char* name;
    const char* tagline;
};
// One pair per index; the bounds check in the layout and the count of 3 rely on this length.
constexpr Fonts kFonts[] = {{"LouisaCP", "LouisaCP"}, {"CACChampagne", "CACChampagne"}, {"Tangerine-Bold", "Tangerine"}};
} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // The comparisons are strict, so the shortest accepted input is 5 letters in the name and 7 in
    // the tagline.
    return numberOfLetters(input.nameComponent()) > 4 && numberOfLetters(input.taglineComponent()) > 6 ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 2)
        return;
    const Fonts& fonts = kFonts[index];
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(fonts.name, 90), true, MNTypographyStyleHint::MainText);
    const platform::Rect n = rectOfObject(name);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(fonts.tagline, 36), false, MNTypographyStyleHint::Tagline);
    if (tagline)
        scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, n.size.width);

    // The ornament in its own proportions, as wide as the name, 10 under it. A file that does not
    // read draws nothing, and the tagline takes the ornament's place.
    double taglineTop = n.origin.y - 10;
    // Both values hold for a layout without an ornament, where the tagline's top ends up 40 below
    // the name.
    double taglineMidX = platform::rectMidX(n);
    auto ornament = newObjectOfClass<MNPathClipartObject>();
    if (ornament) {
        ornament->setTempFilePath(platform::FileSystem::appendingPathComponent(MNClipartLibraryFolders::clipartPresetsPath(), kOrnamentPath));
        // Asked for after the path is set, because the size comes from that file.
        const platform::Size start = ornament->startSize();
        // The name is tested too, since without it there is no width to scale the ornament to.
        if (start.width > 0 && start.height > 0 && name) {
            // The frame starts at the file's own size and is then scaled: 400 by 80 under a name
            // 300 wide becomes 300 by 60.
            setFrameOfAffineTransformRectObject({0, 0, start.width, start.height}, ornament);
            scaleObjectFromMeasureToTarget(ornament, rectOfObject(ornament).size.width, n.size.width);
            const platform::Rect o = moveObjectToPointWithAnchorPointOnObject(ornament, {platform::rectMidX(n), n.origin.y - 10}, {0.5, 1});
            // The ornament's bottom edge now leads. If it is 25 high, it ends 35 below the name
            // and the tagline starts 65 below.
            taglineTop = o.origin.y;
            taglineMidX = platform::rectMidX(o);
            styleGroupForObject(ornament, MNTypographyStyleHint::Artwork);
        } else {
            // Takes the unused object out again so that it does not stay in the layout.
            removeObject(ornament);
        }
    }
    if (tagline)
        moveObjectToPointWithAnchorPointOnObject(tagline, {taglineMidX, taglineTop - 30}, {0.5, 1});
}
