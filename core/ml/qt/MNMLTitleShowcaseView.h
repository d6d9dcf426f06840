#pragma once

// The image-generation feature's animated title: eight tinted letter pictures laid out by
// MNMLTitleShowcaseGeometry, an order-in when it first comes into view and, while a picture is
// made, twelve dots that fly round the letters every five seconds while the overlay of letter
// seven spins. The tinted letters are made once per general tint and shared by every title of
// the process; a change of appearance re-tints them. Animations run only while the "MNAnimateGUI"
// preference is on; the repeating timer stops when the view leaves its window. Main thread only.

#include "core/ml/showcase/MNMLTitleShowcaseGeometry.h"

#include "platform/foundation/ObserverToken.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <cstdint>
#include <optional>

class MNMLTitleShowcaseView : public QWidget
{
public:
    explicit MNMLTitleShowcaseView(QWidget* parent = nullptr);
    ~MNMLTitleShowcaseView() override;

    // Views alive in the process; the last one to go releases the shared letters.
    static int aliveMNMLTitleShowcaseViews();
    // The general tint the shared letters were made for; none while no letters exist.
    static std::optional<std::int32_t> cachedImageRefsForTitleShowcaseLettersGeneralTint();
    // A shared tinted letter (1 ... 8), or the overlay of letter seven; null when missing.
    static QImage cachedLetterImage(int letter);
    static QImage cachedOverlayImage();

    void updateTitleArtworkLayers();
    void updateForChangedAppearance() { updateTitleArtworkLayers(); }
    QSize sizeThatFits(QSize size) const;
    QSize sizeHint() const override { return QSize(825, 200); }
    const MNMLTitleShowcaseGeometry::Layout& layout() const { return m_layout; }
    void layoutLayers();
    QRectF rectOfAllLetterLayers() const;

    void addOrderInAnimation();
    bool didAlreadyShownOrderInAnimationOnce() const { return m_didAlreadyShownOrderInAnimationOnce; }
    bool orderInAnimationIsRunning() const { return m_orderIn && m_orderIn->state() == QAbstractAnimation::Running; }

    void addProgressFlyingDecorationsAnimation();
    void animateProgressFlyingDecorations();
    void updateProgressFlyingDecorationsAnimationForChangedFrame();
    void stopProgressFlyingDecorationsAnimation();
    // 12 while the progress animation is on, else 0.
    int flyingDecorationCount() const { return m_flyingDecorationCount; }
    bool animationRepeatTimerIsActive() const { return m_animationRepeatTimer.isActive(); }
    bool flightIsRunning() const { return m_flight && m_flight->state() == QAbstractAnimation::Running; }
    // Puts the running flight (and spin) at a moment, for pictures of the animation.
    void showFlightAtTime(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    static bool animationsAreOn();
    void paintDots(class QPainter& painter, bool front) const;

    MNMLTitleShowcaseGeometry::Layout m_layout;
    bool m_didAlreadyShownOrderInAnimationOnce = false;
    int m_flyingDecorationCount = 0;
    QTimer m_animationRepeatTimer;
    QPointer<QVariantAnimation> m_orderIn;
    QPointer<QVariantAnimation> m_flight;
    std::optional<double> m_orderInTime;
    std::optional<double> m_flightTime;
    QPointer<QWidget> m_window;
    platform::ObserverToken m_appearanceObserver;
};
