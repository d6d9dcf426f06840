/*
 * Wraps a button in a platform object, with weak links all the way from the sender to the editor.
 */
#include "app/inspector/PropertyEditorViewButtonSender.h"

#include "app/inspector/PropertyEditorViewButton.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& PropertyEditorViewButtonSender::classInfo()
{
    // Registered once, on the first call; later calls return the same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<PropertyEditorViewButtonSender>("PropertyEditorViewButtonSender",
                                                               platform::Object::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<PropertyEditorViewButtonSender> PropertyEditorViewButtonSender::create(PropertyEditorViewButton* button)
{
    auto sender = std::make_shared<PropertyEditorViewButtonSender>();
    sender->m_button = button;
    return sender;
}

// Null in three cases: the button is gone, its editor is gone, or no editor was ever set on it.
BaseValueEditor* PropertyEditorViewButtonSender::associatedValueEditor() const
{
    return m_button ? m_button->associatedValueEditor() : nullptr;
}
