/*
 * Lays the name out as a row of parts in which every second one is cut from a box, and sets the
 * tagline under the row in results 8 to 15. The parity of the index picks which parts are boxed,
 * its pair the faces, and its half the depth of the boxes. Generation takes two passes, since the
 * boxes share one height that is known only once the boxed parts have been made and measured; the
 * finished items are then spread from left to right.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyInvertedNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <vector>

using Recipe = MNObjectsContainerNameTypographyInvertedNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyInvertedNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyInvertedNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // With a single part there would be nothing to alternate with.
    if (!hasLetters(input.nameComponent()) || partsSplitAtSpacesAndCaseChanges(input.nameComponent()).size() < 2)
        return 0;
    return numberOfLetters(input.taglineComponent()) < 11 ? 8 : 16;
}

std::optional<std::string> Recipe::categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const
{
    // These four share the second pair of faces: 2 / 2 and (10 % 8) / 2 are both 1.
    return index == 2 || index == 3 || index == 10 || index == 11 ? "Futuristic" : "Frames";
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 15)
        return;
    // The faces of the boxed and the plain parts; results 8 to 15 repeat those of 0 to 7.
    static constexpr const char* kFonts[4][2] = {
        {"HelveticaNeue-Bold", "HelveticaNeue-Thin"},
        {"IncopinsClusters", "IncopinsClusters"},
        {"GoodTimesRg-Regular", "GoodTimesRg-Regular"},
        {"Duvall", "Duvall-Bold"},
    };
    const auto& fonts = kFonts[(index % 8) / 2];
    const platform::Font boxedFont = fontWithNameAndSize(fonts[0], 90);
    const platform::Font plainFont = fontWithNameAndSize(fonts[1], 90);
    // The box's inset, corner radius and extra depth.
    const double inset = index <= 1 ? 5 : index <= 3 ? 15 : 20;
    const double radius = index <= 3 ? 10 : index <= 7 ? 20 : 0;
    const double depth = index <= 7 ? 0 : 40;

    struct Part {
        ObjectPointer text;
        bool boxed;
    };
    std::vector<Part> parts;
    const RangeList ranges = partsSplitAtSpacesAndCaseChanges(nameComponent());
    double top = 0, bottom = 0;
    bool anyBoxed = false;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        // The two results of a pair are each other's negative: an even index boxes parts 1, 3 and
        // so on, an odd one parts 0, 2 and so on. k counts skipped parts too, so a missing part
        // doesn't shift the alternation.
        const bool boxed = (std::int64_t(k) + index) % 2 == 1;
        auto text = textOfName(ranges[k], boxed ? boxedFont : plainFont, true, boxed ? 0 : MNTypographyStyleHint::Tagline);
        if (!text)
            continue;
        if (boxed) {
            const platform::Rect t = rectOfObject(text);
            // The first boxed part seeds both edges, so that the starting 0 is never taken for a
            // measured one.
            top = anyBoxed ? std::max(top, t.origin.y + t.size.height) : t.origin.y + t.size.height;
            bottom = anyBoxed ? std::min(bottom, t.origin.y) : t.origin.y;
            anyBoxed = true;
        }
        parts.push_back({text, boxed});
    }
    if (parts.empty())
        return;

    // The boxed parts knocked out of boxes of one height.
    ObjectList items;
    for (const Part& part : parts) {
        if (!part.boxed) {
            items.push_back(part.text);
            continue;
        }
        const platform::Rect t = rectOfObject(part.text);
        // With bottom 0, top 70, inset 20 and depth 40 the box runs from -60 to 90: 20 above the
        // letters and 60 below. The width follows the part's own text.
        auto box = newRectObjectWithFrame(
            {t.origin.x - inset, bottom - inset - depth, t.size.width + 2 * inset, top - bottom + 2 * inset + depth},
            MNRectObject::EdgeModeRound);
        setCornerRadiiOfRect(box, radius);
        auto group = groupFromObjects({part.text, box});
        setCombineModeOfObject(part.text, 1);
        styleGroupForObject(group, MNTypographyStyleHint::MainText);
        items.push_back(group);
    }
    double x = 0;
    for (const auto& item : items) {
        const platform::Rect r = rectOfObject(item);
        // Only x changes, so boxed and plain parts stay at the height they were made at; a first
        // item 100 wide puts the next at 109.
        moveObjectByDelta(item, {x - r.origin.x, 0});
        x += 9 + r.size.width;
    }

    if (index < 8 || !hasLetters(taglineComponent()))
        return;
    taglineComponent()->convertToUppercase();
    const char* taglineFont = index == 12 || index == 13 ? "GoodTimesRg-Regular" : index >= 14 ? "Duvall" : "HelveticaNeue";
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(taglineFont, 30), true, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // Measured after the row is spread, boxes included, so the tagline takes the full width and
    // hangs 10 below the lowest edge.
    const platform::Rect q = rectOfObjects(items);
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, q.size.width);
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(q), q.origin.y - 10}, {0.5, 1});
}
