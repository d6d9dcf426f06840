#include "core/canvas/qt/MNQtViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace MNQtViewAlpha {

double alphaValue(const QWidget* widget)
{
    if (!widget)
        return 1.0;
    const QVariant value = widget->property(kPropertyName);
    return value.isValid() ? value.toDouble() : 1.0;
}

void setAlphaValue(QWidget* widget, double alpha)
{
    if (!widget)
        return;
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    // The effect first: a watcher of the property may set the alpha again from its handler,
    // and the last value set must be the one painted.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (alpha < 1.0) {
        if (!effect) {
            effect = new QGraphicsOpacityEffect(widget);
            widget->setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
    } else if (effect) {
        widget->setGraphicsEffect(nullptr);
    }
    widget->setProperty(kPropertyName, alpha);
}

} // namespace MNQtViewAlpha
