#pragma once

// The name under a thumbnail. A sibling of its item view inside the browser, kept right above
// it; while the pointer is over the thumbnail it grows to show the whole name (wrapping when it
// is wider than the browser) over the row below. It never takes mouse events, so the thumbnail
// under it keeps its hover.

#include <QFont>
#include <QWidget>

#include <cstdint>

class ImageBrowserItemView;

class ImageBrowserItemViewNameBadge : public QWidget
{
public:
    ImageBrowserItemViewNameBadge(ImageBrowserItemView* itemView, QWidget* parent);

    ImageBrowserItemView* itemView() const { return m_itemView; }
    void setItemView(ImageBrowserItemView* itemView) { m_itemView = itemView; }
    bool hovered() const { return m_hovered; }
    // Redraws only on a change.
    void setHovered(bool hovered);

    // The name's width in the badge font plus 10, whole points.
    std::int64_t requiredWidth() const;
    // The wrapped name's height within the width (at most 100 high) plus 7, whole points.
    std::int64_t requiredHeightForWidth(double width) const;
    static QFont badgeFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString displayName() const;

    ImageBrowserItemView* m_itemView;
    bool m_hovered = false;
};
