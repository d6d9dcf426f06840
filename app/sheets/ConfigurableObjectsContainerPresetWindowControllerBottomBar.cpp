/*
 * Reads the tint and the separator colour afresh from the shared appearance helper at each repaint
 * and caches neither, so a changed appearance shows as soon as the widget is repainted.
 */
#include "app/sheets/ConfigurableObjectsContainerPresetWindowControllerBottomBar.h"

#include "core/canvas/qt/MNQtColor.h"
#include "core/render/MNAppearanceHelper.h"

#include <QPainter>

ConfigurableObjectsContainerPresetWindowControllerBottomBar::ConfigurableObjectsContainerPresetWindowControllerBottomBar(
    QWidget* parent)
    : QWidget(parent)
{
    setObjectName("bottomBar");
}

void ConfigurableObjectsContainerPresetWindowControllerBottomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    const bool light = helper->generalTint() == MNAppearanceHelper::kGeneralTintLight;
    painter.fillRect(rect(), light ? QColor(255, 255, 255, 128) : QColor(0, 0, 0, 128));
    // The separator's colour depends on whether the top-level window is the active one.
    const bool active = window() && window()->isActiveWindow();
    // A pen of width 1 centred on y 0.5 covers 0 to 1, the bar's top row.
    painter.setPen(QPen(MNQtColor::qColor(helper->backgroundSeparatorColor(active)), 1));
    // One point along the top edge (the platform's y + height - 0.5 of a bottom-up view).
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}
