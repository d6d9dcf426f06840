/*
 * Shows a boolean target value in a check box and writes the user's clicks back. Building creates
 * the box and loads the value, later target changes refresh it, and a click hands the new value
 * and a changed flag to the common editing steps. The box exists from buildContent to teardown,
 * and the methods between them tolerate its absence.
 */
#include "app/inspector/BoolValueEditor.h"

#include <QCheckBox>

#include <cstdint>

using platform::Value;

void BoolValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_checkBoxButton = new QCheckBox(this);
    m_checkBoxButton->setObjectName("CheckBox");
    m_checkBoxButton->setFocusPolicy(Qt::TabFocus);
    // The clicked signal comes from the user and not from setChecked, so refreshing the box does
    // not write the value back.
    QObject::connect(m_checkBoxButton, &QCheckBox::clicked, this, [this] { checkBoxButtonChanged(); });
    m_checkBoxButton->show();
    valueInTargetDidChange();
}

std::int64_t BoolValueEditor::textDescriptionWidthForWidth(double width) const
{
    return static_cast<std::int64_t>(width - 48);
}

std::int64_t BoolValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void BoolValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_checkBoxButton)
        return;
    const double w = width();
    const double t = double(textDescriptionWidthForWidth(w));
    // At a width of 200 the label takes 152, and the box starts at 152 - 7 + 24 = 169.
    m_checkBoxButton->setGeometry(
        widgetRectForFrame(platform::rectIntegral(platform::Rect(t - 7 + (w - t) / 2, height() / 2.0 - 12, 16, 24))));
}

void BoolValueEditor::valueInTargetDidChange()
{
    if (m_checkBoxButton)
        m_checkBoxButton->setChecked(targetValue().boolValue());
}

void BoolValueEditor::checkBoxButtonChanged()
{
    if (!m_checkBoxButton)
        return;
    const bool newValue = m_checkBoxButton->isChecked();
    const bool oldValue = targetValue().boolValue();
    // The change as the low byte of the difference: YES whenever the value changed.
    const bool changed = static_cast<std::uint8_t>(int(newValue) - int(oldValue)) != 0;
    writeValueAndCompleteCommonEditingSteps(Value(newValue), Value(changed));
}

void BoolValueEditor::setEnable(bool enabled)
{
    if (m_checkBoxButton)
        m_checkBoxButton->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void BoolValueEditor::teardown()
{
    if (m_checkBoxButton)
        QObject::disconnect(m_checkBoxButton, nullptr, this, nullptr);
    m_checkBoxButton = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
