#pragma once

// Hears of the changes of a colour editor's private colour handle for the editor: a handle holds
// its delegate weakly as a shared object, which a widget is not.

#include "core/paint/MNColorHandleDelegate.h"

#include <QPointer>

class ColorValueEditor;

class ColorValueEditorHandleDelegate : public MNColorHandleDelegate {
public:
    explicit ColorValueEditorHandleDelegate(ColorValueEditor* editor);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

private:
    QPointer<ColorValueEditor> m_editor;
};
