/*
 * Declares the photo presets as data, one macro call per class, each with category, subcategory,
 * title, editors and picture slots. Every row has at least one slot, and the first is always
 * "selectPhoto1:" on "Picture 1"; further slots count upwards, so the action and object numbers of
 * a slot agree. The editor list may be empty, as in Photo Composition 2, which offers nothing but
 * its four pictures. Objects are named by strings in both lists, so a misspelt name still
 * compiles.
 */
#include "core/presets/configurable/MNPhotoConfigurableObjectsContainerPresets.h"

#include "core/presets/configurable/MNConfigurablePresetClassRegistration.h"

using namespace MNConfigurablePresetTableEntries;

namespace {

// First entry of every row below; editing either string affects the whole table. What sets the
// rows apart is the subcategory that follows it, which goes together with a certain pattern of
// editors and slots.
const MNConfigurablePresetCategory kPhotos{"Photo", "_ConfigurablePresets_PhotoCategory"};
// Used by rows that arrange pictures with other objects. The number of slots does not decide it:
// Photo Composition 4 has one picture, Photo Composition 3 has three and the others have four. In
// three of the four-picture rows the second slot is a mirroredPicture, which names "Background
// Blurry Image" besides "Picture 2"; Reflection Photos uses plain slots throughout.
const char* const kPhotoCompositions = "_ConfigurablePresets_PhotoCompositionsCategory";
// Used by rows whose single editor acts on the photo itself. Editor and slot both name "Picture
// 1", and these are the rows that use pictureOnEditorPoint; in the rest of the table the slots
// name objects that have no editor. Keep the two names equal when changing such a row.
const char* const kPhotoEffects = "_ConfigurablePresets_PhotoEffectsCategory";
// Used by rows with one plain picture slot whose editors act on the surroundings, such as
// "Background" or "Blur Group", and never on "Picture 1". In Photo Blurry Border two editors share
// "Blur Group" and are given the same pair of numbers.
const char* const kPhotoBorders = "_ConfigurablePresets_PhotoBordersCategory";

} // namespace

// Editors in the order they are registered, which orders the points of interest and, on one
// object, the editors of its widget. The slots' actions are the classes' only actions.

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNBlurryPhotosConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoCompositions, "Blurry Photos",
     {text("Text")},
     {picture("selectPhoto1:", "Picture 1"),
      mirroredPicture("selectPhoto2:", "Picture 2", "Background Blurry Image"),
      picture("selectPhoto3:", "Picture 3"),
      picture("selectPhoto4:", "Picture 4")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoCompositionConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoCompositions, "Photo Composition",
     {gradientHue("Background", 0.99, 0.5)},
     {picture("selectPhoto1:", "Picture 1"),
      mirroredPicture("selectPhoto2:", "Picture 2", "Background Blurry Image"),
      picture("selectPhoto3:", "Picture 3"),
      picture("selectPhoto4:", "Picture 4")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoHueAdjustConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoEffects, "Photo Hue Adjust",
     {hueAdjust("Picture 1")},
     {pictureOnEditorPoint("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoGradientReplaceConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoEffects, "Photo Gradient Replace",
     {colorReplaceGradientHue("Picture 1")},
     {pictureOnEditorPoint("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoHDRGlowConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoEffects, "Photo HDR Glow",
     {hdrGlow("Picture 1")},
     {pictureOnEditorPoint("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoPoststampBorderConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoBorders, "Photo Poststamp Border",
     {color("Background", 0.95, 0.95)},
     {picture("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoBlurBorderConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoBorders, "Photo Blur Border",
     {blur("Blur Rectangle", 0.9, 0.9)},
     {picture("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoStarBorderConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoBorders, "Photo Star Border",
     {blurGlow("Blur Group", 0.8, 0.8),
      color("Background", 0.1, 0.9)},
     {picture("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNReflectionPhotosConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoCompositions, "Reflection Photos",
     {text("Text"),
      color("Text")},
     {picture("selectPhoto1:", "Picture 1"),
      picture("selectPhoto2:", "Picture 2"),
      picture("selectPhoto3:", "Picture 3"),
      picture("selectPhoto4:", "Picture 4")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoComposition2ConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoCompositions, "Photo Composition 2",
     {},
     {picture("selectPhoto1:", "Picture 1"),
      mirroredPicture("selectPhoto2:", "Picture 2", "Background Blurry Image"),
      picture("selectPhoto3:", "Picture 3"),
      picture("selectPhoto4:", "Picture 4")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoEllipseBorderConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoBorders, "Photo Ellipse Border",
     {blurGlow("Blur Group", 0.8, 0.8),
      color("Background", 0.1, 0.9)},
     {picture("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoBlurryBorderConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoBorders, "Photo Blurry Border",
     {backgroundBlur("Blur Group", 0.9, 0.9),
      color("Blur Group", 0.9, 0.9)},
     {picture("selectPhoto1:", "Picture 1")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoComposition3ConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoCompositions, "Photo Composition 3",
     {text("Text"),
      color("Text"),
      gradientHue("Background", 0.9, 0.1)},
     {picture("selectPhoto1:", "Picture 1"),
      picture("selectPhoto2:", "Picture 2"),
      picture("selectPhoto3:", "Picture 3")}})

MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNPhotoComposition4ConfigurableObjectsContainerPreset,
    {kPhotos, kPhotoCompositions, "Photo Composition 4",
     {text("Text"),
      color("Text"),
      opacity("Rectangle", 0.9, 0.5)},
     {picture("selectPhoto1:", "Picture 1")}})
