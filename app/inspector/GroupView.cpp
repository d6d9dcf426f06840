/*
 * Stacks a fixed-height header over a content widget and paints the background behind both. Frames
 * are worked out with the origin at the bottom left and turned into Qt's top-left coordinates by
 * flipRect. A resize runs frameDidChange, which places the two children first and calls the
 * delegate last, so the delegate can rely on the content view's new size. The constructor makes
 * the children; initWithFrameAndDelegateAndGroupLevel then supplies delegate, level and tint
 * observer, and teardown drops the delegate and the observer.
 */
#include "app/inspector/GroupView.h"

#include "app/inspector/GroupViewDelegate.h"
#include "app/inspector/GroupViewHeaderView.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "app/color/PanelGeometry.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/NotificationCenter.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

GroupView::GroupView(QWidget* parent) : QWidget(parent)
{
    m_headerView = new GroupViewHeaderView(this);
    m_contentView = new QWidget(this);
    m_headerView->setGeometry(0, 0, 0, 0);
    m_contentView->setGeometry(0, 0, 0, 0);
}

GroupView::~GroupView() = default;

void GroupView::initWithFrameAndDelegateAndGroupLevel(const platform::Rect& frame, GroupViewDelegate* delegate,
                                                      std::int64_t groupLevel)
{
    m_delegate = delegate;
    m_groupLevel = groupLevel;
    // Margins set before this call are lost, so hosts that want others have to set them
    // afterwards.
    m_contentLeftRightMargin = 0;
    m_contentTopSpacing = 1;
    m_contentBottomSpacing = 1;
    // The guarded pointer turns null when the widget is destroyed, so a tint notification arriving
    // later does nothing.
    QPointer<GroupView> self = this;
    m_tintObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [self](const platform::Notification&) {
            if (self) {
                self->update();
                self->m_headerView->update();
            }
        });
    setGeometry(int(frame.origin.x), int(frame.origin.y), int(frame.size.width), int(frame.size.height));
    // Qt sends no resize event for an unchanged size and delays it for a hidden widget, so the
    // first layout is run explicitly.
    frameDidChange();
}

void GroupView::setTitle(const std::string& title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_headerView->update();
}

QColor GroupView::backgroundColor() const
{
    return PropertyEditorAppearance::qColor(MNAppearanceHelper::sharedAppearanceHelper()->emphasizedOpaqueBackgroundColor(
        PropertyEditorAppearance::windowIsActive(this)));
}

void GroupView::frameDidChange()
{
    const double w = width();
    const double h = height();
    // Bottom-up: the header along the top edge, the content between it and the bottom spacing.
    m_headerView->setGeometry(flipRect(platform::Rect(0, h - kHeaderViewHeight, w, kHeaderViewHeight), h));
    // At 200 x 100 with margin 10 and both spacings 1 this is (10, 1, 180, 74). Its top edge in
    // Qt's coordinates is 100 - 1 - 74 = 25, the header's 24 plus the top spacing.
    const platform::Rect content(m_contentLeftRightMargin, m_contentBottomSpacing, w - 2.0 * m_contentLeftRightMargin,
                                 h - (kHeaderViewHeight + m_contentTopSpacing + m_contentBottomSpacing));
    m_contentView->setGeometry(flipRect(content, h));
    if (m_delegate)
        m_delegate->layoutContentForGroupView(*this);
}

void GroupView::teardown()
{
    // Later resizes still place header and content, but no delegate is called any more.
    m_tintObserver.remove();
    m_delegate = nullptr;
    m_title.clear();
}

void GroupView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    frameDidChange();
}

void GroupView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Background and header colours depend on whether the window is active, so both need
    // repainting.
    if (event->type() == QEvent::ActivationChange) {
        update();
        m_headerView->update();
    }
}

void GroupView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = PropertyEditorAppearance::windowIsActive(this);
    if (m_groupLevel <= 0) {
        painter.fillRect(rect(), PropertyEditorAppearance::opaqueBackgroundColorForControls(active));
        return;
    }
    const bool dark = PropertyEditorAppearance::generalTint() == MNAppearanceHelper::kGeneralTintDark;
    const double alpha = dark ? (active ? 0.05 : 0.025) : (active ? 0.03 : 0.015);
    // 12 points, the same radius the header uses for its bar at its full height, so the upper
    // corners of both shapes coincide.
    const double radius = kHeaderViewHeight / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, PropertyEditorAppearance::invertedOpaqueBackgroundColor(alpha));
}
