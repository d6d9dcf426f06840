#pragma once

// A read-only text in the value column: "LabelString", else the value under "ValueTargetKey"
// (kept up to date; nothing shows as empty).

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class QLabel;

class LabelValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMaximumLabelHeight = 500;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void teardown() override;
    std::string type() const override { return "Label"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    QLabel* label() const { return m_label; }

    // The text a value shows as: a string itself, a number in the user's locale, else empty.
    static QString textForValue(const platform::Value& value);

private:
    std::int64_t labelHeightForWidth(double width) const;

    QLabel* m_label = nullptr;
};
