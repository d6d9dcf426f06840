#pragma once

// What a button editor hands the receiver of its action as the sender: the button, through
// which the receiver reaches the editor (associatedValueEditor) and its description.

#include "platform/foundation/Object.h"

#include <QPointer>

class BaseValueEditor;
class PropertyEditorViewButton;

class PropertyEditorViewButtonSender : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<PropertyEditorViewButtonSender> create(PropertyEditorViewButton* button);

    PropertyEditorViewButton* button() const { return m_button; }
    // Null once the button is gone.
    BaseValueEditor* associatedValueEditor() const;

private:
    QPointer<PropertyEditorViewButton> m_button;
};
