/*
 * Keeps a floating panel's window and its container in step. Qt's move, resize and activation
 * events arrive here and go on to the container, which saves the frame or updates its visibility.
 * The tint observer recolours the window for as long as it lives. After teardown the container
 * pointer is null, and the handlers do only QWidget's own work.
 */
#include "app/panels/FloatingWindowContainerViewWindow.h"

#include "app/panels/FloatingWindowContainerView.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"

#include "platform/foundation/NotificationCenter.h"

#include <QEvent>
#include <QSizeGrip>

FloatingWindowContainerViewWindow::FloatingWindowContainerViewWindow(FloatingWindowContainerView* containerView)
    : QWidget(nullptr, kWindowFlags), m_containerView(containerView)
{
    setObjectName("FloatingWindowContainerViewWindow");
    // It becomes the active window only when the person clicks into it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window is still hidden, so Qt holds the resize event back until it is shown; resizeEvent
    // can therefore count on the grip created below.
    resize(containerView ? containerView->size() : QSize(300, 500));
    m_sizeGrip = new QSizeGrip(this);
    m_sizeGrip->resize(m_sizeGrip->sizeHint());
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [this](const auto&) { appearanceChanged(); });
    appearanceChanged();
}

FloatingWindowContainerViewWindow::~FloatingWindowContainerViewWindow()
{
    teardown();
}

void FloatingWindowContainerViewWindow::appearanceChanged()
{
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintDark;
    setPalette(dark ? MNQtAppearancePlatform::darkPalette() : MNQtAppearancePlatform::lightPalette());
}

void FloatingWindowContainerViewWindow::teardown()
{
    // The destructor runs this again, after the container may already have called it.
    m_appearanceObserver.remove();
    m_containerView = nullptr;
}

void FloatingWindowContainerViewWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_containerView)
        m_containerView->savePositionIfPossible();
}

void FloatingWindowContainerViewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sizeGrip->move(width() - m_sizeGrip->width(), height() - m_sizeGrip->height());
    if (!m_containerView)
        return;
    m_containerView->setGeometry(rect());
    // The container fills the whole window, so the grip must be lifted above it to stay reachable.
    m_sizeGrip->raise();
    m_containerView->savePositionIfPossible();
}

void FloatingWindowContainerViewWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Leaving for another application from here leaves the document window inactive too.
    if (event->type() == QEvent::ActivationChange && m_containerView)
        m_containerView->windowStateDidChange();
}
