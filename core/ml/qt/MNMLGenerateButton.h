#pragma once

// The image-generation sheet's generate button: a rounded push button drawn by itself, filled
// with the accent colour when it can be used (lighter while pressed) and grey when disabled or
// in an inactive window. When it becomes enabled its title pops and a gloss stripe sweeps across
// it, once per change (only while "MNAnimateGUI" is on). Its action runs on a release inside it
// after a press on it; a disabled button never runs it. The look is MNMLGenerateButtonGeometry's.

#include "core/ml/showcase/MNMLGenerateButtonGeometry.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class MNMLGenerateButton : public QWidget
{
public:
    using Action = std::function<void(MNMLGenerateButton&)>;

    explicit MNMLGenerateButton(QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    void setAction(Action action) { m_action = std::move(action); }
    static QFont font();
    QSize sizeThatFits(QSize size) const;
    QSize sizeHint() const override { return sizeThatFits(QSize(1000, 1000)); }

    bool mouseIsDown() const { return m_mouseIsDown; }
    // The fill it draws with now, for the tests and pictures.
    QColor currentFillColor() const;
    // How often the title has popped since the button was made.
    int enablingAnimationCount() const { return m_enablingAnimationCount; }
    bool popAnimationIsRunning() const { return m_pop && m_pop->state() == QAbstractAnimation::Running; }
    void showGlossyFlashAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateLook();
    QVariantAnimation* startAnimation(double seconds, std::optional<double>& time);

    QString m_title;
    Action m_action;
    bool m_mouseIsDown = false;
    bool m_needsAnimationForEnabledOnUpdate = false;
    int m_enablingAnimationCount = 0;
    QPointer<QVariantAnimation> m_pop;
    QPointer<QVariantAnimation> m_gloss;
    std::optional<double> m_popTime;
    std::optional<double> m_glossTime;
};
