#pragma once

// The Qt widget that hosts an accelerated view. It is opaque and has no system background:
// every paint only blits the last presented frame, whose bytes (premultiplied BGRA, the
// device's drawable) are wrapped as a QImage without copying, at widget size times the device
// pixel ratio with that ratio set. A frame is drawn by the view ("draw now") and then
// repainted at once. A frame due when the widget paints (after a resize, a change of pixel
// ratio, being shown) is drawn first: the several resizes of laying out a window give one frame,
// drawn before the window shows, not one each.
//
// It forwards the window system's events to the view: size (a live resize ends 200 ms after
// the last resize event), the device pixel ratio (Qt 6.4 has no event for a ratio change: the
// window's screen changes are watched and the ratio compared at paint time), being shown,
// wheel events, and it shows the view's two scrollers.

#include "core/canvas/MNAcceleratedContextViewHost.h"

#include <QImage>
#include <QWidget>

#include <memory>

class MNAcceleratedContextView;
class OverlayScroller;
class QPainter;
class QTimer;

namespace platform::gpu {
class Drawable;
}

class MNAcceleratedContextViewWidget : public QWidget, public MNAcceleratedContextViewHost
{
public:
    static constexpr int kLiveResizeEndDelayMilliseconds = 200;
    static constexpr double kScrollerWidth = 11.0;

    // Takes the view over: it is torn down with the widget.
    explicit MNAcceleratedContextViewWidget(std::shared_ptr<MNAcceleratedContextView> view, QWidget* parent = nullptr);
    ~MNAcceleratedContextViewWidget() override;

    const std::shared_ptr<MNAcceleratedContextView>& view() const { return m_view; }
    // The frame shown now (shares the drawable's bytes); null before the first frame.
    const QImage& frameImage() const { return m_frameImage; }
    OverlayScroller* horizontalScroller() const { return m_horizontalScroller; }
    OverlayScroller* verticalScroller() const { return m_verticalScroller; }
    int paintCount() const { return m_paintCount; }
    // Draws the frame scaled about the widget's centre and faded, over the window colour (a
    // result popping in); 1 and 1 draw it as it is.
    void setPresentationScaleAndOpacity(double scale, double opacity);
    double presentationScale() const { return m_presentationScale; }
    double presentationOpacity() const { return m_presentationOpacity; }

    // --- MNAcceleratedContextViewHost
    void acceleratedContextViewDidPresentDrawable(platform::gpu::Drawable& drawable) override;
    void acceleratedContextViewScrollersDidChange() override;
    double acceleratedContextViewScrollerWidth() const override { return kScrollerWidth; }
    bool acceleratedContextViewPrefersOverlayScrollers() const override { return true; }
    // Qt paints a shown widget after every resize and before it shows the window again.
    bool acceleratedContextViewDrawsDueFrameBeforeShowing() const override { return isVisible(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showPresentedDrawable(std::shared_ptr<platform::gpu::Drawable> drawable);
    void watchWindowScreen();
    void checkDevicePixelRatio();
    void drawFrameImageInBands(QPainter& painter) const;

    std::shared_ptr<MNAcceleratedContextView> m_view;
    std::shared_ptr<platform::gpu::Drawable> m_shownDrawable;
    QImage m_frameImage;
    OverlayScroller* m_horizontalScroller = nullptr;
    OverlayScroller* m_verticalScroller = nullptr;
    QTimer* m_liveResizeEndTimer = nullptr;
    bool m_isPainting = false;
    double m_presentationScale = 1;
    double m_presentationOpacity = 1;
    bool m_watchingScreen = false;
    int m_paintCount = 0;
};
