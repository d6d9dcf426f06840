/*
 * Slides a content panel across a child widget and back out, and owns that panel until it is gone.
 * orderInContentView() adopts the panel, parks it one width to the side and moves it to the full
 * rect; ordering out runs the slide the other way, deletes the panel and then the view. Both
 * slides go through animatePanel(), which reports the end through a callback, at once if the
 * preference switches animation off. The callbacks hold a QPointer, because the view can be
 * destroyed before they run.
 */
#include "app/panels/ContainerViewRolloverTargetView.h"

#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerView.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWheelEvent>

ContainerViewRolloverTargetView::ContainerViewRolloverTargetView(const QRect& frame, ContainerView& containerView,
                                                                 BaseContainerContentView* contentView, QWidget* parent)
    : QWidget(parent), m_containerView(&containerView), m_contentView(contentView)
{
    setGeometry(frame);
    m_contentView->setIsPresentedAsRolloverContentView(true);
}

ContainerViewRolloverTargetView::~ContainerViewRolloverTargetView()
{
    teardown();
}

// Runs both at the end of the slide out and from the destructor; nulling m_contentView makes the
// second run harmless.
void ContainerViewRolloverTargetView::teardown()
{
    m_containerView = nullptr;
    m_targetViewWillCloseBlock = nullptr;
    if (m_contentView) {
        m_contentView->teardown();
        delete m_contentView;
        m_contentView = nullptr;
    }
}

// Compares the view's left edge, in window coordinates, with the middle of the window. In a window
// 1000 wide a view at 600 gives true, and offScreenFrame() then starts the panel one width to the
// right.
bool ContainerViewRolloverTargetView::shouldOrderInOutFromLeft() const
{
    const QWidget* top = window();
    const int left = mapTo(top, QPoint(0, 0)).x();
    return left > top->width() / 2;
}

QRect ContainerViewRolloverTargetView::offScreenFrame() const
{
    const QRect t = rect();
    const int x0 = shouldOrderInOutFromLeft() ? t.x() + t.width() : t.x() - t.width();
    return QRect(x0, t.y(), t.width(), t.height());
}

void ContainerViewRolloverTargetView::animatePanel(const QRect& to, std::function<void()> finished)
{
    const bool animate = MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
    if (!animate) {
        m_contentView->setGeometry(to);
        finished();
        return;
    }
    // No start value is set, so the slide begins at the panel's present geometry; callers must
    // place it first.
    auto* animation = new QPropertyAnimation(m_contentView, "geometry", this);
    animation->setDuration(200);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, this, [finished] { finished(); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ContainerViewRolloverTargetView::orderInContentView()
{
    m_contentView->setParent(this);
    m_contentView->setGeometry(offScreenFrame());
    m_contentView->didAddToContainerView();
    m_contentView->willAddAsFrontView();
    m_contentView->show();
    // Keeps resizeEvent() from snapping the panel to its end position during the slide in.
    m_sliding = true;
    QPointer<ContainerViewRolloverTargetView> self(this);
    animatePanel(rect(), [self] {
        if (!self || !self->m_contentView)
            return;
        self->m_sliding = false;
        self->m_contentView->didAddAsFrontView();
    });
}

void ContainerViewRolloverTargetView::orderOutContentViewAndRemoveSelfFromSuperViewWithCompletionHandler(std::function<void()> completion)
{
    QPointer<ContainerViewRolloverTargetView> self(this);
    QTimer::singleShot(0, this, [self, completion] {
        if (!self || !self->m_contentView)
            return;
        self->m_contentView->willRemoveAsFrontView();
        if (self->m_targetViewWillCloseBlock)
            self->m_targetViewWillCloseBlock();
        self->animatePanel(self->offScreenFrame(), [self, completion] {
            if (!self)
                return;
            if (BaseContainerContentView* panel = self->m_contentView) {
                // Cleared before the hooks run, so contentView() already answers null and
                // teardown() below does not delete the panel again.
                self->m_contentView = nullptr;
                panel->hide();
                panel->didRemoveAsFrontView();
                panel->teardown();
                delete panel;
            }
            self->hide();
            if (completion)
                completion();
            self->teardown();
            // Deferred, because this can run inside the finished signal of an animation that is a
            // child of this view.
            self->deleteLater();
        });
    });
}

void ContainerViewRolloverTargetView::resizeEvent(QResizeEvent*)
{
    if (m_contentView && !m_sliding)
        m_contentView->setGeometry(rect());
}

void ContainerViewRolloverTargetView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ContainerViewRolloverTargetView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ContainerViewRolloverTargetView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ContainerViewRolloverTargetView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
