#pragma once

// A boolean with a check box at the right end; the label fills the rest of the width. Hands the
// other selected objects YES as the change whenever the value changed.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class QCheckBox;

class BoolValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 24;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Bool"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    QCheckBox* checkBoxButton() const { return m_checkBoxButton; }
    void checkBoxButtonChanged();

protected:
    // The label takes all but the last 48 points.
    std::int64_t textDescriptionWidthForWidth(double width) const override;

private:
    QCheckBox* m_checkBoxButton = nullptr;
};
