/*
 * Offers a fixed table of sixteen style presets as variants of a logo and applies the chosen one.
 * The identifiers handed out for a base result are the keys by which the later calls find their
 * table row again. That row names the preset to load, the tuning it gets for a whole logo, and the
 * colour of the background. Generating a variant copies and tunes the preset, puts it on the
 * whole-logo objects, then styles one background object. The table is constant, so nothing is
 * remembered between calls.
 */
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator.h"

#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <array>
#include <string_view>

using PresetCombination = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator;

namespace {

// How a preset is tuned for a whole logo before it is applied.
enum class Adjustment { None, ShadedMaterialRadius, SnowPlankMode, InnerBevelRadius };

// The views point at string literals, so a row stays valid for the whole run and can be passed
// around by pointer. The three floats are the background's colour, not the logo's.
struct PresetRow {
    std::string_view identifier;
    std::string_view fileName;
    std::string_view category;
    Adjustment adjustment;
    float red, green, blue;
};

// The sixteen presets of the style-preset library, in the order they are offered, each with the
// background it looks best on.
constexpr std::array<PresetRow, 16> kPresetRows = {{
    {"Gold", "294B2E93-BFA7-4D9B-8E2D-ACC8269724EC-13510-00000CA5421533FB", "Complex", Adjustment::ShadedMaterialRadius, 0, 0, 0},
    {"Bronze", "8B035F75-13FB-4001-BCB4-E3062B187307-32730-00004137A1134914", "Complex", Adjustment::ShadedMaterialRadius, 0, 0, 0},
    {"Wood", "FDD03FA8-77FA-48A4-AD55-9B366CAB3959-38802-000042729452EA8F", "Complex", Adjustment::InnerBevelRadius, 0.15f, 0.05f, 0},
    {"Glass", "75FD9A5F-FC8C-45DE-98EE-667053EFB758-52995-000132FA21F07A2C", "Glass", Adjustment::ShadedMaterialRadius, 0, 0, 0},
    {"Glass2", "FAB02C69-B9D4-4F58-BEB6-16FC97047792-11489-0000053FE9FF19DE", "Glass", Adjustment::None, 0, 0.1f, 0.25f},
    {"Plastic", "91F796E8-2438-4E60-8704-4059C3A310CA-80581-0001F10CD9C52ABD", "Plastic", Adjustment::None, 1, 1, 1},
    {"Plastic2", "DD028EBA-E68D-41F1-A8E1-9426DEB9CFC3-73322-0001DF0FF90ACF23", "Plastic", Adjustment::None, 0.1f, 0.15f, 0.2f},
    {"Glow", "7E344CFC-5D36-4DAC-B495-8C292C5F951E-22403-0000A409C0E62FAA", "Glow", Adjustment::None, 0.1f, 0.05f, 0},
    {"Glow2", "CFB571BC-ED1F-4702-A953-AADF41F9D7CD-22403-0000A401F362B9CA", "Glow", Adjustment::None, 0, 0, 0.05f},
    {"RainbowBorders", "5C0B45F5-BC73-4DD1-ACA2-9C8515DF421B-13630-00000CCE173A443B", "Complex", Adjustment::None, 0, 0, 0},
    {"MagentaYellowGlow", "10569E57-27D2-47F0-8652-A3A77318F5DD-43068-00011622D1AD75F0", "Glow", Adjustment::None, 0, 0, 0},
    {"Snow", "6E254250-AFFE-4040-BE38-DC9B89505676-7827-00000BF41D920E82", "Generators", Adjustment::SnowPlankMode, 0, 0.1f, 0.3f},
    {"Fire", "0719CF60-2DEC-46EB-B9A8-9DB99F0033BA-12039-00000CBF2B89DBC4", "Generators", Adjustment::None, 0.5f, 0.2f, 0},
    {"Stitches", "A1DA7B90-8A80-4F56-AA3F-ED2FDCB3B6D0-7827-00000C421D0485AD", "Generators", Adjustment::None, 0.3f, 0.1f, 0},
    {"Paint", "D81BCD84-BE7D-436D-A688-516F834D90DF-7827-00000C7E6966FD9D", "Generators", Adjustment::None, 0, 0, 0},
    {"Marmor", "AE477FE1-0117-4584-870C-FF367F0D63C0-16662-00000D87A907A9F3", "Generators", Adjustment::None, 0.2f, 0.2f, 0.25f},
}};

// Compares whole identifiers, case included: "Glass2" never matches the "Glass" row. The pointer
// leads into the constant table and needs no release; it is null for an unknown identifier.
const PresetRow* rowForIdentifier(std::string_view identifier)
{
    for (const auto& row : kPresetRows)
        if (row.identifier == identifier)
            return &row;
    return nullptr;
}

// Material sizes and plank modes tuned for one letter look heavy on a whole logo.
void adjustFiltersOfPreset(MNStylePreset& preset, Adjustment adjustment)
{
    // The setters change the filter objects in place, so the preset passed in must be the caller's
    // own copy.
    for (const auto& filter : preset.filters()) {
        switch (adjustment) {
        // The cast picks out the filters this adjustment is meant for and passes over those of
        // other types. Each matching filter gets the value, so a preset with two shaded materials
        // has both set to 0.5.
        case Adjustment::ShadedMaterialRadius:
            if (auto material = std::dynamic_pointer_cast<MNShadedMaterialFilter>(filter))
                material->setRadius(0.5f);
            break;
        case Adjustment::SnowPlankMode:
            if (auto snow = std::dynamic_pointer_cast<MNSnowPathGeneratorFilter>(filter))
                snow->setPlankMode(2);
            break;
        // Used by the "Wood" row: each inner bevel in that preset gets the radius 0.3, whatever
        // radius was stored with it.
        case Adjustment::InnerBevelRadius:
            if (auto bevel = std::dynamic_pointer_cast<MNInnerBevelFilter>(filter))
                bevel->setRadius(0.3f);
            break;
        case Adjustment::None:
            break;
        }
    }
}

} // namespace

// The function-local static is built once, on the first call, even when threads race for it. The
// base class's info is fetched as an argument and so exists before this class is registered.
const platform::ClassInfo& PresetCombination::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<PresetCombination>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator)

std::vector<std::string> PresetCombination::identifiersToPassToGenerateForResult(const ResultPointer& baseResult) const
{
    std::vector<std::string> identifiers;
    // Without a base result there is nothing to vary, so the list is empty. Otherwise all rows are
    // offered, whatever the result contains.
    if (!baseResult)
        return identifiers;
    for (const auto& row : kPresetRows)
        identifiers.emplace_back(row.identifier);
    return identifiers;
}

std::shared_ptr<MNStylePreset> PresetCombination::adjustedPresetForIdentifier(const std::string& identifier)
{
    const PresetRow* row = rowForIdentifier(identifier);
    if (!row)
        return nullptr;
    // The table's file name and category together select the stored preset; the identifier itself
    // is not used for loading.
    auto preset = MNStylePreset::presetWithFileNameAndCategoryName(row->fileName, row->category);
    // A copy of our own: the library's preset stays as it is for the next variant and the
    // presets panel.
    auto adjusted = platform::copyAs<MNStylePreset>(preset);
    // The copy can come out null, and that null is returned, which tells the caller to leave the
    // logo unstyled.
    if (adjusted)
        adjustFiltersOfPreset(*adjusted, row->adjustment);
    return adjusted;
}

void PresetCombination::generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(const std::string& identifier,
                                                                                               const std::shared_ptr<MNObjectsContainer>&,
                                                                                               const ResultPointer& result)
{
    // The row is needed here for its colour, apart from the lookup made while the preset is
    // prepared. An unknown identifier or a null result ends the call before any object is touched.
    const PresetRow* row = rowForIdentifier(identifier);
    if (!row || !result)
        return;
    // A preset that is missing or does not read leaves the logo as it is; the background is
    // styled all the same.
    if (auto preset = adjustedPresetForIdentifier(identifier))
        applyFilterPresetToObjects(preset, objectsOfStyleGroupsWithHint(*result, MNTypographyStyleHint::WholeLogo));
    const ObjectList backgrounds = objectsOfStyleGroupsWithHint(*result, MNTypographyStyleHint::Background);
    // Just the last of the background objects is styled, and null is passed when there are none.
    // For "Wood" the colour is red 0.15, green 0.05, blue 0; no key front colour is given.
    addRandomFiltersToBackgroundObjectWithBackgroundColorAndKeyFrontColor(backgrounds.empty() ? nullptr : backgrounds.back(),
                                                                         colorWithRedGreenBlue(row->red, row->green, row->blue),
                                                                         std::nullopt);
}

double PresetCombination::objectsContainerMarginsForLogoBoundsToAddToResultWithIdentifier(platform::Rect logoBounds,
                                                                                         const std::string& identifier) const
{
    // The test goes by identifier, not by category: "MagentaYellowGlow" is in the "Glow" category
    // too but gets the base class's margin.
    if (identifier == "Glow" || identifier == "Glow2")
        return 0;
    // Naming the base class calls its version directly; an unqualified call would come back to
    // this override and recurse without end.
    return MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator::
        objectsContainerMarginsForLogoBoundsToAddToResultWithIdentifier(logoBounds, identifier);
}
