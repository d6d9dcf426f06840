#pragma once

// Who a colour picker tells about its edits: will begin, did change (any number of times), did
// end; and who decides whether the picker shows the canvas's palette (its strips and its colours
// list). Every method is optional: the defaults do nothing, and a delegate that has no answer
// about the palette leaves it shown.

#include <optional>

class ColorPickerView;

class ColorPickerDelegate {
public:
    virtual ~ColorPickerDelegate() = default;
    virtual void colorPickerWillBeginChangingColorHandle(ColorPickerView&) {}
    virtual void colorPickerDidChangeColorHandle(ColorPickerView&) {}
    virtual void colorPickerDidEndChangingColorHandle(ColorPickerView&) {}
    // Asked also with no picker yet (by the floating widget, before it makes one).
    virtual std::optional<bool> colorPickerShowColorsFromCanvasIfPossible(ColorPickerView*) { return std::nullopt; }
};
