/*
 * Builds the context menu for objects on the canvas and carries out what its items stand for. An
 * item's object name is its action and its represented object the data; performItem turns the name
 * into a handler call. One principal object decides which items appear, while many handlers work
 * on the whole selection stored when the menu was built. The canvas, layers panel and window must
 * be set before the menu is built. A returned menu becomes the builder's parent, so both go
 * together, and thumbnails of the listed objects arrive later from a background queue.
 */
#include "app/panels/ObjectsOptionsMenuBuilder.h"

#include "app/inspector/AssignedLabelValueEditor.h"
#include "app/inspector/InspectorIcons.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/FilterMenuBuilder.h"
#include "app/panels/LayersContentViewProtocol.h"
#include "app/inspector/MenuItemRepresentedObject.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/canvas/qt/HVBaseSheet.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/filters/MNStylePreset.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Without the bundle the key itself is the title, so an item still has text to show.
std::string coreString(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// Compares pointers, not contents: a copy of an object in the list does not count as contained.
bool contains(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Null means the object holds no text container. The menu uses this to decide whether to offer the
// letter reset, and resetAllLetters uses it to pass over the other selected objects.
std::shared_ptr<MNTextContainer> textContainerOf(const std::shared_ptr<MNBaseObject>& object)
{
    if (auto text = std::dynamic_pointer_cast<MNTextObject>(object))
        return text->textContainer();
    if (auto box = std::dynamic_pointer_cast<MNTextBoxObject>(object))
        return box->textContainer();
    return nullptr;
}

// A null object becomes an empty value, which representedBaseObject later reads back as null.
platform::Value objectValue(const std::shared_ptr<MNBaseObject>& object)
{
    return object ? platform::Value(std::static_pointer_cast<platform::Object>(object)) : platform::Value();
}

// Names come from documents: a menu must show them as text, never as a mnemonic (&), a
// shortcut column (a tab) or line breaks.
QString menuTitle(const std::string& text)
{
    QString title = QString::fromStdString(text);
    // Each such character becomes one space, and the ampersands are doubled afterwards: "R&D"
    // followed by a tab and "x" becomes "R&&D x", which Qt shows as "R&D x".
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return title;
}

} // namespace

// The cancel flag of one menu's job, set when the menu closes or goes.
struct ObjectsOptionsMenuBuilder::ThumbnailJob {
    // An entry can outlive the menu: the QPointer turns null when the action is deleted, while the
    // copy stays alive through shared ownership.
    struct Entry {
        QPointer<QAction> item;
        std::shared_ptr<MNBaseObject> copy;
    };
    std::vector<Entry> entries;
};

// The flag lives on the heap under shared ownership, so a worker can still read it after the
// builder has been destroyed.
ObjectsOptionsMenuBuilder::ObjectsOptionsMenuBuilder()
    : m_thumbnailJobCancelled(std::make_shared<std::atomic<bool>>(false))
{
}

ObjectsOptionsMenuBuilder::~ObjectsOptionsMenuBuilder()
{
    // The worker reads the flag before each entry, so at most the picture being rendered is still
    // completed; its result is dropped because the builder is gone by then.
    m_thumbnailJobCancelled->store(true);
}

// The canvas may be null: the item for converting to a path is then left out, and handlers that
// need a canvas return without doing anything. The layers panel and the window may be missing too,
// and are tested where they matter.
void ObjectsOptionsMenuBuilder::initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(
    const std::shared_ptr<MNDocumentCanvasView>& view, BaseContainerContentView* layersContentView, QWidget* windowForSheet)
{
    m_documentCanvasView = view;
    m_layersContentView = layersContentView;
    m_windowForSheet = windowForSheet;
}

// The action string is stored as the object name, which performItem compares against its list.
// With the builder as context, the connection ends when the builder is destroyed, and the captured
// item is valid inside the lambda because the signal comes from that item.
QAction* ObjectsOptionsMenuBuilder::addItem(QMenu& menu, const std::string& titleKey, const char* action,
                                            const platform::Value& representedObject)
{
    QAction* item = menu.addAction(menuTitle(coreString(titleKey)));
    item->setObjectName(action);
    MenuItemRepresentedObject::set(*item, representedObject);
    QObject::connect(item, &QAction::triggered, this, [this, item] { performItem(item); });
    return item;
}

QMenu* ObjectsOptionsMenuBuilder::menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(
    const MNBaseObjectList& selectedObjects, const MNBaseObjectList& objectsUnderMouse, double contentsScale)
{
    // 1. The lists and the principal object.
    m_objectsForContextualMenu = objectsUnderMouse;
    // The handlers later use this stored list, not what the canvas has selected at the time of the
    // click.
    m_selectedObjects = selectedObjects;
    // Zero, negative and NaN scales all fail the comparison and become 1, so the pixel sizes
    // derived from it stay usable.
    m_contentsScale = contentsScale > 0 ? contentsScale : 1;
    m_principalObject = nullptr;
    // The first selected object under the pointer wins: with A and B selected and B and C under
    // the pointer, B is the principal. With no overlap the first selected object takes the role,
    // though the sections built around it are then left out.
    for (const auto& object : m_selectedObjects)
        if (contains(m_objectsForContextualMenu, object)) {
            m_principalObject = object;
            break;
        }
    if (!m_principalObject && !m_selectedObjects.empty())
        m_principalObject = m_selectedObjects.front();

    // 2. The menu, with the hidden first item that stands for this builder.
    auto menu = std::make_unique<QMenu>(m_windowForSheet);
    // This separator is invisible but still counts among the menu's actions, which the size test
    // at the end relies on. Its data carries the builder as a QObject pointer.
    QAction* owner = menu->addSeparator();
    owner->setVisible(false);
    owner->setData(QVariant::fromValue<QObject*>(this));

    // 3. The objects under the pointer, topmost first.
    bool addedObjectsUnderMouse = false;
    // The list runs from back to front, so it is read in reverse. Null entries are passed over and
    // do not count as added, which keeps the separator below from standing alone at the top.
    if (m_showObjectsUnderMouseSection)
        for (auto it = m_objectsForContextualMenu.rbegin(); it != m_objectsForContextualMenu.rend(); ++it) {
            if (!*it)
                continue;
            QAction* item = menu->addAction(menuTitle((*it)->userNameOrDisplayNameToDisplayWithMaximumLength(kMaximumTitleLength)));
            item->setObjectName("contextualMenuDidSelectObject:");
            MenuItemRepresentedObject::set(*item, objectValue(*it));
            QObject::connect(item, &QAction::triggered, this, [this, item] { performItem(item); });
            addedObjectsUnderMouse = true;
        }

    // 4. The rest only when the click concerns the selection.
    bool selectionUnderMouse = false;
    // One selected object under the pointer is enough. Right-clicking an unselected object
    // elsewhere therefore lists only what lies under the pointer.
    for (const auto& object : m_selectedObjects)
        selectionUnderMouse = selectionUnderMouse || contains(m_objectsForContextualMenu, object);
    if (!m_selectedObjects.empty() && selectionUnderMouse && m_principalObject) {
        if (addedObjectsUnderMouse)
            menu->addSeparator();
        // The helpers called from here use the principal object without testing it, so they depend
        // on the condition above.
        addObjectItems(*menu);
        addGroupingItems(*menu);
        addStyleItems(*menu);
        if (m_principalObject->canExportContentsAsFile()) {
            addItem(*menu, "_CanvasView_ContextualMenu_ExportContents", "exportContents:", objectValue(m_principalObject));
            menu->addSeparator();
        }
        addLabelItems(*menu);
        addFilterItems(*menu);
    }

    // 11. Thumbnails, and the menu only when it holds something.
    if (menu->actions().size() < 2)
        return nullptr;
    // The job finds its rows by scanning the menu, so it must start after they have been added.
    startThumbnailJob(*menu, m_contentsScale);
    // From here on the caller owns the menu, and deleting it deletes this builder too. When null
    // was returned above, the builder keeps the parent it had and the unfinished menu is destroyed
    // by its unique_ptr.
    setParent(menu.get());
    return menu.release();
}

// The principal object decides what is offered and how it is worded. Ordering, deleting,
// converting and mirroring then act on the whole selection, while duplicating, locking, hiding and
// entering edit mode act only on the object carried by the item. The block ends with a separator,
// so the next group needs none of its own in front.
void ObjectsOptionsMenuBuilder::addObjectItems(QMenu& menu)
{
    const platform::Value principal = objectValue(m_principalObject);
    addItem(menu, "_CanvasView_ContextualMenu_BringToFront", "bringToFront:", principal);
    addItem(menu, "_CanvasView_ContextualMenu_SendToBack", "sendToBack:", principal);
    menu.addSeparator();
    addItem(menu, "_CanvasView_ContextualMenu_Delete", "deleteObject:", principal);
    if (!std::dynamic_pointer_cast<MNBackgroundObject>(m_principalObject))
        addItem(menu, "_CanvasView_ContextualMenu_Duplicate", "duplicateObject:", principal);
    auto* layers = dynamic_cast<LayersContentViewProtocol*>(m_layersContentView.data());
    // Offered only when there is a layers panel and the object's row is out of sight in it; with
    // the row already visible the item would change nothing.
    if (layers && !layers->isRowForObjectVisible(m_principalObject))
        addItem(menu, "_CanvasView_ContextualMenu_RevealInLayersContentView", "revealInLayersContentView:", principal);
    if (m_documentCanvasView && m_documentCanvasView->canConvertObjectsToPathObjects({m_principalObject})) {
        menu.addSeparator();
        addItem(menu, "_CanvasView_ContextualMenu_ConvertToPathObject", "convertToPathObject:", principal);
    }
    if (m_principalObject->classCanMirrorObject()) {
        menu.addSeparator();
        addItem(menu, "_CanvasView_ContextualMenu_MirrorHorizontal", "mirrorHorizontal:", principal);
        addItem(menu, "_CanvasView_ContextualMenu_MirrorVertical", "mirrorVertical:", principal);
    }
    if (auto tools = std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(m_principalObject)) {
        // Both a missing list and an empty one mean there is nothing to edit with, so the object
        // gets no edit item.
        const auto available = tools->availableTools();
        if (available && !available->empty()) {
            menu.addSeparator();
            addItem(menu, "_CanvasView_ContextualMenu_EditObject", "enterSingleObjectEditMode:", principal);
        }
    }
    menu.addSeparator();
    // The title names the change a click will make, going by the state at this moment. The handler
    // flips whatever state it finds when clicked.
    addItem(menu, m_principalObject->locked() ? "_CanvasView_ContextualMenu_Unlock" : "_CanvasView_ContextualMenu_Lock",
            "toggleLock:", principal);
    addItem(menu, m_principalObject->enabled() ? "_CanvasView_ContextualMenu_Hide" : "_CanvasView_ContextualMenu_Show",
            "toggleEnabled:", principal);
    menu.addSeparator();
}

void ObjectsOptionsMenuBuilder::addGroupingItems(QMenu& menu)
{
    // Up to and including the first group: every object before it must fit into a group.
    bool canGroup = true;
    bool canUngroup = false;
    // The loop stops at the first group. For a path followed by a group, both items appear if the
    // path can go into a group, otherwise only Ungroup. Objects after that group are not asked.
    for (const auto& object : m_selectedObjects) {
        if (std::dynamic_pointer_cast<MNGroupObject>(object)) {
            canUngroup = true;
            break;
        }
        if (!object->canBeIncludedAsSubObjectInGroup(nullptr))
            canGroup = false;
    }
    if (canGroup)
        addItem(menu, "_CanvasView_ContextualMenu_Group", "group:");
    if (canUngroup)
        addItem(menu, "_CanvasView_ContextualMenu_Ungroup", "ungroup:");
    if (canGroup)
        menu.addSeparator();
}

// Copying concerns the principal object, pasting the whole selection, and saving a preset a single
// selected object. The flag remembers whether one of them was added, so an empty section leaves no
// separator.
void ObjectsOptionsMenuBuilder::addStyleItems(QMenu& menu)
{
    bool added = false;
    const auto& style = m_principalObject->filterCollection();
    if (style && !style->filters().empty()) {
        addItem(menu, "_CanvasView_ContextualMenu_CopyFilters", "copyFilters:", objectValue(m_principalObject));
        added = true;
    }
    if (MNStylePreset::canApplyFiltersFromPasteboard()) {
        // The targets travel with the item: pasteFilters reads them from there and not from the
        // stored selection.
        platform::ValueArray selection;
        for (const auto& object : m_selectedObjects)
            selection.push_back(objectValue(object));
        addItem(menu, "_CanvasView_ContextualMenu_PasteFilters", "pasteFilters:", platform::Value(std::move(selection)));
        added = true;
    }
    // With one object selected, that object is also the principal, so the test here and the save
    // in saveFiltersAsPreset look at the same object with the same two flags.
    if (m_selectedObjects.size() == 1 &&
        MNStylePreset::canCreatePresetFromObjectIncludingFiltersAndIncludeObjectProperties(*m_principalObject, true, true)) {
        addItem(menu, "_CanvasView_ContextualMenu_SaveFiltersAsPreset", "saveFiltersAsPreset:",
                objectValue(m_principalObject));
        added = true;
    }
    if (added)
        menu.addSeparator();
}

void ObjectsOptionsMenuBuilder::addLabelItems(QMenu& menu)
{
    const auto container = m_principalObject->objectsContainer();
    // Without labels to choose from the whole submenu is left out, including its entry for editing
    // labels.
    if (!container || container->availableLabels().empty())
        return;
    QMenu* labels = AssignedLabelValueEditor::labelsMenuInObjectsContainer(container);
    // The window flags are passed along because QWidget::setParent without them resets the flags,
    // and the submenu would no longer open as a popup. The new parent also deletes it together
    // with the menu.
    labels->setParent(&menu, labels->windowFlags());
    QAction* labelsItem = addItem(menu, "_CanvasView_ContextualMenu_Labels", "labels");
    labelsItem->setMenu(labels);
    menu.addSeparator();

    const MNLabel::LabelSet assigned = MNLabel::allAssignedLabelsOfObjects(m_selectedObjects);
    for (QAction* item : labels->actions()) {
        if (item->isSeparator())
            continue;
        // These items were not made by addItem, so the name and the connection that performItem
        // depends on are added here.
        item->setObjectName("setLabel:");
        QObject::connect(item, &QAction::triggered, this, [this, item] { performItem(item); });
        const auto label = std::dynamic_pointer_cast<MNLabel>(MenuItemRepresentedObject::get(*item).asObject());
        if (!assigned.count(label))
            continue;
        // A single assigned label gets a check mark. If the selection carries a red and a blue
        // label, neither stands for all the objects, so both items get the mixed icon instead of a
        // check.
        if (assigned.size() < 2) {
            item->setCheckable(true);
            item->setChecked(true);
        } else {
            item->setProperty("mixedState", true);
            item->setIcon(InspectorIcons::mixedStateIcon(item->icon()));
        }
    }
    labels->addSeparator();
    QAction* edit = labels->addAction(menuTitle(coreString("_Labels_EditLabelsOption")));
    edit->setObjectName("editLabels:");
    MenuItemRepresentedObject::set(*edit, objectValue(m_principalObject));
    QObject::connect(edit, &QAction::triggered, this, [this, edit] { performItem(edit); });
}

void ObjectsOptionsMenuBuilder::addFilterItems(QMenu& menu)
{
    QWidget* window = m_windowForSheet;
    // The window's own pixel ratio is preferred, so the filter images suit the screen it is on;
    // the scale given for the menu is the fallback.
    const double scale = window ? window->devicePixelRatioF() : m_contentsScale;
    // The callbacks below are handed to other menus, so they hold a guarded pointer that turns
    // null once the builder is destroyed, rather than a plain this.
    QPointer<ObjectsOptionsMenuBuilder> self(this);
    auto perform = [self](QAction& item) {
        if (self)
            self->performItem(&item);
    };
    if (QMenu* filters = FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
            {m_principalObject}, perform, scale, std::nullopt)) {
        // The categories move into this menu; their submenus go with them.
        for (QAction* category : filters->actions()) {
            // QWidget::actions returns a list by value, so removing an action does not disturb the
            // loop. The change of parent is needed as well: an action still owned by the old menu
            // would be deleted with it below.
            filters->removeAction(category);
            category->setParent(&menu);
            if (category->menu())
                category->menu()->setParent(&menu, category->menu()->windowFlags());
            // Categories without a name get the filter action; those that came with one keep it,
            // so performItem can tell them apart.
            if (category->objectName().isEmpty())
                category->setObjectName("addFilterWithoutAssigningNewDefaultValues:");
            menu.addAction(category);
        }
        // Only the emptied shell is left by now, since the actions and their submenus belong to
        // the new menu.
        delete filters;
    }
    // Only when the presets lab exists: an item that opens nothing would be a dead end.
    if (SheetFactoryRegistry::isSheetClassRegistered(SheetFactoryRegistry::kPresetsLabSheet))
        addItem(menu, "_CanvasView_ContextualMenu_EffectPresets", "applyEffectPreset");
    // Shared styles go straight to addFilterCollection, without the lookup by name in performItem.
    auto assignStyle = [self](QAction& item) {
        if (self)
            self->addFilterCollection(&item);
    };
    if (QMenu* shared =
            FilterMenuBuilder::sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
                m_selectedObjects, assignStyle, scale, std::nullopt)) {
        // An empty submenu is deleted here because nothing else has taken it over; otherwise the
        // parent set below takes care of it.
        if (shared->actions().isEmpty()) {
            delete shared;
        } else {
            menu.addSeparator();
            shared->setParent(&menu, shared->windowFlags());
            addItem(menu, "_CanvasView_ContextualMenu_SharedFilterCollections", "sharedFilterCollections")->setMenu(shared);
        }
    }
    // Only the principal object decides whether this is offered; the handler then looks for a text
    // container in each selected object.
    if (textContainerOf(m_principalObject)) {
        menu.addSeparator();
        addItem(menu, "_CanvasView_ContextualMenu_ResetLettersInTextContainer", "resetAllLetters");
    }
}

// --- Actions -------------------------------------------------------------------------------------

void ObjectsOptionsMenuBuilder::performItem(QAction* item)
{
    if (!item)
        return;
    // The strings below must match the names given when the menu is built. A name changed on one
    // side only ends in the last branch, which treats the item's data as a filter and returns when
    // it finds none.
    const std::string action = item->objectName().toStdString();
    // Items handed in by the filter menus name the action through their data only.
    if (action == "bringToFront:") bringToFront(item);
    else if (action == "sendToBack:") sendToBack(item);
    else if (action == "deleteObject:") deleteObject(item);
    else if (action == "duplicateObject:") duplicateObject(item);
    else if (action == "revealInLayersContentView:") revealInLayersContentView(item);
    else if (action == "convertToPathObject:") convertToPathObject(item);
    else if (action == "mirrorHorizontal:") mirrorHorizontal(item);
    else if (action == "mirrorVertical:") mirrorVertical(item);
    else if (action == "enterSingleObjectEditMode:") enterSingleObjectEditMode(item);
    else if (action == "toggleLock:") toggleLock(item);
    else if (action == "toggleEnabled:") toggleEnabled(item);
    else if (action == "group:") group(item);
    else if (action == "ungroup:") ungroup(item);
    else if (action == "copyFilters:") copyFilters(item);
    else if (action == "pasteFilters:") pasteFilters(item);
    else if (action == "saveFiltersAsPreset:") saveFiltersAsPreset(item);
    else if (action == "exportContents:") exportContents(item);
    else if (action == "setLabel:") setLabel(item);
    else if (action == "editLabels:") editLabels(item);
    else if (action == "applyEffectPreset") applyEffectPreset();
    else if (action == "addFilterCollection:") addFilterCollection(item);
    else if (action == "resetAllLetters") resetAllLetters();
    else if (action == "contextualMenuDidSelectObject:") contextualMenuDidSelectObject(item);
    else addFilterWithoutAssigningNewDefaultValues(item);
}

// A null sender, an item without an object and an object of another type all give null, so one
// test in the caller covers them.
std::shared_ptr<MNBaseObject> ObjectsOptionsMenuBuilder::representedBaseObject(QAction* sender) const
{
    return sender ? std::dynamic_pointer_cast<MNBaseObject>(MenuItemRepresentedObject::get(*sender).asObject()) : nullptr;
}

// Gives a fresh list without null entries, so a handler can call methods on its members directly,
// and its loop is not affected if the stored list changes meanwhile.
MNBaseObjectList ObjectsOptionsMenuBuilder::liveSelection() const
{
    MNBaseObjectList objects;
    for (const auto& object : m_selectedObjects)
        if (object)
            objects.push_back(object);
    return objects;
}

void ObjectsOptionsMenuBuilder::bringToFront(QAction*)
{
    MNObjectsContainer::bringToFront(liveSelection());
}

void ObjectsOptionsMenuBuilder::sendToBack(QAction*)
{
    MNObjectsContainer::sendToBack(liveSelection());
}

void ObjectsOptionsMenuBuilder::deleteObject(QAction*)
{
    // Deletion is a method of the container, so the objects are first sorted by theirs and each
    // container is called once with its share. Objects that belong to no container are passed
    // over.
    for (const auto& [container, objects] : MNDocument::sortObjectsToMapTableByObjectsContainer(liveSelection()))
        if (container)
            container->deleteObjects(objects);
}

// Copies only the object carried by the item, even when several are selected. The copy goes into
// the source's container and becomes the sole selection. A source without a container, a missing
// canvas or a failed copy leaves everything as it was.
void ObjectsOptionsMenuBuilder::duplicateObject(QAction* sender)
{
    const auto source = representedBaseObject(sender);
    const auto container = source ? source->objectsContainer() : nullptr;
    if (!container || !m_documentCanvasView)
        return;
    auto copy = platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(source));
    if (!copy)
        return;
    copy->setObjectsContainer(container);
    container->addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSize(copy, m_documentCanvasView.get(), false);
    m_documentCanvasView->setSelectedObjects({copy});
}

void ObjectsOptionsMenuBuilder::revealInLayersContentView(QAction*)
{
    auto* layers = dynamic_cast<LayersContentViewProtocol*>(m_layersContentView.data());
    const auto selection = liveSelection();
    if (layers && !selection.empty())
        layers->revealObject(selection.front());
}

void ObjectsOptionsMenuBuilder::convertToPathObject(QAction*)
{
    if (m_documentCanvasView)
        m_documentCanvasView->convertObjectsToPathObjects(liveSelection());
}

void ObjectsOptionsMenuBuilder::mirrorHorizontal(QAction*)
{
    // The menu asked only the principal object whether it can be mirrored, so every selected
    // object is asked again. In a mixed selection the others stay as they are.
    for (const auto& object : liveSelection())
        if (object->classCanMirrorObject())
            object->mirrorHorizontal();
}

void ObjectsOptionsMenuBuilder::mirrorVertical(QAction*)
{
    // Tested per object for the same reason as in mirrorHorizontal.
    for (const auto& object : liveSelection())
        if (object->classCanMirrorObject())
            object->mirrorVertical();
}

void ObjectsOptionsMenuBuilder::enterSingleObjectEditMode(QAction* sender)
{
    // Casting a null pointer gives null again, so the test below covers both a missing object and
    // one without tools.
    auto tools = std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(representedBaseObject(sender));
    if (tools && m_documentCanvasView)
        m_documentCanvasView->enterSingleObjectToolModeForObject(tools);
}

void ObjectsOptionsMenuBuilder::toggleLock(QAction* sender)
{
    const auto object = representedBaseObject(sender);
    if (!object)
        return;
    object->setLocked(!object->locked());
    // A locked object cannot stay selected: it no longer takes clicks or drags.
    if (object->locked() && m_documentCanvasView)
        m_documentCanvasView->removeObjectsFromSelectedObjects({object});
}

void ObjectsOptionsMenuBuilder::toggleEnabled(QAction* sender)
{
    if (const auto object = representedBaseObject(sender))
        object->setEnabled(!object->enabled());
}

void ObjectsOptionsMenuBuilder::group(QAction*)
{
    if (m_documentCanvasView)
        MNDocumentCanvasView::groupObjectsInDocumentCanvasView(liveSelection(), *m_documentCanvasView);
}

void ObjectsOptionsMenuBuilder::ungroup(QAction*)
{
    if (m_documentCanvasView)
        MNDocumentCanvasView::ungroupObjectsInDocumentCanvasView(liveSelection(), *m_documentCanvasView);
}

void ObjectsOptionsMenuBuilder::copyFilters(QAction* sender)
{
    if (const auto object = representedBaseObject(sender))
        MNStylePreset::copyFilterPresetToPasteboardFromObject(*object);
}

void ObjectsOptionsMenuBuilder::pasteFilters(QAction* sender)
{
    if (!sender)
        return;
    // Held in a local because the array pointer below points into it. Entries that are not
    // objects, such as the empty values of null selection members, fail the cast and are skipped.
    const platform::Value objects = MenuItemRepresentedObject::get(*sender);
    if (const platform::ValueArray* array = objects.asArray())
        for (const platform::Value& entry : *array)
            if (auto object = std::dynamic_pointer_cast<MNBaseObject>(entry.asObject()))
                MNStylePreset::applyFilterPresetFromPasteboardFromObject(object);
}

void ObjectsOptionsMenuBuilder::saveFiltersAsPreset(QAction*)
{
    // Repeats the menu's condition of exactly one object, since front() needs a list that is not
    // empty and a preset describes one object.
    if (m_selectedObjects.size() != 1 || !m_selectedObjects.front())
        return;
    if (auto preset = MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*m_selectedObjects.front(),
                                                                                                true, true))
        MNStylePreset::saveFilterPresetToUserPresets(*preset);
}

// Prefers the user's own name and falls back to the display name when that is missing or empty.
// "a/b" with the suffix "png" gives "a_b.png". An empty name also counts as having nothing but
// dots, so it becomes "_" and then "_.png".
std::string ObjectsOptionsMenuBuilder::proposedExportFileName(const MNBaseObject& object, const std::string& suffix)
{
    std::string name = object.userName() && !object.userName()->empty() ? *object.userName() : object.displayName();
    // The cast matters where char is signed: bytes of UTF-8 letters from 0x80 up would be negative
    // there, count as below 0x20 and be replaced. The slash goes because it would separate
    // folders.
    for (char& c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    // A name that is all dots would name the folder itself or its parent.
    if (name.find_first_not_of('.') == std::string::npos)
        name = "_" + name;
    return suffix.empty() ? name : name + "." + suffix;
}

void ObjectsOptionsMenuBuilder::exportContents(QAction* sender)
{
    const auto object = representedBaseObject(sender);
    // No suffix means the object has nothing to export as a file, and no panel is opened.
    const auto suffix = object ? object->fileSuffixForExportContents() : std::nullopt;
    if (!object || !suffix)
        return;
    QWidget* window = m_documentCanvasView && m_windowForSheet ? m_windowForSheet.data() : nullptr;
    // The callback holds the object and not the builder, so it works even if the menu and its
    // builder are gone when the panel answers. Without a path nothing is exported.
    DocumentFileDialogs::runExportPanel(window, proposedExportFileName(*object, *suffix), *suffix,
                                        [object](std::optional<std::string> path) {
                                            if (path)
                                                object->exportContentsToURL(*path);
                                        });
}

void ObjectsOptionsMenuBuilder::setLabel(QAction* sender)
{
    if (!sender)
        return;
    const auto label = std::dynamic_pointer_cast<MNLabel>(MenuItemRepresentedObject::get(*sender).asObject());
    for (const auto& object : liveSelection()) {
        // An item that carries no label stands for removing one: each object gives up the label it
        // has, and objects without a label are left alone.
        if (label)
            label->assignLabelToObject(object);
        else if (const auto assigned = object->assignedLabel())
            assigned->removeLabelFromObject(object);
    }
}

void ObjectsOptionsMenuBuilder::editLabels(QAction* sender)
{
    const auto object = representedBaseObject(sender);
    const auto container = object ? object->objectsContainer() : nullptr;
    if (!container)
        return;
    // The container is posted as the notification's object, so an observer learns whose labels to
    // edit without this builder knowing who shows the editor.
    platform::NotificationCenter::defaultCenter().post(MNLabelsEditRequestInObjectsContainerNotificationName, container);
}

void ObjectsOptionsMenuBuilder::addFilterWithoutAssigningNewDefaultValues(QAction* sender)
{
    if (!sender)
        return;
    const platform::Value represented = MenuItemRepresentedObject::get(*sender);
    MNFilterClass filterClass;
    std::shared_ptr<MNBaseFilter> filter;
    // The item's data comes in two shapes: a dictionary with a class name, a ready filter or both,
    // or a plain string that is just the class name. With neither a class nor a filter the handler
    // stops before anything is asked or changed.
    if (const platform::ValueDictionary* dictionary = represented.asDictionary()) {
        const auto name = dictionary->find("filterClass");
        if (name != dictionary->end())
            filterClass = MNFilterClass::named(name->second.stringValue());
        const auto ready = dictionary->find("filter");
        if (ready != dictionary->end())
            filter = std::dynamic_pointer_cast<MNBaseFilter>(ready->second.asObject());
    } else if (const std::string* name = represented.asString()) {
        filterClass = MNFilterClass::named(*name);
    }
    if (!filterClass && !filter)
        return;
    // One question for the whole selection, and every object its own filter.
    FilterMenuBuilder::applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
        filterClass, filter, liveSelection(), {}, m_windowForSheet);
}

void ObjectsOptionsMenuBuilder::applyEffectPreset()
{
    const auto selection = liveSelection();
    if (selection.empty())
        return;
    SheetRequest request;
    // The sheet gets one object even when more are selected: the first one, given both as the
    // single object and as a list of one.
    request.object = selection.front();
    request.objects = {selection.front()};
    request.documentCanvasView = m_documentCanvasView;
    if (auto sheet = SheetFactoryRegistry::makeSheetOfClass(SheetFactoryRegistry::kPresetsLabSheet, request))
        sheet->openAsSheetModalForWindow(m_windowForSheet);
}

void ObjectsOptionsMenuBuilder::addFilterCollection(QAction* sender)
{
    if (!sender)
        return;
    std::shared_ptr<MNFilterCollection> shared;
    if (const platform::ValueDictionary* dictionary = MenuItemRepresentedObject::get(*sender).asDictionary()) {
        const auto found = dictionary->find("filterCollection");
        if (found != dictionary->end())
            shared = std::dynamic_pointer_cast<MNFilterCollection>(found->second.asObject());
    }
    // With a shared collection all selected objects are given the same one. Without it each gets a
    // newly made collection of its own, created for its container.
    for (const auto& object : liveSelection()) {
        if (shared)
            object->setFilterCollection(shared);
        else
            object->setFilterCollection(MNFilterCollection::createForSingleObject(object->objectsContainer()));
    }
}

void ObjectsOptionsMenuBuilder::resetAllLetters()
{
    for (const auto& object : liveSelection())
        if (auto text = textContainerOf(object))
            text->resetAllLetterTransformProperties();
}

void ObjectsOptionsMenuBuilder::contextualMenuDidSelectObject(QAction* sender)
{
    const auto object = representedBaseObject(sender);
    if (!m_documentCanvasView)
        return;
    // The selection is emptied at once, even when the item carries no object. The clicked object
    // is selected in a later pass of the main queue.
    m_documentCanvasView->setSelectedObjects({});
    if (!object)
        return;
    // After the menu has gone, so the selection change is the last thing the click does.
    std::weak_ptr<MNDocumentCanvasView> view = m_documentCanvasView;
    // The closure leaves out the builder, which may be deleted together with the menu before it
    // runs. The canvas is held weakly, so a closed one is not kept alive, while the object is held
    // firmly.
    platform::Dispatch::mainQueue().async([view, object] {
        if (auto canvas = view.lock())
            canvas->setSelectedObjects({object});
    });
}

// --- Thumbnails ----------------------------------------------------------------------------------

namespace {

// The object's preview fitted into a square of `size` points at `scale` pixels per point,
// centred, scaled down only when larger; null when it renders to nothing.
QImage renderThumbnail(const std::shared_ptr<MNBaseObject>& object, double size, double scale)
{
    auto preview = MNCompositor::
        imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            object, platform::Size(size, size), scale, false, true, std::nullopt);
    if (!preview)
        return QImage();
    // The bitmap is taken before the preview is torn down, and the teardown comes before the null
    // test so that it happens on both paths.
    const platform::Image image = preview->createCGImageRef();
    preview->teardown();
    if (image.isNull())
        return QImage();
    const QImage pixels = MNQtColor::qImage(image);
    // The side is in pixels: 20 points at a scale of 1.5 give 30. At least 1 is used because a
    // QImage with no size is null and could not be painted on.
    const int side = std::max(1, int(std::lround(size * scale)));
    QImage thumbnail(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and a preview that is not square leaves part of the
    // square uncovered.
    thumbnail.fill(Qt::transparent);
    const platform::Rect fitted = HVGeometryHelper::fittedRectInBoundsSize(
        platform::Rect(0, 0, side, side), platform::Size(double(pixels.width()), double(pixels.height())));
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The fitted rectangle is measured from the bottom edge and QPainter draws from the top, so y
    // is turned over. With a side of 40, a rectangle at 10 that is 20 high lands at 40 - 10 - 20 =
    // 10; centred rectangles come out the same either way.
    painter.drawImage(QRectF(fitted.origin.x, side - fitted.origin.y - fitted.size.height, fitted.size.width,
                             fitted.size.height),
                      pixels);
    painter.end();
    return thumbnail;
}

} // namespace

// Works in four stages: rows are collected on the main thread, copied in a later main queue pass,
// rendered on a background queue, and each picture is sent back to the main queue to become an
// icon. The finished flag is also set when there is nothing to do or the menu has closed.
void ObjectsOptionsMenuBuilder::startThumbnailJob(QMenu& menu, double contentsScale)
{
    // The items and their objects are collected here; the worker only ever sees copies, made
    // on the main thread, so it touches neither the menu nor anything the document may change.
    std::vector<std::pair<QPointer<QAction>, std::shared_ptr<MNBaseObject>>> collected;
    // Only the rows for objects under the pointer carry this name, so the action items below them
    // get no thumbnail.
    for (QAction* item : menu.actions()) {
        if (item->objectName() != "contextualMenuDidSelectObject:")
            continue;
        if (auto object = representedBaseObject(item))
            collected.emplace_back(QPointer<QAction>(item), std::move(object));
    }
    if (collected.empty()) {
        m_thumbnailJobFinished = true;
        return;
    }
    // Captures nothing, so it can be passed into the later closure and serve both paths. An object
    // that cannot be copied is left out and its row simply stays without an icon.
    const auto copiesOf = [](const auto& pairs) {
        auto job = std::make_shared<ThumbnailJob>();
        for (const auto& [item, object] : pairs)
            if (auto copy = platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object)))
                job->entries.push_back({item, std::move(copy)});
        return job;
    };
    // In this mode everything happens before the menu is returned, with no queue and no
    // cancelling. Null pictures are passed on as well, since applyThumbnail ignores them.
    if (m_rendersThumbnailsBeforeReturning) {
        const auto job = copiesOf(collected);
        for (const auto& entry : job->entries)
            applyThumbnail(entry.item, renderThumbnail(entry.copy, kThumbnailSize, contentsScale), contentsScale);
        m_thumbnailJobFinished = true;
        return;
    }
    // The closures share the flag itself, so they can read it without going through a builder that
    // may be gone.
    auto cancelled = m_thumbnailJobCancelled;
    // Hiding the menu, not only deleting it, stops the remaining work.
    QObject::connect(&menu, &QMenu::aboutToHide, this, [cancelled] { cancelled->store(true); });
    QPointer<ObjectsOptionsMenuBuilder> self(this);
    // Copying waits for the next main-loop pass: the menu is on screen first, and a menu closed
    // at once copies nothing.
    platform::Dispatch::mainQueue().async([self, cancelled, collected = std::move(collected), copiesOf, contentsScale] {
        if (!self)
            return;
        // The menu was closed before this pass, so the job ends here and is marked finished
        // without a copy being made.
        if (cancelled->load()) {
            self->m_thumbnailJobFinished = true;
            return;
        }
        auto job = copiesOf(collected);
        // The background closure only passes the guarded builder pointer along; it is tested and
        // used on the main queue, where the builder lives.
        platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive)
            .async([job, cancelled, self, contentsScale] {
                for (const auto& entry : job->entries) {
                    // Read before every entry, so closing a menu with many rows saves the
                    // rendering of those still waiting.
                    if (cancelled->load())
                        break;
                    QImage thumbnail = renderThumbnail(entry.copy, kThumbnailSize, contentsScale);
                    if (thumbnail.isNull())
                        continue;
                    // Each picture is sent as soon as it is ready, so icons appear one by one.
                    // Only a QImage crosses threads; the QPixmap is made on the main thread, where
                    // Qt expects it.
                    platform::Dispatch::mainQueue().async([self, item = entry.item, thumbnail, contentsScale] {
                        if (self)
                            self->applyThumbnail(item, thumbnail, contentsScale);
                    });
                }
                // Posted after the last picture, and also when the loop broke off early, so
                // cancelled jobs are marked finished too.
                platform::Dispatch::mainQueue().async([self] {
                    if (self)
                        self->m_thumbnailJobFinished = true;
                });
            });
    });
}

void ObjectsOptionsMenuBuilder::applyThumbnail(QAction* item, const QImage& image, double scale)
{
    // A late image for an item that has gone lands nowhere.
    if (!item || image.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(image);
    // The ratio tells Qt how many pixels make a point: a picture 40 pixels wide at scale 2 is
    // drawn 20 points wide, where it would otherwise count as 40.
    pixmap.setDevicePixelRatio(scale);
    item->setIcon(QIcon(pixmap));
    // Counts only icons that were set; missing items and null pictures have returned above.
    ++m_thumbnailsApplied;
}
