#pragma once

// The colours the panel kit draws with, for the general tint of the appearance (1 dark, any
// other value light) and the active state of the window. The translucent materials of the
// other platform become plain palette colours here: no window blending exists on X11/Wayland
// that matches them.

#include <QColor>
#include <QPixmap>

class QWidget;

namespace PanelAppearance {

bool isDark();
// True when the widget's window is the active window, or when it is a tool window.
bool windowIsInActiveState(const QWidget* widget);

QColor grey(double white, double alpha = 1.0);
QColor opaqueBackgroundColor();
QColor opaqueBackgroundColorForControls(bool active);
QColor opaqueBackgroundColorForControlsAlternate(bool active);
QColor emphasizedOpaqueBackgroundColor(bool active);
QColor backgroundSeparatorColor(bool active);
QColor secondLevelBackgroundSeparatorColor(bool active);
QColor listViewsSeparatorColor();
QColor vibrantLabelColor();
QColor vibrantSecondaryLabelColor();
QColor labelColorOnSelection();
// The two ends of the selection gradient (top, bottom).
QColor selectionGradientStartColor(bool active);
QColor selectionGradientEndColor(bool active);
// The colour standing in for a visual-effect material (0 sidebar, 1 light, 2 medium light,
// 3 dark, 4 ultra dark).
QColor materialColor(int material);
// The tile of the "CheckerboardBackground" image translucent colours are drawn over.
const QPixmap& checkerboardPixmap();

} // namespace PanelAppearance
