/*
 * Maps a value from 0 to 1 onto whole slider steps and passes the handle's press and release to
 * optional callbacks.
 */
#include "app/panels/NSBeginEndSlider.h"

#include <algorithm>
#include <cmath>

NSBeginEndSlider::NSBeginEndSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, kSteps);
    setTracking(true);
    connect(this, &QSlider::sliderPressed, this, [this] {
        if (m_beginAction)
            m_beginAction();
    });
    connect(this, &QSlider::sliderReleased, this, [this] {
        if (m_endAction)
            m_endAction();
    });
}

void NSBeginEndSlider::setDoubleValue(double value)
{
    // NaN would pass through std::clamp unchanged; infinity also becomes 0, not 1.
    if (!std::isfinite(value))
        value = 0;
    setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * kSteps)));
}
