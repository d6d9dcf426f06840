#pragma once

// Another object of the document, chosen in the floating object chooser: the object's name
// above a Choose button. The pick is written to the edited object only.

#include "app/inspector/ChooserButtonValueEditor.h"

#include <memory>

class MNBaseObject;
class MNDocument;
class SelectObjectWidget;

class SelectObjectValueEditor : public ChooserButtonValueEditor {
public:
    std::string type() const override { return "SelectObject"; }

    std::shared_ptr<MNDocument> document() const;
    std::shared_ptr<MNBaseObject> object() const;
    // Opens the chooser attached to the Choose button; the chooser it opened.
    std::shared_ptr<SelectObjectWidget> selectButtonClicked();
    void selectObjectWidgetDidCommit(SelectObjectWidget& widget);

protected:
    std::string selectButtonTitleKey() const override { return "_SelectObjectValueEditor_SelectObject"; }
    std::string nameOfCurrentValue() const override;
    void selectButtonWasClicked() override { selectButtonClicked(); }
};
