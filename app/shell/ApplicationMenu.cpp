#include "app/shell/ApplicationMenu.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/ApplicationResponder.h"
#include "app/mainwindow/ApplicationResponderChain.h"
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

QString toolbarText(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("core")->localizedStringForKey(key, key));
}

struct ItemDescription {
    const char* title;
    const char* selector;
    QKeySequence shortcut;
};

QAction* addItem(QMenu& menu, const ItemDescription& description, const ApplicationMenu::FirstResponder& first)
{
    QAction* item = menu.addAction(QString::fromUtf8(description.title ? description.title : ""));
    item->setObjectName(QString::fromUtf8(description.selector));
    item->setShortcut(description.shortcut);
    const std::string selector = description.selector;
    QObject::connect(item, &QAction::triggered, item,
                     [selector, first, item] { ApplicationResponderChain::sendAction(selector, first(), item); });
    return item;
}

void validateOnShow(QMenu& menu, const ApplicationMenu::FirstResponder& first)
{
    QMenu* target = &menu;
    QObject::connect(target, &QMenu::aboutToShow, target, [target, first] { ApplicationResponderChain::validateMenu(*target, first()); });
    // A disabled item swallows its shortcut, and the state may change before the menu shows
    // again: between shows every item stays enabled and sendAction validates on the spot.
    QObject::connect(target, &QMenu::aboutToHide, target, [target] {
        for (QAction* item : target->actions())
            item->setEnabled(true);
    });
}

void rebuildRecentMenu(QMenu& menu, const ApplicationMenu::FirstResponder& first)
{
    menu.clear();
    auto& controller = MyDocumentController::sharedDocumentController();
    for (const auto& path : controller.recentDocumentURLs()) {
        QAction* item = menu.addAction(QString::fromStdString(path));
        item->setObjectName("openRecentDocument:");
        item->setData(QString::fromStdString(path));
        QObject::connect(item, &QAction::triggered, item, [path] {
            MyDocumentController::sharedDocumentController().openRecentDocument(path);
        });
    }
    menu.addSeparator();
    addItem(menu, {"Clear Menu", "clearRecentDocuments:", {}}, first);
}

// The entries of the toolbar's export item; only the commands some responder carries out are
// shown, each time the menu opens.
void addExportMenu(QMenu& file, const ApplicationMenu::FirstResponder& first)
{
    QMenu* menu = file.addMenu(toolbarText("_Toolbar_Export"));
    menu->setObjectName("Export");
    for (const auto& entry : MainWindow::exportMenuEntries(HVImageHelper::supportsHEIFImageEncode())) {
        if (!entry.selector) {
            menu->addSeparator();
            continue;
        }
        QAction* item = addItem(*menu, {nullptr, entry.selector, {}}, first);
        item->setText(toolbarText(entry.titleKey));
        if (std::string(entry.selector) == "export:")
            item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    }
    // Movies other than animated GIFs have no encoder here; no responder takes the command,
    // so the item stays hidden.
    addItem(*menu, {"Export Movie...", "exportAsMovie:", {}}, first)->setVisible(false);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, first] {
        ApplicationResponder& responder = first();
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                item->setVisible(ApplicationResponderChain::isItemKnown(*item, responder));
    });
    validateOnShow(*menu, first);
}

} // namespace

void ApplicationMenu::buildMenuBar(QMenuBar& bar, FirstResponder first)
{
    QMenu* file = bar.addMenu("&File");
    file->setObjectName("File");
    addItem(*file, {"New", "newDocument:", QKeySequence::New}, first);
    addItem(*file, {"New from Template...", "newDocumentFromTemplate:", {}}, first);
    addItem(*file, {"Open...", "openDocument:", QKeySequence::Open}, first);
    QMenu* recent = file->addMenu("Open Recent");
    recent->setObjectName("Open Recent");
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent, first] { rebuildRecentMenu(*recent, first); });
    rebuildRecentMenu(*recent, first);
    file->addSeparator();
    addItem(*file, {"Close", "performClose:", QKeySequence::Close}, first);
    addItem(*file, {"Save", "saveDocument:", QKeySequence::Save}, first);
    addItem(*file, {"Save As...", "saveDocumentAs:", QKeySequence::SaveAs}, first);
    addItem(*file, {"Revert to Saved", "revertDocumentToSaved:", {}}, first);
    file->addSeparator();
    addExportMenu(*file, first);
    addItem(*file, {"Print...", "printDocument:", QKeySequence::Print}, first);
    file->addSeparator();
    addItem(*file, {"Show Start-up Window", "showStartupWindow:", {}}, first);
    addItem(*file, {"Preferences...", "openPreferenceWindow:", QKeySequence::Preferences}, first);
    file->addSeparator();
    addItem(*file, {"Quit Mondrel", "terminate:", QKeySequence::Quit}, first);
    validateOnShow(*file, first);

    QMenu* edit = bar.addMenu("&Edit");
    edit->setObjectName("Edit");
    addItem(*edit, {"Undo", "undo:", QKeySequence::Undo}, first);
    addItem(*edit, {"Redo", "redo:", QKeySequence::Redo}, first);
    edit->addSeparator();
    addItem(*edit, {"Cut", "cut:", QKeySequence::Cut}, first);
    addItem(*edit, {"Copy", "copy:", QKeySequence::Copy}, first);
    addItem(*edit, {"Paste", "paste:", QKeySequence::Paste}, first);
    addItem(*edit, {"Delete", "delete:", {}}, first);
    addItem(*edit, {"Duplicate", "duplicate:", QKeySequence(Qt::CTRL | Qt::Key_D)}, first);
    edit->addSeparator();
    addItem(*edit, {"Select All", "selectAll:", QKeySequence::SelectAll}, first);
    addItem(*edit, {"Deselect All", "deselectAll:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, first);
    validateOnShow(*edit, first);

    QMenu* insert = bar.addMenu("&Insert");
    insert->setObjectName("Insert");
    for (const auto& [title, selector] : std::vector<std::pair<const char*, const char*>>{
             {"Rectangle", "addRect:"}, {"Stroked Rectangle", "addStrokedRect:"}, {"Looped Rectangle", "addLoopedRect:"},
             {"Triangle", "addTriangle:"}, {"Stroked Triangle", "addStrokedTriangle:"}, {"Ellipse", "addEllipse:"},
             {"Stroked Ellipse", "addStrokedEllipse:"}, {"Arc", "addArc:"}, {"Line", "addLine:"}, {"Arrow", "addArrow:"},
             {"Star", "addStar:"}, {"Atom", "addAtom:"}, {"Radioactive", "addRadioactive:"}, {"Shine", "addShine:"},
             {"Flower", "addFlower:"}, {"Snowflake", "addSnowFlake:"}, {"Spider Web", "addSpiderWeb:"},
             {"Whirl", "addWhirl:"}, {"Dotted Circle", "addDotCircle:"}, {"Cogwheel", "addCogwheel:"},
             {"Polygon", "addRegularConvex:"}, {"Cloud", "addCloud:"}, {"Crown", "addCrown:"}, {"Wave", "addWave:"},
             {"Path", "addPath:"}})
        addItem(*insert, {title, selector, {}}, first);
    insert->addSeparator();
    addItem(*insert, {"Text", "addText:", {}}, first);
    addItem(*insert, {"Text Box", "addTextBox:", {}}, first);
    addItem(*insert, {"Lens Flare", "addLenseFlare:", {}}, first);
    insert->addSeparator();
    addItem(*insert, {"Image...", "addImage:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)}, first);
    addItem(*insert, {"SVG File...", "importSVG:", {}}, first);
    addItem(*insert, {"Clipart", "addClipart:", {}}, first);
    addItem(*insert, {"Object Templates...", "objectTemplates:", {}}, first);
    // Movies are not offered; the item exists for the command's sake only.
    addItem(*insert, {"Movie...", "addMovie:", {}}, first)->setVisible(false);
    insert->addSeparator();
    addItem(*insert, {"Background", "addBackground:", {}}, first);
    addItem(*insert, {"Instance", "addInstance:", {}}, first);
    validateOnShow(*insert, first);

    QMenu* object = bar.addMenu("&Object");
    object->setObjectName("Object");
    addItem(*object, {"Bring to Front", "bringToFront:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)}, first);
    addItem(*object, {"Bring Forward", "moveOneCloserToFront:", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)}, first);
    addItem(*object, {"Send Backward", "moveOneCloserToBack:", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)}, first);
    addItem(*object, {"Send to Back", "sendToBack:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)}, first);
    object->addSeparator();
    for (const auto& [title, selector] : std::vector<std::pair<const char*, const char*>>{
             {"Align Left", "alignLeft:"}, {"Align Center", "alignCenter:"}, {"Align Right", "alignRight:"},
             {"Align Top", "alignTop:"}, {"Align Middle", "alignMiddle:"}, {"Align Bottom", "alignBottom:"},
             {"Distribute Horizontally", "distributeHorizontal:"}, {"Distribute Vertically", "distributeVertical:"},
             {"Distribute Evenly", "distributeEvenly:"}})
        addItem(*object, {title, selector, {}}, first);
    object->addSeparator();
    addItem(*object, {"Group", "addGroup:", QKeySequence(Qt::CTRL | Qt::Key_G)}, first);
    addItem(*object, {"Ungroup", "ungroup:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}, first);
    addItem(*object, {"Empty Group", "addEmptyGroupWithoutGroupingSelection:", {}}, first);
    object->addSeparator();
    addItem(*object, {"Mirror Horizontally", "mirrorHorizontal:", {}}, first);
    addItem(*object, {"Mirror Vertically", "mirrorVertical:", {}}, first);
    addItem(*object, {"Convert to Path", "convertToPath:", {}}, first);
    addItem(*object, {"Combine Shapes...", "combine:", {}}, first);
    object->addSeparator();
    addItem(*object, {"", "startNewDoodle:", {}}, first)->setText(toolbarText("_Toolbar_Doodle_StartNewDoodle"));
    addItem(*object, {"", "startDoodleFromSelection:", {}}, first)
        ->setText(toolbarText("_Toolbar_Doodle_StartDoodleFromSelection"));
    object->addSeparator();
    addItem(*object, {"Copy Style", "copyFilters:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)}, first);
    addItem(*object, {"Paste Style", "pasteFilters:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)}, first);
    addItem(*object, {"Clear Style", "clearAllFilters:", {}}, first);
    addItem(*object, {"Save Style as Preset", "saveFiltersAsPreset:", {}}, first);
    addItem(*object, {"Effect Presets\u2026", "filterPresets:", {}}, first);
    addItem(*object, {"Adjust Colors\u2026", "colorAdjust:", {}}, first);
    validateOnShow(*object, first);

    QMenu* canvas = bar.addMenu("&Canvas");
    canvas->setObjectName("Canvas");
    addItem(*canvas, {"Canvas Size and Settings...", "canvas:", {}}, first);
    addItem(*canvas, {"Color Suggestions\u2026", "colorSuggestions:", {}}, first);
    canvas->addSeparator();
    addItem(*canvas, {"New Canvas", "addNewObjectsContainer:", {}}, first);
    addItem(*canvas, {"Name Typography\u2026", "typographySuggestions:", {}}, first);
    addItem(*canvas, {"Duplicate Canvas", "duplicateObjectsContainer:", {}}, first);
    addItem(*canvas, {"Delete Canvas", "deleteObjectsContainer:", {}}, first);
    canvas->addSeparator();
    addItem(*canvas, {"Snapping", "toggleSnapping:", {}}, first);
    addItem(*canvas, {"Rulers", "toggleRulers:", {}}, first);
    addItem(*canvas, {"Ruler Guides", "toggleRulerGuides:", {}}, first);
    addItem(*canvas, {"Add Horizontal Guide", "addHorizontalRulerGuide:", {}}, first);
    addItem(*canvas, {"Add Vertical Guide", "addVerticalRulerGuide:", {}}, first);
    canvas->addSeparator();
    addItem(*canvas, {"Snapping Settings...", "snapping:", {}}, first);
    addItem(*canvas, {"Grid...", "grid:", {}}, first);
    addItem(*canvas, {"Labels...", "labels:", {}}, first);
    addItem(*canvas, {"Edit Labels...", "editAvailableLabels:", {}}, first);
    validateOnShow(*canvas, first);

    QMenu* view = bar.addMenu("&View");
    view->setObjectName("View");
    addItem(*view, {"Zoom In", "canvasZoomIn:", QKeySequence::ZoomIn}, first);
    addItem(*view, {"Zoom Out", "canvasZoomOut:", QKeySequence::ZoomOut}, first);
    addItem(*view, {"Actual Size", "canvasZoom100Percent:", QKeySequence(Qt::CTRL | Qt::Key_0)}, first);
    addItem(*view, {"Zoom to Fit", "canvasZoomSizeToFit:", QKeySequence(Qt::CTRL | Qt::Key_9)}, first);
    addItem(*view, {"Zoom to Fit, at Most 100 %", "canvasZoomSizeToFitButNotOver100Percent:", {}}, first);
    addItem(*view, {"Zoom to Fit in 25 % Steps", "canvasZoomSizeToFitToNearestLevel:", {}}, first);
    addItem(*view, {"Center Canvas", "canvasCenter:", {}}, first);
    view->addSeparator();
    // The entry's value is the rendering mode it chooses.
    for (const auto& [title, mode] : std::vector<std::pair<const char*, int>>{
             {"Full Rendering", 0}, {"Pixel-Aligned Rendering", 1}, {"Wireframe (X-Ray)", 2}})
        addItem(*view, {title, "setRenderMode:", {}}, first)->setData(mode);
    addItem(*view, {"Toggle Wireframe", "toggleRenderMode:", {}}, first);
    validateOnShow(*view, first);

    QMenu* help = bar.addMenu("&Help");
    help->setObjectName("Help");
    addItem(*help, {"Mondrel Help", "openUserGuide:", QKeySequence::HelpContents}, first);
    addItem(*help, {"Contact Support...", "contactSupport:", {}}, first);
    addItem(*help, {"Subscribe to the Newsletter...", "showNewsletterSheet:", {}}, first);
    validateOnShow(*help, first);

    MyDocumentController::sharedDocumentController().updateMenuItems(bar);
}

QAction* ApplicationMenu::findItem(QMenuBar& bar, const std::string& selector)
{
    for (QAction* item : bar.findChildren<QAction*>())
        if (item->objectName().toStdString() == selector)
            return item;
    return nullptr;
}

QMenu* ApplicationMenu::findMenu(QMenuBar& bar, const std::string& name)
{
    for (QMenu* menu : bar.findChildren<QMenu*>())
        if (menu->objectName().toStdString() == name)
            return menu;
    return nullptr;
}
