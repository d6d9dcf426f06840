/*
 * Mirrors a shared scroller state into a QScrollBar and turns mouse input back into actions on
 * that state. syncFromState() brings geometry, range and visibility over. Painting, hit testing
 * and dragging all use knobRect(), which is computed from the state and not from the scroll bar's
 * own value, so they agree on where the knob is. A timer repaints the widget while the state
 * reports a running fade.
 */
#include "core/canvas/qt/OverlayScroller.h"

#include "core/canvas/qt/MNQtGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Whole steps that stand for the state's value from 0 to 1, so 0.25 becomes 2500.
constexpr int kValueRange = 10000;
constexpr double kMinimumKnobLength = 18.0;
constexpr double kKnobInset = 2.0;

} // namespace

// The base class is initialised first, so it still reads the pointer before it is moved into
// m_state. A null state gives a horizontal bar.
OverlayScroller::OverlayScroller(std::shared_ptr<OverlayScrollerState> state, QWidget* parent)
    : QScrollBar(state && state->isVertical() ? Qt::Vertical : Qt::Horizontal, parent), m_state(std::move(state))
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    m_fadeTimer = new QTimer(this);
    // About 60 repaints a second while fading.
    m_fadeTimer->setInterval(16);
    connect(m_fadeTimer, &QTimer::timeout, this, [this] {
        update();
        updateFadeTimer();
    });
}

OverlayScroller::~OverlayScroller() = default;

void OverlayScroller::syncFromState(double parentHeight)
{
    if (!m_state)
        return;
    const QRectF frame = MNQtGeometry::flipRect(m_state->frame(), parentHeight);
    const QRect rounded = frame.toRect();
    if (geometry() != rounded)
        setGeometry(rounded);
    // The style's own drawing (legacy look) reads the range: proportion = page / (range + page).
    const double proportion = std::clamp(m_state->knobProportion(), 0.0, 1.0);
    // The proportion formula solved for page: 0.2 gives 10000 * 0.2 / 0.8 = 2500, and 2500 / 12500
    // is 0.2 again. A proportion of 1 would divide by zero, so it gets a fixed page.
    const int page = proportion >= 1.0 ? kValueRange : static_cast<int>(std::lround(kValueRange * proportion / (1.0 - proportion)));
    // Copying the state must not look like a user's scroll to whoever listens to this bar's value.
    blockSignals(true);
    setRange(0, kValueRange);
    setPageStep(std::max(page, 1));
    setValue(static_cast<int>(std::lround(std::clamp(m_state->doubleValue(), 0.0, 1.0) * kValueRange)));
    blockSignals(false);
    setEnabled(m_state->isEnabled());
    setVisible(!m_state->isHidden());
    if (m_state->needsDisplay()) {
        m_state->clearNeedsDisplay();
        update();
    }
    updateFadeTimer();
}

double OverlayScroller::length() const
{
    return orientation() == Qt::Vertical ? height() : width();
}

QRectF OverlayScroller::knobRect() const
{
    if (!m_state)
        return {};
    const double total = length() - 2 * kKnobInset;
    // The inner minimum keeps the lower bound from passing the upper one on a very short track. On
    // a bar 104 long the track is 100, and a proportion of 0.1 gives 10, which is raised to 18.
    const double knob = std::clamp(total * m_state->knobProportion(), std::min(kMinimumKnobLength, total), total);
    // The value spreads over what the knob leaves free: with a track of 100 and a knob of 18, a
    // value of 0.5 starts the knob at 2 + 82 * 0.5 = 43.
    const double position = kKnobInset + (total - knob) * std::clamp(m_state->doubleValue(), 0.0, 1.0);
    const double thickness = (orientation() == Qt::Vertical ? width() : height()) - 2 * kKnobInset;
    if (orientation() == Qt::Vertical)
        return QRectF(kKnobInset, position, thickness, knob);
    return QRectF(position, kKnobInset, knob, thickness);
}

OverlayScrollerState::HitPart OverlayScroller::hitPartAt(const QPointF& point) const
{
    // Only the position along the bar counts, so a press in the narrow margin beside the knob
    // still hits it. Both knob ends belong to the knob.
    const QRectF knob = knobRect();
    const double along = orientation() == Qt::Vertical ? point.y() : point.x();
    const double start = orientation() == Qt::Vertical ? knob.top() : knob.left();
    const double end = orientation() == Qt::Vertical ? knob.bottom() : knob.right();
    if (along < start)
        return OverlayScrollerState::kHitPartDecrementPage;
    if (along > end)
        return OverlayScrollerState::kHitPartIncrementPage;
    return OverlayScrollerState::kHitPartKnob;
}

double OverlayScroller::currentOpacity() const
{
    return m_state ? m_state->opacityAtTime(OverlayScrollerState::now()) : 1.0;
}

// Call this after anything that may begin or cancel a fade. The timer's own timeout calls it as
// well, which stops the timer once the opacity reaches 0.
void OverlayScroller::updateFadeTimer()
{
    const bool fading = m_state && m_state->fadeOutBeginTime() && currentOpacity() > 0.0;
    if (fading && !m_fadeTimer->isActive())
        m_fadeTimer->start();
    else if (!fading && m_fadeTimer->isActive())
        m_fadeTimer->stop();
}

void OverlayScroller::paintEvent(QPaintEvent* event)
{
    if (!m_state || !m_state->drawsOnlyKnob()) {
        QScrollBar::paintEvent(event);
        return;
    }
    const double opacity = currentOpacity();
    if (opacity <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const QRectF knob = knobRect();
    // Half the shorter side gives the knob fully round ends.
    const double radius = std::min(knob.width(), knob.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(knob, radius, radius);
    // The dark knob: readable over light content, with a light rim over dark content.
    painter.fillPath(path, QColor(0, 0, 0, 128));
    painter.setPen(QPen(QColor(255, 255, 255, 96), 1.0));
    painter.drawPath(path);
}

void OverlayScroller::mousePressEvent(QMouseEvent* event)
{
    if (!m_state || event->button() != Qt::LeftButton || !m_state->isEnabled()) {
        event->ignore();
        return;
    }
    m_state->forceShow();
    const auto part = hitPartAt(event->position());
    if (part == OverlayScrollerState::kHitPartKnob) {
        const QRectF knob = knobRect();
        m_draggingKnob = true;
        // Remembers how far into the knob the press was, so the knob does not jump to the pointer
        // when the drag starts.
        m_dragGrabOffset = orientation() == Qt::Vertical ? event->position().y() - knob.top()
                                                         : event->position().x() - knob.left();
    } else {
        m_state->performActionForHitPart(part);
    }
    update();
    event->accept();
}

void OverlayScroller::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_draggingKnob || !m_state) {
        event->ignore();
        return;
    }
    const QRectF knob = knobRect();
    const double knobLength = orientation() == Qt::Vertical ? knob.height() : knob.width();
    // The inverse of the position in knobRect(). On a bar 104 long with a knob of 20, travel is
    // 80; a pointer at 52 that grabbed the knob 10 in gives 52 - 10 - 2 = 40, a value of 0.5. A
    // knob that fills the track has no travel and reports 0.
    const double travel = length() - 2 * kKnobInset - knobLength;
    const double along = (orientation() == Qt::Vertical ? event->position().y() : event->position().x()) -
                         m_dragGrabOffset - kKnobInset;
    const double value = travel > 0 ? std::clamp(along / travel, 0.0, 1.0) : 0.0;
    m_state->performActionForHitPart(OverlayScrollerState::kHitPartKnob, value);
    update();
    event->accept();
}

void OverlayScroller::mouseReleaseEvent(QMouseEvent* event)
{
    m_draggingKnob = false;
    if (m_state)
        m_state->checkIfShouldFadeOut(OverlayScrollerState::now());
    // Must follow the state's check, because it reads the fade begin time that the check may have
    // set.
    updateFadeTimer();
    event->accept();
}

void OverlayScroller::enterEvent(QEnterEvent* event)
{
    if (m_state)
        m_state->mouseEntered();
    update();
    updateFadeTimer();
    QScrollBar::enterEvent(event);
}

void OverlayScroller::leaveEvent(QEvent* event)
{
    if (m_state)
        m_state->mouseExited();
    update();
    updateFadeTimer();
    QScrollBar::leaveEvent(event);
}

void OverlayScroller::wheelEvent(QWheelEvent* event)
{
    // The view scrolls itself.
    event->ignore();
}
