#pragma once

// The pipette's ring: a small frameless window above the shield that follows the pointer and is
// filled with the colour of the screen pixel under it. Its shape is the ring itself, so the pixel
// in its middle is never the window's own.

#include <QWidget>

#include <array>
#include <optional>

class ColorPickerScreenPixelPickerControllerCursorWindow : public QWidget {
public:
    static constexpr int kSide = 65;

    ColorPickerScreenPixelPickerControllerCursorWindow();

    // Follows the pointer and redraws.
    void update();
    // The screen under the pointer.
    QScreen* currentDisplay() const;
    // The pixel under the pointer; none when the screen could not be read.
    std::optional<std::array<float, 3>> getCenterPixelFromScreen() const;
    // The colour the ring shows now (mid grey when the screen could not be read).
    QColor ringColor() const { return m_ringColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_ringColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
};
