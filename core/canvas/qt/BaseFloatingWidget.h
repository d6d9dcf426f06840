#pragma once

// Minimal form until the floating-widget work lands: the base of the small panels that float
// over a window next to a control, a point or the pointer. It keeps itself alive while open
// (the class-wide list of open widgets holds it), closes when the user presses outside it, and
// answers whether any widget is open, which the canvas asks before it takes a click or a key.
//
// Points and rectangles are in the Qt coordinates of the view they are given with (y down).
// Built: the open list, the close rules, the placement; not yet: bottom buttons, resizing to a
// content size, holding the positioning view opaque.

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <any>
#include <functional>
#include <memory>
#include <vector>


class BaseFloatingWidget : public std::enable_shared_from_this<BaseFloatingWidget> {
public:
    // The platform's rectangle edges.
    enum Edge { MinXEdge = 0, MinYEdge = 1, MaxXEdge = 2, MaxYEdge = 3 };
    using Action = std::function<void(BaseFloatingWidget&)>;

    BaseFloatingWidget();
    virtual ~BaseFloatingWidget();
    BaseFloatingWidget(const BaseFloatingWidget&) = delete;
    BaseFloatingWidget& operator=(const BaseFloatingWidget&) = delete;

    // --- Showing; each does nothing while the widget is open. False when nothing opened.
    bool showWithRectOfViewAndPreferredEdge(const QRect& rect, QWidget* view, int edge);
    // The 32 x 32 rectangle centred on the point, the lower edge preferred.
    bool showAtPointOfView(QPoint point, QWidget* view);
    // At the pointer, clamped into the view's bounds.
    bool showAtCursorPositionInView(QWidget* view);
    // Next to the view's bounds inset by 8. Without a view (a command chosen from a menu) the
    // widget opens at the pointer in the active window rather than nowhere.
    bool showAttachedToViewWithSizeAndPreferredEdge(QWidget* view, QSize size, int edge);

    // --- While open
    void moveToPoint(QPoint point);
    void close();
    bool isOpen() const { return m_isOpen; }
    // Where it points, in its view's coordinates, and the view.
    QRect positioningRect() const { return m_positioningRect; }
    int preferredEdge() const { return m_preferredEdge; }
    QWidget* attachedToView() const { return m_attachedToView; }
    // The floating frame (created at the first show).
    QFrame* popover() const { return m_popover; }

    // --- Configuration
    bool doNotForceCloseWidgetIfOtherWidgetWillOpen() const { return m_doNotForceClose; }
    void setDoNotForceCloseWidgetIfOtherWidgetWillOpen(bool flag) { m_doNotForceClose = flag; }
    const std::any& userData() const { return m_userData; }
    void setUserData(std::any data) { m_userData = std::move(data); }
    const void* openerInformation() const { return m_openerInformation; }
    void setOpenerInformation(const void* opener) { m_openerInformation = opener; }
    void setWidgetWillOpenAction(Action action) { m_willOpen = std::move(action); }
    void setWidgetWillCloseAction(Action action) { m_willClose = std::move(action); }
    void setWidgetDidCloseAction(Action action) { m_didClose = std::move(action); }

    // --- Class-wide
    static void closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(bool force);
    static void closeCurrentlyOpenWidgets() { closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(false); }
    static std::vector<std::shared_ptr<BaseFloatingWidget>> currentlyOpenWidgets();
    static bool isAnyWidgetVisible();
    static bool isAnyWidgetVisibleWithOpenerInformation(const void* opener);

protected:
    // The content shown inside the margin; called once, at the first show.
    virtual QWidget* createContentView(QWidget* parent);
    virtual void widgetDidOpen() {}
    virtual void widgetWillClose() {}
    virtual void widgetDidClose() {}
    static constexpr int kContentViewSpacing = 8;

private:
    void createViews();
    void placePopover();

    // The frame lives in the view's window and may go with it.
    QPointer<QFrame> m_popover;
    QPointer<QObject> m_outsidePressWatcher;
    QPointer<QWidget> m_attachedToView;
    QRect m_positioningRect;
    int m_preferredEdge = MinYEdge;
    bool m_isOpen = false;
    bool m_doNotForceClose = false;
    std::any m_userData;
    const void* m_openerInformation = nullptr;
    Action m_willOpen;
    Action m_willClose;
    Action m_didClose;
};
