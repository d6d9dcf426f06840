#pragma once

// The scroller of the accelerated view: a QScrollBar that shows the Qt-free scroller state of
// its view. In the overlay style it paints only its knob (dark knob) and fades out as the state
// says; otherwise the style draws it. Presses on the track page by one knob proportion and knob
// drags move the value, both reported to the state's action (the view scrolls).

#include "core/canvas/OverlayScrollerState.h"

#include <QScrollBar>

#include <memory>

class QTimer;

class OverlayScroller : public QScrollBar
{
public:
    OverlayScroller(std::shared_ptr<OverlayScrollerState> state, QWidget* parent);
    ~OverlayScroller() override;

    const std::shared_ptr<OverlayScrollerState>& state() const { return m_state; }
    // Copies the state's knob, visibility and enabled flag; `parentHeight` flips the y-up frame.
    void syncFromState(double parentHeight);
    // The knob rectangle in widget coordinates.
    QRectF knobRect() const;
    // What a press at a widget point hits.
    OverlayScrollerState::HitPart hitPartAt(const QPointF& point) const;
    // The opacity it paints with now.
    double currentOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double length() const;
    void updateFadeTimer();

    std::shared_ptr<OverlayScrollerState> m_state;
    QTimer* m_fadeTimer = nullptr;
    bool m_draggingKnob = false;
    double m_dragGrabOffset = 0;
};
