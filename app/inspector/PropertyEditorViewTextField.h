#pragma once

// The one-line field of the value editors. It can show a unit abbreviation ("mm", "in") in
// 9-point type inside its right end; the text keeps a right margin of the unit's width + 4, so
// typed text and the selection never run under it. It draws its own rounded background in the
// text-field colour of the window's active state (or a custom colour).

#include <QColor>
#include <QLineEdit>
#include <QSize>

#include <optional>
#include <string>

class PropertyEditorViewTextField : public QLineEdit {
public:
    explicit PropertyEditorViewTextField(QWidget* parent = nullptr);

    const std::optional<std::string>& abbreviatedUnit() const { return m_abbreviatedUnit; }
    void setAbbreviatedUnit(const std::optional<std::string>& unit);
    const std::optional<QColor>& customBackgroundColor() const { return m_customBackgroundColor; }
    void setCustomBackgroundColor(const std::optional<QColor>& color);

    static QFont fontForAbbreviatedUnit();
    // The unit's text size with 4 added to the width; the zero size without a unit.
    QSize sizeOfAbbreviatedUnit() const;
    // Where the unit is drawn: the frame's right end, the unit's width wide, height - 1 high.
    QRect rectForAbbreviatedUnit() const;
    // Where the caret is drawn.
    QRect caretRect() const { return cursorRect(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawAbbreviatedUnitInRect(QPainter& painter, const QRect& rect) const;

    std::optional<std::string> m_abbreviatedUnit;
    std::optional<QColor> m_customBackgroundColor;
};
