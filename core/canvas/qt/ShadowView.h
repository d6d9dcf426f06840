#pragma once

// A soft edge shadow: a gradient from black at the shadow's opacity to clear, or one of the
// pre-drawn partial shadow images, dimmed while its window is inactive. Changes of type,
// direction and opacity fade over the animation duration (never the first one, never a
// window-state change). What it shows is decided by ShadowViewModel.

#include "core/canvas/ShadowViewModel.h"

#include <QImage>
#include <QWidget>

class QVariantAnimation;

class ShadowView : public QWidget
{
public:
    explicit ShadowView(QWidget* parent = nullptr);
    ~ShadowView() override;

    const ShadowViewModel& model() const { return m_model; }
    void setType(std::int32_t type);
    void setDirection(std::int32_t direction);
    void setShadowOpacity(double opacity);
    void setAnimationDuration(double duration) { m_model.setAnimationDuration(duration); }
    // The opacity it paints with now (follows the model, through the animation).
    double displayedOpacity() const { return m_displayedOpacity; }
    // The image it shows for types 1 to 3 (null when the resource is missing).
    const QImage& shownImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window's activation changes reach the shadow through its window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    bool windowIsMain() const;

    ShadowViewModel m_model;
    QImage m_image;
    std::string m_imageName;
    double m_displayedOpacity = 0.0;
    QWidget* m_watchedWindow = nullptr;
    QVariantAnimation* m_animation = nullptr;
};
