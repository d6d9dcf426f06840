#pragma once

// The view of a thumbnail: its cell background (hovered, selected, window state), the image
// fitted into the cell above the name band (a dimmed placeholder while the image is missing),
// the name badge as a sibling, clicks and double clicks for the delegate, a context menu, and
// the hover animation the delegate may offer.

#include "core/canvas/qt/ImageBrowserBaseItemView.h"
#include "core/canvas/qt/ImageBrowserItemViewNameBadge.h"

#include "platform/graphics/Image.h"

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class ImageBrowserItem;
class QTimer;

class ImageBrowserItemView : public ImageBrowserBaseItemView
{
public:
    static constexpr double kNameBandHeight = 24;
    static constexpr double kCornerRadius = 5;
    static constexpr int kAnimationStartDelayMs = 100;
    static constexpr int kAnimationFrameIntervalMs = 50;

    ImageBrowserItemView(std::shared_ptr<ImageBrowserItem> item, ImageBrowserView* view, QWidget* parent);
    ~ImageBrowserItemView() override;

    std::shared_ptr<ImageBrowserItem> imageBrowserItem() const;
    ImageBrowserItem* thumbnailItem() const;
    // Made with the view when its item has a display name then.
    ImageBrowserItemViewNameBadge* nameBadge() const { return m_nameBadge; }
    QRect normalRectForNameBadge() const;
    QRect expandedRectForNameBadge() const;

    void moveToSuperview(QWidget* superview) override;
    void setFrame(const QRect& frame) override;

    bool mouseIsInside() const { return m_mouseIsInside; }
    const std::vector<platform::Image>& animationImages() const { return m_animationImages; }
    std::int64_t currentAnimationImageIndex() const { return m_currentAnimationImageIndex; }
    bool isAnimating() const;
    // The image rectangle for an image of that pixel size, in the view's top-down coordinates.
    QRectF imageRectForImageSize(QSizeF pixelSize) const;
    // The picture drawn while the image is missing: the "ProgressIndicator" resource tinted for
    // the current look.
    static QImage placeholderImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseEntered() override;
    void mouseExited() override;

private:
    void registerPress(const QMouseEvent& event, bool isDoubleClick);
    void startAnimation();
    void advanceAnimation();
    void stopAnimation();
    const QImage& shownImage();
    void drawBackground(QPainter& painter, bool hovered, bool selected);

    // A sibling: the browser may delete it first when it goes.
    QPointer<ImageBrowserItemViewNameBadge> m_nameBadge;
    std::vector<platform::Image> m_animationImages;
    std::int64_t m_currentAnimationImageIndex = 0;
    QTimer* m_animationRedrawTimer = nullptr;
    QTimer* m_animationStartTimer = nullptr;
    bool m_mouseIsInside = false;
    // Clicks in a row: Qt reports double clicks only, so longer runs are counted here.
    int m_clickCount = 0;
    qulonglong m_lastPressTimestamp = 0;
    QPointF m_lastPressPosition;
    // The last image converted for drawing.
    platform::Image m_drawnSource;
    QImage m_drawnImage;
};
