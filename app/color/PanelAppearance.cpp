/*
 * Works out the panel colours on demand. The functions that depend on the tint ask isDark() at
 * each call, so a changed appearance takes effect at the next repaint without any cache to clear.
 * Only the material tables and the checkerboard tile are kept between calls.
 */
#include "app/color/PanelAppearance.h"

#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace PanelAppearance {

bool isDark()
{
    return MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == 1;
}

bool windowIsInActiveState(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    // A tool window counts as active even while another window has the focus, so panels floating
    // beside a document do not dim.
    if (window->windowType() == Qt::Tool)
        return true;
    return window->isActiveWindow() || QApplication::activeWindow() == window;
}

QColor grey(double white, double alpha)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor opaqueBackgroundColor()
{
    return isDark() ? grey(0) : grey(1);
}

QColor opaqueBackgroundColorForControls(bool active)
{
    return isDark() ? grey(active ? 0.075 : 0.025) : grey(active ? 0.95 : 0.975);
}

QColor opaqueBackgroundColorForControlsAlternate(bool active)
{
    return isDark() ? grey(active ? 0.125 : 0.06) : grey(active ? 0.92 : 0.95);
}

QColor emphasizedOpaqueBackgroundColor(bool active)
{
    return isDark() ? grey(active ? 0.2 : 0.1) : grey(active ? 0.95 : 0.975);
}

QColor backgroundSeparatorColor(bool active)
{
    return isDark() ? grey(1, active ? 0.2 : 0.15) : grey(0, active ? 0.2 : 0.125);
}

QColor secondLevelBackgroundSeparatorColor(bool active)
{
    return isDark() ? grey(1, active ? 0.125 : 0.075) : grey(0, active ? 0.1 : 0.075);
}

QColor listViewsSeparatorColor()
{
    QColor color = vibrantLabelColor();
    // This replaces the label's own alpha and does not multiply it: 0.85 becomes 0.1.
    color.setAlphaF(0.1f);
    return color;
}

QColor vibrantLabelColor()
{
    return isDark() ? grey(1, 0.85) : grey(0, 0.85);
}

QColor vibrantSecondaryLabelColor()
{
    return isDark() ? grey(1, 0.55) : grey(0, 0.5);
}

QColor labelColorOnSelection()
{
    return isDark() ? vibrantLabelColor() : grey(1);
}

QColor selectionGradientStartColor(bool active)
{
    return active ? QColor::fromRgbF(0.27f, 0.56f, 0.98f) : grey(isDark() ? 0.4 : 0.7);
}

QColor selectionGradientEndColor(bool active)
{
    return active ? QColor::fromRgbF(0.13f, 0.43f, 0.91f) : grey(isDark() ? 0.33 : 0.62);
}

QColor materialColor(int material)
{
    static const double light[] = {0.93, 0.97, 0.9, 0.22, 0.12};
    static const double dark[] = {0.17, 0.3, 0.24, 0.15, 0.07};
    // Guards the two five-entry tables; a material outside 0 to 4 gives an invalid QColor, which
    // callers can test with isValid().
    if (material < 0 || material > 4)
        return QColor();
    return grey(isDark() ? dark[material] : light[material]);
}

const QPixmap& checkerboardPixmap()
{
    // Made once, at the first call, which must come after the application object exists because a
    // QPixmap needs it.
    static const QPixmap pixmap = [] {
        QPixmap loaded(QString::fromStdString(platform::Bundle::named("app")->pathForImageResource("CheckerboardBackground")));
        if (!loaded.isNull())
            return loaded;
        // A missing resource still shows a checkerboard.
        QPixmap made(16, 16);
        made.fill(Qt::white);
        QPainter painter(&made);
        // The top right and bottom left quarters turn grey and the other two stay white, so the 16
        // by 16 tile repeats without a seam.
        painter.fillRect(8, 0, 8, 8, QColor(204, 204, 204));
        painter.fillRect(0, 8, 8, 8, QColor(204, 204, 204));
        return made;
    }();
    return pixmap;
}

} // namespace PanelAppearance
