/*
 * Keeps a weak link from the button to its editor; it reads null once the editor is destroyed.
 */
#include "app/inspector/PropertyEditorViewButton.h"

#include "app/inspector/BaseValueEditor.h"

BaseValueEditor* PropertyEditorViewButton::associatedValueEditor() const
{
    return m_associatedValueEditor.data();
}

void PropertyEditorViewButton::setAssociatedValueEditor(BaseValueEditor* editor)
{
    m_associatedValueEditor = editor;
}
