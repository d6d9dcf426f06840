/*
 * Turns a text letter into an object letter whose shape carries one of six path filters. A copy of
 * the letter supplies the object to draw, the index picks the filter, and the filter's sizes are
 * fractions of the font size the letter was shown in. The filtered object is then wrapped in a new
 * letter with a baseline shift and side margins. Both a text letter and a font are needed; without
 * either, nothing is counted or made.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator.h"

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"
#include "core/filters/paths/MNBranchesPathGeneratorFilter.h"
#include "core/filters/paths/MNCracksPathGeneratorFilter.h"
#include "core/filters/paths/MNRegularRectHolesPathGeneratorFilter.h"
#include "core/filters/paths/MNScanlinePathGeneratorFilter.h"
#include "core/filters/paths/MNSplatterPathGeneratorFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <initializer_list>
#include <utility>

using Filters = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator;
using ObjectLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter;

namespace {
// Goes with the switch in addFilterOfIndex, where 0 to 4 have their own cases and 5 falls to the
// default. A higher count without a new case would offer the splatter twice.
constexpr std::int64_t kNumberOfFilters = 6;
// The share of the font size left free on each side of the letter: size 80 gives margins of 4.
constexpr double kMarginShare = 0.05;

// A new filter of the class in the object's style, as the user adds one, then sized.
template <class Filter, class Configure> void addFilter(const std::shared_ptr<MNBaseObject>& object, Configure&& configure)
{
    auto filter = MNBaseFilter::createNewFilter<Filter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    // Has to follow the insertion above, which assigns default values that would otherwise replace
    // the sizes set here.
    configure(*filter);
}

// A small font's sizes fall below a decoration's ranges: it draws them held to those ranges, and a
// document gives them back held. They are stored held, so a saved layout reopens as it was drawn.
void storeAsHeld(MNBaseOuterPathDecorationPathGeneratorFilter& filter,
                 std::initializer_list<std::pair<const char*, double MNOuterPathDecorationValues::*>> fields)
{
    // Taken after the caller has set its sizes, and in one go: all the fields written below come
    // from the same snapshot, so no write influences the next value.
    const MNOuterPathDecorationValues held = filter.heldValues(*filter.parameterSnapshot());
    // Each key must be paired with the member of the same quantity, as a mismatch would compile
    // and store one size under another's name.
    for (const auto& [key, field] : fields)
        filter.setNumberParameter(key, held.*field);
}

// The filter of substitute `index`, sized to the font size.
void addFilterOfIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index, double size)
{
    // The factor is 0.02, so a font size of 100 gives 2.
    const float hundredth = static_cast<float>(0.02 * size);
    switch (index) {
    case 0:
        addFilter<MNScanlinePathGeneratorFilter>(object, [&](MNScanlinePathGeneratorFilter& f) {
            // Line and distance get the same value, 2 and 2 at size 100.
            f.setScanlineHeight(hundredth);
            f.setScanlineDistance(hundredth);
        });
        break;
    case 1:
        addFilter<MNRegularRectHolesPathGeneratorFilter>(object, [&](MNRegularRectHolesPathGeneratorFilter& f) {
            f.setDotSize(hundredth);
            f.setXDotDistance(hundredth);
            f.setYDotDistance(hundredth);
        });
        break;
    case 2:
        addFilter<MNWavePathDistorterFilter>(object, [&](MNWavePathDistorterFilter& f) {
            // At size 100 the wave has a length of 10 and a strength of 5.
            f.setDirection(0);
            f.setLength(static_cast<float>(0.1 * size));
            f.setStrength(static_cast<float>(0.05 * size));
        });
        break;
    case 3:
        addFilter<MNBranchesPathGeneratorFilter>(object, [&](MNBranchesPathGeneratorFilter& f) {
            // At size 100 these are 20, 1 and 2 before they are held to the filter's ranges.
            f.setBranchLength(0.2 * size);
            f.setBranchWidth(0.01 * size);
            f.setDistanceOnPath(0.02 * size);
            // Comes last because it reads back the three values set above; run earlier, it would
            // hold the defaults and the new sizes would stay unheld.
            storeAsHeld(f, {{"branchLength", &MNOuterPathDecorationValues::branchLength},
                            {"branchWidth", &MNOuterPathDecorationValues::branchWidth},
                            {"distanceOnPath", &MNOuterPathDecorationValues::distanceOnPath}});
        });
        break;
    case 4:
        addFilter<MNCracksPathGeneratorFilter>(object, [&](MNCracksPathGeneratorFilter& f) {
            // At size 210 this gives a length of 30, a width of 2.1 and a distance of 7, again
            // before holding.
            f.setCrackLength(size / 7);
            f.setCrackWidth(0.01 * size);
            f.setDistanceOnPath(size / 30);
            storeAsHeld(f, {{"crackLength", &MNOuterPathDecorationValues::crackLength},
                            {"crackWidth", &MNOuterPathDecorationValues::crackWidth},
                            {"distanceOnPath", &MNOuterPathDecorationValues::distanceOnPath}});
        });
        break;
    // Stands for index 5. Any other value would land here as well, so the caller checks the range
    // first.
    default:
        addFilter<MNSplatterPathGeneratorFilter>(object, [&](MNSplatterPathGeneratorFilter& f) {
            // At size 300 the splatter is 60 long and 15 in size, with a distance of 10.
            f.setSplatterLength(0.2 * size);
            f.setSplatterSize(0.05 * size);
            f.setDistanceOnPath(size / 30);
            storeAsHeld(f, {{"splatterLength", &MNOuterPathDecorationValues::splatterLength},
                            {"splatterSize", &MNOuterPathDecorationValues::splatterSize},
                            {"distanceOnPath", &MNOuterPathDecorationValues::distanceOnPath}});
        });
        break;
    }
}
} // namespace

const platform::ClassInfo& Filters::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Filters>("MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator",
                                        MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator)

std::optional<std::string> Filters::generatorCategoryKey() const
{
    return std::string("_TypographySuggestions_SubstitutionGenerator_FiltersCategory");
}

std::int64_t Filters::numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                          const ResultPointer&,
                                                                                          const InformationPointer& information)
{
    // The filter sizes and the baseline shift are computed from the font, so a letter without a
    // known font gets no offers.
    return textLetterOf(letter) && fontOfInformation(information) ? kNumberOfFilters : 0;
}

Filters::LetterPointer Filters::substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
    const LetterPointer& letter, const ResultPointer&, std::int64_t index, const InformationPointer& information)
{
    const TextLetter* text = textLetterOf(letter);
    const auto font = fontOfInformation(information);
    // The same conditions as for the count, plus the range: index 6 would otherwise reach the
    // default case and yield another splatter.
    if (!text || !font || index < 0 || index >= kNumberOfFilters)
        return nullptr;
    // The object is requested from a copy, so the base letter itself is not the one asked and then
    // torn down.
    auto copied = platform::copyAs<BaseLetter>(letter);
    auto shown = copied ? copied->objectToUseAsSubstitutionWithAdditionalLetterInformation(information) : nullptr;
    // Done before the check below, so the copy is torn down even when it supplied no object. The
    // object is held by its own pointer here.
    if (copied)
        copied->teardown();
    // addFilter uses the filter collection without testing it, so an object that has none must be
    // turned away here.
    if (!shown || !shown->filterCollection())
        return nullptr;
    const double size = sizeOfFont(*font);
    addFilterOfIndex(shown, index, size);

    // The component comes from the letter passed in, not from the copy that has been torn down.
    auto substitute = ObjectLetter::createWithComponentAndSubstituteObject(letter->component(), shown);
    // The layout puts a substitute object on the baseline, so the letter's vertical offset in its
    // font is passed along. Without it a letter such as g, which reaches below the baseline, would
    // lose its position.
    substitute->setYBaselineTranslation(text->boundsOfLetterInPlatformFont(*font).origin.y);
    substitute->setLeftMargin(kMarginShare * size);
    substitute->setRightMargin(kMarginShare * size);
    return substitute;
}
