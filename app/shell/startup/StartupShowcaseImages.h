#pragma once

// Images of the application's own resources for the start-up window's showcase views.

#include <QEasingCurve>
#include <QIcon>
#include <QImage>
#include <QString>

// The image of that name from the application's resources at 1x or at 2x (when drawn), with
// its pixel ratio set; a null image when there is none.
QImage startupShowcaseImageNamed(const QString& name, bool highResolution);

// An icon of the application's resources with its 1x and 2x images; an empty icon when there
// is none (a button then shows only its title).
QIcon startupWindowIconNamed(const QString& name);

// The timing of the order-in animations: starts fast, eases into place.
QEasingCurve startupShowcaseEaseOut();
