#pragma once

// A horizontal slider with values 0 to 1 that tells when the user starts and stops dragging.

#include <QSlider>

#include <functional>

class NSBeginEndSlider : public QSlider {
public:
    explicit NSBeginEndSlider(QWidget* parent = nullptr);

    double doubleValue() const { return value() / double(kSteps); }
    void setDoubleValue(double value);
    void setBeginAction(std::function<void()> action) { m_beginAction = std::move(action); }
    void setEndAction(std::function<void()> action) { m_endAction = std::move(action); }

    static constexpr int kSteps = 10000;

private:
    std::function<void()> m_beginAction;
    std::function<void()> m_endAction;
};
