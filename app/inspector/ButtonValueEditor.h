#pragma once

// A push button that sends the named action ("Action") to its target ("Target") with a sender
// that leads back to this editor. Only actions the target's class registered by name can run,
// so no text in a document picks the code a click calls. It writes nothing and spans the width:
// a title that fits beside the label column starts at the value column; a longer one, or
// "isFullSizeButton", takes the whole width.

#include "app/inspector/BaseValueEditor.h"

class PropertyEditorViewButton;

class ButtonValueEditor : public BaseValueEditor {
public:
    static constexpr int kHeight = 40;
    // The room a push button's bezel takes beyond its frame on each side.
    static constexpr int kBezelOutset = 6;

    void buildContent() override;
    void layoutContent() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Button"; }
    std::int64_t requiredHeightForWidth(double) const override { return kHeight; }

    PropertyEditorViewButton* button() const { return m_button; }
    // The button's frame as laid out (bottom-up, editor coordinates), bezel room included.
    platform::Rect buttonFrame() const;
    // Sends the action; the button's click calls it.
    void buttonClicked();

private:
    PropertyEditorViewButton* m_button = nullptr;
};
