/*
 * Fills a column with tool buttons from a fixed table, lays them out by height and keeps their
 * enabled states in step with the window's document. A click travels from an item, or from a menu
 * action, through sendAction() to the window's first responder, and the items are validated again
 * straight after. Selection and document notices run the same validation, while a change of frame
 * runs only the layout. The item list drives layout, validation and teardown alike, so its order
 * is the order on screen. The menu lists are shared: menus are built from them and pop-up buttons
 * are validated from them.
 */
#include "app/mainwindow/ToolsContentView.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/ToolsContentViewItemView.h"
#include "app/panels/ContainerView.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindowDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kItemWidth = 56;
constexpr std::int64_t kGap = 4;
constexpr std::int64_t kMargin = 8;

QString localized(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("core")->localizedStringForKey(key, key));
}

// Narrows to float before rounding, so a value a hair under a half, such as 2.4999999999, becomes
// 2.5 and rounds to 3. Halves round away from zero.
int roundedToWholePoint(double value)
{
    return int(std::lround(float(value)));
}

using MenuEntries = ToolsContentViewPopupButtonItemView::MenuEntries;

// Pairs of command and title key, in menu order. The pop-up buttons keep pointers to these lists,
// which is why they live at file scope and not inside addStandardItems().
const MenuEntries kTextMenu = {{"addText:", "_Toolbar_AddText"}, {"addTextBox:", "_Toolbar_AddTextBox"}};
const MenuEntries kDoodleMenu = {{"startNewDoodle:", "_Toolbar_Doodle_StartNewDoodle"},
                                 {"startDoodleFromSelection:", "_Toolbar_Doodle_StartDoodleFromSelection"}};
const MenuEntries kGroupMenu = {{"addGroup:", "_Toolbar_Group_GroupFromSelection"},
                                {"addEmptyGroupWithoutGroupingSelection:", "_Toolbar_Group_EmptyGroup"}};
const MenuEntries kEmbedMenu = {{"embedAsCopy:", "_Toolbar_Embed_EmbedAsCopy"},
                                {"embedAsFileLink:", "_Toolbar_Embed_EmbedAsFileLink"},
                                {"embedNewEmpty:", "_Toolbar_Embed_EmbedNewEmpty"}};
// A pair of nulls marks a separator. Code that walks a list has to test the command for null
// before using it as a string.
const MenuEntries kShapeMenu = {
    {"addRect:", "_Toolbar_AddRect"},
    {"addStrokedRect:", "_Toolbar_AddStrokedRect"},
    {"addLoopedRect:", "_Toolbar_AddLoopedRect"},
    {nullptr, nullptr},
    {"addTriangle:", "_Toolbar_AddTriangle"},
    {"addStrokedTriangle:", "_Toolbar_AddStrokedTriangle"},
    {nullptr, nullptr},
    {"addEllipse:", "_Toolbar_AddEllipse"},
    {"addStrokedEllipse:", "_Toolbar_AddStrokedEllipse"},
    {"addArc:", "_Toolbar_AddArc"},
    {nullptr, nullptr},
    {"addArrow:", "_Toolbar_AddArrow"},
    {nullptr, nullptr},
    {"addStar:", "_Toolbar_AddStar"},
    {"addAtom:", "_Toolbar_AddAtom"},
    {"addRadioactive:", "_Toolbar_AddRadioactive"},
    {"addShine:", "_Toolbar_AddShine"},
    {"addFlower:", "_Toolbar_AddFlower"},
    {"addSnowFlake:", "_Toolbar_AddSnowFlake"},
    {"addSpiderWeb:", "_Toolbar_AddSpiderWeb"},
    {"addWhirl:", "_Toolbar_AddWhirl"},
    {"addDotCircle:", "_Toolbar_AddDotCircle"},
    {"addCogwheel:", "_Toolbar_AddCogwheel"},
    {"addRegularConvex:", "_Toolbar_AddRegularConvex"},
    {nullptr, nullptr},
    {"addCloud:", "_Toolbar_AddCloud"},
    {"addCrown:", "_Toolbar_AddCrown"},
    {"addWave:", "_Toolbar_AddWave"},
};

} // namespace

void ToolsContentView::registerClass()
{
    BaseContainerContentView::registerContentViewClass(
        kClassName, [](ContainerView& container) -> BaseContainerContentView* {
            return new ToolsContentView(container);
        });
}

// The items must exist before the first validation, which gives each button its starting state.
// Without it buttons would stay at their default, enabled.
ToolsContentView::ToolsContentView(ContainerView& containerView) : BaseContainerContentView(containerView)
{
    setClassName(kClassName);
    addStandardItems();
    validateItems();
}

ToolsContentView::~ToolsContentView() = default;

// Looked up on each call and never cached. The result is null without a container or when the
// observed window is of another type, so callers have to check it.
MainWindow* ToolsContentView::mainWindow() const
{
    return containerView()
               ? dynamic_cast<MainWindow*>(containerView()->containerWindowToObserveForWindowState())
               : nullptr;
}

// Does nothing without a main window. Menu actions call this with a null sender; plain buttons
// pass themselves. It is const so that the const menu builders can connect to it, hence the cast
// for the validation below.
void ToolsContentView::sendAction(const std::string& selector, QObject* sender) const
{
    if (auto* window = mainWindow()) {
        ApplicationResponderChain::sendAction(selector, window->firstResponder(), sender);
        // The palette hears of selection changes through its container; a command it sent
        // itself must not wait for that to show its effect.
        const_cast<ToolsContentView*>(this)->validateItems();
    }
}

// Asks the responder chain about a throwaway action that carries the selector as its object name,
// the same place menuWithItems() puts it. Without a window the answer is false.
bool ToolsContentView::isActionEnabled(const std::string& selector) const
{
    auto* window = mainWindow();
    if (!window)
        return false;
    QAction probe;
    probe.setObjectName(QString::fromStdString(selector));
    return ApplicationResponderChain::validateItem(probe, window->firstResponder());
}

// Builds the palette from one table, whose row order is the order from top to bottom. With the
// default heights this gives 14 buttons and 7 separators, so the required height is 8 + 14 * 48 +
// 7 * 10 = 750.
void ToolsContentView::addStandardItems()
{
    struct Standard
    {
        enum Kind
        {
            Button,
            Popup,
            Separator
        } kind;
        const char* identifier;
        const char* titleKey;
        // Set for plain buttons only. A pop-up row leaves it null, because its commands come from
        // its menu.
        const char* selector;
        QMenu* (ToolsContentView::*menu)() const;
        // Has to be the list that the row's menu method uses: validation reads this list, while a
        // click opens the menu that the method builds.
        const MenuEntries* entries;
    };
    const Standard standard[] = {
        {Standard::Popup, "AddText", "_Toolbar_Text", nullptr, &ToolsContentView::menuForAddTextPopUpButton,
         &kTextMenu},
        {Standard::Popup, "AddShape", "_Toolbar_Shape", nullptr,
         &ToolsContentView::menuForAddShapePopUpButton, &kShapeMenu},
        {Standard::Button, "AddLine", "_Toolbar_Line", "addLine:", nullptr, nullptr},
        {Standard::Button, "AddPath", "_Toolbar_Path", "addPath:", nullptr, nullptr},
        {Standard::Separator, nullptr, nullptr, nullptr, nullptr, nullptr},
        {Standard::Button, "StartMLContentGeneration", "_Toolbar_MLContentGeneration",
         "startMLContentGeneration", nullptr, nullptr},
        {Standard::Separator, nullptr, nullptr, nullptr, nullptr, nullptr},
        {Standard::Popup, "StartDoodle", "_Toolbar_Doodle", nullptr,
         &ToolsContentView::menuForStartDoodlePopUpButton, &kDoodleMenu},
        {Standard::Separator, nullptr, nullptr, nullptr, nullptr, nullptr},
        {Standard::Button, "AddClipart", "_Toolbar_Clipart", "addClipart:", nullptr, nullptr},
        {Standard::Button, "AddLenseFlare", "_Toolbar_LensFlare", "addLenseFlare:", nullptr, nullptr},
        {Standard::Button, "AddObjectTemplates", "_Toolbar_ObjectTemplates", "objectTemplates:", nullptr,
         nullptr},
        {Standard::Separator, nullptr, nullptr, nullptr, nullptr, nullptr},
        {Standard::Button, "AddImage", "_Toolbar_Image", "addImage:", nullptr, nullptr},
        {Standard::Separator, nullptr, nullptr, nullptr, nullptr, nullptr},
        {Standard::Button, "AddBackground", "_Toolbar_Background", "addBackground:", nullptr, nullptr},
        {Standard::Separator, nullptr, nullptr, nullptr, nullptr, nullptr},
        {Standard::Popup, "AddGroup", "_Toolbar_Group", nullptr, &ToolsContentView::menuForGroupPopUpButton,
         &kGroupMenu},
        {Standard::Separator, nullptr, nullptr, nullptr, nullptr, nullptr},
        {Standard::Button, "AddInstance", "_Toolbar_Instance", "addInstance:", nullptr, nullptr},
        {Standard::Popup, "AddEmbed", "_Toolbar_Embed", nullptr, &ToolsContentView::menuForEmbedPopUpButton,
         &kEmbedMenu},
    };
    // addItem() does not lay anything out; endModifyingItems() aligns once after the loop, so the
    // frames are not recomputed for each row.
    beginModifyingItems();
    for (const auto& entry : standard) {
        if (entry.kind == Standard::Separator) {
            addItem(new ToolsContentViewItemViewSeparatorView(*this));
            continue;
        }
        ToolsContentViewButtonItemView* button = nullptr;
        if (entry.kind == Standard::Popup) {
            auto* popup = new ToolsContentViewPopupButtonItemView(*this);
            // Copied out so that the closure holds the method pointer itself. The table is a local
            // array and is gone by the time a click runs the closure.
            auto menu = entry.menu;
            popup->setMenuMaker([this, menu] { return (this->*menu)(); });
            // Must follow setMenuMaker(), which resets the entries to null. In the other order the
            // button would be validated by building its whole menu.
            popup->setMenuEntries(entry.entries);
            button = popup;
        } else {
            button = new ToolsContentViewButtonItemView(*this);
            button->setAction(entry.selector, [this, button](const std::string& selector) { sendAction(selector, button); });
        }
        button->setItemIdentifier(entry.identifier);
        button->setTitle(localized(entry.titleKey));
        addItem(button);
    }
    endModifyingItems();
}

// Returns the first match, or null. addItem() does not reject repeated identifiers, so a second
// item with the same one would not be found here.
BaseToolsContentViewItemView* ToolsContentView::itemWithIdentifier(const std::string& identifier) const
{
    for (auto* item : m_items)
        if (item->itemIdentifier() == identifier)
            return item;
    return nullptr;
}

// Ignores null and an item that is already listed, so an item cannot take two slots in the layout.
// Callers align afterwards, as endModifyingItems() does.
void ToolsContentView::addItem(BaseToolsContentViewItemView* item)
{
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    m_items.push_back(item);
    item->setParent(this);
    // Qt leaves a child hidden when it is added to a parent that is already visible, so it has to
    // be shown explicitly.
    item->show();
}

// Ignores an item that is not in the list. The remaining items keep their frames until the next
// align().
void ToolsContentView::removeItem(BaseToolsContentViewItemView* item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    item->teardown();
    // Deletion waits for the event loop, so an item can be removed while one of its own event
    // handlers is still running.
    item->deleteLater();
}

// Counts one margin at the top and a gap after each item, the last one included. Heights {44, 44}
// give 8 + 48 + 48 = 104, and an empty list gives 8.
std::int64_t ToolsContentView::totalRequiredHeightForItemHeights(const std::vector<std::int64_t>& heights)
{
    std::int64_t total = kMargin;
    for (auto height : heights)
        total += height + kGap;
    return total;
}

// Returns one frame per height, in the same order; align() relies on the matching indexes. For
// heights {44, 44} and a column 60 high, the scale is 52 / 104 = 0.5, so the frames start at 4 and
// 28 and are 22 high.
std::vector<QRect> ToolsContentView::framesForItemHeights(const std::vector<std::int64_t>& heights, int width,
                                                          int height)
{
    const double total = double(totalRequiredHeightForItemHeights(heights));
    // Holds back a further margin at the bottom. Two items of 44 therefore reach full scale from a
    // column height of 112.
    const double available = double(height) - kMargin;
    const double scale = available >= total ? 1.0 : available / total;
    std::vector<QRect> frames;
    double y = kMargin * scale;
    for (auto required : heights) {
        frames.emplace_back(0, roundedToWholePoint(y), width, roundedToWholePoint(double(required) * scale));
        // The running position stays unrounded. Adding up rounded heights instead would let the
        // error grow down the column.
        y += kGap * scale + double(required) * scale;
    }
    return frames;
}

std::int64_t ToolsContentView::totalRequiredHeight() const
{
    std::vector<std::int64_t> heights;
    for (auto* item : m_items)
        heights.push_back(item->requiredHeightForWidth(kItemWidth));
    return totalRequiredHeightForItemHeights(heights);
}

// Measures at the fixed item width but gives each item the full width of the column. The inner
// width is passed on separately, and separators use it for the length of their line.
void ToolsContentView::align()
{
    std::vector<std::int64_t> heights;
    for (auto* item : m_items)
        heights.push_back(item->requiredHeightForWidth(kItemWidth));
    const auto frames = framesForItemHeights(heights, width(), height());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i]->setInnerContentAlignWidth(kItemWidth);
        m_items[i]->setGeometry(frames[i]);
    }
}

// Equal to maximumSize(), so the panel asks for one fixed size that changes only with the items.
QSizeF ToolsContentView::minimumSize() const
{
    return QSizeF(64, double(totalRequiredHeight()));
}

QSizeF ToolsContentView::maximumSize() const
{
    return QSizeF(64, double(totalRequiredHeight()));
}

// The base class handles the change first; the layout then reads the view's current width and
// height.
void ToolsContentView::frameDidChange()
{
    BaseContainerContentView::frameDidChange();
    align();
}

void ToolsContentView::selectedObjectsDidChange()
{
    validateItems();
}

void ToolsContentView::documentInContainerDidChange()
{
    validateItems();
}

// Only a repaint is needed: items draw fainter in an inactive window, but their enabled state does
// not depend on that.
void ToolsContentView::windowStateDidChange()
{
    for (auto* item : m_items)
        item->update();
}

// Items let go of their callbacks and of this view before the list is emptied. They remain Qt
// children and are deleted with the view. A later validation or layout finds an empty list.
void ToolsContentView::teardown()
{
    for (auto* item : m_items)
        item->teardown();
    m_items.clear();
    BaseContainerContentView::teardown();
}

void ToolsContentView::validateItems()
{
    for (auto* item : m_items)
        validateItem(*item);
}

// Separators are skipped by the cast. A button must pass the document check, then the rule for its
// identifier if there is one, and last the check of its commands. Each step runs only while the
// answer is still yes, so the costlier command check comes last.
void ToolsContentView::validateItem(BaseToolsContentViewItemView& item)
{
    auto* button = dynamic_cast<ToolsContentViewButtonItemView*>(&item);
    if (!button)
        return;
    auto* window = mainWindow();
    // A window whose document has gone offers nothing.
    MainWindowCanvasArea* area = window && window->windowDocument() ? window->documentCanvasView() : nullptr;
    MNDocumentCanvasView* view = area ? area->canvasView().get() : nullptr;
    bool enabled = view && view->activeObjectsContainer();
    const std::string& identifier = item.itemIdentifier();
    // Judged on the root objects of the selection and not on the raw selection.
    if (enabled && identifier == "AddGroup")
        enabled = MNGroupObject::canCreateGroupFromObjects(
            MNObjectsContainer::rootObjectsOfObjects(view->selectedObjects()));
    // Exactly one selected object is required; none or several turn the entry off.
    if (enabled && identifier == "AddInstance")
        enabled = view->selectedObjects().size() == 1;
    if (enabled && identifier == "AddBackground")
        enabled = !view->isInFocusMode();
    // An entry whose commands this build cannot carry out stays off rather than doing nothing.
    if (enabled) {
        if (auto* popup = dynamic_cast<ToolsContentViewPopupButtonItemView*>(button);
            popup && popup->menuEntries()) {
            // The same answer as the built menu's, without building it: validation runs at every
            // selection change, and the window's first frame waits for it.
            enabled = std::any_of(
                popup->menuEntries()->begin(), popup->menuEntries()->end(),
                [this](const auto& entry) { return entry.first && isActionEnabled(entry.first); });
        } else if (popup) {
            // Reached when a maker was set without entries. The menu is built just to read its
            // actions and is freed at the end of this branch. A null menu counts as having nothing
            // enabled.
            std::unique_ptr<QMenu> menu(popup->makeMenu());
            bool any = false;
            for (QAction* action : menu ? menu->actions() : QList<QAction*>{})
                any = any || (!action->isSeparator() && action->isEnabled());
            enabled = any;
        } else {
            enabled = isActionEnabled(button->action());
        }
    }
    button->setEnabled(enabled);
}

// The menu has no parent, so the caller owns it. Enabled states are a snapshot taken while
// building, which is why a menu is made anew for each opening.
QMenu* ToolsContentView::menuWithItems(const std::vector<std::pair<const char*, const char*>>& items) const
{
    auto* menu = new QMenu;
    for (const auto& [selector, titleKey] : items) {
        if (!selector) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(localized(titleKey));
        action->setObjectName(selector);
        action->setEnabled(isActionEnabled(selector));
        const std::string command = selector;
        // The menu is the context object, so the connection ends with it. The command is captured
        // as a string copy and does not depend on the list.
        QObject::connect(action, &QAction::triggered, menu, [this, command] { sendAction(command); });
    }
    return menu;
}

// This and the four builders below differ only in their list. Changing the list in one of them
// means changing the entries in its row of addStandardItems() too.
QMenu* ToolsContentView::menuForAddTextPopUpButton() const
{
    return menuWithItems(kTextMenu);
}

QMenu* ToolsContentView::menuForAddShapePopUpButton() const
{
    return menuWithItems(kShapeMenu);
}

QMenu* ToolsContentView::menuForStartDoodlePopUpButton() const
{
    return menuWithItems(kDoodleMenu);
}

QMenu* ToolsContentView::menuForGroupPopUpButton() const
{
    return menuWithItems(kGroupMenu);
}

QMenu* ToolsContentView::menuForEmbedPopUpButton() const
{
    return menuWithItems(kEmbedMenu);
}
