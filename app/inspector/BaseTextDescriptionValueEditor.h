#pragma once

// A value editor with a label column: the description's "TextDescription", right-aligned in
// the left 35 % of the width (less 8), word-wrapped and centred on the editor's height. Most
// concrete editors derive from it and put their controls in the value column to its right.

#include "app/inspector/BaseValueEditor.h"

class QLabel;

class BaseTextDescriptionValueEditor : public BaseValueEditor {
public:
    // The label is set regular at 10.5 points, or bold at 13 when emphasised.
    static constexpr double kLabelFontSize = 10.5;
    static constexpr double kEmphasizedLabelFontSize = 13;
    // Extra height for a label that wraps.
    static constexpr int kWrappingLabelSpacing = 8;

    void buildContent() override;
    void layoutContent() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::int64_t requiredHeightForWidth(double width) const override;

    // The label's fitting height at the column width, and 8 more when it wraps and the flag is
    // set.
    std::int64_t requiredHeightForTextDescriptionForWidthWithAdditionalSpacingIfWordWrapping(double width,
                                                                                             bool additional) const;
    std::int64_t requiredHeightForTextDescriptionForWidth(double width) const
    {
        return requiredHeightForTextDescriptionForWidthWithAdditionalSpacingIfWordWrapping(width, true);
    }
    QLabel* textDescription() const { return m_textDescription; }
    // Where the controls begin: the label column's width.
    std::int64_t valueColumnStartForWidth(double width) const { return textDescriptionWidthForWidth(width); }

protected:
    // The larger of the label's height and the editor's own minimum.
    std::int64_t requiredHeightWithMinimumForWidth(double width, std::int64_t minimum) const;

private:
    // The label's text and font are set once; its heights are measured once per column width.
    struct LabelHeights {
        int columnWidth = -1;
        int fitting = 0;
        int oneLine = -1;
    };
    QLabel* m_textDescription = nullptr;
    mutable LabelHeights m_labelHeights;
};
