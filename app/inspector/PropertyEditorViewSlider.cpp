/*
 * Maps a float range onto 10000 integer steps and back. User moves arrive through valueChanged,
 * which turns the step into m_value before the action runs, so the action can read floatValue.
 * Values from code enter through setFloatValue, which moves the knob without calling the action.
 */
#include "app/inspector/PropertyEditorViewSlider.h"

#include <algorithm>
#include <cmath>

PropertyEditorViewSlider::PropertyEditorViewSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, kSteps);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QSlider::sliderPressed, this, [this] {
        if (m_begin)
            m_begin();
    });
    connect(this, &QSlider::sliderReleased, this, [this] {
        // Without tracking the value is set after the release: the end waits for it.
        if (sliderPosition() != value())
            m_endPending = true;
        else if (m_end)
            m_end();
    });
    // valueChanged follows the knob while tracking; without tracking only the release counts.
    connect(this, &QSlider::valueChanged, this, [this](int step) {
        // setFloatValue moves the knob too; passing on here would replace its exact value with the
        // step's rounded one.
        if (m_settingFromOutside)
            return;
        m_value = floatValueForStep(step);
        if (m_valueChanged)
            m_valueChanged();
        if (m_endPending) {
            m_endPending = false;
            if (m_end)
                m_end();
        }
    });
}

// The maximum is applied last, so it wins over a larger minimum: 3 in a range of 5 to 2 becomes 5,
// then 2.
float PropertyEditorViewSlider::heldInRange(float value) const
{
    if (!std::isfinite(value))
        value = m_minimum;
    return std::min(std::max(value, m_minimum), m_maximum);
}

void PropertyEditorViewSlider::setMinimumAndMaximum(float minimum, float maximum)
{
    m_minimum = std::isfinite(minimum) ? minimum : 0.0f;
    m_maximum = std::isfinite(maximum) ? maximum : 0.0f;
    setFloatValue(m_value);
}

float PropertyEditorViewSlider::floatValueForStep(int step) const
{
    if (m_maximum <= m_minimum)
        return m_maximum;
    const double fraction = double(std::clamp(step, 0, kSteps)) / kSteps;
    // With a range of 2 to 6, step 2500 is a fraction of 0.25 and gives 3; stepForFloatValue(3)
    // gives 2500 again.
    return heldInRange(static_cast<float>(m_minimum + fraction * (double(m_maximum) - m_minimum)));
}

int PropertyEditorViewSlider::stepForFloatValue(float value) const
{
    if (m_maximum <= m_minimum)
        return kSteps;
    const double fraction = (double(heldInRange(value)) - m_minimum) / (double(m_maximum) - m_minimum);
    return int(std::lround(std::clamp(fraction, 0.0, 1.0) * kSteps));
}

void PropertyEditorViewSlider::setFloatValue(float value)
{
    m_value = heldInRange(value);
    // setValue emits valueChanged before it returns, so the flag needs to cover just this call.
    m_settingFromOutside = true;
    setValue(stepForFloatValue(m_value));
    m_settingFromOutside = false;
}
