/*
 * Shows content in a frameless top-level frame next to an anchor view and takes it down again.
 * Showing builds whatever is missing of frame, content and container, enters the widget in the
 * shared openWidgets() list, which keeps it alive, and then places the frame. An event watcher
 * turns Qt events on the frame, container, anchor and application into calls to layoutContainer,
 * attachedViewAlphaDidChange, pressOutsideWhileOpen and close. Closing goes through close(), which
 * runs popoverWillClose, hides the frame and runs popoverDidClose, where the list lets go. A
 * std::shared_ptr must own the widget before its views are built, because the watcher takes
 * weak_from_this() and showing calls shared_from_this().
 */
#include "core/canvas/qt/BaseFloatingWidget.h"

#include "core/canvas/qt/MNQtViewAlpha.h"
#include "core/model/MNLogging.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

namespace {

// Holds strong references: popoverWillShow adds the widget and popoverDidClose removes it, so
// membership follows m_isOpen and not whether the frame is visible on the screen.
std::vector<std::shared_ptr<BaseFloatingWidget>>& openWidgets()
{
    static std::vector<std::shared_ptr<BaseFloatingWidget>> widgets;
    return widgets;
}

// The opener whose widget a press just closed: its control still sees the widget as open while
// that press and its release are handled, so the click that follows opens nothing.
const void*& closingOpener()
{
    static const void* opener = nullptr;
    return opener;
}

// Forgets the closing opener once the release of its press has been handled.
class ClosingOpenerWatcher : public QObject
{
public:
    static void watch()
    {
        // The QPointer turns null once deleteLater has destroyed the watcher, so a later press
        // that closes a widget creates and installs a new one.
        static QPointer<ClosingOpenerWatcher> shared;
        if (!shared) {
            shared = new ClosingOpenerWatcher();
            qApp->installEventFilter(shared);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The filter runs before the control receives the release. Clearing the opener here
            // directly would be too early for the click handler, so a zero timer clears it after
            // the release has been delivered.
            QTimer::singleShot(0, qApp, [] { closingOpener() = nullptr; });
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// Walks from the widget up through its parents, so a press on a label inside the opening control
// counts as a press on the control. Openers are compared by address only and never dereferenced; a
// null opener matches nothing.
bool widgetIsOrIsInside(const QWidget* widget, const void* opener)
{
    for (const QWidget* w = widget; w && opener; w = w->parentWidget())
        if (static_cast<const void*>(w) == opener)
            return true;
    return false;
}

QWidget* contentOfActiveWindow()
{
    // With no active window, the first visible top-level widget of type Qt::Window serves instead,
    // which passes over popups and tool frames such as these floating ones. The result can still
    // be null, and showAtCursorPositionInView then returns false.
    QWidget* window = QApplication::activeWindow();
    if (!window)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isWindow() && top->windowType() == Qt::Window) {
                window = top;
                break;
            }
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

} // namespace

// Watches what an open widget depends on: its frame being hidden by the system (a popup
// closed by a press outside or Escape), presses outside it, and its anchor's alpha.
class BaseFloatingWidgetEventWatcher : public QObject
{
public:
    BaseFloatingWidgetEventWatcher(QObject* parent, std::weak_ptr<BaseFloatingWidget> widget)
        : QObject(parent), m_widget(std::move(widget))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The lock keeps the widget alive while the event is handled. It fails once the widget is
        // being destroyed, so the Hide event raised by the destructor does not lead back into
        // close().
        auto widget = m_widget.lock();
        if (!widget)
            return false;
        QFrame* frame = widget->m_popover;
        switch (event->type()) {
        case QEvent::Hide:
            // Our own hide() inside close() arrives here too; m_isClosing tells it apart from a
            // hide that came from the system.
            if (watched == frame && widget->m_isOpen && !widget->m_isClosing)
                widget->close();
            break;
        case QEvent::Paint:
            // The container is a plain QWidget, so its background is painted from the filter.
            // Returning false afterwards lets normal event handling continue.
            if (watched == widget->m_containerView.data())
                paintContainer(*widget->m_containerView);
            break;
        case QEvent::Resize:
            if (watched == frame)
                widget->layoutContainer();
            break;
        case QEvent::DynamicPropertyChange:
            if (watched == widget->m_attachedToView.data() &&
                static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == MNQtViewAlpha::kPropertyName)
                widget->attachedViewAlphaDidChange();
            break;
        case QEvent::MouseButtonPress:
            if (widget->m_isOpen && frame) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint global = mouse->globalPosition().toPoint();
                // An application-wide filter also sees presses addressed to window objects that
                // are not widgets. The cast gives null for those and they are skipped.
                auto* target = qobject_cast<QWidget*>(watched);
                // Being the target is not enough: an open popup is also sent presses that fall
                // outside it, so the global position must lie within the frame's rectangle as
                // well.
                const bool insideFrame = target && (target == frame || frame->isAncestorOf(target)) &&
                                         frame->rect().contains(frame->mapFromGlobal(global));
                if (target && !insideFrame)
                    widget->pressOutsideWhileOpen(target, global);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A panel lighter than the window under it (darker in the dark look), edged by a line.
    static void paintContainer(QWidget& container)
    {
        QPainter painter(&container);
        const QPalette& palette = container.palette();
        const QColor window = palette.color(QPalette::Window);
        const bool dark = window.lightnessF() < 0.5;
        painter.fillRect(container.rect(), dark ? window.lighter(125) : palette.color(QPalette::Base));
        QColor edge = palette.color(QPalette::Shadow);
        edge.setAlphaF(dark ? 0.8f : 0.35f);
        painter.setPen(edge);
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, so without the adjustment the right and bottom edges would fall outside the
        // container.
        painter.drawRect(container.rect().adjusted(0, 0, -1, -1));
    }

    std::weak_ptr<BaseFloatingWidget> m_widget;
};

BaseFloatingWidget::BaseFloatingWidget() = default;

BaseFloatingWidget::~BaseFloatingWidget()
{
    // The watcher is a child of the frame, which deleteLater keeps alive a little longer, so it is
    // taken off the anchor and the application here instead of waiting for its own destruction.
    if (m_attachedToView && m_eventWatcher)
        m_attachedToView->removeEventFilter(m_eventWatcher);
    if (m_eventWatcher)
        qApp->removeEventFilter(m_eventWatcher);
    // The frame may be in the middle of delivering the event that let the widget go.
    if (m_popover) {
        m_popover->hide();
        m_popover->deleteLater();
    }
}

std::string BaseFloatingWidget::nibName() const
{
    // typeid on *this gives the dynamic class, so the log names the subclass. The demangled buffer
    // is allocated with malloc and has to go back through free, which accepts null; if demangling
    // fails the mangled name is used.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

QWidget* BaseFloatingWidget::createContentView(QWidget*)
{
    return nullptr;
}

void BaseFloatingWidget::setContentView(QWidget* view)
{
    // Once the container exists the content has been measured and placed in it, so a later call is
    // ignored, as is a null view.
    if (m_containerView || !view)
        return;
    m_contentView = view;
}

std::int64_t BaseFloatingWidget::contentViewSpacing() const
{
    return m_contentViewSpacing ? *m_contentViewSpacing : defaultContentViewSpacing();
}

void BaseFloatingWidget::setPopOverClosingBehaviour(int behaviour)
{
    if (behaviour != ApplicationDefined && behaviour != Transient && behaviour != SemiTransient)
        return;
    if (behaviour == m_closingBehaviour)
        return;
    m_closingBehaviour = behaviour;
    // setWindowFlags hides the widget it is called on. On an open frame that would arrive at the
    // watcher as a system hide and close the widget, so only a hidden frame gets new flags.
    if (m_popover && !m_popover->isVisible())
        m_popover->setWindowFlags(behaviour == Transient ? Qt::Popup | Qt::FramelessWindowHint
                                                         : Qt::Tool | Qt::FramelessWindowHint);
}

void BaseFloatingWidget::createPopover()
{
    if (m_popover)
        return;
    m_popover = new QFrame(nullptr, m_closingBehaviour == Transient ? Qt::Popup | Qt::FramelessWindowHint
                                                                     : Qt::Tool | Qt::FramelessWindowHint);
    m_popover->setObjectName("BaseFloatingWidget");
    m_popover->setFrameShape(QFrame::NoFrame);
    // The watcher is given a weak reference, so it does not keep the widget alive. Calling this
    // from a constructor would hand it an empty one, and it would then ignore every event.
    auto* watcher = new BaseFloatingWidgetEventWatcher(m_popover, weak_from_this());
    m_eventWatcher = watcher;
    m_popover->installEventFilter(watcher);
}

void BaseFloatingWidget::createNibAndWindow()
{
    createPopover();
    bool loaded = false;
    // Content given through setContentView skips this whole block, so createContentView,
    // addBottomButtons, customizeWindowContentViewAfterCreation and nibDidLoad are not called for
    // it. The flag is set before the attempt, so content that could not be made is not tried again
    // at the next show.
    if (!m_contentView && !m_contentWasMade) {
        m_contentWasMade = true;
        m_contentView = createContentView(m_popover);
        if (!m_contentView)
            MNLogging::logFromObjectTypeMessage("BaseFloatingWidget", 1, "Widget NIB " + nibName() + " not found");
        else
            loaded = true;
        // Buttons have to be added before the container is built, because the height of their row
        // goes into its size.
        addBottomButtons();
        if (m_contentView)
            customizeWindowContentViewAfterCreation(m_contentView);
    }
    if (!m_containerView) {
        m_contentViewSpacing = defaultContentViewSpacing();
        const int s = int(*m_contentViewSpacing);
        const int h = sizeRequiredForBottomButtons().height();
        const QSize contentSize = m_contentView ? m_contentView->size().expandedTo(QSize(0, 0)) : QSize(0, 0);
        m_containerView = new QWidget(m_popover);
        m_containerView->setObjectName("BaseFloatingWidgetContainer");
        m_containerView->installEventFilter(m_eventWatcher);
        // For example, content of 200 x 100 with a spacing of 8 and a button row 40 high gives a
        // container of 216 x 156, with the content at (8, 8).
        m_containerView->setGeometry(0, 0, contentSize.width() + 2 * s, contentSize.height() + 2 * s + h);
        if (m_contentView) {
            m_contentView->setParent(m_containerView);
            m_contentView->setGeometry(s, s, contentSize.width(), contentSize.height());
            // setParent leaves a widget hidden even if it was visible before, so the content has
            // to be shown explicitly.
            m_contentView->show();
        }
        realignBottomButtonsInContainerRect();
        m_popover->resize(m_containerView->size());
    }
    // Called last, so that an override finds the container built and the frame sized.
    if (loaded)
        nibDidLoad();
}

void BaseFloatingWidget::loadNibAndCreateViewsNow()
{
    createNibAndWindow();
}

void BaseFloatingWidget::layoutContainer()
{
    if (!m_popover || !m_containerView)
        return;
    m_containerView->setGeometry(m_popover->rect());
    const int s = int(contentViewSpacing());
    const int h = sizeRequiredForBottomButtons().height();
    // The lower bound of 0 matters when placePopover has shrunk the frame to less than the margins
    // and button row need.
    if (m_contentView)
        m_contentView->setGeometry(s, s, std::max(0, m_containerView->width() - 2 * s),
                                   std::max(0, m_containerView->height() - 2 * s - h));
    realignBottomButtonsInContainerRect();
}

void BaseFloatingWidget::resizeToSize(QSize contentSize)
{
    createNibAndWindow();
    const int s = int(contentViewSpacing());
    const int h = sizeRequiredForBottomButtons().height();
    const QSize content(std::clamp(contentSize.width(), 0, 10000), std::clamp(contentSize.height(), 0, 10000));
    m_popover->resize(content.width() + 2 * s, content.height() + h + 2 * s);
    // A hidden frame receives its resize event only when it is shown, so the layout is done
    // directly here. Otherwise the content would keep its old geometry until then.
    layoutContainer();
    if (m_isOpen)
        placePopover();
}

QSize BaseFloatingWidget::currentSize() const
{
    // The inverse of resizeToSize: margins and button row are taken off the frame's size, so a
    // frame of 216 x 156 with spacing 8 and a row of 40 reports 200 x 100.
    if (!m_popover)
        return QSize(0, 0);
    const int s = int(contentViewSpacing());
    const int h = sizeRequiredForBottomButtons().height();
    return QSize(m_popover->width() - 2 * s, m_popover->height() - h - 2 * s);
}

void BaseFloatingWidget::placePopover()
{
    if (!m_popover || !m_attachedToView)
        return;
    const QScreen* screen = m_attachedToView->screen();
    // Larger than the screen's free area, it is made to fit first: otherwise no place keeps it
    // on the screen.
    if (screen) {
        const QSize fitted = m_popover->size().boundedTo(screen->availableGeometry().size());
        if (fitted != m_popover->size()) {
            m_popover->resize(fitted);
            layoutContainer();
        }
    }
    const QSize size = m_popover->size();
    const QRect anchor(m_attachedToView->mapToGlobal(m_positioningRect.topLeft()), m_positioningRect.size());
    auto placeAt = [&](int edge) {
        switch (edge) {
        case MinXEdge:
            return QPoint(anchor.left() - size.width(), anchor.center().y() - size.height() / 2);
        case MaxXEdge:
            // QRect::right() and bottom() name the last pixel inside the rectangle, so adding 1
            // puts the frame directly beside the anchor without overlapping it.
            return QPoint(anchor.right() + 1, anchor.center().y() - size.height() / 2);
        case MaxYEdge: // the upper edge of a bottom-up view
            return QPoint(anchor.center().x() - size.width() / 2, anchor.top() - size.height());
        default:
            return QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + 1);
        }
    };
    const int edge = std::clamp(m_preferredEdge, 0, 3);
    // Example: the free area ends at y 1080, the anchor spans y 869 to 900 and the frame is 300
    // high. MinYEdge gives y 901 and would end at 1201, which does not fit; MaxYEdge gives y 569,
    // ends at 869 and is taken.
    QPoint origin = placeAt(edge);
    if (screen) {
        const QRect available = screen->availableGeometry();
        // The opposite edge when the preferred one leaves the screen across that edge, then kept on
        // the screen. Only that direction counts: the other one is clamped below the same way for
        // both edges, and a widget near a screen's side would otherwise cover its anchor.
        const auto fitsAcross = [&](QPoint at, int side) {
            const bool vertical = side == MinYEdge || side == MaxYEdge;
            return vertical ? at.y() >= available.top() && at.y() + size.height() <= available.bottom() + 1
                            : at.x() >= available.left() && at.x() + size.width() <= available.right() + 1;
        };
        if (!fitsAcross(origin, edge)) {
            // Indexed by the Edge value, so its order must follow the enum: MinX, MinY, MaxX,
            // MaxY.
            static const int opposite[] = {MaxXEdge, MaxYEdge, MinXEdge, MinYEdge};
            const QPoint other = placeAt(opposite[edge]);
            if (fitsAcross(other, opposite[edge]))
                origin = other;
        }
        // If neither edge fits, the preferred place is pulled onto the screen, even over the
        // anchor. The inner max keeps the upper limit from dropping below the lower one, which
        // std::clamp does not allow, when a minimum size keeps the frame larger than the free
        // area.
        origin.setX(std::clamp(origin.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
        origin.setY(std::clamp(origin.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
    }
    m_popover->move(origin);
}

bool BaseFloatingWidget::showWithRectOfViewAndPreferredEdge(const QRect& rect, QWidget* view, int edge)
{
    if (m_isOpen || !view)
        return false;
    createNibAndWindow();
    m_positioningRect = rect;
    m_preferredEdge = edge;
    m_attachedToView = view;
    // Runs once the views, anchor and edge are set but before placement, so a will-open action
    // that changes the size still gets a frame placed to match.
    popoverWillShow();
    placePopover();
    m_popover->show();
    // Showing lays the content out, which may widen the frame past the screen's edge: placed
    // again at its shown size, it stays inside the screen's free area.
    placePopover();
    m_popover->raise();
    if (m_closingBehaviour != ApplicationDefined)
        qApp->installEventFilter(m_eventWatcher);
    widgetDidOpen();
    // Held opaque from here on (see attachedViewAlphaDidChange).
    m_alphaDidFadeInAttachedToView = false;
    // Checked again because widgetDidOpen may have closed the widget, which clears the anchor.
    if (m_attachedToView)
        m_attachedToView->installEventFilter(m_eventWatcher);
    return true;
}

bool BaseFloatingWidget::showAtPointOfView(QPoint point, QWidget* view)
{
    return showWithRectOfViewAndPreferredEdge(QRect(point.x() - 16, point.y() - 16, 32, 32), view, MinYEdge);
}

bool BaseFloatingWidget::showAtCursorPositionInView(QWidget* view)
{
    if (!view)
        return false;
    const QPoint local = view->mapFromGlobal(QCursor::pos());
    // A pointer outside the view is moved to the nearest border: in a view 400 wide, a local x of
    // 520 becomes 400.
    return showAtPointOfView(QPoint(std::clamp(local.x(), 0, view->width()), std::clamp(local.y(), 0, view->height())), view);
}

bool BaseFloatingWidget::showAttachedToViewWithSizeAndPreferredEdge(QWidget* view, QSize size, int edge)
{
    if (m_isOpen)
        return false;
    if (!view)
        return showAtCursorPositionInView(contentOfActiveWindow());
    if (size.width() > 0 && size.height() > 0)
        resizeToSize(size);
    return showWithRectOfViewAndPreferredEdge(view->rect().adjusted(8, 8, -8, -8), view, edge);
}

void BaseFloatingWidget::moveToPoint(QPoint point)
{
    if (!m_isOpen || !m_popover || !m_popover->isVisible())
        return;
    // The point is in the anchor view's coordinates. The preferred edge from the last show stays
    // in force.
    m_positioningRect = QRect(point.x() - 16, point.y() - 16, 32, 32);
    placePopover();
}

void BaseFloatingWidget::popoverWillShow()
{
    openWidgets().push_back(shared_from_this());
    m_isOpen = true;
    if (m_willOpen)
        m_willOpen(*this);
    else if (auto d = delegate())
        d->widgetWillOpen(*this);
}

void BaseFloatingWidget::close()
{
    if (!m_isOpen || m_isClosing)
        return;
    // The open list may hold the last reference.
    auto keep = shared_from_this();
    // Blocks re-entry: a will-close action that calls close() again, or the Hide event from the
    // hide() below, returns without sending the notices twice.
    m_isClosing = true;
    popoverWillClose();
    if (m_popover && m_popover->isVisible())
        m_popover->hide();
    popoverDidClose();
    m_isClosing = false;
}

void BaseFloatingWidget::popoverWillClose()
{
    widgetWillClose();
    if (m_willClose)
        m_willClose(*this);
    else if (auto d = delegate())
        d->widgetWillClose(*this);
    if (m_eventWatcher)
        qApp->removeEventFilter(m_eventWatcher);
    if (QWidget* view = m_attachedToView) {
        // The filter has to come off before the fade starts. Otherwise attachedViewAlphaDidChange
        // would answer the first step below 1 by setting the alpha back to 1.
        if (m_eventWatcher)
            view->removeEventFilter(m_eventWatcher);
        if (m_alphaDidFadeInAttachedToView) {
            // The control fades out now that its widget no longer needs it.
            auto* fade = new QVariantAnimation(view);
            fade->setStartValue(MNQtViewAlpha::alphaValue(view));
            fade->setEndValue(0.0);
            fade->setDuration(250);
            QPointer<QWidget> target = view;
            QObject::connect(fade, &QVariantAnimation::valueChanged, view, [target](const QVariant& value) {
                if (target)
                    MNQtViewAlpha::setAlphaValue(target, value.toDouble());
            });
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    m_attachedToView = nullptr;
}

void BaseFloatingWidget::popoverDidClose()
{
    auto keep = shared_from_this();
    auto& list = openWidgets();
    // Removal and m_isOpen = false come before the notices, so a did-close action already sees
    // this widget as closed and absent from currentlyOpenWidgets().
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    m_isOpen = false;
    widgetDidClose();
    if (m_didClose)
        m_didClose(*this);
    else if (auto d = delegate())
        d->widgetDidClose(*this);
    // Released at the end of the current event: a control inside may have closed it.
    QTimer::singleShot(0, qApp, [keep] {});
}

void BaseFloatingWidget::attachedViewAlphaDidChange()
{
    QWidget* view = m_attachedToView;
    // Also ends the recursion if setting the alpha to 1 below raises the same property change
    // again.
    if (!view || MNQtViewAlpha::alphaValue(view) >= 1.0)
        return;
    if (auto* attached = dynamic_cast<BaseFloatingWidgetAttachedView*>(view);
        attached && attached->ignoreButtonFadingFromFloatingWidgets(*this))
        return;
    // Remembers that a fade was overridden, which is what makes popoverWillClose fade the view out
    // afterwards.
    m_alphaDidFadeInAttachedToView = true;
    MNQtViewAlpha::setAlphaValue(view, 1.0);
}

void BaseFloatingWidget::pressOutsideWhileOpen(QWidget* target, QPoint globalPosition)
{
    if (m_closingBehaviour == ApplicationDefined)
        return;
    // A popup receives every press while it is open; the widget under the pointer is what the
    // press was meant for.
    QWidget* meant = target;
    if (target == m_popover.data())
        if (QWidget* under = QApplication::widgetAt(globalPosition))
            meant = under;
    // Semi-transient widgets stay open for presses in windows other than the anchor's.
    if (m_closingBehaviour == SemiTransient && m_attachedToView && meant->window() != m_attachedToView->window())
        return;
    if (widgetIsOrIsInside(meant, m_openerInformation)) {
        closingOpener() = m_openerInformation;
        ClosingOpenerWatcher::watch();
        // Qt normally replays the press that closes a popup to the widget beneath it. On the
        // opener that replay is turned off; for a press elsewhere the branch below turns it back
        // on, since the attribute persists on the frame between shows.
        if (m_popover)
            m_popover->setAttribute(Qt::WA_NoMouseReplay);
    } else if (m_popover) {
        m_popover->setAttribute(Qt::WA_NoMouseReplay, false);
    }
    // A popup closes itself on this press; a tool frame closes once the press has been
    // delivered, so the press still finds the widget open (the canvas refuses it then).
    if (target == m_popover.data())
        return;
    // A weak reference, so the pending timer does not prolong the widget's life; if it was closed
    // in the meantime, close() returns at once.
    std::weak_ptr<BaseFloatingWidget> weak = weak_from_this();
    QTimer::singleShot(0, qApp, [weak] {
        if (auto open = weak.lock())
            open->close();
    });
}

// --- Commit, cancel, delegate

void BaseFloatingWidget::commit()
{
    // The commit action may close the widget and so drop the last reference to it; this one keeps
    // the object valid until close() below has returned.
    auto keep = shared_from_this();
    // Without a target the action simply runs. A target that was set but is gone, or was null when
    // set, suppresses the action, and the widget still closes.
    const bool targetGone = (m_commitTarget && m_commitTarget->expired()) || (m_commitTargetObject && !*m_commitTargetObject);
    if (m_commitAction && !targetGone)
        m_commitAction(*this);
    close();
}

void BaseFloatingWidget::cancel()
{
    close();
}

void BaseFloatingWidget::setCommitTarget(std::weak_ptr<const void> target)
{
    // Only one kind of target is kept at a time. An old one left in place would still be tested in
    // commit() and could suppress the action once it expired.
    m_commitTargetObject.reset();
    m_commitTarget = std::move(target);
}

void BaseFloatingWidget::setCommitTarget(QObject* target)
{
    m_commitTarget.reset();
    m_commitTargetObject = QPointer<QObject>(target);
}

std::shared_ptr<BaseFloatingWidgetDelegate> BaseFloatingWidget::delegate() const
{
    return m_delegate.lock();
}

void BaseFloatingWidget::setDelegate(const std::shared_ptr<BaseFloatingWidgetDelegate>& delegate)
{
    m_delegate = delegate;
    m_retainedDelegate = m_retainsDelegate ? delegate : nullptr;
}

void BaseFloatingWidget::setRetainsDelegate(bool retains)
{
    m_retainsDelegate = retains;
    // Together with setDelegate this works in either order. Turning retention on after the
    // delegate has already been destroyed retains nothing.
    m_retainedDelegate = retains ? m_delegate.lock() : nullptr;
}

// --- Class-wide

void BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(bool force)
{
    // Iterates over a copy, because close() erases the widget from the open list; the copy also
    // keeps each widget alive until the loop ends.
    for (const auto& widget : currentlyOpenWidgets())
        if (force || !widget->doNotForceCloseWidgetIfOtherWidgetWillOpen())
            widget->close();
}

std::vector<std::shared_ptr<BaseFloatingWidget>> BaseFloatingWidget::currentlyOpenWidgets()
{
    return openWidgets();
}

bool BaseFloatingWidget::isAnyWidgetVisible()
{
    return !openWidgets().empty();
}

bool BaseFloatingWidget::isAnyWidgetVisibleWithOpenerInformation(const void* opener)
{
    // Widgets without an opener store null, so a null query would otherwise match them.
    if (!opener)
        return false;
    if (closingOpener() == opener)
        return true;
    return std::any_of(openWidgets().begin(), openWidgets().end(),
                       [opener](const auto& widget) { return widget->openerInformation() == opener; });
}

bool BaseFloatingWidget::closeCurrentlyOpenWidgetsAndCheckWhetherOpenerHadOne(const void* opener)
{
    // Asked before closing, since closing empties the list of the very widget being looked for.
    // When the press has already closed it, the closing opener still gives true here, and the
    // second click does not reopen the widget.
    const bool hadOne = isAnyWidgetVisibleWithOpenerInformation(opener);
    closeCurrentlyOpenWidgets();
    return hadOne;
}
