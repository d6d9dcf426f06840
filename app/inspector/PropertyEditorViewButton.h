#pragma once

// The push button of the button editors; the receiver of its action reaches the editor
// through associatedValueEditor.

#include <QPointer>
#include <QPushButton>

class BaseValueEditor;

class PropertyEditorViewButton : public QPushButton {
public:
    explicit PropertyEditorViewButton(QWidget* parent = nullptr) : QPushButton(parent) {}

    BaseValueEditor* associatedValueEditor() const;
    void setAssociatedValueEditor(BaseValueEditor* editor);

private:
    QPointer<BaseValueEditor> m_associatedValueEditor;
};
