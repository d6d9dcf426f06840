#pragma once

// A multi-line plain string in a text view 76 points high; every change of the text writes the
// whole text, and the value's refresh leaves the text (and the caret) alone while the user types.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class PropertyEditorViewTextView;

class TextValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kHeight = 80;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Text"; }
    std::int64_t requiredHeightForWidth(double) const override { return kHeight; }
    QWidget* controlForFirstResponder() const override;

    PropertyEditorViewTextView* textView() const { return m_textView; }
    void textDidChange();

private:
    void showValue();

    PropertyEditorViewTextView* m_textView = nullptr;
    bool m_controlTextIsChanging = false;
    bool m_isShowingValue = false;
};
