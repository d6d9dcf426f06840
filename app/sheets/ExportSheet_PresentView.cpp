// The screens of the export sheet slide in from the side (while animations are on).

#include "app/sheets/ExportSheet.h"

#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>

void ExportSheet::presentFrontContentViewWithRightToLeftAnimation(QWidget* view, bool rightToLeft, bool animate)
{
    if (!view || view == m_currentFrontSubView)
        return;
    QWidget* container = m_frontContainerView;
    QWidget* old = m_currentFrontSubView;
    m_currentFrontSubView = view;
    // The container keeps the current screen over its whole area when it is resized.
    container->setProperty("currentScreen", QVariant::fromValue(static_cast<QObject*>(view)));
    const QRect bounds = container->rect();
    const bool animated = animate && old && MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI) &&
                          container->isVisible();
    if (!animated) {
        if (old)
            old->hide();
        view->setGeometry(bounds);
        view->show();
        view->raise();
        return;
    }
    const int offset = rightToLeft ? bounds.width() : -bounds.width();
    view->setGeometry(bounds.translated(offset, 0));
    view->show();
    view->raise();
    auto* group = new QParallelAnimationGroup(container);
    auto* in = new QPropertyAnimation(view, "pos", group);
    in->setDuration(kSlideDuration);
    in->setEndValue(bounds.topLeft());
    auto* out = new QPropertyAnimation(old, "pos", group);
    out->setDuration(kSlideDuration);
    out->setEndValue(old->pos() - QPoint(offset, 0));
    QObject::connect(group, &QParallelAnimationGroup::finished, container,
                     [this, view, old = QPointer<QWidget>(old)] {
                         if (old && old != m_currentFrontSubView)
                             old->hide();
                         // A resize during the slide: the screen still ends over the whole area.
                         if (m_currentFrontSubView == view)
                             view->setGeometry(m_frontContainerView->rect());
                     });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
