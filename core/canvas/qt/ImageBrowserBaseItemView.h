#pragma once

// The view of one image-browser item. Made and owned by the browser, which keeps it while its
// item stays listed and puts it into the browser (as a child) only while it lies near the
// visible area; the rest of the time it waits, hidden, on a shelf widget the browser never
// shows. Top-down coordinates, like the browser's.

#include <QWidget>

#include <memory>

class ImageBrowserBaseItem;
class ImageBrowserView;

class ImageBrowserBaseItemView : public QWidget
{
public:
    // Made on the browser's shelf (`parent`), outside the hierarchy.
    ImageBrowserBaseItemView(std::shared_ptr<ImageBrowserBaseItem> item, ImageBrowserView* view, QWidget* parent);
    ~ImageBrowserBaseItemView() override;

    const std::shared_ptr<ImageBrowserBaseItem>& item() const { return m_item; }
    // The browser; null once the view has left it.
    ImageBrowserView* view() const { return m_view; }
    void setView(ImageBrowserView* view) { m_view = view; }
    bool isHovered() const { return m_isHovered; }
    // Redraws only on a change.
    void setIsHovered(bool hovered);
    // Whether the view is in the browser's hierarchy now.
    bool hasSuperview() const;

    // Puts the view into the browser, or onto the shelf (out of the hierarchy); overridden by
    // views that carry siblings.
    virtual void moveToSuperview(QWidget* superview);
    // The frame in the browser, which the browser sets on every layout.
    virtual void setFrame(const QRect& frame);
    QRect frame() const { return m_frame; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    virtual void mouseEntered();
    virtual void mouseExited();

private:
    std::shared_ptr<ImageBrowserBaseItem> m_item;
    ImageBrowserView* m_view = nullptr; // the browser clears it when it lets the view go
    QRect m_frame;
    bool m_isHovered = false;
};
