#pragma once

// Edits a colour of the document through the model's own colour handle, read once when the
// editor is built. The picker changes the handle's colour by the palette's rules for shared
// colours; the model hears of it as the handle's owner (undo, change records, redraw), so the
// editor writes nothing itself. Changes made through this editor's own picker are handed to the
// other selected objects as a colour string: under the key path their entry names in
// "ValueTargetKeyForAdditionalValueTargets", else under "<key>.colorString", so their handles
// follow by the same rules and a handle property never receives a string. Changes of the
// colour from elsewhere (an undo, another editor) are not handed on.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class ColorPickerControlView;

class ColorHandleValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 28;

    void buildContent() override;
    void layoutContent() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "ColorHandle"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    ColorPickerControlView* colorPickerControlView() const { return m_colorPickerControlView; }
    void colorPickerControlDidChange();

private:
    ColorPickerControlView* m_colorPickerControlView = nullptr;
    bool m_isCallingAdditionalTargets = false;
};
