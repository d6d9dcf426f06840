#pragma once

// A one-line string; every keystroke writes the whole text. The caret stays where it is: the
// refresh that follows a keystroke finds the field already showing the value.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class PropertyEditorViewTextField;

class StringValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 26;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "String"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    PropertyEditorViewTextField* stringField() const { return m_stringField; }
    void controlTextDidChange();

private:
    PropertyEditorViewTextField* m_stringField = nullptr;
};
