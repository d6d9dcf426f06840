/*
 * Sets the parts of a name side by side, switching between two faces from one part to the next.
 * The result index picks three things: the face pair, by ranges; the face that starts, by its
 * parity; and the dividing lines, for 2 and 3 only. The generate method first creates all parts,
 * then measures their common top and bottom, and last lays them out from x = 0.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyBoldLightNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include "core/objects/MNLineObject.h"

#include <algorithm>
#include <limits>

using Recipe = MNObjectsContainerNameTypographyBoldLightNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyBoldLightNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyBoldLightNameGenerator1)

namespace {

struct FacePair {
    const char* bold;
    double boldSize;
    const char* light;
    double lightSize;
};

// The ranges here, the count of 18 and the category's indices 6 and 7 depend on each other: a pair
// added in the middle shifts all the later ones. The first pair covers four results because 2 and
// 3 repeat it with lines; the others cover two each, and the last return serves 16 and 17.
FacePair pairOfResult(std::int64_t index)
{
    if (index <= 3)
        return {"HelveticaNeue-Bold", 90, "HelveticaNeue-Thin", 90};
    if (index <= 5)
        return {"CinzelDecorative-Bold", 90, "CinzelDecorative-Regular", 90};
    if (index <= 7)
        return {"DevilBreezeMedium", 90, "DevilBreezeLight", 90};
    if (index <= 9)
        return {"Philosopher-BoldItalic", 90, "Philosopher-Italic", 90};
    if (index <= 11)
        return {"HelveticaNeue-Bold", 90, "FreebooterScript", 120};
    if (index <= 13)
        return {"Prida01Black", 90, "Prida01Light", 90};
    if (index <= 15)
        return {"KomikaTitle-Tall", 85, "KomikaTitle-Paint", 90};
    return {"OlivessansPimientoBold", 90, "OlivessansPimientoLight", 90};
}

} // namespace

std::optional<std::string> Recipe::categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const
{
    return index == 6 || index == 7 ? "Futuristic" : "FontEffects";
}

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) && partsSplitAtSpacesAndCaseChanges(input.nameComponent()).size() >= 2 ? 18 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const FacePair pair = pairOfResult(index);
    const platform::Font bold = fontWithNameAndSize(pair.bold, pair.boldSize);
    const platform::Font light = fontWithNameAndSize(pair.light, pair.lightSize);
    ObjectList parts;
    std::int64_t k = 0;
    for (const auto& range : partsSplitAtSpacesAndCaseChanges(nameComponent())) {
        // An even index starts light and an odd one bold. For index 0 the parts k = 0, 1, 2 come
        // out light, bold, light.
        const bool isBold = (k + index) % 2 == 1;
        // Counted even when no text results, so a skipped part does not change the faces of those
        // after it.
        ++k;
        if (auto part = textOfName(range, isBold ? bold : light, true, isBold ? MNTypographyStyleHint::MainText : MNTypographyStyleHint::Tagline))
            parts.push_back(part);
    }
    if (parts.empty())
        return;
    // The infinities let the first part set both limits. As parts is not empty here, both end up
    // finite.
    double top = -std::numeric_limits<double>::infinity(), bottom = std::numeric_limits<double>::infinity();
    for (const auto& part : parts) {
        const platform::Rect r = rectOfObject(part);
        top = std::max(top, r.origin.y + r.size.height);
        bottom = std::min(bottom, r.origin.y);
    }
    const bool withLines = index == 2 || index == 3;
    const double d = withLines ? 24 : 9;
    double x = 0;
    ObjectList lines;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const platform::Rect r = rectOfObject(parts[i]);
        // Subtracting the part's own origin puts its left edge exactly at x, wherever it was
        // created.
        moveObjectByDelta(parts[i], {x - r.origin.x, 0});
        // From here x is the left edge of the next part. A first part 100 wide gives x = 124, so
        // the line at x - 12 = 112 halves the gap from 100 to 124.
        x += d + r.size.width;
        // The line stands in the middle of the 24-point gap, 15 beyond the highest and lowest part.
        if (withLines && i + 1 < parts.size())
            lines.push_back(newLineObjectFromPointToPoint({x - 12, bottom - 15}, {x - 12, top + 15}, 1.0f, 0));
    }
    if (!lines.empty())
        styleGroupForObjects(lines, MNTypographyStyleHint::TextArtwork);
}
