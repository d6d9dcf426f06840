#pragma once

// A canvas of the document, chosen in the floating canvas chooser: the canvas's title above a
// Select button. Every click in the chooser writes the chosen canvas (none for the "None"
// item) to the edited object only.

#include "app/inspector/ChooserButtonValueEditor.h"

#include <memory>

class MNDocument;
class MNObjectsContainer;
class SelectObjectsContainerWidget;

class SelectObjectsContainerValueEditor : public ChooserButtonValueEditor {
public:
    std::string type() const override { return "SelectObjectsContainer"; }

    std::shared_ptr<MNDocument> document() const;
    std::shared_ptr<MNObjectsContainer> objectsContainer() const;
    // Opens the chooser attached to the Select button; the chooser it opened.
    std::shared_ptr<SelectObjectsContainerWidget> selectButtonClicked();
    void selectObjectsContainerWidgetDidChange(SelectObjectsContainerWidget& widget);

protected:
    std::string selectButtonTitleKey() const override { return "_SelectObjectsContainerValueEditor_SelectObject"; }
    std::string nameOfCurrentValue() const override;
    void selectButtonWasClicked() override { selectButtonClicked(); }
};
