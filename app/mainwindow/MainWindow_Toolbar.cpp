/*
 * Builds the main toolbar from a list of identifiers and keeps its buttons and title in step with
 * the document. Each identifier becomes an action: the title widget, a popup menu or a plain
 * button from a table. Triggered commands travel as selector strings through the responder chain,
 * starting at the first responder. Validation finds the actions again by object name, so that name
 * must stay equal to the identifier. It needs both the toolbar and the owner, and does nothing
 * until both exist.
 */
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/MainWindowTitleToolbarView.h"
#include "app/mainwindow/MainWindowToolbarStyle.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindowDocument.h"
#include "core/helpers/HVImageHelper.h"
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

// Ties a toolbar identifier to its label key and to the command it sends. The identifier is what
// validation asks the owner about, while the selector is what the responder chain is asked about.
struct ButtonItem
{
    const char* identifier;
    const char* labelKey;
    const char* selector;
};

// Buttons are shown whether or not their command exists yet; validation keeps those without
// one off.
constexpr ButtonItem kButtonItems[] = {
    {"Focus", "_Toolbar_Focus", "focus:"},
    {"Undo", "_Toolbar_Undo", "undo:"},
    {"Redo", "_Toolbar_Redo", "redo:"},
    {"Delete", "_Toolbar_Delete", "delete:"},
    {"Duplicate", "_Toolbar_Duplicate", "duplicate:"},
    {"Combine", "_Toolbar_Combine", "combine:"},
    {"Showroom", "_Toolbar_Showroom", "showroom:"},
    {"ColorSuggestions", "_Toolbar_ColorSuggestions", "colorSuggestions:"},
    {"ColorAdjust", "_Toolbar_ColorAdjust", "colorAdjust:"},
};

// Returns a pointer into the constant table, so it stays valid for the whole run. Null means the
// identifier is no plain button, as with "Title" or "Canvas", and callers use that to tell the
// kinds apart.
const ButtonItem* buttonItemForIdentifier(const std::string& identifier)
{
    for (const auto& button : kButtonItems)
        if (identifier == button.identifier)
            return &button;
    return nullptr;
}

} // namespace

// The order is left to right. An empty string stands for a separator and "*" for a stretching
// spacer; the two spacers around "Title" share the spare width and so keep the title between the
// left and right groups.
std::vector<std::string> MainWindow::toolbarDefaultItemIdentifiers()
{
    return {"Canvas",   "Focus",            "",            "Undo", "Redo",  "",           "Delete",
            "",         "Duplicate",        "Combine",     "*",    "Title", "*",          "Showroom",
            "",         "ColorSuggestions", "ColorAdjust", "",     "Align", "Distribute", "",
            "Export"};
}

QMenu* MainWindow::menuForCanvasPopUpButton()
{
    auto* menu = new QMenu(this);
    for (const auto& [key, selector] : std::vector<std::pair<const char*, const char*>>{
             {"_Toolbar_Canvas_Edit", "canvas:"},
             {nullptr, nullptr},
             {"_Toolbar_Canvas_Add", "addNewObjectsContainer:"},
             {"_Toolbar_Canvas_Delete", "deleteObjectsContainer:"},
             {nullptr, nullptr},
             {"_Toolbar_Canvas_Duplicate", "duplicateObjectsContainer:"}}) {
        if (!key) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(toolbarText(key));
        // The object name carries the selector, which is how a validator given just the action can
        // tell its command.
        item->setObjectName(selector);
        // The lambda needs a copy of its own: a structured binding cannot be captured before
        // C++20, and a string also outlives the loop.
        const std::string command = selector;
        connect(item, &QAction::triggered, this, [this, command] {
            ApplicationResponderChain::sendAction(command, firstResponder());
            // The canvas commands can change what the buttons may do, so the toolbar is checked
            // again at once.
            validateToolbar();
        });
    }
    return menu;
}

// Works like the canvas menu, with a null key marking a separator, but does not revalidate the
// toolbar after a command.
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
                [this, command] { ApplicationResponderChain::sendAction(command, firstResponder()); });
    }
    return menu;
}

// This list has no separators and the loop has no test for a null key. Adding a null pair here
// would hand a null key to toolbarText, so copy the test from the align menu along with it.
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
                [this, command] { ApplicationResponderChain::sendAction(command, firstResponder()); });
    }
    return menu;
}

// Lists the export commands in menu order, with a null pair for a separator. The flag decides a
// single entry, HEIF, which is added right after JPG so that it lands before the next separator:
// 20 entries with it, 19 without.
std::vector<MainWindow::ExportMenuEntry> MainWindow::exportMenuEntries(bool heifEncodingSupported)
{
    std::vector<ExportMenuEntry> entries = {{"_Toolbar_ExportAsImage", "export:"},
                                            {"_Toolbar_BatchExport", "batchExport:"},
                                            {nullptr, nullptr},
                                            {"_Toolbar_ExportAsPNG", "exportAsPNG:"},
                                            {"_Toolbar_ExportAsJPG", "exportAsJPG:"}};
    if (heifEncodingSupported)
        entries.push_back({"_Toolbar_ExportAsHEIF", "exportAsHEIF:"});
    for (const ExportMenuEntry& entry : std::vector<ExportMenuEntry>{{nullptr, nullptr},
                                                                    {"_Toolbar_ExportAsPhotoshop", "exportAsPhotoshop:"},
                                                                    {"_Toolbar_ExportAsLayers", "exportAsLayers:"},
                                                                    {nullptr, nullptr},
                                                                    {"_Toolbar_ExportAsPDF", "exportAsPDF:"},
                                                                    {"_Toolbar_ExportAsEPS", "exportAsEPS:"},
                                                                    {nullptr, nullptr},
                                                                    {"_Toolbar_ExportAsSVG", "exportAsSVG:"},
                                                                    {nullptr, nullptr},
                                                                    {"_Toolbar_ExportAsAnimatedGIF", "exportAsGIF:"},
                                                                    {nullptr, nullptr},
                                                                    {"_Toolbar_CheckVectorExport", "checkForVectorExport:"},
                                                                    {nullptr, nullptr},
                                                                    {"_Toolbar_CopyToClipboard", "copyToClipboard:"}})
        entries.push_back(entry);
    // No sharing services here, so no sharing section follows.
    return entries;
}

// Leaves out commands that isActionAvailable refuses at the time the menu is built. Entries that
// made it in are validated again when the menu opens, but that step does not add the ones left out
// here.
QMenu* MainWindow::menuForExportPopUpButtonWithTopLevelItem(bool)
{
    // The top-level entry only gives the toolbar item its image; a Qt tool button has its own.
    auto* menu = new QMenu(this);
    bool separatorPending = false;
    for (const auto& entry : exportMenuEntries(HVImageHelper::supportsHEIFImageEncode())) {
        if (!entry.selector) {
            // A separator is only noted here and added once a later entry really follows, so none
            // can lead, trail or double up. If both Photoshop and Layers are left out, the
            // separators before and after them become one ahead of PDF.
            separatorPending = !menu->isEmpty();
            continue;
        }
        if (!isActionAvailable(entry.selector))
            continue;
        if (separatorPending)
            menu->addSeparator();
        separatorPending = false;
        QAction* item = menu->addAction(toolbarText(entry.titleKey));
        item->setObjectName(entry.selector);
        const std::string command = entry.selector;
        // Unlike the other popup menus, this one passes the entry as sender, because
        // checkForVectorExport uses it to find the Export button to point at.
        connect(item, &QAction::triggered, this, [this, item, command] {
            ApplicationResponderChain::sendAction(command, firstResponder(), item);
            validateToolbar();
        });
    }
    return menu;
}

// Returns the action for an identifier, or null for an unknown one. The title, the four popup
// items and "Focus" are made once and cached; the other buttons are new on each call, so calling
// twice for "Undo" gives two separate actions.
QAction* MainWindow::toolbarItemForItemIdentifier(const std::string& identifier)
{
    if (auto cached = m_cachedToolbarItems.find(identifier); cached != m_cachedToolbarItems.end())
        return cached->second;
    QAction* item = nullptr;
    if (identifier == "Title") {
        auto* action = new QWidgetAction(this);
        // The view is remembered in a member because validateToolbar writes the title, edited
        // state and active state into it.
        m_titleToolbarView = new MainWindowTitleToolbarView(this);
        action->setDefaultWidget(m_titleToolbarView);
        item = action;
    } else if (identifier == "Canvas" || identifier == "Align" || identifier == "Distribute" ||
               identifier == "Export") {
        const char* key = identifier == "Canvas"   ? "_Toolbar_Canvas"
                          : identifier == "Align"  ? "_Toolbar_Align"
                          : identifier == "Export" ? "_Toolbar_Export"
                                                   : "_Toolbar_Distribute";
        item = new QAction(toolbarText(key), this);
        QMenu* menu = identifier == "Canvas"   ? menuForCanvasPopUpButton()
                      : identifier == "Align"  ? menuForAlignPopUpButton()
                      : identifier == "Export" ? menuForExportPopUpButtonWithTopLevelItem(true)
                                               : menuForDistributePopUpButton();
        // Menu entries are validated when the menu opens, like the menu bar's.
        connect(menu, &QMenu::aboutToShow, menu,
                [this, menu] { ApplicationResponderChain::validateMenu(*menu, firstResponder()); });
        // setMenu does not take ownership; the menu lives as long as the window, its parent.
        // initializeToolbar later reads the menu back from the action to choose the popup mode.
        item->setMenu(menu);
    } else if (const ButtonItem* button = buttonItemForIdentifier(identifier)) {
        auto* action = new QAction(toolbarText(button->labelKey), this);
        action->setToolTip(action->text());
        const std::string selector = button->selector;
        connect(action, &QAction::triggered, this, [this, action, selector, identifier] {
            // The button is looked up at the time of the click, since it does not exist until the
            // action has been added to the toolbar. Without a button, the action itself serves as
            // sender.
            QObject* sender = m_toolbar ? m_toolbar->widgetForAction(action) : nullptr;
            // These two are enabled by a wider rule than their menu entries (a directly selected
            // canvas, a background in the selection): the menu's rule must not refuse them.
            if ((identifier == "Delete" || identifier == "Duplicate") && m_owner &&
                m_owner->validateToolbarItem(identifier))
                m_owner->performMenuActionWithSender(selector, sender ? sender : action);
            else
                ApplicationResponderChain::sendAction(selector, firstResponder(), sender ? sender : action);
            validateToolbar();
        });
        // Set here as well as below, because most buttons return before reaching the shared code
        // at the end. Without the name validateToolbar would skip the button.
        action->setObjectName(QString::fromStdString(identifier));
        // Buttons are made anew on each request; only the caller holds them. "Focus" is kept.
        if (identifier != "Focus")
            return action;
        item = action;
    } else {
        return nullptr;
    }
    item->setObjectName(QString::fromStdString(identifier));
    m_cachedToolbarItems[identifier] = item;
    return item;
}

// Creates the toolbar, fills it in the default order and validates it once at the end, when all
// actions are in place.
void MainWindow::initializeToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("MainToolbar");
    m_toolbar->setStyle(mainWindowToolbarStyle());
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
            // Expanding sideways lets the spacer take the free width, while the height stays at
            // the preferred one.
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_toolbar->addWidget(spacer);
            continue;
        }
        QAction* item = toolbarItemForItemIdentifier(identifier);
        if (!item)
            continue;
        // The action must be added first, since widgetForAction finds a button only for actions
        // the toolbar already holds.
        m_toolbar->addAction(item);
        if (item->menu())
            if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(item)))
                button->setPopupMode(QToolButton::InstantPopup);
    }
    validateToolbar();
}

// Runs at the end of setup and after toolbar button, canvas menu and export menu commands. The
// owner's rule comes first, and the later tests can only turn a button off, not on.
void MainWindow::validateToolbar()
{
    if (!m_toolbar || !m_owner)
        return;
    for (QAction* item : m_toolbar->actions()) {
        // Separators and spacers were added without an object name, so they drop out here. The
        // title has no enabled state to keep and is refreshed below.
        const std::string identifier = item->objectName().toStdString();
        if (identifier.empty() || identifier == "Title")
            continue;
        bool enabled = m_owner->validateToolbarItem(identifier);
        // A button whose command does not exist yet, or that its responder refuses now, stays off
        // whatever the rule says. Delete and Duplicate have a wider rule than their menu entries.
        if (const ButtonItem* button = buttonItemForIdentifier(identifier); enabled && button) {
            enabled = isActionAvailable(button->selector);
            if (enabled && identifier != "Delete" && identifier != "Duplicate") {
                // The toolbar action is named after its identifier, so a temporary action bearing
                // the selector is validated in its place. For "Undo" the name is "undo:"; if the
                // chain refuses it, the button goes off even though the owner allowed it.
                QAction probe;
                probe.setObjectName(button->selector);
                enabled = ApplicationResponderChain::validateItem(probe, firstResponder());
            }
        }
        item->setEnabled(enabled);
    }
    if (m_titleToolbarView) {
        m_titleToolbarView->setTitle(QString::fromStdString(m_owner->displayName()));
        m_titleToolbarView->setDocumentIsDirty(m_owner->isDocumentEdited());
        m_titleToolbarView->setWindowIsActive(isActiveWindow());
    }
}
