/*
 * Draws one browser item and handles the pointer over it. paintEvent draws the background, then
 * the current animation frame or the item's image, or a placeholder while there is none; the
 * delegate can take over the background and the image. Presses are counted so that a release can
 * be reported as a click or a double click. Entering enlarges the name badge and, after a delay,
 * asks the delegate for frames to play; leaving undoes both. The badge is a sibling of the view,
 * so whatever moves the view must move the badge too.
 */
#include "core/canvas/qt/ImageBrowserItemView.h"

#include "core/canvas/ImageBrowserGridLayout.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/ImageBrowserItemViewNameBadge.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVImageHelper.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <map>

namespace {

double floorf32(double v)
{
    // Rounds to single precision before flooring: 0.99999999 becomes 1, where a floor in double
    // would give 0.
    return double(std::floor(float(v)));
}

} // namespace

ImageBrowserItemView::ImageBrowserItemView(std::shared_ptr<ImageBrowserItem> item, ImageBrowserView* view, QWidget* parent)
    : ImageBrowserBaseItemView(std::move(item), view, parent)
{
    // Whether there is a badge is settled here, once: a name the item gains later brings none. It
    // starts on the same parent as the view.
    if (thumbnailItem()->displayName())
        m_nameBadge = new ImageBrowserItemViewNameBadge(this, parent);
}

ImageBrowserItemView::~ImageBrowserItemView()
{
    stopAnimation();
    // The badge lives beside the view, not inside it.
    delete m_nameBadge;
}

std::shared_ptr<ImageBrowserItem> ImageBrowserItemView::imageBrowserItem() const
{
    return std::static_pointer_cast<ImageBrowserItem>(item());
}

ImageBrowserItem* ImageBrowserItemView::thumbnailItem() const
{
    return static_cast<ImageBrowserItem*>(item().get());
}

QRect ImageBrowserItemView::normalRectForNameBadge() const
{
    const platform::Rect f(frame().x(), frame().y(), frame().width(), frame().height());
    const platform::Rect r = ImageBrowserGridLayout::normalRectForNameBadge(f);
    return QRect(int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height));
}

QRect ImageBrowserItemView::expandedRectForNameBadge() const
{
    if (!m_nameBadge)
        return normalRectForNameBadge();
    const double browserWidth = view() ? view()->width() : frame().right() + 1;
    const double needed = double(m_nameBadge->requiredWidth());
    double w;
    double h;
    // A badge too wide for the browser less 10 is given that width and the height it then needs;
    // others keep the width they need and a height of 20.
    if (needed > browserWidth - 10) {
        w = browserWidth - 10;
        h = double(m_nameBadge->requiredHeightForWidth(browserWidth - 10));
    } else {
        w = needed;
        h = 20;
    }
    w = std::max(w, double(frame().width()) - 8);
    // Centred on the item, then pushed inside the browser. For an item at x 300, 90 wide, in a
    // browser of 400, a badge of 150 starts at 270, would end at 420, and so moves to 250.
    double x = frame().x() + (frame().width() - w) / 2;
    if (x < 0)
        x = 0;
    else if (x + w > browserWidth)
        x = browserWidth - w;
    const double y = frame().y() + frame().height() - 22;
    return QRectF(x, y, w, h).toAlignedRect();
}

void ImageBrowserItemView::moveToSuperview(QWidget* superview)
{
    // Asked before the move, because hasSuperview answers for the new parent afterwards.
    const bool leaving = superview != view() && hasSuperview();
    ImageBrowserBaseItemView::moveToSuperview(superview);
    if (leaving)
        stopAnimation();
    if (m_nameBadge && superview && m_nameBadge->parentWidget() != superview) {
        // setParent hides the badge, so it is placed and shown again; on the shelf it stays
        // hidden.
        m_nameBadge->setParent(superview);
        m_nameBadge->setGeometry(m_mouseIsInside ? expandedRectForNameBadge() : normalRectForNameBadge());
        if (superview == view())
            m_nameBadge->show();
    }
    // Siblings stack in the order they were added or raised, and the badge must lie above its
    // item.
    if (m_nameBadge && hasSuperview())
        m_nameBadge->raise();
}

void ImageBrowserItemView::setFrame(const QRect& frame)
{
    ImageBrowserBaseItemView::setFrame(frame);
    if (m_nameBadge)
        m_nameBadge->setGeometry(normalRectForNameBadge());
}

bool ImageBrowserItemView::isAnimating() const
{
    return m_animationRedrawTimer && m_animationRedrawTimer->isActive();
}

QRectF ImageBrowserItemView::imageRectForImageSize(QSizeF pixelSize) const
{
    // Worked out bottom-up, with the name band at the bottom, then turned top-down.
    const double W = width();
    const double H = height();
    const double L = thumbnailItem()->displayName() ? kNameBandHeight : 0;
    const double padding = view() ? double(view()->innerCellPadding()) : 0;
    // The band lies at the low end of y here, so the area starts beyond it and loses the band's
    // height once and the padding twice.
    const platform::Rect area(padding, L + padding, W - 2 * padding, H - L - 2 * padding);
    platform::Rect fitted =
        HVGeometryHelper::fittedRectInBoundsSize(area, platform::Size(pixelSize.width(), pixelSize.height()));
    fitted = platform::Rect(floorf32(fitted.origin.x), floorf32(fitted.origin.y), floorf32(fitted.size.width),
                            floorf32(fitted.size.height));
    // In a view 120 high, a fitted rectangle at y 30, 80 high, gets its top at 120 - 110 = 10.
    return QRectF(fitted.origin.x, H - (fitted.origin.y + fitted.size.height), fitted.size.width, fitted.size.height);
}

QImage ImageBrowserItemView::placeholderImage()
{
    // Shared by all item views, one image per tint. A failed load is kept as a null image as well,
    // so it is not tried again at every paint.
    static std::map<std::int32_t, QImage> byTint;
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    const std::int32_t tint = helper->generalTint();
    auto found = byTint.find(tint);
    if (found != byTint.end())
        return found->second;
    const PlatformImage image = HVImageHelper::platformImageFromPNGNamed("ProgressIndicator");
    QImage shown;
    if (image) {
        const PlatformImage tinted = helper->tintPlatformImageAccordingToGeneralTint(image);
        shown = MNQtColor::qImage(tinted ? tinted.primaryImage() : image.primaryImage());
        // Drawn at its size in points whatever its pixel density.
        if (!shown.isNull() && image.size().width > 0)
            shown.setDevicePixelRatio(double(shown.width()) / image.size().width);
    }
    byTint.emplace(tint, shown);
    return shown;
}

const QImage& ImageBrowserItemView::shownImage()
{
    const platform::Image* source = &thumbnailItem()->imageRef();
    // A frame counts only if the index is in the list and the frame is not null; otherwise the
    // item's own image is shown.
    if (!m_animationImages.empty() && m_currentAnimationImageIndex >= 0 &&
        std::size_t(m_currentAnimationImageIndex) < m_animationImages.size() &&
        !m_animationImages[std::size_t(m_currentAnimationImageIndex)].isNull())
        source = &m_animationImages[std::size_t(m_currentAnimationImageIndex)];
    if (source->isNull()) {
        m_drawnSource = platform::Image();
        m_drawnImage = QImage();
    } else if (m_drawnSource.isNull() || !m_drawnSource.isSameStorage(*source)) {
        // Converted only when the storage differs from the last one drawn, so a repaint for
        // hovering or selecting reuses the result.
        m_drawnSource = *source;
        m_drawnImage = MNQtColor::qImage(*source);
    }
    return m_drawnImage;
}

void ImageBrowserItemView::drawBackground(QPainter& painter, bool hovered, bool selected)
{
    ImageBrowserView* browser = view();
    ImageBrowserViewDelegate* delegate = browser ? browser->delegate() : nullptr;
    const QRectF bounds = rect();
    if (delegate) {
        // save and restore keep the delegate's changes to the painter out of the drawing that
        // follows.
        painter.save();
        const bool drawn =
            delegate->drawBackgroundOfItemInBoundsForImageBrowserView(*thumbnailItem(), painter, bounds, *browser, hovered, selected);
        painter.restore();
        if (drawn)
            return;
    }
    const std::int32_t mode = browser ? browser->itemBackgroundMode() : 0;
    // Modes other than 0 and 1 get no background from the view, not even the selection or the
    // delegate's colour.
    if (mode != 0 && mode != 1)
        return;
    QPainterPath path;
    path.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    const bool active = ImageBrowserView::windowIsInActiveState(this);
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    if (delegate) {
        // Comes before the selection, so a colour from the delegate also replaces the selection
        // gradient; it is told of selected and can give none.
        if (const auto color = delegate->backgroundColorOfItemForImageBrowserView(*thumbnailItem(), *browser, hovered, selected)) {
            painter.fillPath(path, *color);
            return;
        }
    }
    if (selected) {
        // The selection gradient runs from its start colour at the bottom to its end at the top.
        QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
        gradient.setColorAt(0, MNQtColor::qColor(helper->selectionStartColor(active)));
        gradient.setColorAt(1, MNQtColor::qColor(helper->selectionEndColor(active)));
        painter.fillPath(path, gradient);
        return;
    }
    platform::Color color;
    if (mode == 0)
        color = hovered ? helper->emphasizedHoveredBackgroundColor(active) : helper->emphasizedBackgroundColor(active);
    else
        color = hovered ? helper->emphasizedOpaqueHoveredBackgroundColor(active)
                        : helper->emphasizedOpaqueBackgroundColor(active);
    painter.fillPath(path, MNQtColor::qColor(color));
}

void ImageBrowserItemView::paintEvent(QPaintEvent*)
{
    ImageBrowserView* browser = view();
    const bool hovered = isHovered();
    const bool selected = browser && browser->isItemSelected(thumbnailItem());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawBackground(painter, hovered, selected);

    const QImage& image = shownImage();
    const QRectF bounds = rect();
    if (image.isNull()) {
        const QImage placeholder = placeholderImage();
        if (placeholder.isNull())
            return;
        const QSizeF points = placeholder.deviceIndependentSize();
        // Six tenths of its size in points, rounded to whole points: 32 becomes round(19.2) = 19.
        const platform::Rect sized(0, 0, std::round(points.width() * 0.6), std::round(points.height() * 0.6));
        platform::Rect centred = HVGeometryHelper::centerRectInRect(sized, platform::Rect(0, 0, bounds.width(), bounds.height()));
        centred.origin.x = std::round(centred.origin.x);
        centred.origin.y = std::round(centred.origin.y);
        painter.setOpacity(0.5);
        painter.drawImage(QRectF(centred.origin.x, centred.origin.y, centred.size.width, centred.size.height), placeholder);
        return;
    }
    const QRectF imageRect = imageRectForImageSize(QSizeF(image.width(), image.height()));
    if (browser && browser->delegate()) {
        painter.save();
        const bool drawn = browser->delegate()->drawImageOfItemInContextInViewBoundsWithProposedImageRect(
            image, *thumbnailItem(), painter, bounds, imageRect, hovered, selected);
        painter.restore();
        if (drawn)
            return;
    }
    painter.drawImage(imageRect, image);
}

void ImageBrowserItemView::registerPress(const QMouseEvent& event, bool isDoubleClick)
{
    const qulonglong now = event.timestamp();
    // The times are unsigned, so a timestamp running backwards is ruled out before the subtraction
    // could wrap. With an interval of 400, presses at 1000, 1300 and 1600 in one place count 1, 2,
    // 3; the next at 2100 counts 1 again.
    const bool inRow = m_clickCount > 0 && now >= m_lastPressTimestamp &&
                       now - m_lastPressTimestamp <= qulonglong(QApplication::doubleClickInterval()) &&
                       (event.position() - m_lastPressPosition).manhattanLength() <= QApplication::startDragDistance();
    m_clickCount = inRow ? m_clickCount + 1 : 1;
    // Qt sends a double click in place of the second press, and its judgement wins where the row
    // test disagrees.
    if (isDoubleClick && m_clickCount < 2)
        m_clickCount = 2;
    m_lastPressTimestamp = now;
    m_lastPressPosition = event.position();
}

void ImageBrowserItemView::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from the parent and makes this view receive the release.
    event->accept();
    if (event->button() == Qt::RightButton) {
        ImageBrowserView* browser = view();
        if (!browser || !browser->delegate())
            return;
        QPointer<QMenu> menu = browser->delegate()->contextualMenuForItemForImageBrowserView(imageBrowserItem(), *browser);
        if (!menu)
            return;
        // popup returns at once, so the menu deletes itself on closing; the delegate has to hand
        // over a new one each time.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton)
        registerPress(*event, false);
}

void ImageBrowserItemView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        registerPress(*event, true);
}

void ImageBrowserItemView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    ImageBrowserView* browser = view();
    if (event->button() != Qt::LeftButton || !browser || !browser->delegate())
        return;
    // The delegate may rebuild the browser, which can drop this view: keep the item.
    const auto item = imageBrowserItem();
    // Reported at release, by the count of the last press: a double click gives a click first,
    // then a double click. A third press in the row reports nothing.
    if (m_clickCount <= 1)
        browser->delegate()->imageBrowserViewDidClickOnItemWithView(*browser, item, *this);
    else if (m_clickCount == 2)
        browser->delegate()->imageBrowserViewDidDoubleClickOnItemWithView(*browser, item, *this);
}

void ImageBrowserItemView::mouseEntered()
{
    ImageBrowserBaseItemView::mouseEntered();
    m_mouseIsInside = true;
    if (m_nameBadge && hasSuperview()) {
        // The expanded badge can reach over neighbouring items, so it is raised first.
        m_nameBadge->raise();
        m_nameBadge->setGeometry(expandedRectForNameBadge());
        m_nameBadge->setHovered(true);
    }
    if (m_animationStartTimer)
        m_animationStartTimer->stop();
    if (!isAnimating() && view() && view()->delegate()) {
        if (!m_animationStartTimer) {
            m_animationStartTimer = new QTimer(this);
            m_animationStartTimer->setSingleShot(true);
            m_animationStartTimer->setInterval(kAnimationStartDelayMs);
            QObject::connect(m_animationStartTimer, &QTimer::timeout, this, [this] { startAnimation(); });
        }
        // Leaving before the delay is over stops this timer, so a pointer just passing by asks the
        // delegate for no frames.
        m_animationStartTimer->start();
    }
}

void ImageBrowserItemView::mouseExited()
{
    ImageBrowserBaseItemView::mouseExited();
    if (m_animationStartTimer)
        m_animationStartTimer->stop();
    if (m_nameBadge) {
        m_nameBadge->setGeometry(normalRectForNameBadge());
        m_nameBadge->setHovered(false);
    }
    // With the list empty, shownImage falls back to the item's image at the next repaint.
    m_animationImages.clear();
    stopAnimation();
    if (m_mouseIsInside)
        update();
    m_mouseIsInside = false;
}

void ImageBrowserItemView::startAnimation()
{
    ImageBrowserView* browser = view();
    if (!browser || !browser->delegate())
        return;
    auto frames = browser->delegate()->imageBrowserViewRequestsAnimationImagesForItemInView(*browser, imageBrowserItem(), *this);
    // Moving the contents out leaves frames itself set, so the test below still tells an answer
    // from none. An empty answer starts the timer too, and the item's own image is then drawn.
    m_animationImages = frames ? std::move(*frames) : std::vector<platform::Image>();
    m_currentAnimationImageIndex = 0;
    if (isAnimating() || !frames)
        return;
    if (!m_animationRedrawTimer) {
        m_animationRedrawTimer = new QTimer(this);
        m_animationRedrawTimer->setInterval(kAnimationFrameIntervalMs);
        QObject::connect(m_animationRedrawTimer, &QTimer::timeout, this, [this] { advanceAnimation(); });
    }
    m_animationRedrawTimer->start();
}

void ImageBrowserItemView::advanceAnimation()
{
    ++m_currentAnimationImageIndex;
    // Three frames run 0, 1, 2, 0; with an empty list the index stays at 0.
    if (m_currentAnimationImageIndex >= std::int64_t(m_animationImages.size()))
        m_currentAnimationImageIndex = 0;
    update();
}

void ImageBrowserItemView::stopAnimation()
{
    // Only the timer stops; the frames and the index remain, which is why mouseExited clears the
    // list itself.
    if (m_animationRedrawTimer)
        m_animationRedrawTimer->stop();
}
