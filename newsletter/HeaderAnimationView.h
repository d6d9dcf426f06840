#pragma once

// The sign-up sheet's header: an envelope in the tint colour fades in, its top flap folds open,
// a sheet of paper with the logo rises out of it, and eight rings around it fade in one after
// another while small squares, circles and triangles orbit on them. Painted with QPainter from
// the small layer classes; a ticker repaints only while animations are on ("MNAnimateGUI").

#include "newsletter/HeaderAnimationGeometry.h"
#include "newsletter/HeaderAnimationLayers.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <optional>
#include <random>

class QVariantAnimation;

class HeaderAnimationView : public QWidget {
public:
    explicit HeaderAnimationView(QWidget* parent = nullptr);
    ~HeaderAnimationView() override;

    std::optional<newsletter::Rect> envelopeRect;
    void layout();
    void startEnvelopeAnimation();

    // --- What the layers hold (tests and the benchmark read them)
    const std::vector<std::unique_ptr<newsletter::HeaderAnimationViewRingLayer>>& ringLayers() const { return m_ringLayers; }
    bool envelopeAnimationAdded() const { return m_envelopeAnimationAdded; }
    const newsletter::AnimatedLayer& envelopeContainerLayer() const { return m_container; }
    const newsletter::AnimatedLayer& envelopeTopLayer() const { return m_topFlap; }
    const newsletter::AnimatedLayer& paperLayer() const { return m_paper; }
    newsletter::Rect largePaperFrame() const { return m_largePaperFrame; }
    newsletter::Rect smallPaperFrame() const { return m_smallPaperFrame; }
    QColor tint() const { return m_tint; }
    // Whether the palette counts as light (the window colour's lightness).
    bool isLightAppearance() const;
    // Applies the rings' opacity rule for the appearance.
    void applyRingOpacity();

    // The header's clock in seconds; a test may hold it still.
    double mediaTime() const;
    void setMediaTimeForTesting(std::optional<double> time) { m_fixedTime = time; }
    void setRandomSeedForTesting(unsigned seed) { m_random.seed(seed); }
    // Paints the scene at a moment of the header's clock into the painter.
    void paintScene(QPainter& painter, double time) const;
    bool isTicking() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupLayers();
    void paintEnvelope(QPainter& painter, double time) const;

    std::vector<std::unique_ptr<newsletter::HeaderAnimationViewRingLayer>> m_ringLayers;
    newsletter::AnimatedLayer m_container;
    newsletter::AnimatedLayer m_topFlap;
    newsletter::AnimatedLayer m_paper;
    newsletter::Rect m_largePaperFrame;
    newsletter::Rect m_smallPaperFrame;
    bool m_envelopeAnimationAdded = false;
    QColor m_tint;
    QImage m_logo;
    QElapsedTimer m_clock;
    std::optional<double> m_fixedTime;
    std::mt19937 m_random;
    QVariantAnimation* m_ticker = nullptr;
};
