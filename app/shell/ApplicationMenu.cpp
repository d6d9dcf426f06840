/*
 * Builds the main menu bar and finds its items and menus again by name. addItem turns a selector
 * into a titled action that, when triggered, hands the selector to ApplicationResponderChain
 * together with whoever is first responder at that moment. validateOnShow has a menu's items
 * validated as it opens and enabled again as it closes. Open Recent works differently: it is
 * refilled from MyDocumentController as it opens, and its file entries call that controller
 * directly. The handlers keep copies of the FirstResponder function, so whatever it refers to has
 * to outlive the menus.
 */
#include "app/shell/ApplicationMenu.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/ApplicationResponder.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/inspector/LocalizedText.h"
#include "app/shell/MyDocumentController.h"

#include "core/helpers/HVImageHelper.h"
#include "platform/foundation/Bundle.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Looks the key up in the core bundle, where the toolbar has its texts, and not in the
// application's table that itemTitle uses.
QString toolbarText(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("core")->localizedStringForKey(key, key));
}

// An item's title is the text of "_ApplicationMenu_" and its selector in the application's
// table, a menu's that of "_ApplicationMenu_Menu_" and its name.
QString itemTitle(const std::string& selector)
{
    // The selector "undo:" asks for the key "_ApplicationMenu_undo:", colon included. The joined
    // string is a temporary that lives until the call has returned, so its c_str() stays valid
    // long enough.
    return localizedAppText(("_ApplicationMenu_" + selector).c_str());
}

// The name serves twice: "Edit" gives the title key "_ApplicationMenu_Menu_Edit" and the object
// name. findMenu thus works whatever language the title is shown in.
QMenu* addMenu(QMenuBar& bar, const char* name)
{
    QMenu* menu = bar.addMenu(localizedAppText((std::string("_ApplicationMenu_Menu_") + name).c_str()));
    menu->setObjectName(name);
    return menu;
}

// Lives only for the call of addItem. An empty shortcut, written {} by the callers, leaves the
// item without one.
struct ItemDescription {
    const char* selector;
    QKeySequence shortcut;
};

// Returns the action so that callers can replace its title, hide it, or attach data afterwards.
QAction* addItem(QMenu& menu, const ItemDescription& description, const ApplicationMenu::FirstResponder& first)
{
    QAction* item = menu.addAction(itemTitle(description.selector));
    item->setObjectName(QString::fromUtf8(description.selector));
    item->setShortcut(description.shortcut);
    // Copied into a string because the handler runs long after the description, and perhaps the
    // text it points to, is gone.
    const std::string selector = description.selector;
    // first() is called on each trigger and not once while building, so the command follows the
    // focus. The item is also the connection's context object, so the connection ends with it.
    QObject::connect(item, &QAction::triggered, item,
                     [selector, first, item] { ApplicationResponderChain::sendAction(selector, first(), item); });
    return item;
}

void validateOnShow(QMenu& menu, const ApplicationMenu::FirstResponder& first)
{
    // The handlers capture a pointer by value. Capturing the reference by value would mean copying
    // the QMenu, which cannot be copied.
    QMenu* target = &menu;
    QObject::connect(target, &QMenu::aboutToShow, target, [target, first] { ApplicationResponderChain::validateMenu(*target, first()); });
    // A disabled item swallows its shortcut, and the state may change before the menu shows
    // again: between shows every item stays enabled and sendAction validates on the spot.
    QObject::connect(target, &QMenu::aboutToHide, target, [target] {
        // actions() lists this menu's direct entries, among them the one that opens a submenu, but
        // not the items inside that submenu.
        for (QAction* item : target->actions())
            item->setEnabled(true);
    });
}

// Runs once while the bar is built and again each time the menu is about to show. With no recent
// documents, only the separator and the clear command remain.
void rebuildRecentMenu(QMenu& menu, const ApplicationMenu::FirstResponder& first)
{
    // Deletes the actions this menu owns, so a pointer to one of its items must not be kept from
    // one showing to the next.
    menu.clear();
    auto& controller = MyDocumentController::sharedDocumentController();
    for (const auto& path : controller.recentDocumentURLs()) {
        QAction* item = menu.addAction(QString::fromStdString(path));
        // The file entries share this object name, so a search by name cannot tell them apart; the
        // path in the item's data does.
        item->setObjectName("openRecentDocument:");
        item->setData(QString::fromStdString(path));
        // The path is copied into the handler, since the loop's reference does not outlast the
        // list it points into.
        QObject::connect(item, &QAction::triggered, item, [path] {
            MyDocumentController::sharedDocumentController().openRecentDocument(path);
        });
    }
    menu.addSeparator();
    // Unlike the file entries, this command goes along the responder chain.
    addItem(menu, {"clearRecentDocuments:", {}}, first);
}

// The entries of the toolbar's export item; only the commands some responder carries out are
// shown, each time the menu opens.
void addExportMenu(QMenu& file, const ApplicationMenu::FirstResponder& first)
{
    QMenu* menu = file.addMenu(toolbarText("_Toolbar_Export"));
    menu->setObjectName("Export");
    // The list comes from MainWindow, and whether HEIF can be encoded here is passed in to shape
    // it. An entry with a null selector stands for a separator.
    for (const auto& entry : MainWindow::exportMenuEntries(HVImageHelper::supportsHEIFImageEncode())) {
        if (!entry.selector) {
            menu->addSeparator();
            continue;
        }
        QAction* item = addItem(*menu, {entry.selector, {}}, first);
        // Replaces the title addItem has just set from the application's table with the toolbar's
        // wording for the same command.
        item->setText(toolbarText(entry.titleKey));
        // Builds a std::string so that the characters are compared and not the pointers.
        if (std::string(entry.selector) == "export:")
            item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    }
    // Movies other than animated GIFs have no encoder here; no responder takes the command,
    // so the item stays hidden.
    addItem(*menu, {"exportAsMovie:", {}}, first)->setVisible(false);
    // Must be connected before validateOnShow: Qt runs the slots of a signal in the order of
    // connection, so visibility is settled first and validation follows. The responder is fetched
    // once for the whole pass, so the items are judged against the same one.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, first] {
        ApplicationResponder& responder = first();
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                item->setVisible(ApplicationResponderChain::isItemKnown(*item, responder));
    });
    validateOnShow(*menu, first);
}

} // namespace

// The order of calls is the order on screen. Where validateOnShow stands relative to a menu's
// items does not matter, because it reads the menu's actions only when the menu opens or closes.
void ApplicationMenu::buildMenuBar(QMenuBar& bar, FirstResponder first)
{
    QMenu* file = addMenu(bar, "File");
    addItem(*file, {"newDocument:", QKeySequence::New}, first);
    addItem(*file, {"newDocumentFromTemplate:", {}}, first);
    addItem(*file, {"openDocument:", QKeySequence::Open}, first);
    QMenu* recent = file->addMenu(localizedAppText("_ApplicationMenu_Menu_OpenRecent"));
    recent->setObjectName("Open Recent");
    // The submenu gets no validateOnShow; its content is made afresh at this point instead.
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent, first] { rebuildRecentMenu(*recent, first); });
    // Filled once right away too, so that findItem can find "clearRecentDocuments:" before the
    // submenu has ever been opened.
    rebuildRecentMenu(*recent, first);
    addItem(*file, {"vectorize:", {}}, first);
    addItem(*file, {"mlContentGeneration:", {}}, first);
    file->addSeparator();
    addItem(*file, {"performClose:", QKeySequence::Close}, first);
    addItem(*file, {"saveDocument:", QKeySequence::Save}, first);
    addItem(*file, {"saveDocumentAs:", QKeySequence::SaveAs}, first);
    addItem(*file, {"revertDocumentToSaved:", {}}, first);
    file->addSeparator();
    addExportMenu(*file, first);
    addItem(*file, {"printDocument:", QKeySequence::Print}, first);
    file->addSeparator();
    addItem(*file, {"showStartupWindow:", {}}, first);
    // A standard key that the platform does not bind yields an empty sequence, and the item then
    // simply has no shortcut.
    addItem(*file, {"openPreferenceWindow:", QKeySequence::Preferences}, first);
    file->addSeparator();
    addItem(*file, {"terminate:", QKeySequence::Quit}, first);
    validateOnShow(*file, first);

    QMenu* edit = addMenu(bar, "Edit");
    addItem(*edit, {"undo:", QKeySequence::Undo}, first);
    // Every key the desktop knows for Redo (Ctrl+Shift+Z and Ctrl+Y), not only its first.
    addItem(*edit, {"redo:", QKeySequence::Redo}, first)->setShortcuts(QKeySequence::Redo);
    edit->addSeparator();
    addItem(*edit, {"cut:", QKeySequence::Cut}, first);
    addItem(*edit, {"copy:", QKeySequence::Copy}, first);
    addItem(*edit, {"paste:", QKeySequence::Paste}, first);
    addItem(*edit, {"delete:", {}}, first);
    // Written out as keys because Qt has no standard key for duplicating.
    addItem(*edit, {"duplicate:", QKeySequence(Qt::CTRL | Qt::Key_D)}, first);
    edit->addSeparator();
    addItem(*edit, {"selectAll:", QKeySequence::SelectAll}, first);
    addItem(*edit, {"deselectAll:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, first);
    validateOnShow(*edit, first);

    QMenu* insert = addMenu(bar, "Insert");
    // These commands differ only in their selector, so a new shape needs an entry here and a title
    // under its key, such as "_ApplicationMenu_addStar:".
    for (const char* selector : {
             "addRect:", "addStrokedRect:", "addLoopedRect:", "addTriangle:", "addStrokedTriangle:", "addEllipse:",
             "addStrokedEllipse:", "addArc:", "addLine:", "addArrow:", "addStar:", "addAtom:", "addRadioactive:",
             "addShine:", "addFlower:", "addSnowFlake:", "addSpiderWeb:", "addWhirl:", "addDotCircle:",
             "addCogwheel:", "addRegularConvex:", "addCloud:", "addCrown:", "addWave:", "addPath:"})
        addItem(*insert, {selector, {}}, first);
    insert->addSeparator();
    addItem(*insert, {"addText:", {}}, first);
    addItem(*insert, {"addTextBox:", {}}, first);
    addItem(*insert, {"addLenseFlare:", {}}, first);
    insert->addSeparator();
    addItem(*insert, {"addImage:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)}, first);
    addItem(*insert, {"importSVG:", {}}, first);
    addItem(*insert, {"addClipart:", {}}, first);
    addItem(*insert, {"objectTemplates:", {}}, first);
    // Movies are not offered; the item exists for the command's sake only.
    addItem(*insert, {"addMovie:", {}}, first)->setVisible(false);
    insert->addSeparator();
    addItem(*insert, {"addBackground:", {}}, first);
    addItem(*insert, {"addInstance:", {}}, first);
    validateOnShow(*insert, first);

    QMenu* object = addMenu(bar, "Object");
    // The bracket keys work as a system: right means towards the front, left towards the back, and
    // Shift goes all the way instead of one step.
    addItem(*object, {"bringToFront:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)}, first);
    addItem(*object, {"moveOneCloserToFront:", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)}, first);
    addItem(*object, {"moveOneCloserToBack:", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)}, first);
    addItem(*object, {"sendToBack:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)}, first);
    object->addSeparator();
    for (const char* selector : {
             "alignLeft:", "alignCenter:", "alignRight:", "alignTop:", "alignMiddle:", "alignBottom:",
             "distributeHorizontal:", "distributeVertical:", "distributeEvenly:"})
        addItem(*object, {selector, {}}, first);
    object->addSeparator();
    addItem(*object, {"addGroup:", QKeySequence(Qt::CTRL | Qt::Key_G)}, first);
    addItem(*object, {"ungroup:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}, first);
    addItem(*object, {"addEmptyGroupWithoutGroupingSelection:", {}}, first);
    object->addSeparator();
    addItem(*object, {"mirrorHorizontal:", {}}, first);
    addItem(*object, {"mirrorVertical:", {}}, first);
    addItem(*object, {"convertToPath:", {}}, first);
    addItem(*object, {"combine:", {}}, first);
    object->addSeparator();
    // The doodle commands carry the tools palette's titles for them.
    addItem(*object, {"startNewDoodle:", {}}, first)->setText(toolbarText("_Toolbar_Doodle_StartNewDoodle"));
    addItem(*object, {"startDoodleFromSelection:", {}}, first)->setText(toolbarText("_Toolbar_Doodle_StartDoodleFromSelection"));
    object->addSeparator();
    // Alt sets these apart from Copy and Paste. Two enabled items with the same shortcut would be
    // ambiguous to Qt, and neither would be triggered.
    addItem(*object, {"copyFilters:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)}, first);
    addItem(*object, {"pasteFilters:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)}, first);
    addItem(*object, {"clearAllFilters:", {}}, first);
    addItem(*object, {"saveFiltersAsPreset:", {}}, first);
    addItem(*object, {"filterPresets:", {}}, first);
    addItem(*object, {"colorAdjust:", {}}, first);
    validateOnShow(*object, first);

    QMenu* canvas = addMenu(bar, "Canvas");
    addItem(*canvas, {"canvas:", {}}, first);
    addItem(*canvas, {"colorSuggestions:", {}}, first);
    canvas->addSeparator();
    addItem(*canvas, {"addNewObjectsContainer:", {}}, first);
    addItem(*canvas, {"typographySuggestions:", {}}, first);
    addItem(*canvas, {"duplicateObjectsContainer:", {}}, first);
    addItem(*canvas, {"deleteObjectsContainer:", {}}, first);
    canvas->addSeparator();
    addItem(*canvas, {"toggleSnapping:", {}}, first);
    addItem(*canvas, {"toggleRulers:", {}}, first);
    addItem(*canvas, {"toggleRulerGuides:", {}}, first);
    addItem(*canvas, {"addHorizontalRulerGuide:", {}}, first);
    addItem(*canvas, {"addVerticalRulerGuide:", {}}, first);
    canvas->addSeparator();
    addItem(*canvas, {"snapping:", {}}, first);
    addItem(*canvas, {"grid:", {}}, first);
    addItem(*canvas, {"labels:", {}}, first);
    addItem(*canvas, {"editAvailableLabels:", {}}, first);
    validateOnShow(*canvas, first);

    QMenu* view = addMenu(bar, "View");
    addItem(*view, {"canvasZoomIn:", QKeySequence::ZoomIn}, first);
    addItem(*view, {"canvasZoomOut:", QKeySequence::ZoomOut}, first);
    addItem(*view, {"canvasZoom100Percent:", QKeySequence(Qt::CTRL | Qt::Key_0)}, first);
    addItem(*view, {"canvasZoomSizeToFit:", QKeySequence(Qt::CTRL | Qt::Key_9)}, first);
    addItem(*view, {"canvasZoomSizeToFitButNotOver100Percent:", {}}, first);
    addItem(*view, {"canvasZoomSizeToFitToNearestLevel:", {}}, first);
    addItem(*view, {"canvasCenter:", {}}, first);
    view->addSeparator();
    // The entry's value is the rendering mode it chooses.
    for (int mode : {0, 1, 2}) {
        // The three items share one selector and object name, so a responder has to read the mode
        // from the item's data, and findItem returns just one of them.
        QAction* item = addItem(*view, {"setRenderMode:", {}}, first);
        // The title needs a key of its own for each mode: mode 1 is looked up as
        // "_ApplicationMenu_setRenderMode:1".
        item->setText(itemTitle("setRenderMode:" + std::to_string(mode)));
        item->setData(mode);
    }
    addItem(*view, {"toggleRenderMode:", {}}, first);
    validateOnShow(*view, first);

    QMenu* help = addMenu(bar, "Help");
    addItem(*help, {"openUserGuide:", QKeySequence::HelpContents}, first);
    addItem(*help, {"contactSupport:", {}}, first);
    addItem(*help, {"showNewsletterSheet:", {}}, first);
    validateOnShow(*help, first);

    // Comes last because the controller is handed the bar with its items and should find them in
    // place.
    MyDocumentController::sharedDocumentController().updateMenuItems(bar);
}

// Searches the bar's descendants at any depth, so submenu and hidden items are found too. The
// match is exact: "undo" does not find "undo:". An empty selector would hit an action without a
// name, such as a separator.
QAction* ApplicationMenu::findItem(QMenuBar& bar, const std::string& selector)
{
    for (QAction* item : bar.findChildren<QAction*>())
        if (item->objectName().toStdString() == selector)
            return item;
    return nullptr;
}

// Compares the object name, not the title or its key: the recent menu is "Open Recent" with a
// space, although its key ends in "OpenRecent".
QMenu* ApplicationMenu::findMenu(QMenuBar& bar, const std::string& name)
{
    for (QMenu* menu : bar.findChildren<QMenu*>())
        if (menu->objectName().toStdString() == name)
            return menu;
    return nullptr;
}
