/*
 * Shows the sheet's picture through its mask and turns mouse input into edits of the sheet's mask
 * model. createLayers fetches the picture, then updateForUpdatedMask rebuilds the masked and trial
 * images whenever the mask has to be shown anew; paintEvent only draws these cached images. Zoom
 * changes go through updateFrame, which resizes the widget, and rectForImage derives the picture's
 * place from that size for painting and for converting points. A gesture runs from handleMouseDown
 * over handleMouseDragged to handleMouseUp, with its state kept in members between events.
 * Positions are stored in view coordinates and converted to image coordinates when handed to the
 * model.
 */
#include "app/sheets/ImageMaskingSheetImageView.h"

#include "app/sheets/ImageMaskingSheet.h"
#include "app/sheets/ImageMaskingSheetViewRules.h"
#include "app/sheets/ImageMaskingSheetWidgets.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNImageSegmentationMaskGenerator.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace Rules = ImageMaskingSheetViewRules;

namespace {

platform::Point toPoint(QPointF p)
{
    return platform::Point(p.x(), p.y());
}

// The picture with each pixel's opacity multiplied by its mask byte (premultiplied, so every
// channel is).
QImage imageThroughMask(const QImage& image, const std::uint8_t* mask, int width, int height)
{
    // A deep copy, so the writes below leave the caller's picture untouched. With no mask, or one
    // of another size, the copy goes back unmasked.
    QImage out = image.copy();
    if (!mask || out.width() != width || out.height() != height)
        return out;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(out.scanLine(y));
        // The mask is read as tightly packed rows of width bytes, so callers must not pass one
        // with row padding.
        const std::uint8_t* m = mask + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const unsigned a = m[x];
            // 255 would give the same byte back, so fully visible pixels are skipped.
            if (a == 255)
                continue;
            // Four bytes per pixel are assumed; createLayers converts the picture to such a
            // format. Adding 127 rounds to nearest: a channel of 200 under mask 128 gives (25600 +
            // 127) / 255 = 100.
            std::uint8_t* p = row + 4 * x;
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
        }
    }
    return out;
}

// Red wherever the trial changes the mask, as opaque as the change is large.
QImage redDifference(const platform::Image& difference)
{
    // No difference gives a null image, which paintEvent and hasPreviewLayer take as no trial
    // showing.
    if (difference.isNull())
        return {};
    QImage out(difference.width(), difference.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < difference.height(); ++y) {
        const std::uint8_t* d = difference.data() + std::size_t(y) * difference.bytesPerRow();
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Red equals alpha because the format is premultiplied: a difference of 64 becomes pure
        // red at about a quarter of full opacity.
        for (int x = 0; x < difference.width(); ++x)
            row[x] = qRgba(d[x], 0, 0, d[x]);
    }
    return out;
}

} // namespace

ImageMaskingSheetImageView::ImageMaskingSheetImageView(ImageMaskingSheet* sheet, QScrollArea* scrollArea)
    : m_imageMaskingSheet(sheet), m_scrollArea(scrollArea)
{
    setObjectName("imageView");
    // Without tracking, moves with no button held would not arrive and the tool circle could not
    // follow the pointer.
    setMouseTracking(true);
    if (scrollArea)
        scrollArea->viewport()->installEventFilter(this);
    m_fadeIn = new QVariantAnimation(this);
    m_fadeIn->setObjectName("FadeIn");
    m_fadeIn->setDuration(1000);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setKeyValueAt(0.1, 1.0);
    m_fadeIn->setEndValue(0.2);
    // The last value stays in m_previewOpacity when the animation ends, so the trial remains
    // faintly visible until updateForUpdatedMask finds no difference any more.
    QObject::connect(m_fadeIn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_previewOpacity = value.toDouble();
        update();
    });
}

ImageMaskingSheetImageView::~ImageMaskingSheetImageView() = default;

// Cuts the ties to the sheet, which is held by plain pointer, so this has to run while the sheet
// still exists. Afterwards the mouse handlers return at their null check and paintEvent stops
// after the background, as m_image is null.
void ImageMaskingSheetImageView::teardown()
{
    if (m_scrollArea)
        m_scrollArea->viewport()->removeEventFilter(this);
    m_fadeIn->stop();
    m_image = {};
    m_maskedImage = {};
    m_previewImage = {};
    m_freehandPointValues.clear();
    m_imageMaskingSheet = nullptr;
}

platform::Size ImageMaskingSheetImageView::imageSize() const
{
    return m_image.isNull() ? platform::Size(0, 0) : platform::Size(m_image.width(), m_image.height());
}

// --- Zoom and frame

void ImageMaskingSheetImageView::setZoomFactor(double factor)
{
    // While m_alwaysZoomToFit is set, updateFrame replaces the factor with the fitted one, so a
    // caller that wants its own factor must switch fitting off first, as wheelEvent does.
    if (factor == m_zoomFactor)
        return;
    // The middle of the visible part is noted in unzoomed units before the factor changes.
    // Scrolled to 200 in a viewport 400 wide at zoom 2, the middle pixel 399 becomes 199.5; at
    // zoom 4 that is 798, so the bar goes to 598.
    QPointF centre;
    if (m_scrollArea) {
        const QRect visible(QPoint(m_scrollArea->horizontalScrollBar()->value(), m_scrollArea->verticalScrollBar()->value()),
                            m_scrollArea->viewport()->size());
        centre = QPointF(visible.center()) / m_zoomFactor;
    }
    m_zoomFactor = Rules::clampedZoomFactor(factor);
    updateFrame();
    if (m_imageMaskingSheet)
        m_imageMaskingSheet->updateZoomPopupButton();
    // Scrolling comes after updateFrame, because the bars clamp to a range that depends on the new
    // widget size.
    if (m_scrollArea)
        scrollSoThatPointIsAt(centre * m_zoomFactor, QPointF(m_scrollArea->viewport()->width() / 2.0, m_scrollArea->viewport()->height() / 2.0));
}

void ImageMaskingSheetImageView::setAlwaysZoomToFit(bool fit)
{
    if (fit == m_alwaysZoomToFit)
        return;
    // Switching fitting off keeps the last fitted factor, since updateFrame overwrites it only
    // while fitting is on.
    m_alwaysZoomToFit = fit;
    updateFrame();
    if (m_imageMaskingSheet)
        m_imageMaskingSheet->updateZoomPopupButton();
}

void ImageMaskingSheetImageView::updateFrame()
{
    const QSize visible = m_scrollArea ? m_scrollArea->viewport()->size() : size();
    const platform::Size visibleSize(visible.width(), visible.height());
    // The factor has to be settled before the frame size below is computed from it. With no
    // picture the old factor stays.
    if (m_alwaysZoomToFit && !m_image.isNull())
        m_zoomFactor = Rules::zoomToFitFactor(imageSize(), visibleSize);
    const platform::Size frame = Rules::frameSize(imageSize(), m_zoomFactor, visibleSize);
    // Rounded up so that a fractional frame is not cut at its right or bottom edge: 300.2 becomes
    // 301.
    resize(static_cast<int>(std::ceil(frame.width)), static_cast<int>(std::ceil(frame.height)));
    update();
}

QRectF ImageMaskingSheetImageView::rectForImage() const
{
    // Uses the widget's current size, so the result is right only once updateFrame has resized the
    // widget for the present zoom.
    const platform::Rect r = Rules::rectForImage(imageSize(), m_zoomFactor, platform::Rect(0, 0, width(), height()));
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

double ImageMaskingSheetImageView::scalingOfImage() const
{
    // View pixels per image pixel: a picture 1000 wide drawn 500 wide gives 0.5. With no picture
    // it is 1, which avoids dividing by zero.
    return m_image.isNull() ? 1 : rectForImage().width() / m_image.width();
}

platform::Point ImageMaskingSheetImageView::pointInViewToPointInImage(QPointF point) const
{
    const QRectF r = rectForImage();
    return Rules::pointInViewToPointInImage(toPoint(point), platform::Rect(r.x(), r.y(), r.width(), r.height()), imageSize());
}

void ImageMaskingSheetImageView::scrollSoThatPointIsAt(QPointF pointInView, QPointF pointInViewport)
{
    if (!m_scrollArea)
        return;
    // A bar's value is the content coordinate at the viewport's edge, so showing view point 900 at
    // viewport position 150 needs 750. The bars themselves clamp values outside their range.
    m_scrollArea->horizontalScrollBar()->setValue(static_cast<int>(std::lround(pointInView.x() - pointInViewport.x())));
    m_scrollArea->verticalScrollBar()->setValue(static_cast<int>(std::lround(pointInView.y() - pointInViewport.y())));
}

bool ImageMaskingSheetImageView::eventFilter(QObject* watched, QEvent* event)
{
    // Only listens: the base class's result is returned, so the viewport still handles its own
    // resize.
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        updateFrame();
    return QWidget::eventFilter(watched, event);
}

void ImageMaskingSheetImageView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // The scroll area scrolls; handed to it straight, so it does whether or not the event
        // would have travelled up to it.
        if (m_scrollArea)
            QApplication::sendEvent(m_scrollArea->viewport(), event);
        else
            event->ignore();
        return;
    }
    event->accept();
    // A fling's momentum does not zoom on.
    if (event->phase() == Qt::ScrollMomentum || !m_scrollArea)
        return;
    // Angles come in eighths of a degree. A usual wheel notch of 120 gives 15 and so a factor of 1
    // + 15 / 60 = 1.25; a notch the other way gives 0.75. Touchpads that report pixels use those
    // directly.
    const double delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 8.0 : event->pixelDelta().y();
    // The picture's rectangle and the pointer's place in the viewport are taken before zooming, as
    // both change once the widget is resized and scrolled.
    const QRectF before = rectForImage();
    const QPointF pointer = event->position();
    const QPointF inViewport = mapTo(m_scrollArea->viewport(), pointer);
    // Must be cleared before setZoomFactor, or updateFrame would fit the picture again and discard
    // the new factor.
    m_alwaysZoomToFit = false;
    setZoomFactor(m_zoomFactor * (1 + delta / 60));
    const QRectF after = rectForImage();
    if (before.width() > 0 && before.height() > 0) {
        // The offset is measured from the picture's corner and not the widget's, because any
        // margin around the picture does not scale with it. A pointer 100 into a picture 400 wide
        // belongs at 125 once it is 500 wide. This scroll replaces the centring one made by
        // setZoomFactor.
        const QPointF offset = pointer - before.topLeft();
        const QPointF moved(after.x() + offset.x() * after.width() / before.width(),
                            after.y() + offset.y() * after.height() / before.height());
        scrollSoThatPointIsAt(moved, inViewport);
    }
    // Needed although setZoomFactor also does it: with an unchanged factor that method returns
    // early, while fitting may just have been switched off.
    if (m_imageMaskingSheet)
        m_imageMaskingSheet->updateZoomPopupButton();
}

// --- Layers

void ImageMaskingSheetImageView::createLayers()
{
    // Cleared first, so that without a model or a descriptor no earlier picture stays on screen.
    m_image = {};
    m_previewImage = {};
    if (!m_imageMaskingSheet || !m_imageMaskingSheet->imageSegmentationGenerator())
        return;
    const auto& descriptor = m_imageMaskingSheet->imageSegmentationGenerator()->imageDescriptor();
    // imageThroughMask scales four premultiplied bytes per pixel, so the format is fixed here
    // whatever the source has.
    if (descriptor)
        m_image = MNQtColor::qImage(descriptor->createCGImageRef()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Runs after m_image is set, since the masked image is built from it.
    updateForUpdatedMask();
    updateFrame();
}

void ImageMaskingSheetImageView::updateForUpdatedMask()
{
    if (!m_imageMaskingSheet)
        return;
    const auto& generator = m_imageMaskingSheet->imageSegmentationGenerator();
    if (!generator)
        return;
    // Three cases follow: no mask descriptor, where the picture is shown whole; a descriptor with
    // working bytes, which are used; and a descriptor without them, where the stored image serves.
    const std::uint8_t* mask = generator->maskImageDescriptor() ? generator->currentMaskBytes() : nullptr;
    if (generator->maskImageDescriptor() && !mask) {
        // Before the first change the mask is the stored image.
        const platform::Image stored = generator->maskImageDescriptor()->createCGImageRef();
        // The stored image is used only if it is 8-bit grey without row padding, the layout
        // imageThroughMask reads. Anything else passes null and the picture is drawn unmasked.
        m_maskedImage = imageThroughMask(m_image, stored.format() == platform::ImageFormat::gray8() && stored.bytesPerRow() == std::size_t(stored.width()) ? stored.data() : nullptr,
                                         stored.width(), stored.height());
    } else {
        m_maskedImage = imageThroughMask(m_image, mask, generator->maskWidth(), generator->maskHeight());
    }
    const auto difference = generator->previewMaskDifferenceMask();
    if (difference) {
        m_previewImage = redDifference(difference->createCGImageRef());
        // Each new trial flashes again.
        m_fadeIn->stop();
        // start() does nothing on an animation that is still running, so the stop above is what
        // lets a trial arriving within the second begin again from 0.
        m_previewOpacity = 0;
        m_fadeIn->start();
    } else {
        m_fadeIn->stop();
        m_previewImage = {};
    }
    update();
}

// Also guards paintToolLayer, which uses the sheet without a null check and takes the first
// freehand point without testing for an empty list.
bool ImageMaskingSheetImageView::shouldShowToolLayer() const
{
    if (!m_imageMaskingSheet)
        return false;
    switch (m_imageMaskingSheet->currentTool()) {
    case 0:
    case 1:
        return m_mousePosition != kNoPoint;
    case 2:
    case 3:
        // Both corners must be set. After a press only the start is, so a plain click draws no
        // shape.
        return m_shapeStartPoint.x() != -1 && m_shapeStartPoint.y() != -1 && m_shapeEndPoint.x() != -1 && m_shapeEndPoint.y() != -1;
    case 4: {
        if (m_freehandPointValues.size() < 3)
            return false;
        QRectF box(m_freehandPointValues.front(), QSizeF(0, 0));
        for (const QPointF& p : m_freehandPointValues)
            box = box.united(QRectF(p, QSizeF(0, 0)));
        return box.width() >= 1 && box.height() >= 1;
    }
    default:
        return true;
    }
}

void ImageMaskingSheetImageView::updateToolLayer()
{
    update();
}

void ImageMaskingSheetImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The canvas's checkerboard behind the picture.
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    // Both loops below step by this value, so it must not come out as 0.
    const int cell = static_cast<int>(MNAppearanceHelper::kCheckerboardCellSize / 2);
    const QColor first = MNQtColor::qColor(appearance->canvasBackgroundPatternColor1());
    const QColor second = MNQtColor::qColor(appearance->canvasBackgroundPatternColor2());
    for (int y = 0; y < height(); y += cell)
        for (int x = 0; x < width(); x += cell)
            painter.fillRect(x, y, cell, cell, ((x / cell + y / cell) % 2) ? second : first);
    if (m_image.isNull())
        return;
    const QRectF target = rectForImage();
    // Smoothing applies only when shrinking; enlarged pixels keep hard edges, which helps when
    // masking single pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoomFactor < 1);
    painter.setOpacity(0.1);
    painter.drawImage(target, m_image);
    painter.setOpacity(1);
    painter.drawImage(target, m_maskedImage);
    if (!m_previewImage.isNull()) {
        painter.setOpacity(m_previewOpacity);
        painter.drawImage(target, m_previewImage);
        // Restored so that the tool overlay is not drawn at the flash's opacity.
        painter.setOpacity(1);
    }
    if (shouldShowToolLayer())
        paintToolLayer(painter);
}

void ImageMaskingSheetImageView::paintToolLayer(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor halfBlack(0, 0, 0, 128), white(255, 255, 255), fill(255, 255, 255, 77);
    const int tool = m_imageMaskingSheet->currentTool();
    if (tool == 0 || tool == 1) {
        // The setting is in image pixels and the circle in view pixels: a radius of 40 at scale
        // 0.5 is drawn as 20.
        const double radius = (tool == 0 ? m_imageMaskingSheet->magicWandRadius() : m_imageMaskingSheet->brushRadius()) * scalingOfImage();
        for (const auto& [colour, width] : {std::pair(halfBlack, 3.0), std::pair(white, 1.0)}) {
            painter.setPen(QPen(colour, width));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(m_mousePosition, radius, radius);
        }
    } else if (tool == 2 || tool == 3) {
        // normalized() allows dragging up or to the left, and the aligned rectangle grows to whole
        // pixels: from 50.3 back to 10.6 it spans 10 to 51.
        const QRectF box = QRectF(m_shapeStartPoint, m_shapeEndPoint).normalized().toAlignedRect();
        const auto draw = [&](const QRectF& r) { tool == 2 ? painter.drawRect(r) : painter.drawEllipse(r); };
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        draw(box);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(white, 1));
        draw(box.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QPen(halfBlack, 1));
        draw(box.adjusted(1.5, 1.5, -1.5, -1.5));
    } else if (tool == 4) {
        QPainterPath path(m_freehandPointValues.front());
        for (std::size_t i = 1; i < m_freehandPointValues.size(); ++i)
            path.lineTo(m_freehandPointValues[i]);
        if (!m_isCurrentlyAlteringShape) {
            path.closeSubpath();
            painter.fillPath(path, fill);
        }
        for (const auto& [colour, width] : {std::pair(halfBlack, 3.0), std::pair(white, 1.0)})
            painter.strokePath(path, QPen(colour, width));
    }
}

// --- Mouse

void ImageMaskingSheetImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    // Remembered for the whole gesture, because move events do not name the button that started
    // it.
    m_rightButtonGesture = event->button() == Qt::RightButton;
    handleMouseDown(event);
}

void ImageMaskingSheetImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        handleMouseDragged(event);
        return;
    }
    m_mousePosition = event->position();
    updateToolLayer();
}

void ImageMaskingSheetImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    // The flag is cleared only afterwards, as the wand's last edit on release still reads it.
    handleMouseUp(event);
    m_rightButtonGesture = false;
}

void ImageMaskingSheetImageView::enterEvent(QEnterEvent* event)
{
    m_mousePosition = event->position();
    updateToolLayer();
}

void ImageMaskingSheetImageView::leaveEvent(QEvent*)
{
    // Hides the wand or brush circle while the pointer is elsewhere.
    m_mousePosition = kNoPoint;
    updateToolLayer();
}

void ImageMaskingSheetImageView::handleMouseDown(QMouseEvent* event)
{
    if (!m_imageMaskingSheet || !m_imageMaskingSheet->imageSegmentationGenerator() || !m_imageMaskingSheet->isEditing())
        return;
    const int tool = m_imageMaskingSheet->currentTool();
    auto& generator = *m_imageMaskingSheet->imageSegmentationGenerator();
    // Tested before any edit starts, so adjusting the radius never opens a manipulation of the
    // mask. From here on m_inRadiusGesture decides, and letting go of Ctrl in mid-drag changes
    // nothing.
    if ((tool == 0 || tool == 1) && (event->modifiers() & Qt::ControlModifier)) {
        m_resizeToolRadiusMouseDownPoint = event->position();
        m_inRadiusGesture = true;
        return;
    }
    m_isCurrentlyAlteringShape = true;
    m_mousePosition = event->position();
    switch (tool) {
    case 0:
        // Paired with doneManipulatingMaskBytes in handleMouseUp, so the edits between press and
        // release form one manipulation.
        generator.startManipulatingMaskBytes();
        addLabelsMaskWithEvent(event);
        break;
    case 1:
        generator.startManipulatingMaskBytes();
        // Set to the press point so that the first dab starts and ends there and is not joined to
        // the end of the previous stroke.
        m_lastBrushPoint = pointInViewToPointInImage(event->position());
        brushWithEvent(event);
        break;
    case 2:
    case 3:
        // Clears the old end, or the overlay would span from the new start to a corner of an
        // earlier shape.
        m_shapeEndPoint = kNoPoint;
        m_shapeStartPoint = event->position();
        break;
    case 4:
        m_freehandPointValues.push_back(event->position());
        break;
    default:
        break;
    }
    updateToolLayer();
}

void ImageMaskingSheetImageView::handleMouseDragged(QMouseEvent* event)
{
    if (!m_imageMaskingSheet || !m_imageMaskingSheet->isEditing())
        return;
    const int tool = m_imageMaskingSheet->currentTool();
    if (m_inRadiusGesture) {
        if (tool == 0 || tool == 1) {
            // Both ends are converted, so the radius is a distance in image pixels: 30 across and
            // 40 down give 50. m_mousePosition is left alone, which keeps the circle in place
            // while it grows.
            const platform::Point a = pointInViewToPointInImage(m_resizeToolRadiusMouseDownPoint);
            const platform::Point b = pointInViewToPointInImage(event->position());
            const float dx = float(b.x - a.x), dy = float(b.y - a.y);
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Distances under 1 are ignored, so pressing without moving keeps the present radius.
            if (distance >= 1) {
                if (tool == 0)
                    m_imageMaskingSheet->setMagicWandRadius(distance);
                else
                    m_imageMaskingSheet->setBrushRadius(distance);
            }
        }
        return;
    }
    // A drag whose press was refused, for instance before editing began, has no effect.
    if (!m_isCurrentlyAlteringShape)
        return;
    m_mousePosition = event->position();
    switch (tool) {
    case 0:
        addLabelsMaskWithEvent(event);
        break;
    case 1:
        brushWithEvent(event);
        break;
    case 2:
    case 3:
        m_shapeEndPoint = event->position();
        break;
    case 4:
        m_freehandPointValues.push_back(event->position());
        break;
    default:
        break;
    }
    updateToolLayer();
}

void ImageMaskingSheetImageView::handleMouseUp(QMouseEvent* event)
{
    if (!m_imageMaskingSheet)
        return;
    if (m_inRadiusGesture) {
        m_inRadiusGesture = false;
        m_resizeToolRadiusMouseDownPoint = QPointF(0, 0);
        return;
    }
    if (!m_isCurrentlyAlteringShape)
        return;
    m_isCurrentlyAlteringShape = false;
    m_mousePosition = event->position();
    const int tool = m_imageMaskingSheet->currentTool();
    auto generator = m_imageMaskingSheet->imageSegmentationGenerator();
    switch (tool) {
    case 0:
        // The release point is applied before the manipulation is closed, so it belongs to the
        // same edit.
        addLabelsMaskWithEvent(event);
        generator->doneManipulatingMaskBytes(false);
        break;
    case 1:
        brushWithEvent(event);
        generator->doneManipulatingMaskBytes(false);
        break;
    case 2:
    case 3: {
        m_shapeEndPoint = event->position();
        const QPointF d = m_shapeEndPoint - m_shapeStartPoint;
        // Both sides must exceed 1 view pixel: a drag of 80 by 1 is dropped as no shape.
        if (std::abs(d.x()) > 1 && std::abs(d.y()) > 1)
            continueAfterShapeHasBeenFinishedWithEvent(event);
        else
            resetShapePoints();
        break;
    }
    case 4:
        m_freehandPointValues.push_back(event->position());
        // Press and release with no move between them give 2 points, too few for a polygon, so
        // they are discarded.
        if (m_freehandPointValues.size() < 3)
            resetShapePoints();
        else
            continueAfterShapeHasBeenFinishedWithEvent(event);
        break;
    default:
        break;
    }
    // The press grabs the mouse, so a drag can end outside the scroll area; forgetting the
    // position then keeps the circle from lingering.
    if (m_scrollArea && !m_scrollArea->rect().contains(mapTo(m_scrollArea, event->position().toPoint())))
        m_mousePosition = kNoPoint;
    updateToolLayer();
}

void ImageMaskingSheetImageView::addLabelsMaskWithEvent(QMouseEvent* event)
{
    auto generator = m_imageMaskingSheet->imageSegmentationGenerator();
    bool transparent = m_imageMaskingSheet->magicWandShouldMakeTransparent();
    // Right button and Meta together still invert just once.
    if (m_rightButtonGesture || (event->modifiers() & Qt::MetaModifier))
        transparent = !transparent;
    const std::vector<platform::Point> points {pointInViewToPointInImage(event->position())};
    // Fractions are cut off, so a radius of 12.9 works as 12.
    const auto radius = static_cast<std::int64_t>(std::trunc(m_imageMaskingSheet->magicWandRadius()));
    const std::int64_t level = m_imageMaskingSheet->magicWandDetailLevel();
    if (transparent)
        generator->addLabelsAtPointsToMask(points, radius, level);
    else
        generator->removeLabelsAtPointsFromMask(points, radius, level);
}

void ImageMaskingSheetImageView::brushWithEvent(QMouseEvent* event)
{
    const platform::Point p = pointInViewToPointInImage(event->position());
    bool transparent = m_imageMaskingSheet->brushShouldMakeTransparent();
    // A press with Ctrl starts the radius gesture instead, so this applies when Ctrl goes down
    // during a stroke. It is read at each event and can switch within one stroke.
    if (event->modifiers() & Qt::ControlModifier)
        transparent = !transparent;
    const auto radius = static_cast<std::int64_t>(std::trunc(m_imageMaskingSheet->brushRadius()));
    m_imageMaskingSheet->imageSegmentationGenerator()->brushWithTargetPointFromPointWithRadiusMakeTransparent(p, m_lastBrushPoint, radius,
                                                                                                            transparent);
    // Stored after the call, so each piece of the stroke starts where the last one ended.
    m_lastBrushPoint = p;
}

void ImageMaskingSheetImageView::continueAfterShapeHasBeenFinishedWithEvent(QMouseEvent* event)
{
    // Modifiers count as held at release, and the first match wins: Ctrl with Alt acts as Ctrl.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        createShape(0);
    } else if (modifiers & Qt::AltModifier) {
        createShape(1);
    } else if (modifiers & Qt::MetaModifier) {
        createShape(2);
    } else {
        // The shape stays on screen until the widget's choice or its closing.
        auto widget = std::make_shared<ImageMaskingSheetShapeModeWidget>(this);
        // Only a weak reference is kept here, so shapeModeWidget() returns null once the widget is
        // gone and this view does not prolong its life.
        m_shapeModeWidget = widget;
        widget->showAtCursorPositionInView(this);
    }
}

// Finishes the waiting shape. Its view points are converted here and not while drawing, so the
// frame at this moment decides where they fall in the picture. The shape types passed are 0 for
// the rectangle, 1 for the ellipse and 2 for the polygon.
void ImageMaskingSheetImageView::createShape(int mode)
{
    if (!m_imageMaskingSheet || !m_imageMaskingSheet->imageSegmentationGenerator())
        return;
    auto generator = m_imageMaskingSheet->imageSegmentationGenerator();
    const int tool = m_imageMaskingSheet->currentTool();
    if (tool == 2 || tool == 3) {
        if (m_shapeStartPoint != kNoPoint && m_shapeEndPoint != kNoPoint)
            generator->createShapeWithPointsWithShapeTypeWithCombineMode(
                {pointInViewToPointInImage(m_shapeStartPoint), pointInViewToPointInImage(m_shapeEndPoint)}, tool == 2 ? 0 : 1, mode);
    } else if (tool == 4) {
        std::vector<platform::Point> points;
        for (const QPointF& p : m_freehandPointValues)
            points.push_back(pointInViewToPointInImage(p));
        generator->createShapeWithPointsWithShapeTypeWithCombineMode(points, 2, mode);
    }
    resetShapePoints();
}

// Ends both finished and discarded shapes. The list must be emptied because a freehand press
// appends to it, and old points would otherwise open the next polygon.
void ImageMaskingSheetImageView::resetShapePoints()
{
    m_shapeStartPoint = kNoPoint;
    m_shapeEndPoint = kNoPoint;
    m_freehandPointValues.clear();
    updateToolLayer();
}
