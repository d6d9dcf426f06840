#pragma once

// The pipette's cover over the screen under the pointer: transparent, above every window, it
// takes the click that picks (left button) and the key that cancels (any), each handed to the
// controller 0.01 s later so that the event's own handling finishes first.

#include <QWidget>

#include <memory>

class ColorPickerScreenPixelPickerController;

class ColorPickerScreenPixelPickerControllerShieldingWindow : public QWidget {
public:
    explicit ColorPickerScreenPixelPickerControllerShieldingWindow(
        const std::shared_ptr<ColorPickerScreenPixelPickerController>& controller);

    // The union of every screen, in Qt's global coordinates.
    static QRect rectOfAllDisplays();
    // Covers exactly that screen.
    void updateWithDisplay(QScreen* display);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::weak_ptr<ColorPickerScreenPixelPickerController> m_controller;
};
