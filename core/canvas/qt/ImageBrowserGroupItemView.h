#pragma once

// The view of a group header: the header gradient (unless the item switches it off) and the
// group's title.

#include "core/canvas/qt/ImageBrowserBaseItemView.h"

#include <QFont>

class ImageBrowserGroupItem;

class ImageBrowserGroupItemView : public ImageBrowserBaseItemView
{
public:
    ImageBrowserGroupItemView(std::shared_ptr<ImageBrowserGroupItem> item, ImageBrowserView* view, QWidget* parent);

    ImageBrowserGroupItem* groupItem() const;
    // Where the title goes, and in which font.
    QRectF titleRect() const;
    QFont titleFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
