#pragma once

// The colour dialog's live-update callback: each colour the user tries in the dialog is written
// into the colour handle given as user data (16-bit components over 65535, the colour's own
// alpha kept), through the handle, so the change follows the palette's rules and undo like any
// other colour edit.

#include <cstdint>

struct ColorPickerColorPanelRGBColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

namespace ColorPickerColorPanel {

// `userData` is the MNColorHandle; nothing happens without one or without its colour.
void test(void* userData, const ColorPickerColorPanelRGBColor& color);

} // namespace ColorPickerColorPanel
