#pragma once

// The slider of the slider editor: a horizontal QSlider over an integer range of steps that
// carries a float value between a minimum and a maximum. The value set from outside is kept
// exactly (not rounded to a step) until the user moves the knob. It tells when a drag begins
// and ends.

#include <QSlider>

#include <functional>

class PropertyEditorViewSlider : public QSlider {
public:
    static constexpr int kSteps = 10000;

    explicit PropertyEditorViewSlider(QWidget* parent = nullptr);

    // A minimum above the maximum holds every value at the maximum.
    void setMinimumAndMaximum(float minimum, float maximum);
    float minimumValue() const { return m_minimum; }
    float maximumValue() const { return m_maximum; }
    // Held within the range; a value that is no number takes the minimum.
    void setFloatValue(float value);
    float floatValue() const { return m_value; }
    // The float value of an integer step.
    float floatValueForStep(int step) const;
    // The step a float value shows at.
    int stepForFloatValue(float value) const;

    // Called with the new value whenever the user moves the knob (while dragging only when
    // tracking is on, else on release).
    void setValueChangedAction(std::function<void()> action) { m_valueChanged = std::move(action); }
    void setBeginAction(std::function<void()> action) { m_begin = std::move(action); }
    void setEndAction(std::function<void()> action) { m_end = std::move(action); }

private:
    float heldInRange(float value) const;

    float m_minimum = 0;
    float m_maximum = 1;
    float m_value = 0;
    bool m_settingFromOutside = false;
    bool m_endPending = false;
    std::function<void()> m_valueChanged;
    std::function<void()> m_begin;
    std::function<void()> m_end;
};
