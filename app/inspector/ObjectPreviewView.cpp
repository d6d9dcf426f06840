/*
 * Paints a rendering of one object over a rounded background and keeps the image between paints.
 * Rendering happens only inside paintEvent: changing the object or asking for an update just drops
 * the image and schedules a repaint. A changed view size is noticed there too, by comparing it
 * with the size the image was made for.
 */
#include "app/inspector/ObjectPreviewView.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

ObjectPreviewView::ObjectPreviewView(QWidget* parent) : QWidget(parent) {}

ObjectPreviewView::~ObjectPreviewView() = default;

void ObjectPreviewView::setObjectToPreview(const std::shared_ptr<MNBaseObject>& object)
{
    // Setting the same object again keeps the image, so a change inside that object needs
    // updatePreview to show.
    if (object == m_objectToPreview)
        return;
    m_cachedImage = QImage();
    m_objectToPreview = object;
    updatePreview();
}

void ObjectPreviewView::updatePreview()
{
    m_cachedImage = QImage();
    update();
}

void ObjectPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = window() && window()->isActiveWindow();
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance();
    QColor background = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    background.setAlphaF(active ? 0.075 : 0.05);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(rounded, background);
    if (!m_objectToPreview)
        return;
    if (!m_cachedImage.isNull() && m_cachedImageUsedBoundsSize != size())
        m_cachedImage = QImage();
    if (m_cachedImage.isNull()) {
        const double scale = devicePixelRatioF();
        // Leaves 40 points in each direction: a view of 200 by 100 allows 160 by 60. Views smaller
        // than the margin give 0, not a negative size.
        const platform::Size maximum(std::max(0, width() - 40), std::max(0, height() - 40));
        ++m_renderCount;
        auto preview = MNCompositor::
            imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                m_objectToPreview, maximum, scale, false, true, std::nullopt);
        // Nothing is kept in this case, so the next paint renders again and renderCount rises each
        // time.
        if (!preview)
            return; // renders to nothing: only the background
        m_cachedImage = MNQtColor::qImage(preview->createCGImageRef());
        preview->teardown();
        if (m_cachedImage.isNull())
            return;
        m_cachedImageUsedBoundsSize = size();
    }
    // At its pixel size when that fits, else scaled down to fit, centred on whole points.
    const platform::Rect fitted = HVGeometryHelper::fittedRectInBoundsSize(
        platform::Rect(0, 0, width(), height()),
        platform::Size(m_cachedImage.width() / devicePixelRatioF(), m_cachedImage.height() / devicePixelRatioF()));
    // The fitted rectangle is measured from the bottom, while Qt measures from the top. In a view
    // 100 high, a rectangle at 10 with height 40 gets its top edge at 50. Rounding keeps the image
    // edges off fractional positions, which would blur them.
    const QRectF target(std::round(fitted.origin.x), std::round(height() - fitted.origin.y - fitted.size.height),
                        std::round(fitted.size.width), std::round(fitted.size.height));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_cachedImage);
}
