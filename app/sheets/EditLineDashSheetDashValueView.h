#pragma once

// One value of a dash on the line dash sheet: a number field over a grey label that says
// whether the value is a line or a gap. Every edit of the field reports the value it reads as.

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;

class EditLineDashSheetDashValueView : public QWidget {
public:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 55;
    using ValueChanged = std::function<void(EditLineDashSheetDashValueView&, double value)>;

    EditLineDashSheetDashValueView(std::int64_t index, bool isGap, ValueChanged changed, QWidget* parent = nullptr);

    // Shows a number; no report follows.
    void setValue(double value);
    // The field's number, or 1 for text that is no number or below 1.
    double value() const;
    std::int64_t index() const { return m_index; }
    bool isGap() const { return m_isGap; }
    QLineEdit* textField() const { return m_textField; }
    QLabel* gapLabel() const { return m_gapLabel; }

    void controlTextDidChange();

private:
    std::int64_t m_index;
    bool m_isGap;
    ValueChanged m_changed;
    QLineEdit* m_textField;
    QLabel* m_gapLabel;
};
