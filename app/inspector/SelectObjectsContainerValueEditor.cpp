/*
 * Edits a property whose value is a canvas. The document comes from the value description and the
 * current canvas from the target value; both are looked up on each call, so this class caches
 * neither. The Select button opens a single-selection chooser in live mode, and its reports come
 * back to selectObjectsContainerWidgetDidChange, which writes the choice.
 */
#include "app/inspector/SelectObjectsContainerValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/SelectObjectsContainerWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <QPushButton>

std::shared_ptr<MNDocument> SelectObjectsContainerValueEditor::document() const
{
    // The cast gives null for an object of another class, so selectButtonClicked checks the result
    // before it lists any canvases.
    return std::dynamic_pointer_cast<MNDocument>(PropertyDescription::value(valueDescription(), "Document").asObject());
}

std::shared_ptr<MNObjectsContainer> SelectObjectsContainerValueEditor::objectsContainer() const
{
    return std::dynamic_pointer_cast<MNObjectsContainer>(targetValue().asObject());
}

std::string SelectObjectsContainerValueEditor::nameOfCurrentValue() const
{
    const auto container = objectsContainer();
    return container ? container->userReadableTitleOrPlaceholderInDocument(document().get())
                     : coreString("_SelectObjectsContainerValueEditor_NoObjectsContainerSelected");
}

std::shared_ptr<SelectObjectsContainerWidget> SelectObjectsContainerValueEditor::selectButtonClicked()
{
    const auto doc = document();
    if (!doc || !selectButton())
        return nullptr;
    SelectObjectsContainerWidget::ObjectsContainerList all(doc->objectsContainers().begin(), doc->objectsContainers().end());
    SelectObjectsContainerWidget::ObjectsContainerList current;
    // With no current canvas the list stays empty, which makes the chooser preselect its none item
    // if it shows one.
    if (auto container = objectsContainer())
        current.push_back(container);
    auto widget = std::make_shared<SelectObjectsContainerWidget>();
    widget->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        all, current, doc, false, PropertyDescription::boolean(valueDescription(), "SupportsNoneOption"));
    // The render chain can keep the chooser alive longer than this editor; the guarded pointer
    // then turns a report into nothing.
    QPointer<SelectObjectsContainerValueEditor> self(this);
    widget->setDidChangeSelectionAction([self](SelectObjectsContainerWidget& chooser) {
        if (self)
            self->selectObjectsContainerWidgetDidChange(chooser);
    });
    widget->showAttachedToViewWithSizeAndPreferredEdge(selectButton(), QSize(), BaseFloatingWidget::MinXEdge);
    return widget;
}

void SelectObjectsContainerValueEditor::selectObjectsContainerWidgetDidChange(SelectObjectsContainerWidget& widget)
{
    const auto selected = widget.selectedObjectsContainers();
    // The chooser leaves the none item out of its selection, so an empty list is written as a null
    // value.
    const platform::Value value =
        selected.empty() ? platform::Value() : platform::Value(std::static_pointer_cast<platform::Object>(selected.front()));
    // The chosen canvas is this object's own reference: not handed on, nobody else told.
    writeValueAndCompleteCommonEditingSteps(value, std::nullopt, false, false);
}
