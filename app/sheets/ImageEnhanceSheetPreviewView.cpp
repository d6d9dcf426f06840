/*
 * Draws the enhanced picture fitted into the view, with a loupe near the pointer that shows the
 * original on its left half and the result on its right. Controller changes arrive through update,
 * which fetches both images, and pointer events store a position; both paths end in
 * updateOverlayView, which creates, moves or deletes the loupe. The geometry is kept in free
 * functions that depend only on their arguments and constants. The loupe reads the images from the
 * preview when it paints and keeps none itself.
 */
#include "app/sheets/ImageEnhanceSheetPreviewView.h"

#include "app/sheets/ImageEnhanceSheet.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/ml/enhance/MNImageEnhanceController.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNImageDescriptor.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ImageEnhanceSheetLoupeRules {

// The loupe normally sits 20 pixels right of and below the pointer and flips on each axis
// separately. In a view 950 wide, a pointer at x 600 would need 1020, so the loupe starts at 180
// instead.
QRect frameForPointer(QPoint pointer, QSize bounds)
{
    int x = pointer.x() + 20;
    int y = pointer.y() + 20;
    if (bounds.width() < pointer.x() + 420)
        x = pointer.x() - 420;
    // The room below the pointer, counted from the bottom edge.
    if (bounds.height() - pointer.y() - 20 < kHeight)
        y = pointer.y() - 20 - kHeight;
    return QRect(x, y, kWidth, kHeight);
}

platform::Point pointInOriginalImage(QPoint pointer, QRectF imageRect, QSize originalSize)
{
    // An empty rectangle, as when there is no result, would lead to a division by zero below; the
    // negated test catches NaN too.
    if (!(imageRect.width() > 0) || !(imageRect.height() > 0))
        return platform::Point(0, 0);
    // With the picture drawn from x 8 and 400 wide, and an original 200 wide, a pointer at x 108
    // maps to 50. Points beside the picture map outside the original and are dealt with by the
    // clipping in regionAround.
    return platform::Point((pointer.x() - imageRect.x()) * originalSize.width() / imageRect.width(),
                           (pointer.y() - imageRect.y()) * originalSize.height() / imageRect.height());
}

// Returns the whole source pixels to draw and where they go in the loupe. For example, at a
// magnification of 4, a loupe 200 wide around x 50.5 covers 25.5 to 75.5, so pixels 25 to 75 are
// taken, 51 in all, and drawn from -2 to 202. The point then lands at 100, the centre.
Region regionAround(platform::Point point, QSize loupeSize, QSize originalSize)
{
    const double m = kMagnification;
    const double sx = point.x - loupeSize.width() / (2 * m), sy = point.y - loupeSize.height() / (2 * m);
    const double zw = loupeSize.width() / m, zh = loupeSize.height() / m;
    const int rx = int(std::floor(sx)), ry = int(std::floor(sy));
    const int rw = int(std::ceil(sx + zw)) - rx, rh = int(std::ceil(sy + zh)) - ry;
    const QRect full(rx, ry, rw, rh);
    // At the picture's edge only the existing pixels are kept. The destination is shifted by the
    // same amount, so they stay in place and the background fills the rest.
    const QRect clipped = full.intersected(QRect(QPoint(0, 0), originalSize));
    if (clipped.isEmpty())
        return {};
    // The region's first whole pixel sits left of and above the loupe's corner by the
    // sub-pixel part, so the point stays at the loupe's centre.
    const double x0 = -m * (sx - rx), y0 = -m * (sy - ry);
    return {clipped, QRectF(x0 + m * (clipped.x() - rx), y0 + m * (clipped.y() - ry), m * clipped.width(), m * clipped.height())};
}

} // namespace ImageEnhanceSheetLoupeRules

namespace Loupe = ImageEnhanceSheetLoupeRules;

// --- Loupe

ImageEnhanceSheetPreviewViewOverlayView::ImageEnhanceSheetPreviewViewOverlayView(ImageEnhanceSheetPreviewView* previewView)
    : QWidget(previewView), m_previewView(previewView)
{
    setObjectName("overlayView");
    // The pointer stays the preview's while the loupe lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageEnhanceSheetPreviewViewOverlayView::setPointInOriginalImage(platform::Point point)
{
    m_pointInOriginalImage = point;
    update();
}

void ImageEnhanceSheetPreviewViewOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    const QRectF bounds = rect();
    QPainterPath frame;
    frame.addRoundedRect(bounds.adjusted(1, 1, -1, -1), 4, 4);
    painter.save();
    // Without smoothing, the enlarged pixels keep hard edges, so the two halves can be compared
    // pixel by pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipPath(frame);
    painter.fillRect(bounds, MNQtColor::qColor(appearance->opaqueBackgroundColor()));
    if (m_previewView) {
        const QImage& original = m_previewView->originalImage();
        const QImage& result = m_previewView->resultImage();
        const auto region = Loupe::regionAround(m_pointInOriginalImage, size(), original.size());
        if (!original.isNull() && !result.isNull() && !region.source.isEmpty()) {
            painter.drawImage(region.destination, original, QRectF(region.source));
            // The result may be larger than the original. With a factor of 2, source pixels 25 to
            // 75 become 50 to 151, and the shared destination keeps both halves aligned.
            const double factor = double(result.width()) / original.width();
            const QRectF scaled(region.source.x() * factor, region.source.y() * factor, region.source.width() * factor,
                                region.source.height() * factor);
            // Intersecting keeps the rounded frame in force while limiting the result to the right
            // half.
            painter.setClipRect(QRectF(bounds.width() / 2, 0, bounds.width() / 2, bounds.height()), Qt::IntersectClip);
            painter.drawImage(region.destination, result, scaled);
        }
    }
    // Lifts the clip before the frame is stroked; otherwise the outer half of its line would be
    // cut off.
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(MNQtColor::qColor(appearance->lineArtworkColor(), 0.4), 2));
    painter.drawPath(frame);
    painter.setPen(QPen(MNQtColor::qColor(appearance->lineArtworkColor(), 0.3), 1));
    painter.drawLine(QPointF(bounds.width() / 2, 1), QPointF(bounds.width() / 2, bounds.height() - 1));
}

// --- Preview

ImageEnhanceSheetPreviewView::ImageEnhanceSheetPreviewView(ImageEnhanceSheet* sheet, QWidget* parent)
    : QWidget(parent), m_imageEnhanceSheet(sheet)
{
    setObjectName("previewView");
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

QRectF ImageEnhanceSheetPreviewView::imageRect() const
{
    if (m_resultImage.isNull())
        return {};
    // Leaves a margin of 8 pixels on each side; the lower bound of 0 keeps a tiny view from giving
    // a negative size.
    const platform::Rect inset(8, 8, std::max(0, width() - 16), std::max(0, height() - 16));
    const platform::Rect r = HVGeometryHelper::scaledRectInBoundsSize(inset, platform::Size(m_resultImage.width(), m_resultImage.height()));
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

// Both images are cleared first, so a missing descriptor can't leave an outdated picture. The
// qualified call below is needed because this method hides QWidget's, and a plain update() would
// recurse.
void ImageEnhanceSheetPreviewView::update()
{
    m_originalImage = {};
    m_resultImage = {};
    if (m_imageEnhanceSheet && m_imageEnhanceSheet->imageEnhanceController()) {
        const auto& controller = *m_imageEnhanceSheet->imageEnhanceController();
        if (controller.originalImageDescriptor())
            m_originalImage = MNQtColor::qImage(controller.originalImageDescriptor()->createCGImageRef());
        if (controller.resultImageDescriptor())
            m_resultImage = MNQtColor::qImage(controller.resultImageDescriptor()->createCGImageRef());
    }
    QWidget::update();
    updateOverlayView();
}

void ImageEnhanceSheetPreviewView::paintEvent(QPaintEvent*)
{
    if (m_resultImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(imageRect(), m_resultImage);
}

void ImageEnhanceSheetPreviewView::mouseMoveEvent(QMouseEvent* event)
{
    m_mousePositionForOverlayView = QPoint(int(std::round(event->position().x())), int(std::round(event->position().y())));
    updateOverlayView();
}

void ImageEnhanceSheetPreviewView::enterEvent(QEnterEvent* event)
{
    m_mousePositionForOverlayView = QPoint(int(std::round(event->position().x())), int(std::round(event->position().y())));
    updateOverlayView();
}

void ImageEnhanceSheetPreviewView::leaveEvent(QEvent*)
{
    m_mousePositionForOverlayView = kNoPosition;
    updateOverlayView();
}

void ImageEnhanceSheetPreviewView::updateOverlayView()
{
    const QPoint m = m_mousePositionForOverlayView;
    if (m.x() >= 0 && m.y() >= 0 && !m_overlayView && !m_resultImage.isNull()) {
        m_overlayView = new ImageEnhanceSheetPreviewViewOverlayView(this);
        m_overlayView->show();
    }
    // Deleting the loupe also clears the QPointer, so the next pointer event with a result at hand
    // creates a new one.
    if (m == kNoPosition || m_resultImage.isNull()) {
        if (m_overlayView)
            delete m_overlayView.data();
        return;
    }
    // A negative position other than kNoPosition, as in a drag beyond the edge, doesn't create a
    // loupe but still moves an existing one.
    if (!m_overlayView)
        return;
    m_overlayView->setGeometry(Loupe::frameForPointer(m, size()));
    m_overlayView->raise();
    m_overlayView->setPointInOriginalImage(Loupe::pointInOriginalImage(m, imageRect(), m_originalImage.size()));
}
