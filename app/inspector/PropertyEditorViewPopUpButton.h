#pragma once

// The pop-up of the pop-up editor: a QComboBox that elides a long title in the middle, both
// in the button and in its menu, and shows icons at 14 x 14 points at most.

#include <QComboBox>

class PropertyEditorViewPopUpButton : public QComboBox {
public:
    explicit PropertyEditorViewPopUpButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
