#pragma once

// The base of every small floating panel: colour pickers, choosers, configuration widgets,
// previews. A subclass supplies its content (createContentView); the widget wraps it in a
// container with a margin (contentViewSpacing) and an optional centred row of bottom buttons,
// and shows it floating next to a rectangle of a view, a point, the pointer or a view's bounds.
//
// Life: clients create the widget with std::make_shared, configure it, show it and drop their
// reference: the class-wide list of open widgets keeps it until it has closed (and one event
// longer, so a button inside it may close it from its own click). Before a control opens a
// widget it closes the open ones; closeCurrentlyOpenWidgetsAndCheckWhetherOpenerHadOne gives
// the usual opener behaviour, where a second click on the control closes its widget.
//
// Coordinates: points and rectangles are in the Qt coordinates of the view they are given with
// (y down). Edges keep their names from bottom-up views: MaxYEdge opens above the anchor,
// MinYEdge below it; an edge that would leave the screen is swapped for the opposite one.
//
// Closing behaviours: transient (the default) is a Qt popup that closes on any press outside
// it; semi-transient is a tool frame that closes on presses in the anchor's window outside it;
// application-defined closes only when asked.
//
// While open, the anchor view is held opaque: a fading control keeps its alpha (see
// MNQtViewAlpha) at 1 and fades out once the widget has closed, unless it implements
// BaseFloatingWidgetAttachedView and asks to be left alone.

#include "core/canvas/qt/BaseFloatingWidgetDelegate.h"

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseFloatingWidget : public std::enable_shared_from_this<BaseFloatingWidget>
{
public:
    // The platform's rectangle edges.
    enum Edge { MinXEdge = 0, MinYEdge = 1, MaxXEdge = 2, MaxYEdge = 3 };
    // The platform's popover behaviours.
    enum ClosingBehaviour { ApplicationDefined = 0, Transient = 1, SemiTransient = 2 };
    using Action = std::function<void(BaseFloatingWidget&)>;

    BaseFloatingWidget();
    virtual ~BaseFloatingWidget();
    BaseFloatingWidget(const BaseFloatingWidget&) = delete;
    BaseFloatingWidget& operator=(const BaseFloatingWidget&) = delete;

    // --- Showing; each does nothing while the widget is open. False when nothing opened.
    bool showWithRectOfViewAndPreferredEdge(const QRect& rect, QWidget* view, int edge);
    // The 32 x 32 rectangle centred on the point, the lower edge (MinYEdge) preferred.
    bool showAtPointOfView(QPoint point, QWidget* view);
    // At the pointer, clamped into the view's bounds.
    bool showAtCursorPositionInView(QWidget* view);
    // Resizes the content first when both sides of the size are positive, then points at the
    // view's bounds inset by 8. Without a view (a command chosen from a menu) the widget opens
    // at the pointer in the active window's content rather than nowhere.
    bool showAttachedToViewWithSizeAndPreferredEdge(QWidget* view, QSize size, int edge);
    // Builds the content and container without showing, for clients that configure the
    // content first.
    void loadNibAndCreateViewsNow();

    // --- While open
    void moveToPoint(QPoint point);
    // Content size; the container and frame follow (bottom row and margins added).
    void resizeToSize(QSize contentSize);
    QSize currentSize() const;
    void close();
    bool isOpen() const { return m_isOpen; }
    // Where it points, in its view's coordinates, the edge, and the view (held while open).
    QRect positioningRect() const { return m_positioningRect; }
    int preferredEdge() const { return m_preferredEdge; }
    QWidget* attachedToView() const { return m_attachedToView; }
    bool alphaDidFadeInAttachedToView() const { return m_alphaDidFadeInAttachedToView; }
    // The floating frame, the container it shows and the content inside (made at the first show).
    QFrame* popover() const { return m_popover; }
    QWidget* containerView() const { return m_containerView; }
    QWidget* contentView() const { return m_contentView; }

    // --- Commit and cancel: the actions of the content's confirm and cancel controls.
    // commit sends the commit action with the widget (when an action is set and its target, if
    // one was given, still exists), then closes; cancel closes.
    virtual void commit();
    virtual void cancel();
    void setCommitTarget(std::weak_ptr<const void> target);
    void setCommitTarget(QObject* target);
    void setCommitAction(Action action) { m_commitAction = std::move(action); }

    // --- Delegate: held weakly unless setRetainsDelegate(true).
    std::shared_ptr<BaseFloatingWidgetDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<BaseFloatingWidgetDelegate>& delegate);
    bool retainsDelegate() const { return m_retainsDelegate; }
    void setRetainsDelegate(bool retains);
    // Each replaces the corresponding delegate notice; an action set here runs with or
    // without a delegate.
    void setWidgetWillOpenAction(Action action) { m_willOpen = std::move(action); }
    void setWidgetWillCloseAction(Action action) { m_willClose = std::move(action); }
    void setWidgetDidCloseAction(Action action) { m_didClose = std::move(action); }

    // --- Configuration
    int popOverClosingBehaviour() const { return m_closingBehaviour; }
    void setPopOverClosingBehaviour(int behaviour);
    bool doNotForceCloseWidgetIfOtherWidgetWillOpen() const { return m_doNotForceClose; }
    void setDoNotForceCloseWidgetIfOtherWidgetWillOpen(bool flag) { m_doNotForceClose = flag; }
    const std::any& userData() const { return m_userData; }
    void setUserData(std::any data) { m_userData = std::move(data); }
    // What opened the widget (usually the control clicked), compared by identity.
    const void* openerInformation() const { return m_openerInformation; }
    void setOpenerInformation(const void* opener) { m_openerInformation = opener; }
    // The margin around the content: defaultContentViewSpacing of the class, fixed when the
    // views are built.
    std::int64_t contentViewSpacing() const;

    // --- Bottom buttons: a centred row along the bottom of the container.
    void addBottomButton(QWidget* button);
    void removeBottomButton(QWidget* button);
    const std::vector<QPointer<QWidget>>& bottomButtons() const { return m_bottomButtons; }
    // Each button's width plus 16, and the tallest height plus 8; zero without buttons.
    QSize sizeRequiredForBottomButtons() const;
    void realignBottomButtonsInContainerRect();
    // Lays the row out centred in the rectangle (Qt coordinates of the view).
    void alignBottomButtonsInRectInView(const QRect& rect, QWidget* view);

    // --- Class-wide
    static void closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(bool force);
    static void closeCurrentlyOpenWidgets() { closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(false); }
    static std::vector<std::shared_ptr<BaseFloatingWidget>> currentlyOpenWidgets();
    static bool isAnyWidgetVisible();
    // Also true while the press that closed the opener's widget is still being handled, so the
    // control's click that follows sees its widget as open.
    static bool isAnyWidgetVisibleWithOpenerInformation(const void* opener);
    // What a control runs before it opens its widget: whether its own widget was open, then
    // closes the open widgets. The control opens a new widget only on false.
    static bool closeCurrentlyOpenWidgetsAndCheckWhetherOpenerHadOne(const void* opener);

protected:
    // The content, made once in `parent` (the container); null when it cannot be made, which
    // leaves an empty container.
    virtual QWidget* createContentView(QWidget* parent);
    // For widgets whose content is given rather than made: set it before the first show.
    void setContentView(QWidget* view);
    // The name the content is known by, for the log line when it cannot be made.
    virtual std::string nibName() const;
    virtual void nibDidLoad() {}
    virtual void widgetDidOpen() {}
    virtual void widgetWillClose() {}
    virtual void widgetDidClose() {}
    virtual std::optional<std::string> title() const { return std::nullopt; }
    // Right after the content was made, before the container is built.
    virtual void customizeWindowContentViewAfterCreation(QWidget*) {}
    // The place to add bottom buttons.
    virtual void addBottomButtons() {}
    virtual std::int64_t defaultContentViewSpacing() const { return 8; }

private:
    friend class BaseFloatingWidgetEventWatcher;

    void createNibAndWindow();
    void createPopover();
    void layoutContainer();
    void placePopover();
    QSize fittedSizeOfBottomButton(QWidget* button) const;
    void popoverWillShow();
    void popoverWillClose();
    void popoverDidClose();
    void attachedViewAlphaDidChange();
    void pressOutsideWhileOpen(QWidget* target, QPoint globalPosition);

    QPointer<QFrame> m_popover;
    QPointer<QWidget> m_containerView;
    QPointer<QWidget> m_contentView;
    QPointer<QObject> m_eventWatcher;
    QPointer<QWidget> m_attachedToView;
    bool m_contentWasMade = false;
    bool m_isOpen = false;
    bool m_isClosing = false;
    bool m_alphaDidFadeInAttachedToView = false;
    QRect m_positioningRect;
    int m_preferredEdge = MinYEdge;
    int m_closingBehaviour = Transient;
    std::optional<std::int64_t> m_contentViewSpacing;
    bool m_doNotForceClose = false;
    std::any m_userData;
    const void* m_openerInformation = nullptr;
    Action m_commitAction;
    std::optional<std::weak_ptr<const void>> m_commitTarget;
    std::optional<QPointer<QObject>> m_commitTargetObject;
    std::weak_ptr<BaseFloatingWidgetDelegate> m_delegate;
    std::shared_ptr<BaseFloatingWidgetDelegate> m_retainedDelegate;
    bool m_retainsDelegate = false;
    Action m_willOpen;
    Action m_willClose;
    Action m_didClose;
    std::vector<QPointer<QWidget>> m_bottomButtons;
    std::vector<QSize> m_bottomButtonSizes;
};
