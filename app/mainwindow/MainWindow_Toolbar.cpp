#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/MainWindowTitleToolbarView.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocument.h"
#include "platform/foundation/Bundle.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QString toolbarText(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("core")->localizedStringForKey(key, key));
}

struct ButtonItem
{
    const char* identifier;
    const char* labelKey;
    const char* selector;
};

// Only items whose commands this build carries out: an item that can never work is not shown.
constexpr ButtonItem kButtonItems[] = {
    {"Undo", "_Toolbar_Undo", "undo:"},
    {"Redo", "_Toolbar_Redo", "redo:"},
    {"Delete", "_Toolbar_Delete", "delete:"},
    {"Duplicate", "_Toolbar_Duplicate", "duplicate:"},
};

} // namespace

std::vector<std::string> MainWindow::toolbarDefaultItemIdentifiers()
{
    return {"Canvas",    "",  "Undo",  "Redo", "",      "Delete",    "",
            "Duplicate", "*", "Title", "*",    "Align", "Distribute"};
}

QMenu* MainWindow::menuForCanvasPopUpButton()
{
    auto* menu = new QMenu(this);
    for (const auto& [key, selector] : std::vector<std::pair<const char*, const char*>>{
             {"_Toolbar_Canvas_Add", "addNewObjectsContainer:"},
             {"_Toolbar_Canvas_Delete", "deleteObjectsContainer:"},
             {nullptr, nullptr},
             {"_Toolbar_Canvas_Duplicate", "duplicateObjectsContainer:"}}) {
        if (!key) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(toolbarText(key));
        item->setObjectName(selector);
        const std::string command = selector;
        connect(item, &QAction::triggered, this, [this, command] {
            ApplicationMenu::sendAction(command, firstResponder());
            validateToolbar();
        });
    }
    return menu;
}

QMenu* MainWindow::menuForAlignPopUpButton()
{
    auto* menu = new QMenu(this);
    for (const auto& [key, selector] :
         std::vector<std::pair<const char*, const char*>>{{"_Toolbar_Align_Left", "alignLeft:"},
                                                          {"_Toolbar_Align_Center", "alignCenter:"},
                                                          {"_Toolbar_Align_Right", "alignRight:"},
                                                          {nullptr, nullptr},
                                                          {"_Toolbar_Align_Top", "alignTop:"},
                                                          {"_Toolbar_Align_Middle", "alignMiddle:"},
                                                          {"_Toolbar_Align_Bottom", "alignBottom:"}}) {
        if (!key) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(toolbarText(key));
        item->setObjectName(selector);
        const std::string command = selector;
        connect(item, &QAction::triggered, this,
                [this, command] { ApplicationMenu::sendAction(command, firstResponder()); });
    }
    return menu;
}

QMenu* MainWindow::menuForDistributePopUpButton()
{
    auto* menu = new QMenu(this);
    for (const auto& [key, selector] : std::vector<std::pair<const char*, const char*>>{
             {"_Toolbar_Distribute_Horizontal", "distributeHorizontal:"},
             {"_Toolbar_Distribute_Vertical", "distributeVertical:"},
             {"_Toolbar_Distribute_Evenly", "distributeEvenly:"}}) {
        QAction* item = menu->addAction(toolbarText(key));
        item->setObjectName(selector);
        const std::string command = selector;
        connect(item, &QAction::triggered, this,
                [this, command] { ApplicationMenu::sendAction(command, firstResponder()); });
    }
    return menu;
}

QAction* MainWindow::toolbarItemForItemIdentifier(const std::string& identifier)
{
    if (auto cached = m_cachedToolbarItems.find(identifier); cached != m_cachedToolbarItems.end())
        return cached->second;
    QAction* item = nullptr;
    if (identifier == "Title") {
        auto* action = new QWidgetAction(this);
        m_titleToolbarView = new MainWindowTitleToolbarView(this);
        action->setDefaultWidget(m_titleToolbarView);
        item = action;
    } else if (identifier == "Canvas" || identifier == "Align" || identifier == "Distribute") {
        const char* key = identifier == "Canvas"  ? "_Toolbar_Canvas"
                          : identifier == "Align" ? "_Toolbar_Align"
                                                  : "_Toolbar_Distribute";
        item = new QAction(toolbarText(key), this);
        QMenu* menu = identifier == "Canvas"  ? menuForCanvasPopUpButton()
                      : identifier == "Align" ? menuForAlignPopUpButton()
                                              : menuForDistributePopUpButton();
        // Menu entries are validated when the menu opens, like the menu bar's.
        connect(menu, &QMenu::aboutToShow, menu,
                [this, menu] { ApplicationMenu::validateMenu(*menu, firstResponder()); });
        item->setMenu(menu);
    } else {
        for (const auto& button : kButtonItems) {
            if (identifier != button.identifier)
                continue;
            item = new QAction(toolbarText(button.labelKey), this);
            item->setToolTip(item->text());
            const std::string selector = button.selector;
            connect(item, &QAction::triggered, this, [this, selector] {
                ApplicationMenu::sendAction(selector, firstResponder());
                validateToolbar();
            });
            // Buttons are made anew on each request; only the caller holds them.
            item->setObjectName(QString::fromStdString(identifier));
            return item;
        }
        return nullptr;
    }
    item->setObjectName(QString::fromStdString(identifier));
    m_cachedToolbarItems[identifier] = item;
    return item;
}

void MainWindow::initializeToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("MainToolbar");
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    for (const auto& identifier : toolbarDefaultItemIdentifiers()) {
        if (identifier.empty()) {
            m_toolbar->addSeparator();
            continue;
        }
        if (identifier == "*") {
            auto* spacer = new QWidget(m_toolbar);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_toolbar->addWidget(spacer);
            continue;
        }
        QAction* item = toolbarItemForItemIdentifier(identifier);
        if (!item)
            continue;
        m_toolbar->addAction(item);
        if (item->menu())
            if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(item)))
                button->setPopupMode(QToolButton::InstantPopup);
    }
    validateToolbar();
}

void MainWindow::validateToolbar()
{
    if (!m_toolbar || !m_owner)
        return;
    for (QAction* item : m_toolbar->actions()) {
        const std::string identifier = item->objectName().toStdString();
        if (!identifier.empty() && identifier != "Title")
            item->setEnabled(m_owner->validateToolbarItem(identifier));
    }
    if (m_titleToolbarView) {
        m_titleToolbarView->setTitle(QString::fromStdString(m_owner->displayName()));
        m_titleToolbarView->setDocumentIsDirty(m_owner->isDocumentEdited());
        m_titleToolbarView->setWindowIsActive(isActiveWindow());
    }
}
