/*
 * Shows the name of the chosen object and runs the floating chooser. A click gathers the
 * candidates from the value description and opens the chooser with them. Its commit action comes
 * back to selectObjectWidgetDidCommit, which writes the pick to the target.
 */
#include "app/inspector/SelectObjectValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/SelectObjectWidget.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"

#include <QPushButton>

std::shared_ptr<MNDocument> SelectObjectValueEditor::document() const
{
    return std::dynamic_pointer_cast<MNDocument>(PropertyDescription::value(valueDescription(), "Document").asObject());
}

std::shared_ptr<MNBaseObject> SelectObjectValueEditor::object() const
{
    return std::dynamic_pointer_cast<MNBaseObject>(targetValue().asObject());
}

// A user name wins if it is set and not empty; otherwise the object's display name is shown.
std::string SelectObjectValueEditor::nameOfCurrentValue() const
{
    const auto chosen = object();
    if (!chosen)
        return coreString("_SelectObjectValueEditor_NoObjectSelected");
    if (chosen->userName() && !chosen->userName()->empty())
        return *chosen->userName();
    return chosen->displayName();
}

std::shared_ptr<SelectObjectWidget> SelectObjectValueEditor::selectButtonClicked()
{
    const auto doc = document();
    if (!doc || !selectButton())
        return nullptr;
    // Entries that hold no object are dropped, and duplicates merge in the set. Without a list the
    // chooser gets an empty set.
    SelectObjectWidget::ObjectSet objects;
    if (const auto* list = PropertyDescription::value(valueDescription(), "ObjectsToSelect").asArray())
        for (const auto& entry : *list)
            if (auto candidate = entry.asObject())
                objects.insert(candidate);
    auto widget = std::make_shared<SelectObjectWidget>();
    widget->initWithObjectsToSelectInDocument(objects, doc);
    // The commit action may run after this editor is gone, so it holds the editor weakly.
    QPointer<SelectObjectValueEditor> self(this);
    widget->setCommitAction([self](BaseFloatingWidget& chooser) {
        if (self)
            self->selectObjectWidgetDidCommit(static_cast<SelectObjectWidget&>(chooser));
    });
    widget->showAttachedToViewWithSizeAndPreferredEdge(selectButton(), QSize(), BaseFloatingWidget::MinXEdge);
    return widget;
}

void SelectObjectValueEditor::selectObjectWidgetDidCommit(SelectObjectWidget& widget)
{
    const auto chosen = widget.selectedObject();
    // Committing without a pick writes an empty value, which clears the reference.
    const platform::Value value = chosen ? platform::Value(std::static_pointer_cast<platform::Object>(chosen)) : platform::Value();
    // The chosen object is this object's own reference: not handed on, nobody else told.
    writeValueAndCompleteCommonEditingSteps(value, std::nullopt, false, false);
}
