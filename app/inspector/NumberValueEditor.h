#pragma once

// A number in a field, converted to the document's unit by its usage ("Length" for the canvas
// size) and clamped to "MinValue" and "MaxValue" when given (the maximum wins when they cross).
// Writes doubles on every keystroke; the field shows the clamped, formatted value when editing
// ends.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class PropertyEditorViewTextField;

class NumberValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 26;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Number"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    PropertyEditorViewTextField* stringField() const { return m_stringField; }
    void controlTextDidChange();
    void controlTextDidEndEditing();

private:
    PropertyEditorViewTextField* m_stringField = nullptr;
    bool m_controlTextIsChanging = false;
};
