#pragma once

// What covers the empty preview while a prompt can be typed but no picture exists yet: the
// animated title, a hint under it, and a thick rounded guide line from the hint to the height of
// the prompt field in the properties column, ending in a round dot. The sheet tells it where the
// prompt field is after every layout, scroll and resize of the column.

#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class MNMLTitleShowcaseView;

class MLContentGenerationSheetEnterPromptPlaceholderView : public QWidget
{
public:
    explicit MLContentGenerationSheetEnterPromptPlaceholderView(QWidget* parent = nullptr);

    MNMLTitleShowcaseView* logoView() const { return m_logoView; }
    QLabel* hintLabelTextField() const { return m_hintLabelTextField; }
    std::int64_t yPositionOfPromptTextField() const { return m_yPositionOfPromptTextField; }
    // Lays out again only when the position changes.
    void setYPositionOfPromptTextField(std::int64_t y);
    void layoutViews();
    void updateColors();
    // The filled outline of the guide line and its dot, and its colour.
    const QPainterPath& arrowPath() const { return m_arrowPath; }
    QColor arrowColor() const { return m_arrowColor; }
    int layoutCount() const { return m_layoutCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildArrowPath();

    QPointer<MNMLTitleShowcaseView> m_logoView;
    QPointer<QLabel> m_hintLabelTextField;
    std::int64_t m_yPositionOfPromptTextField = 50;
    QPainterPath m_arrowPath;
    QColor m_arrowColor;
    int m_layoutCount = 0;
};
