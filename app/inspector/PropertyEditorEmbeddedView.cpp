/*
 * Wraps a widget in an observable object whose two counters serve as change signals. A host calls
 * contentSizeDidChangeAnimated, which raises the counter of the matching key. Observers of that
 * key can then ask requiredHeightForWidth for the new height.
 */
#include "app/inspector/PropertyEditorEmbeddedView.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& PropertyEditorEmbeddedView::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<PropertyEditorEmbeddedView>("PropertyEditorEmbeddedView", platform::Object::classInfo())
            .property("combinedRequiredSizeForCompleteContentOfContentViews",
                      &PropertyEditorEmbeddedView::combinedRequiredSizeForCompleteContentOfContentViews)
            .property("combinedRequiredSizeForCompleteContentOfContentViewsAnimated",
                      &PropertyEditorEmbeddedView::combinedRequiredSizeForCompleteContentOfContentViewsAnimated)
            .registerClass();
    return info;
}

std::shared_ptr<PropertyEditorEmbeddedView> PropertyEditorEmbeddedView::create(QWidget* view,
                                                                               HeightForWidth heightForWidth)
{
    auto embedded = std::make_shared<PropertyEditorEmbeddedView>();
    embedded->m_view = view;
    embedded->m_heightForWidth = std::move(heightForWidth);
    return embedded;
}

double PropertyEditorEmbeddedView::requiredHeightForWidth(double width) const
{
    // QPointer turns null once the widget is destroyed, so an object that outlives its widget
    // answers 0, even when a height function was given.
    if (!m_view)
        return 0;
    if (m_heightForWidth)
        return m_heightForWidth(width);
    return m_view->height();
}

void PropertyEditorEmbeddedView::contentSizeDidChangeAnimated(bool animated)
{
    if (animated) {
        // The counter is raised while the announcement object is still in scope, so the change
        // falls between its construction and its destruction.
        platform::ChangeAnnouncement announce(this, "combinedRequiredSizeForCompleteContentOfContentViewsAnimated");
        ++m_animatedSizeChanges;
    } else {
        platform::ChangeAnnouncement announce(this, "combinedRequiredSizeForCompleteContentOfContentViews");
        ++m_sizeChanges;
    }
}
