/*
 * Forwards the handle's colour changes to the editor and drops them once the editor has been
 * destroyed.
 */
#include "app/inspector/ColorValueEditorHandleDelegate.h"

#include "app/inspector/ColorValueEditor.h"

ColorValueEditorHandleDelegate::ColorValueEditorHandleDelegate(ColorValueEditor* editor) : m_editor(editor) {}

void ColorValueEditorHandleDelegate::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    if (m_editor)
        m_editor->colorInColorHandleDidChange();
}
