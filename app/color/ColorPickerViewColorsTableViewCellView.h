#pragma once

// One colour row of the picker's colours list: the colour's swatch, its name (the user's name and
// how many objects use it, drawn on one line and cut in the middle when too long), and for the
// user's own colours a delete button and, on a double click, a field to rename it in which every
// keystroke renames the colour. Coordinates are y-up.

#include "platform/foundation/KeyValueObserving.h"
#include "platform/graphics/Geometry.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class MNColor;

class QToolButton;

class ColorPickerViewColorsTableViewCellView : public QWidget {
public:
    // `isEmphasized` says whether the row is drawn as the focused selection (white text).
    ColorPickerViewColorsTableViewCellView(QWidget* parent, const std::shared_ptr<MNColor>& color,
                                           std::function<bool()> isEmphasized);
    ~ColorPickerViewColorsTableViewCellView() override;

    const std::shared_ptr<MNColor>& color() const { return m_color; }
    QToolButton* deleteButton() const { return m_deleteButton; }
    QLineEdit* colorUserDescriptionNameTextField() const { return m_colorUserDescriptionNameTextField; }

    void beginEditingColorUserDescriptionName();
    void forceEndEditingColorUserDescriptionName();
    // A colour still in use only stops being the user's; an unused one leaves the palette.
    void deleteColor();
    // The bounds inset by 6 points vertically, 40 points from the left, 70 points narrower.
    platform::Rect rectForName() const;
    // What the row says of its colour, on one line.
    QString displayedName() const;
    // The background style changed (the row was selected or lost the focus).
    void backgroundStyleDidChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    std::shared_ptr<MNColor> m_color;
    QToolButton* m_deleteButton = nullptr;
    QPointer<QLineEdit> m_colorUserDescriptionNameTextField;
    std::function<bool()> m_isEmphasized;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_colorHashObservation;
    platform::ObservationToken m_colorHandlesObservation;
};
