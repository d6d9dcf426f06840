/*
 * Lends the editor's area to a widget that belongs to a host object named in the value
 * description, and hands it back when the description names another host or the editor is torn
 * down. Attaching reparents the widget and observes two size keys of the host; a change of either
 * makes the owning property editor view announce that its frame must change. The observation token
 * lives from attach to detach, so the two calls have to stay paired.
 */
#include "app/inspector/EmbeddedSubViewValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorEmbeddedView.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <QPointer>

namespace Keys = MNPropertyDescriptionKeys;

void EmbeddedSubViewValueEditor::buildContent()
{
    BaseValueEditor::buildContent();
    attachEmbeddedView();
}

void EmbeddedSubViewValueEditor::updateWithNewValueDescription(const platform::ValueDictionary& description)
{
    // The host is compared before the base class takes the new description. The same host keeps
    // its widget and observers in place; a different one, or none, gives the old widget back
    // first.
    const auto next = PropertyDescription::value(description, Keys::kEmbeddedView).objectAs<PropertyEditorEmbeddedView>();
    if (next != m_embeddedView)
        detachEmbeddedView();
    BaseValueEditor::updateWithNewValueDescription(description);
    if (!m_embeddedView && !isTornDown())
        attachEmbeddedView();
}

void EmbeddedSubViewValueEditor::attachEmbeddedView()
{
    m_embeddedView = PropertyDescription::value(valueDescription(), Keys::kEmbeddedView).objectAs<PropertyEditorEmbeddedView>();
    // A host without a view is still remembered, but gets no observers.
    if (!m_embeddedView || !m_embeddedView->view())
        return;
    QWidget* view = m_embeddedView->view();
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    // The number is irrelevant: the pointer's identity marks both observers as this attachment's,
    // so detaching can remove them together.
    m_observationOwner = std::make_shared<int>(0);
    // The callbacks hold a guarded pointer, which turns null when the editor is destroyed, so a
    // late size change does nothing.
    QPointer<EmbeddedSubViewValueEditor> self = this;
    const auto relayout = [self](bool animated) {
        if (self && !self->isTornDown())
            if (PropertyEditorView* owner = self->propertyEditorView())
                owner->callDelegateBecausePropertyEditorViewFrameHasToChange(animated);
    };
    m_embeddedView->addObserver(m_observationOwner, "combinedRequiredSizeForCompleteContentOfContentViews",
                                platform::ObservingOptions::New,
                                [relayout](const platform::ObservedChange&) { relayout(false); });
    m_embeddedView->addObserver(m_observationOwner, "combinedRequiredSizeForCompleteContentOfContentViewsAnimated",
                                platform::ObservingOptions::New,
                                [relayout](const platform::ObservedChange&) { relayout(true); });
}

void EmbeddedSubViewValueEditor::layoutContent()
{
    BaseValueEditor::layoutContent();
    // The parent check leaves the widget's geometry alone once someone else has taken it into
    // another parent.
    if (m_embeddedView && m_embeddedView->view() && m_embeddedView->view()->parentWidget() == this)
        m_embeddedView->view()->setGeometry(rect());
}

std::int64_t EmbeddedSubViewValueEditor::requiredHeightForWidth(double width) const
{
    return m_embeddedView ? static_cast<std::int64_t>(m_embeddedView->requiredHeightForWidth(width)) : 0;
}

void EmbeddedSubViewValueEditor::detachEmbeddedView()
{
    if (m_embeddedView) {
        // Observers are removed while the token still exists; resetting it first would leave
        // nothing to identify them by.
        m_embeddedView->removeObserver(std::weak_ptr<void>(m_observationOwner));
        // The widget belongs to its host: hand it back rather than let it go with this editor.
        if (QWidget* view = m_embeddedView->view(); view && view->parentWidget() == this) {
            view->hide();
            view->setParent(nullptr);
        }
    }
    m_observationOwner.reset();
    m_embeddedView.reset();
}

void EmbeddedSubViewValueEditor::teardown()
{
    // The widget has to leave before the base class dismantles the editor it sits in.
    detachEmbeddedView();
    BaseValueEditor::teardown();
}
