#pragma once

// The pop-up of the pop-up editor: a QComboBox that elides a long title in the middle, both
// in the button and in its menu. Its icons come scaled to fit 14 x 14 points.

#include <QComboBox>

class PropertyEditorViewPopUpButton : public QComboBox {
public:
    explicit PropertyEditorViewPopUpButton(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
