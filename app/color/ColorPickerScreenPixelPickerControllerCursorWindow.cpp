/*
 * Moves a 65-pixel ring window with the pointer and fills it with the colour captured there. Each
 * update places the window first, then captures the pixel through the controller's static
 * functions, stores the colour and schedules a repaint; painting only reads the stored colour and
 * never captures. The mask set at construction and the painted path use the same two ellipses, so
 * a change to one needs the same change to the other.
 */
#include "app/color/ColorPickerScreenPixelPickerControllerCursorWindow.h"

#include "app/color/ColorPickerScreenPixelPickerController.h"
#include "app/color/ColorPickerScreenPixelPickerControllerShieldingWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

ColorPickerScreenPixelPickerControllerCursorWindow::ColorPickerScreenPixelPickerControllerCursorWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName("ColorPickerScreenPixelPickerControllerCursorWindow");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(kSide, kSide);
    // The ring's own shape: without a compositing manager the window's transparent middle would
    // otherwise be drawn, and read, as black.
    if (ColorPickerScreenPixelPickerController::shapesWindows()) {
        // With a side of 65 the outer ellipse is 61 wide and the inner 41, which leaves a band 10
        // pixels thick and a hole around the centre.
        const QRegion outer(QRect(2, 2, kSide - 4, kSide - 4), QRegion::Ellipse);
        const QRegion inner(QRect(12, 12, kSide - 24, kSide - 24), QRegion::Ellipse);
        setMask(outer.subtracted(inner));
    }
}

QScreen* ColorPickerScreenPixelPickerControllerCursorWindow::currentDisplay() const
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

std::optional<std::array<float, 3>> ColorPickerScreenPixelPickerControllerCursorWindow::getCenterPixelFromScreen() const
{
    return ColorPickerScreenPixelPickerController::colorOfFirstPixel(
        ColorPickerScreenPixelPickerController::captureScreenAt(QCursor::pos()));
}

void ColorPickerScreenPixelPickerControllerCursorWindow::update()
{
    // The frame is worked out y-up against the bottom edge of all screens, as the ring is placed
    // on a y-up screen, then turned back into Qt's coordinates.
    const QPoint pointer = QCursor::pos();
    const QRect all = ColorPickerScreenPixelPickerControllerShieldingWindow::rectOfAllDisplays();
    // Also its own inverse: with screens ending at 1080, a pointer at y 100 becomes 980 in y-up
    // terms.
    const double bottom = all.y() + all.height();
    const platform::Rect frame = ColorPickerScreenPixelPickerController::cursorWindowFrameForPointerLocation(
        platform::Point(pointer.x(), bottom - pointer.y()));
    setGeometry(int(frame.origin.x), int(bottom - (frame.origin.y + frame.size.height)), int(frame.size.width),
                int(frame.size.height));
    const auto color = getCenterPixelFromScreen();
    m_ringColor = color ? QColor::fromRgbF((*color)[0], (*color)[1], (*color)[2]) : QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    // Named in full because this class's own update hides the base one, and a plain call would
    // recurse without end.
    QWidget::update();
}

void ColorPickerScreenPixelPickerControllerCursorWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the old pixels; blending a transparent fill over them would leave them
    // as they were.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath ring;
    // Odd-even filling leaves the area inside both ellipses empty, so one path gives both the band
    // and its two outlines.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    ring.addEllipse(QRectF(rect()).adjusted(12, 12, -12, -12));
    painter.fillPath(ring, m_ringColor);
    painter.setPen(QPen(QColor(0, 0, 0, 64), 1));
    painter.drawPath(ring);
}
