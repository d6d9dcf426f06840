#pragma once

// A help text in small secondary type across the whole width, with an optional icon at its
// left ("Icon"); with an icon it is at least 51 points high.

#include "app/inspector/BaseValueEditor.h"

class QLabel;

class HelpLabelValueEditor : public BaseValueEditor {
public:
    static constexpr int kMaximumLabelHeight = 500;
    static constexpr int kMinimumHeightWithIcon = 51;
    // The room the icon takes left of the text.
    static constexpr int kIconRoom = 56;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void teardown() override;
    std::string type() const override { return "HelpLabel"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    QLabel* label() const { return m_label; }
    QLabel* iconView() const { return m_iconView; }

private:
    QLabel* m_label = nullptr;
    QLabel* m_iconView = nullptr;
};
