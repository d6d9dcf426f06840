/*
 * Declares the logo presets as data: each macro call ties a class name to one brace list of
 * category, subcategory, title, editors and slots, and no row carries logic of its own. Editors
 * and slots name the object they act on by a string, so a name may recur within a row to put
 * several editors on one object, as "Text" does three times in the Extrude row. The rows with
 * slots are those filed under the clipart subcategory; the calligraphy rows end in an empty slot
 * list. Numbers after an object name replace what the helper would otherwise supply.
 */
#include "core/presets/configurable/MNLogoConfigurableObjectsContainerPresets.h"

#include "core/presets/configurable/MNConfigurablePresetClassRegistration.h"

using namespace MNConfigurablePresetTableEntries;

namespace {

// First entry of every row below, so a change to either string reaches all the presets of this
// table at once. Braces do not shield commas from the preprocessor, so a row arrives at the macro
// as many separate arguments that are joined again; unbalanced braces therefore upset the whole
// call. Each row writes out all five entries, with {} standing for an empty slot list.
const MNConfigurablePresetCategory kLogos{"Logo", "_ConfigurablePresets_LogosCategory"};
// Second entry of the rows built around lettering: each of them starts with a text editor, on
// "Text" or, for Brushstroke, on "Main Text". Golden, Windsong, Flash and Burn have identical
// editor lists and differ just in class and title, yet each row is its own copy, so an edit to one
// does not carry over to the other three.
const char* const kCalligraphy = "_ConfigurablePresets_CalligraphyCategory";
// Second entry of the rows with replaceable clipart. Each slot there names an object that also has
// a color editor in the same row: Hotel pairs "selectClipart1:" and "selectClipart2:" with
// "Clipart 1" and "Clipart 2", and both objects appear among its color editors. Renaming such an
// object means changing the string in both lists, and the compiler cannot report a mismatch. A row
// with a single slot uses the unnumbered "selectClipart:".
const char* const kClipart = "_ConfigurablePresets_ClipartCategory";

} // namespace

// Editors in the order they are registered, which orders the points of interest and, on one
// object, the editors of its widget. The slots' actions are the classes' only actions.

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNBeamsLogoConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Beams Logo",
     {text("Text"),
      gradientHue("Beams", 0.55, 0.7)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNExtrudeLogoConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Extrude",
     {text("Text"),
      gradientHue("Text"),
      colorExtrude("Text"),
      gradientHue("Background", 0.1, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNBrushstrokeConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Brushstroke",
     {text("Main Text"),
      color("Main Text"),
      text("Subline"),
      color("Subline"),
      radialGradientHue("Background", 0.1, 0.1),
      opacity("White Background", 0.9, 0.5)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNRecordsConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Records",
     {text("Text"),
      color("Logo", 0.2, 0.9),
      color("Background", 0.2, 0.1)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNStartupClipartLogoConfigurableObjectsContainerPreset,
    {kLogos, kClipart, "Startup",
     {gradientHue("Circle", 0.9, 0.75),
      text("Text"),
      color("Text"),
      color("Clipart"),
      color("Background", 0.9, 0.9)},
     {clipartOnEditorPoint("selectClipart:", "Clipart")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNGoldenConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Golden",
     {text("Text"),
      hueAdjust("Text"),
      radialGradientHue("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNHotelClipartLogoConfigurableObjectsContainerPreset,
    {kLogos, kClipart, "Hotel",
     {text("Text"),
      text("Small Text"),
      color("Text"),
      color("Small Text"),
      color("Clipart 1"),
      color("Clipart 2"),
      color("Background", 0.9, 0.9)},
     {clipartOnEditorPoint("selectClipart1:", "Clipart 1"),
      clipartOnEditorPoint("selectClipart2:", "Clipart 2")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNWindsongConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Windsong",
     {text("Text"),
      hueAdjust("Text"),
      radialGradientHue("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNLightsConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Lights",
     {text("Text"),
      gradientHue("Text"),
      gradientHue("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNWarningConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Warning",
     {text("Text"),
      color("Logo", 0.5, 0.75)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNFutureConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Future",
     {text("Text"),
      color("Text"),
      color("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNStitchesConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Stitches",
     {text("Text"),
      color("Text"),
      hueAdjust("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNStitches2ConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Stitches 2",
     {text("Text"),
      hueAdjust("Text"),
      hueAdjust("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNRisingConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Rising",
     {text("Text", 0.25, 0.5),
      color("Text", 0.25, 0.5),
      gradientHue("Inner", 0.1, 0.5),
      gradientHue("Outer", 0.1, 0.5),
      gradientHue("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNGlowClipartLogoConfigurableObjectsContainerPreset,
    {kLogos, kClipart, "Glow Clipart",
     {hdrGlow("Glow", 0.8, 0.5),
      color("Lines", 0.2, 0.5),
      color("Clipart", 0.5, 0.5),
      color("Background", 0.9, 0.9)},
     {clipartOnEditorPoint("selectClipart:", "Clipart")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNLightConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Light",
     {text("Text"),
      color("Text"),
      gradientGlowHue("Text"),
      gradientHue("Background", 0.1, 0.1)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPenguinClipartLogoConfigurableObjectsContainerPreset,
    {kLogos, kClipart, "Penguin",
     {color("Line 1", 0.9, 0.5),
      color("Line 2", 0.9, 0.5),
      text("Text"),
      color("Text"),
      color("Clipart"),
      gradientHue("Background", 0.1, 0.9)},
     {clipartOnEditorPoint("selectClipart:", "Clipart")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNFlashConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Flash",
     {text("Text"),
      hueAdjust("Text"),
      radialGradientHue("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNMetalConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Metal",
     {text("Text"),
      hueAdjust("Text"),
      hdrGlow("Text"),
      color("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNBurnConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Burn",
     {text("Text"),
      hueAdjust("Text"),
      radialGradientHue("Background", 0.9, 0.9)},
     {}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNCracksConfigurableObjectsContainerPreset,
    {kLogos, kCalligraphy, "Cracks",
     {text("Text")},
     {}})
