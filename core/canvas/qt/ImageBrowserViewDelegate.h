#pragma once

// What an image browser asks of its client. Only the click and the image request must be
// answered; every other operation has a default that means "not handled": no double-click
// action, the default background and image drawing, no context menu, no hover animation.
//
// imageBrowserViewRequestsImageForItemWithBackingScaleFactor runs on worker threads, for up to
// five items of one browser at the same time: it must be safe to run concurrently, may read the
// browser's cellSize() and innerCellPadding() and the item, and must never wait for the main
// thread (the browser may be waiting for its running requests while it goes away). Render at
// (cell size - 2 x inner padding) x the factor; any size is fitted into the cell.

#include "platform/graphics/Image.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class ImageBrowserGroupItem;
class ImageBrowserItem;
class ImageBrowserBaseItem;
class ImageBrowserItemView;
class ImageBrowserView;
class QMenu;
class QPainter;

class ImageBrowserViewDelegate
{
public:
    virtual ~ImageBrowserViewDelegate() = default;

    // A release after a single click (or the first of several) on a thumbnail.
    virtual void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                        ImageBrowserItemView& itemView) = 0;
    // Worker thread. The null image when there is none: the placeholder stays until the next
    // full collection of missing images.
    virtual platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
        const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor) = 0;

    // 0.1 s after the pointer entered a thumbnail: frames played every 0.05 s while it stays.
    virtual std::optional<std::vector<platform::Image>>
    imageBrowserViewRequestsAnimationImagesForItemInView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>&,
                                                         ImageBrowserItemView&)
    {
        return std::nullopt;
    }
    virtual void imageBrowserViewDidDoubleClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>&,
                                                              ImageBrowserItemView&)
    {
    }
    // Drawing hooks, in the item view's top-down coordinates; true when the delegate drew.
    virtual bool drawImageOfItemInContextInViewBoundsWithProposedImageRect(const QImage&, const ImageBrowserItem&, QPainter&,
                                                                           const QRectF& /*viewBounds*/,
                                                                           const QRectF& /*proposedImageRect*/,
                                                                           bool /*isHovered*/, bool /*isSelected*/)
    {
        return false;
    }
    virtual bool drawBackgroundOfItemInBoundsForImageBrowserView(const ImageBrowserItem&, QPainter&, const QRectF&,
                                                                 const ImageBrowserView&, bool /*isHovered*/,
                                                                 bool /*isSelected*/)
    {
        return false;
    }
    // A colour that replaces the default background; none keeps it.
    virtual std::optional<QColor> backgroundColorOfItemForImageBrowserView(const ImageBrowserItem&, const ImageBrowserView&,
                                                                           bool /*isHovered*/, bool /*isSelected*/)
    {
        return std::nullopt;
    }
    // A right press on a thumbnail; the browser shows the menu and deletes it when it closes.
    // Null for none.
    virtual QMenu* contextualMenuForItemForImageBrowserView(const std::shared_ptr<ImageBrowserItem>&, ImageBrowserView&)
    {
        return nullptr;
    }
};
