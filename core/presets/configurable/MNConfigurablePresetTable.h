#pragma once

// What most configurable presets are: a document file, a category, a list of standard editors on
// objects named by user name, and a few slots where a picture or a clipart goes. A preset class
// that answers such a table from presetTable() (MNBaseFileConfigurableObjectsContainerPreset)
// needs no code of its own: the base reads its document, registers its editors in order, adds
// the slots' points and buttons and places chosen pictures and cliparts. A class with behaviour
// of its own still overrides the base's operations and may keep a table for the rest.
//
// Writing a member (see MNBusinessCardConfigurableObjectsContainerPresets.cpp):
//
//     MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNBusinessCard5FileConfigurableObjectsContainerPreset,
//         kBusinessCardCategory, "_ConfigurablePresets_ModernBusinessCardsCategory", "Business Card 5",
//         {hueAdjust("Rectangles", 0.85, 0.85), text("Company"), color("Company"), ...},
//         {pictureOnEditorPoint("selectPhoto1:", "Picture")})
//
// The user names are the whole contract between a class and its document; the slot actions are
// registered as the class's actions, so a button can only ever call an action of this table.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

struct MNConfigurablePresetEditor {
    std::int32_t type = 0;
    const char* userName = "";
    // (0, 0): none, the point of the object's first editor goes to its centre.
    platform::Point anchor;
};

struct MNConfigurablePresetSlot {
    enum class Kind { Picture, Clipart };
    Kind kind = Kind::Picture;
    // The action the slot's button sends ("selectPhoto1Front:").
    const char* action = "";
    // The image object (pictures) or path clipart object (cliparts) that receives the choice.
    const char* userName = "";
    // An own point carries the button, named by the user name, at the anchor on the object;
    // otherwise the button joins the widget of the object's own editors (an editor point).
    bool hasOwnPoint = false;
    platform::Point ownPointAnchor{0.5, 0.5};
    // A second object that receives the same choice (a blurred background behind a picture, a
    // reflection of a clipart), or none. A picture goes to it first, a clipart after the slot's
    // own object; when it is missing, the slot's object alone receives the choice.
    const char* mirrorUserName = nullptr;
};

struct MNConfigurablePresetCategory {
    // "BusinessCard", "Logo", "Card", "Photo": also names the category icon.
    const char* identifier = "";
    const char* nameKey = "";
};

struct MNConfigurablePresetTable {
    MNConfigurablePresetCategory category;
    const char* subCategoryNameKey = "";
    // Without extension; ".mondrel" is added.
    const char* documentFileName = "";
    std::vector<MNConfigurablePresetEditor> editors;
    std::vector<MNConfigurablePresetSlot> slotEntries;
};

// Terse table entries, by editor type.
namespace MNConfigurablePresetTableEntries {

inline MNConfigurablePresetEditor editor(std::int32_t type, const char* userName, double x = 0, double y = 0)
{
    return {type, userName, platform::Point(x, y)};
}
inline MNConfigurablePresetEditor opacity(const char* name, double x = 0, double y = 0) { return editor(0, name, x, y); }
inline MNConfigurablePresetEditor text(const char* name, double x = 0, double y = 0) { return editor(1, name, x, y); }
inline MNConfigurablePresetEditor color(const char* name, double x = 0, double y = 0) { return editor(2, name, x, y); }
inline MNConfigurablePresetEditor gradientHue(const char* name, double x = 0, double y = 0) { return editor(3, name, x, y); }
inline MNConfigurablePresetEditor radialGradientHue(const char* name, double x = 0, double y = 0) { return editor(4, name, x, y); }
inline MNConfigurablePresetEditor colorReplaceGradientHue(const char* name, double x = 0, double y = 0) { return editor(5, name, x, y); }
inline MNConfigurablePresetEditor gradientGlowHue(const char* name, double x = 0, double y = 0) { return editor(6, name, x, y); }
inline MNConfigurablePresetEditor hdrGlow(const char* name, double x = 0, double y = 0) { return editor(7, name, x, y); }
inline MNConfigurablePresetEditor blurGlow(const char* name, double x = 0, double y = 0) { return editor(8, name, x, y); }
inline MNConfigurablePresetEditor backgroundBlur(const char* name, double x = 0, double y = 0) { return editor(9, name, x, y); }
inline MNConfigurablePresetEditor colorExtrude(const char* name, double x = 0, double y = 0) { return editor(10, name, x, y); }
inline MNConfigurablePresetEditor glow(const char* name, double x = 0, double y = 0) { return editor(11, name, x, y); }
inline MNConfigurablePresetEditor blur(const char* name, double x = 0, double y = 0) { return editor(12, name, x, y); }
inline MNConfigurablePresetEditor hueAdjust(const char* name, double x = 0, double y = 0) { return editor(13, name, x, y); }

inline MNConfigurablePresetSlot picture(const char* action, const char* name, double x = 0.5, double y = 0.5)
{
    return {MNConfigurablePresetSlot::Kind::Picture, action, name, true, platform::Point(x, y), nullptr};
}
inline MNConfigurablePresetSlot pictureOnEditorPoint(const char* action, const char* name)
{
    return {MNConfigurablePresetSlot::Kind::Picture, action, name, false, platform::Point(0.5, 0.5), nullptr};
}
inline MNConfigurablePresetSlot mirroredPicture(const char* action, const char* name, const char* mirrorName)
{
    return {MNConfigurablePresetSlot::Kind::Picture, action, name, true, platform::Point(0.5, 0.5), mirrorName};
}
inline MNConfigurablePresetSlot mirroredClipart(const char* action, const char* name, const char* mirrorName)
{
    return {MNConfigurablePresetSlot::Kind::Clipart, action, name, true, platform::Point(0.5, 0.5), mirrorName};
}
inline MNConfigurablePresetSlot clipart(const char* action, const char* name, double x = 0.5, double y = 0.5)
{
    return {MNConfigurablePresetSlot::Kind::Clipart, action, name, true, platform::Point(x, y), nullptr};
}
inline MNConfigurablePresetSlot clipartOnEditorPoint(const char* action, const char* name)
{
    return {MNConfigurablePresetSlot::Kind::Clipart, action, name, false, platform::Point(0.5, 0.5), nullptr};
}

} // namespace MNConfigurablePresetTableEntries
