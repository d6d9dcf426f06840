#pragma once

// A view's alpha, as controls that fade in and out use it: the dynamic property "alphaValue"
// (1 when unset), painted through an opacity effect. Setting it posts the property change to
// the widget, so others can watch it with an event filter (QEvent::DynamicPropertyChange).

class QWidget;

namespace MNQtViewAlpha {

inline constexpr const char* kPropertyName = "alphaValue";

double alphaValue(const QWidget* widget);
void setAlphaValue(QWidget* widget, double alpha);

} // namespace MNQtViewAlpha
