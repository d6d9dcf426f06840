#include "core/canvas/qt/MNAcceleratedContextViewWidget.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/qt/OverlayScroller.h"

#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include <QPainter>
#include <QPaintEvent>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

MNAcceleratedContextViewWidget::MNAcceleratedContextViewWidget(std::shared_ptr<MNAcceleratedContextView> view,
                                                               QWidget* parent)
    : QWidget(parent), m_view(std::move(view))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::WheelFocus);
    m_liveResizeEndTimer = new QTimer(this);
    m_liveResizeEndTimer->setSingleShot(true);
    m_liveResizeEndTimer->setInterval(kLiveResizeEndDelayMilliseconds);
    connect(m_liveResizeEndTimer, &QTimer::timeout, this, [this] {
        if (m_view && m_view->viewIsLiveResizing())
            m_view->viewDidEndLiveResize();
    });
    if (!m_view)
        return;
    m_view->setHost(this);
    if (m_view->verticalScroller())
        m_verticalScroller = new OverlayScroller(m_view->verticalScroller(), this);
    if (m_view->horizontalScroller())
        m_horizontalScroller = new OverlayScroller(m_view->horizontalScroller(), this);
    m_view->setFrameSize(platform::Size(width(), height()));
    acceleratedContextViewScrollersDidChange();
}

MNAcceleratedContextViewWidget::~MNAcceleratedContextViewWidget()
{
    if (m_view) {
        m_view->setHost(nullptr);
        m_view->teardown();
    }
}

void MNAcceleratedContextViewWidget::acceleratedContextViewDidPresentDrawable(platform::gpu::Drawable& drawable)
{
    // The view keeps the presented drawable; take a counted reference to it.
    auto surface = m_view && m_view->innerMTKView() ? m_view->innerMTKView()->metalView() : nullptr;
    std::shared_ptr<platform::gpu::Drawable> shown =
        surface && surface->lastPresentedDrawable().get() == &drawable ? surface->lastPresentedDrawable() : nullptr;
    if (!shown)
        return;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, shown] { showPresentedDrawable(shown); }, Qt::QueuedConnection);
        return;
    }
    showPresentedDrawable(std::move(shown));
}

void MNAcceleratedContextViewWidget::showPresentedDrawable(std::shared_ptr<platform::gpu::Drawable> drawable)
{
    const auto& texture = drawable->texture();
    if (!texture || texture->sampleCount() != 1)
        return;
    m_shownDrawable = std::move(drawable);
    // Premultiplied BGRA in little-endian words is Qt's premultiplied ARGB32: no conversion.
    m_frameImage = QImage(texture->bytes(), static_cast<int>(texture->width()), static_cast<int>(texture->height()),
                          static_cast<qsizetype>(texture->bytesPerRow()), QImage::Format_ARGB32_Premultiplied);
    m_frameImage.setDevicePixelRatio(m_view ? m_view->contentsScale() : 1.0);
    // Inside a paint the blit that follows shows it; elsewhere "draw now" shows it now.
    if (!m_isPainting && isVisible())
        repaint();
}

void MNAcceleratedContextViewWidget::acceleratedContextViewScrollersDidChange()
{
    for (OverlayScroller* scroller : {m_horizontalScroller, m_verticalScroller})
        if (scroller)
            scroller->syncFromState(height());
}

void MNAcceleratedContextViewWidget::paintEvent(QPaintEvent* event)
{
    m_isPainting = true;
    ++m_paintCount;
    checkDevicePixelRatio();
    if (m_view)
        m_view->displayIfNeeded();
    QPainter painter(this);
    if (m_frameImage.isNull()) {
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
    } else if (m_presentationScale == 1 && m_presentationOpacity >= 1) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawFrameImageInBands(painter);
    } else {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setOpacity(std::clamp(m_presentationOpacity, 0.0, 1.0));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(m_presentationScale, m_presentationScale);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.drawImage(QPointF(0, 0), m_frameImage);
    }
    m_isPainting = false;
}

void MNAcceleratedContextViewWidget::drawFrameImageInBands(QPainter& painter) const
{
    // Qt's raster engine gives a copy of more than about a hundred rows to its thread pool, 64
    // rows a thread: waking them costs more processor time than copying the frame here. The
    // frame goes in bands of at most 64 rows instead, each a whole number of points high so that
    // the bands meet on device pixels. A ratio that is no whole number keeps the single copy, and
    // so does a frame of more than a million pixels: there the pool's threads shorten the copy
    // (several milliseconds alone) more than their waking costs, and a drag's frame needs the wall
    // time.
    constexpr qsizetype kMostPixelsCopiedAlone = 1024 * 1024;
    const double ratio = m_frameImage.devicePixelRatio();
    const int wholeRatio = int(std::lround(ratio));
    if (wholeRatio < 1 || wholeRatio > 64 || ratio != double(wholeRatio) ||
        qsizetype(m_frameImage.width()) * m_frameImage.height() > kMostPixelsCopiedAlone) {
        painter.drawImage(QPointF(0, 0), m_frameImage);
        return;
    }
    const int band = 64 / wholeRatio * wholeRatio;
    const int rows = m_frameImage.height();
    for (int row = 0; row < rows; row += band) {
        const int height = std::min(band, rows - row);
        painter.drawImage(QPointF(0, row / wholeRatio), m_frameImage, QRectF(0, row, m_frameImage.width(), height));
    }
}

void MNAcceleratedContextViewWidget::setPresentationScaleAndOpacity(double scale, double opacity)
{
    // A scale that is no number or not positive would draw nothing or everything mirrored.
    m_presentationScale = std::isfinite(scale) && scale > 0 ? scale : 1;
    m_presentationOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1;
    update();
}

void MNAcceleratedContextViewWidget::checkDevicePixelRatio()
{
    if (m_view && devicePixelRatioF() != m_view->backingContentsScaleFactor())
        m_view->setBackingContentsScaleFactor(devicePixelRatioF());
}

void MNAcceleratedContextViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_view)
        return;
    if (isVisible()) {
        if (!m_view->viewIsLiveResizing())
            m_view->viewWillStartLiveResize();
        m_liveResizeEndTimer->start();
    }
    m_view->setFrameSize(platform::Size(width(), height()));
    acceleratedContextViewScrollersDidChange();
}

void MNAcceleratedContextViewWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchWindowScreen();
    if (!m_view)
        return;
    m_view->setIsInWindow(true);
    m_view->setBackingContentsScaleFactor(devicePixelRatioF());
    m_view->setFrameSize(platform::Size(width(), height()));
    // Drawn at the paint that follows, with whatever else showing the window changes.
    m_view->needsRedisplay();
}

void MNAcceleratedContextViewWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_view)
        m_view->setIsInWindow(false);
}

void MNAcceleratedContextViewWidget::watchWindowScreen()
{
    QWindow* handle = window() ? window()->windowHandle() : nullptr;
    if (m_watchingScreen || !handle)
        return;
    m_watchingScreen = true;
    connect(handle, &QWindow::screenChanged, this, [this](QScreen*) {
        checkDevicePixelRatio();
        update();
    });
}

void MNAcceleratedContextViewWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_view) {
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull())
        m_view->scrollWheel(pixels.x(), pixels.y(), true);
    else
        m_view->scrollWheel(event->angleDelta().x() / 120.0, event->angleDelta().y() / 120.0, false);
    event->accept();
}
