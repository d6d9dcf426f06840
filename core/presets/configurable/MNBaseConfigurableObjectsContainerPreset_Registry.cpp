// The registry of configurable presets: every preset class in display order. The start-up
// window lists them by category in this order; a class not part of this build yet is left out.

#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"

#include "core/helpers/HelperLog.h"

#include "platform/foundation/ClassRegistry.h"

using Preset = MNBaseConfigurableObjectsContainerPreset;

// Holds names rather than class references, so this file needs no header of a single preset and
// still links when some of them are absent. The position in the list is the display order, so a
// new preset goes where it should appear, not simply at the end.
const std::vector<std::string>& Preset::allPresetClassNames()
{
    // The strings must match the names under which the classes are registered, character for
    // character, because allAvailablePresetClasses looks them up by this text. A misspelt name
    // does not fail the build: it shows up only as a log line and a preset left out. A name
    // entered twice would give its class twice, since nothing removes duplicates.
    static const std::vector<std::string> names{
        "MNValentinesDayConfigurableObjectsContainerPreset", "MNValentinesDay2ConfigurableObjectsContainerPreset", "MNAnniversaryConfigurableObjectsContainerPreset",
        "MNAnniversary2ConfigurableObjectsContainerPreset", "MNBusinessCard1FileConfigurableObjectsContainerPreset", "MNBusinessCard2FileConfigurableObjectsContainerPreset",
        "MNBusinessCard3FileConfigurableObjectsContainerPreset", "MNBusinessCard4FileConfigurableObjectsContainerPreset", "MNBusinessCard5FileConfigurableObjectsContainerPreset",
        "MNBusinessCard6FileConfigurableObjectsContainerPreset", "MNBusinessCard7FileConfigurableObjectsContainerPreset", "MNBusinessCard8FileConfigurableObjectsContainerPreset",
        "MNBusinessCard9FileConfigurableObjectsContainerPreset", "MNBusinessCard10FileConfigurableObjectsContainerPreset", "MNBusinessCard11FileConfigurableObjectsContainerPreset",
        "MNBusinessCard12FileConfigurableObjectsContainerPreset", "MNBusinessCard13FileConfigurableObjectsContainerPreset", "MNBusinessCard14FileConfigurableObjectsContainerPreset",
        "MNBusinessCard15FileConfigurableObjectsContainerPreset", "MNBusinessCard16FileConfigurableObjectsContainerPreset", "MNBusinessCard17FileConfigurableObjectsContainerPreset",
        "MNBusinessCard18FileConfigurableObjectsContainerPreset", "MNBusinessCard19FileConfigurableObjectsContainerPreset", "MNBusinessCard20FileConfigurableObjectsContainerPreset",
        "MNBusinessCard21FileConfigurableObjectsContainerPreset", "MNBirthday1ConfigurableObjectsContainerPreset", "MNBirthday2ConfigurableObjectsContainerPreset",
        "MNBirthday3ConfigurableObjectsContainerPreset", "MNBirthday4ConfigurableObjectsContainerPreset", "MNBirthday5ConfigurableObjectsContainerPreset",
        "MNMerryChristmasConfigurableObjectsContainerPreset", "MNBeamsLogoConfigurableObjectsContainerPreset", "MNMerryChristmas2ConfigurableObjectsContainerPreset",
        "MNExtrudeLogoConfigurableObjectsContainerPreset", "MNCircleClipartLogoConfigurableObjectsContainerPreset", "MNHalloweenConfigurableObjectsContainerPreset",
        "MNBrushstrokeConfigurableObjectsContainerPreset", "MNBlurryPhotosConfigurableObjectsContainerPreset", "MNBabyGirlConfigurableObjectsContainerPreset",
        "MNRecordsConfigurableObjectsContainerPreset", "MNStartupClipartLogoConfigurableObjectsContainerPreset", "MNEngagementConfigurableObjectsContainerPreset",
        "MNEngagement2ConfigurableObjectsContainerPreset", "MNWeddingConfigurableObjectsContainerPreset", "MNBabyConfigurableObjectsContainerPreset",
        "MNWedding2ConfigurableObjectsContainerPreset", "MNPhotoCompositionConfigurableObjectsContainerPreset", "MNGoldenConfigurableObjectsContainerPreset",
        "MNHotelClipartLogoConfigurableObjectsContainerPreset", "MNWindsongConfigurableObjectsContainerPreset", "MNLightsConfigurableObjectsContainerPreset",
        "MNWarningConfigurableObjectsContainerPreset", "MNFutureConfigurableObjectsContainerPreset", "MNStitchesConfigurableObjectsContainerPreset",
        "MNStitches2ConfigurableObjectsContainerPreset", "MNThanksgivingConfigurableObjectsContainerPreset", "MNThanksgiving2ConfigurableObjectsContainerPreset",
        "MNBBQConfigurableObjectsContainerPreset", "MNHalloween2ConfigurableObjectsContainerPreset", "MNHappyNewYearConfigurableObjectsContainerPreset",
        "MNHanukkahConfigurableObjectsContainerPreset", "MNPhotoHueAdjustConfigurableObjectsContainerPreset", "MNPhotoGradientReplaceConfigurableObjectsContainerPreset",
        "MNPhotoHDRGlowConfigurableObjectsContainerPreset", "MNPhotoPoststampBorderConfigurableObjectsContainerPreset", "MNPhotoBlurBorderConfigurableObjectsContainerPreset",
        "MNPhotoStarBorderConfigurableObjectsContainerPreset", "MNReflectionPhotosConfigurableObjectsContainerPreset", "MNBBQ2ConfigurableObjectsContainerPreset",
        "MNRisingConfigurableObjectsContainerPreset", "MNGlowClipartLogoConfigurableObjectsContainerPreset", "MNWedding3ConfigurableObjectsContainerPreset",
        "MNHappyNewYear2ConfigurableObjectsContainerPreset", "MNPhotoComposition2ConfigurableObjectsContainerPreset", "MNPhotoEllipseBorderConfigurableObjectsContainerPreset",
        "MNPhotoBlurryBorderConfigurableObjectsContainerPreset", "MNGraduationConfigurableObjectsContainerPreset", "MNGraduation2ConfigurableObjectsContainerPreset",
        "MNGraduation3ConfigurableObjectsContainerPreset", "MNPhotoComposition3ConfigurableObjectsContainerPreset", "MNLightConfigurableObjectsContainerPreset",
        "MNPhotoComposition4ConfigurableObjectsContainerPreset", "MNHalloween3ConfigurableObjectsContainerPreset", "MNBabyBoyConfigurableObjectsContainerPreset",
        "MNPenguinClipartLogoConfigurableObjectsContainerPreset", "MNFlashConfigurableObjectsContainerPreset", "MNMetalConfigurableObjectsContainerPreset",
        "MNChristmasTreeConfigurableObjectsContainerPreset", "MNBurnConfigurableObjectsContainerPreset", "MNBabyInDiapersConfigurableObjectsContainerPreset",
        "MNWedding4ConfigurableObjectsContainerPreset", "MNValentinesDay3ConfigurableObjectsContainerPreset", "MNValentinesDay4ConfigurableObjectsContainerPreset",
        "MNCracksConfigurableObjectsContainerPreset", "MNAnniversary3ConfigurableObjectsContainerPreset",
    };
    // The reference stays valid for the rest of the run and the list does not change, so callers
    // may iterate it without a copy.
    return names;
}

// Resolves the names against the class registry and keeps their order. The result is built anew at
// every call, so it reflects what is registered at that moment; a preset class must therefore be
// registered before the first caller that relies on it. The pointers are not owned by the caller
// and are never null.
std::vector<const platform::ClassInfo*> Preset::allAvailablePresetClasses()
{
    std::vector<const platform::ClassInfo*> classes;
    const auto& registry = platform::ClassRegistry::shared();
    for (const auto& name : allPresetClassNames()) {
        // A null result means that nothing is registered under the name.
        const platform::ClassInfo* presetClass = registry.classNamed(name);
        // The second test keeps out a class that has the right name but does not derive from the
        // preset base; createPresetOfClass would answer null for it. With names A, B, C, where B
        // is unknown, the result is A, C.
        if (!presetClass || !presetClass->isSubclassOf(Preset::classInfo())) {
            // Logged again at each call for each name left out, as no record of earlier misses is
            // kept.
            HelperLog::logFromObject("MNBaseConfigurableObjectsContainerPreset", 0,
                                     "Configurable preset class " + name + " is not part of this build");
            // A missing class costs only its own entry; the names after it are still looked up.
            continue;
        }
        classes.push_back(presetClass);
    }
    return classes;
}

// Makes an instance from a class description, such as one taken from allAvailablePresetClasses.
// The caller gets shared ownership, which the preset itself depends on: its marker and open panel
// code asks for shared and weak pointers to itself.
std::shared_ptr<Preset> Preset::createPresetOfClass(const platform::ClassInfo& presetClass)
{
    // Checked before create(), so that no object of a foreign class is constructed only to be
    // thrown away.
    if (!presetClass.isSubclassOf(Preset::classInfo()))
        return nullptr;
    // The cast yields null when create() returns null or an object that is not a preset, so
    // callers must test the result even for a class that passed the check above.
    return std::dynamic_pointer_cast<Preset>(presetClass.create());
}
