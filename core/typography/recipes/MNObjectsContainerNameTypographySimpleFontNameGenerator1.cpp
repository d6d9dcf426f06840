/*
 * Offers the bare name once for each font in a fixed table, with the result index used directly as
 * the table index. The count is taken from the table's size and the generating method checks
 * against that same size, so the two cannot drift apart. No tagline or shape is added, and the
 * letters keep the case in which they were entered.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographySimpleFontNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <array>

using Recipe = MNObjectsContainerNameTypographySimpleFontNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographySimpleFontNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySimpleFontNameGenerator1)

namespace {

// The order decides which result shows which face, so inserting an entry shifts all later results.
// The stated size has to match the list: with too few names the remaining entries would be null
// pointers, and with too many the code does not compile.
constexpr std::array<const char*, 25> kFaces = {
    "Abuget",        "Adelaide-Bold",     "AguafinaScript-Regular", "Arizonia-Regular",     "BPdots",
    "Brushstroke-Plain", "CACChampagne",  "CinzelDecorative-Bold",  "GoodTimesRg-Regular",  "DevilBreezeMedium",
    "Duvall",        "EdmundsDistressed-Regular", "FreebooterScript", "Furore",             "IncopinsClusters",
    "KaushanScript-Regular", "Lintsec",   "Prida01",                "SoberbaSerif-Regular", "Squib",
    "Tangerine",     "Windsong",          "Courier",                "Times-Roman",          "MidnightConstellations",
};

} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? std::int64_t(kFaces.size()) : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // The array's index operator does no range check, and a negative index would turn into a huge
    // unsigned one in the cast below.
    if (index < 0 || index >= std::int64_t(kFaces.size()))
        return;
    textOfName(kTypographyWholeComponent, fontWithNameAndSize(kFaces[std::size_t(index)], 90), true, MNTypographyStyleHint::MainText);
}
