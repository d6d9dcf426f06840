/*
 * Catches the click or key that ends a pick and passes it to the controller after a short delay.
 * The window holds its controller weakly, and each delayed call checks that the controller still
 * lives and still uses this very window. It paints itself fully transparent, and its geometry
 * follows whichever screen is handed to it.
 */
#include "app/color/ColorPickerScreenPixelPickerControllerShieldingWindow.h"

#include "app/color/ColorPickerScreenPixelPickerController.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

ColorPickerScreenPixelPickerControllerShieldingWindow::ColorPickerScreenPixelPickerControllerShieldingWindow(
    const std::shared_ptr<ColorPickerScreenPixelPickerController>& controller)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      m_controller(controller)
{
    setObjectName("ColorPickerScreenPixelPickerControllerShieldingWindow");
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    // A provisional size, kept until updateWithDisplay gives the window a screen to cover.
    resize(64, 64);
}

QRect ColorPickerScreenPixelPickerControllerShieldingWindow::rectOfAllDisplays()
{
    // Starts as a null rectangle, which a union ignores, so it stays null when no screen has an
    // area. Screens of 1920 x 1080 at x 0 and 1280 x 1024 at x 1920 give 3200 x 1080.
    QRect all;
    int counted = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        // Looks at the first 32 screens at most; empty ones count towards that limit.
        if (counted++ == 32)
            break;
        const QRect bounds = screen->geometry();
        if (!bounds.isEmpty())
            all = all.united(bounds);
    }
    return all;
}

void ColorPickerScreenPixelPickerControllerShieldingWindow::updateWithDisplay(QScreen* display)
{
    if (!display)
        return;
    const QRect bounds = display->geometry();
    // Repeated calls for an unchanged screen cause no move or resize.
    if (geometry() != bounds)
        setGeometry(bounds);
    QWidget::update();
}

void ColorPickerScreenPixelPickerControllerShieldingWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
}

void ColorPickerScreenPixelPickerControllerShieldingWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    std::weak_ptr<ColorPickerScreenPixelPickerController> controller = m_controller;
    // A shield that a restart replaced in the meantime speaks no more.
    QPointer<ColorPickerScreenPixelPickerControllerShieldingWindow> self(this);
    // The application is the timer's context, so the call still runs if this window is deleted
    // meanwhile; the guarded pointer is then null and nothing happens.
    QTimer::singleShot(ColorPickerScreenPixelPickerController::kPickDelayMilliseconds, qApp, [controller, self] {
        const auto strong = controller.lock();
        if (strong && self && strong->shieldingWindow() == self.data())
            strong->pickCurrentColorFromShieldingWindow();
    });
}

void ColorPickerScreenPixelPickerControllerShieldingWindow::keyPressEvent(QKeyEvent*)
{
    std::weak_ptr<ColorPickerScreenPixelPickerController> controller = m_controller;
    // A shield that a restart replaced in the meantime speaks no more.
    QPointer<ColorPickerScreenPixelPickerControllerShieldingWindow> self(this);
    QTimer::singleShot(ColorPickerScreenPixelPickerController::kPickDelayMilliseconds, qApp, [controller, self] {
        const auto strong = controller.lock();
        if (strong && self && strong->shieldingWindow() == self.data())
            strong->cancelFromSheildingWindow();
    });
}
