#pragma once

// The multi-line text view of the text editor: plain text only, with insets of 4 horizontally
// and 6 vertically, over a rounded background in the text-field colour of the window's active
// state (redrawn when the window turns active or inactive).

#include <QPlainTextEdit>

class PropertyEditorViewTextView : public QPlainTextEdit {
public:
    explicit PropertyEditorViewTextView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
};
