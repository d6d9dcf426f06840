/*
 * Builds the preference window lazily around a list of panes that can be filled before or after
 * the window exists. Each pane gets a checkable toolbar action whose object name is the pane's
 * identifier, and triggering it leads to showPaneWithIdentifier. That method swaps the pane's view
 * into the holder widget, checks the matching action and resizes the window. The panes are owned
 * here, while the window owns the toolbar, action group and holder as Qt children.
 */
#include "app/shell/HVPreferenceWindowController.h"

#include "app/shell/preferences/PreferencePanes.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

HVPreferenceWindowController& HVPreferenceWindowController::sharedPreferenceWindowController()
{
    // Never deleted, so panes and widgets are not destroyed during static teardown, when the
    // QApplication may be gone. The toolbar lambdas that capture `this` rely on that lifetime too.
    static HVPreferenceWindowController* controller = new HVPreferenceWindowController;
    return *controller;
}

void HVPreferenceWindowController::addPreferencePaneWithClass(const std::string& className)
{
    if (std::find(m_paneClassNames.begin(), m_paneClassNames.end(), className) != m_paneClassNames.end())
        return;
    // A name that yields no pane is not recorded, so a later call with it tries again.
    auto pane = makePreferencePaneWithClass(className);
    if (!pane)
        return;
    pane->setDefaultPreferences();
    // Both lists grow together, so index i names the class of pane i.
    m_paneClassNames.push_back(className);
    m_preferencePanes.push_back(std::move(pane));
    if (m_toolbar) {
        // A pane added after the window was made still gets its toolbar item.
        HVBasePreferencePane* added = m_preferencePanes.back().get();
        QAction* action = m_toolbar->addAction(added->icon(), added->name());
        action->setObjectName(added->identifier());
        action->setCheckable(true);
        m_group->addAction(action);
        // The identifier is captured by value and looked up again on each click, so the lambda
        // holds no pane pointer.
        QObject::connect(action, &QAction::triggered, [this, id = added->identifier()] { showPaneWithIdentifier(id); });
    }
}

HVBasePreferencePane* HVPreferenceWindowController::paneForIdentifier(const QString& identifier) const
{
    for (const auto& pane : m_preferencePanes)
        if (pane->identifier() == identifier)
            return pane.get();
    return nullptr;
}

void HVPreferenceWindowController::createWindow(const std::string& title)
{
    m_preferenceWindow = new QMainWindow;
    m_preferenceWindow->setObjectName("PreferenceWindow");
    m_preferenceWindow->setWindowTitle(QString::fromStdString(title));
    m_toolbar = new QToolBar(m_preferenceWindow);
    m_toolbar->setObjectName("PreferenceWindowToolbar");
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->toggleViewAction()->setVisible(false);
    m_preferenceWindow->addToolBar(m_toolbar);
    m_group = new QActionGroup(m_toolbar);
    m_group->setExclusive(true);
    for (const auto& pane : m_preferencePanes) {
        QAction* action = m_toolbar->addAction(pane->icon(), pane->name());
        action->setObjectName(pane->identifier());
        action->setCheckable(true);
        m_group->addAction(action);
        QObject::connect(action, &QAction::triggered, [this, id = pane->identifier()] { showPaneWithIdentifier(id); });
    }
    // The panes' views come and go inside this holder; the panes keep them while away.
    m_holder = new QWidget(m_preferenceWindow);
    m_holder->setObjectName("preferencePaneHolder");
    auto* layout = new QVBoxLayout(m_holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preferenceWindow->setCentralWidget(m_holder);
    // Starting size from the first pane plus the toolbar: content 500 x 300 with a toolbar hint 60
    // high gives 500 x 360. Without panes the content counts as 400 x 400.
    const QSize content = m_preferencePanes.empty() ? QSize(400, 400) : m_preferencePanes.front()->contentSize();
    m_preferenceWindow->resize(std::max(content.width(), 1), content.height() + m_toolbar->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_preferenceWindow->move(screen->availableGeometry().center() -
                                 QPoint(m_preferenceWindow->width() / 2, m_preferenceWindow->height() / 2));
    // Comes last because showing a pane uses the window, toolbar, action group and the holder's
    // layout, all set up above.
    if (!m_preferencePanes.empty())
        showPaneWithIdentifier(m_preferencePanes.front()->identifier());
}

void HVPreferenceWindowController::showPreferenceWindowWithTitle(const std::string& title)
{
    // The title is applied only when the window is made; later calls bring the same window forward
    // and ignore their title.
    if (!m_preferenceWindow)
        createWindow(title);
    m_preferenceWindow->show();
    m_preferenceWindow->raise();
    m_preferenceWindow->activateWindow();
}

void HVPreferenceWindowController::showPaneWithIdentifier(const QString& identifier)
{
    HVBasePreferencePane* pane = paneForIdentifier(identifier);
    if (!pane || !m_preferenceWindow)
        return;
    // Detached from the holder, the old view is no longer its child, so the layout stops counting
    // it and the view can be put back later. This also runs when the current pane is chosen again;
    // its view is then re-added below.
    if (m_currentPane && m_currentPane->contentView()) {
        QWidget* old = m_currentPane->contentView();
        m_holder->layout()->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
    }
    QWidget* view = pane->contentView();
    pane->paneWillBeShown();
    m_currentPane = pane;
    // setChecked does not emit triggered, so syncing the toolbar does not call back into this
    // method.
    for (QAction* action : m_group->actions())
        action->setChecked(action->objectName() == identifier);
    const QRect old = m_preferenceWindow->geometry();
    QSize content = view ? pane->contentSize() : QSize(0, 0);
    // At least as wide as the toolbar wants: content 300 wide with a toolbar hint of 420 gives
    // 420. If the old window is at x 100 and 500 wide, a new width of 700 moves x to 100 + (500 -
    // 700) / 2 = 0, and the centre stays at 350.
    const QSize size(std::max(content.width(), m_toolbar->sizeHint().width()), content.height() + m_toolbar->sizeHint().height());
    // The top edge and the horizontal centre stay where they were.
    m_preferenceWindow->setGeometry(old.x() + (old.width() - size.width()) / 2, old.y(), size.width(), size.height());
    if (view) {
        // Changing a widget's parent hides it, hence the show() after it joins the layout.
        view->setParent(m_holder);
        m_holder->layout()->addWidget(view);
        view->show();
    }
}
