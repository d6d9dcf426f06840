#pragma once

// Edits a colour a property stores by value. The well edits a private colour handle (no palette,
// no document, so no undo of its own); every change of that colour is written to the target (the
// model's setter registers undo), handed to the other selected objects and reported. A change of
// the target (an undo, another editor) only updates the private colour: that refresh is not
// written back or handed on. Drags in the picker are reported as continuous changes.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <memory>

class ColorPickerControlView;
class ColorValueEditorHandleDelegate;
class MNColorHandle;

class ColorValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 40;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Color"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    ColorPickerControlView* colorPickerControlView() const { return m_colorPickerControlView; }
    const std::shared_ptr<MNColorHandle>& fakeColorHandle() const { return m_fakeColorHandle; }

    // The private colour changed.
    void colorInColorHandleDidChange();
    void colorPickerControlWillBeginToChange();
    void colorPickerControlDidEndToChange();

private:
    std::shared_ptr<MNColorHandle> m_fakeColorHandle;
    std::shared_ptr<ColorValueEditorHandleDelegate> m_handleDelegate;
    ColorPickerControlView* m_colorPickerControlView = nullptr;
    bool m_isCallingAdditionalTargets = false;
};
