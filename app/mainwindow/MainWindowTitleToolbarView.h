#pragma once

// The centred title of the document window's toolbar: the document's name and, while it has
// unsaved changes, an edited mark. Both dim when the window is not the active one.

#include <QWidget>

class QLabel;

class MainWindowTitleToolbarView : public QWidget
{
public:
    explicit MainWindowTitleToolbarView(QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    bool documentIsDirty() const { return m_documentIsDirty; }
    void setDocumentIsDirty(bool dirty);
    bool windowIsActive() const { return m_windowIsActive; }
    void setWindowIsActive(bool active);
    QLabel* titleLabel() const { return m_titleLabel; }

    // The opacity of the name and of the edited mark for a window state.
    static double titleAlpha(bool windowIsActive) { return windowIsActive ? 0.7 : 0.4; }
    static double editedMarkAlpha(bool windowIsActive) { return windowIsActive ? 0.5 : 0.3; }
    void updateTitleLabel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void viewFrameDidChange();

    QString m_title;
    bool m_documentIsDirty = false;
    bool m_windowIsActive = true;
    QLabel* m_titleLabel;
};
