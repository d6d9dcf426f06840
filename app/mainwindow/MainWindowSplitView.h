#pragma once

// The split views of the document window: 6-pixel handles that draw a 1-pixel separator line,
// and a disabled state in which the dividers ignore the mouse.

#include <QSplitter>
#include <QSplitterHandle>

class MainWindowSplitView : public QSplitter {
public:
    MainWindowSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);

protected:
    QSplitterHandle* createHandle() override;

private:
    bool m_disabled = false;
};
