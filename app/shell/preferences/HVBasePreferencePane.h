#pragma once

// One page of the preference window. A pane builds its controls the first time they are
// needed (shown or measured); each control reads its setting from the user defaults when
// built and writes it back on every change.

#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class HVBasePreferencePane {
public:
    virtual ~HVBasePreferencePane();

    virtual QString name() const = 0;
    virtual QString identifier() const { return name(); }
    virtual QIcon icon() const { return {}; }
    // The size of the controls (builds them first).
    virtual QSize contentSize();
    virtual void nibDidLoad() {}
    virtual void paneWillBeShown() { loadNib(); }
    virtual void paneWillBeRemoved() {}
    virtual void setDefaultPreferences() {}

    void loadNib();
    QWidget* contentView();

protected:
    // Makes the pane's controls; null leaves the pane empty (tried again next time).
    virtual QWidget* buildContentView() = 0;

private:
    QPointer<QWidget> m_contentView;
};
