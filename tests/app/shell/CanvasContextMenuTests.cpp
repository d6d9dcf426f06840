// The menu of a right click on the canvas: which items the selection and the objects under the
// pointer get, what each item does (and undoes), and who answers the request.

#include "DocumentCommandsTestSupport.h"

#include "app/panels/ObjectsOptionsMenuBuilder.h"
#include "app/inspector/MenuItemRepresentedObject.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNLabel.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNImageObject.h"
#include "core/filters/MNStylePreset.h"
#include "platform/foundation/ClassBuilder.h"

#include <QContextMenuEvent>
#include <QImage>

#include <deque>
#include <filesystem>

namespace {

// A rectangle whose kind cannot be mirrored.
class UnmirrorableRect : public MNRectObject {
public:
    // The static local runs the registration once, on the first call; later calls return the same
    // reference, so the name is not registered twice.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<UnmirrorableRect>("ContextMenuTestUnmirrorableRect", MNRectObject::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    // Reports this kind for an instance; without the override a caller asking the object for its
    // class would be told it is a plain rectangle.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    bool classCanMirrorObject() const override { return false; }
};

// A delegate with a fixed answer: a menu carrying its title, or null when the title is empty. It
// counts the requests, so a test can tell a delegate that declined from one that was never
// reached.
class MenuAnswer : public MNDocumentCanvasViewDelegate {
public:
    explicit MenuAnswer(QString title) : title(std::move(title)) {}
    QMenu* canvasRequestsMenuForHitObjects(MNDocumentCanvasView&, const MNBaseObjectList& objects) override
    {
        // Counted before the title is looked at, so a request that ends in null counts as well.
        ++asked;
        if (title.isEmpty())
            return nullptr;
        // Created without a parent: nothing here deletes it, so ownership goes to the asker with
        // the returned pointer.
        auto* menu = new QMenu;
        menu->setTitle(title);
        menu->addAction(title);
        return menu;
    }
    QString title;
    int asked = 0;
};

// Gives each test a new document and two ways to a menu: menuFor() asks the builder directly with
// lists the test makes up, while rightClickAndChoose() sends a real event through the canvas
// widget.
class CanvasContextMenu : public DocumentCommands {
protected:
    void TearDown() override
    {
        // The presenter is static and outlives a test, while the lambdas put there capture locals
        // of the test by reference. Clearing it here also covers a test that left early through a
        // failed ASSERT.
        MNDocumentCanvasViewWidget::setMenuPresenterForTesting({});
        DocumentCommands::TearDown();
    }
    void SetUp() override
    {
        DocumentCommands::SetUp();
        document = newDocument();
        // A plain pointer into the document; it is usable only while the document member keeps
        // that document alive.
        view = document->documentCanvasView();
    }
    std::shared_ptr<MNBaseObject> addRect(platform::Rect frame)
    {
        auto rect = std::make_shared<MNRectObject>();
        return place(rect, frame);
    }
    // Puts an object into the active container. Later calls land above earlier ones, which the
    // tests rely on when they speak of front, back or topmost.
    std::shared_ptr<MNBaseObject> place(const std::shared_ptr<MNBaseObject>& object, platform::Rect frame)
    {
        // The object is tied to the container first, because the sizing that follows is done for
        // that same container; only then is it added. No particular identifier is asked for.
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->activeObjectsContainer(), std::nullopt);
        object->setStandardSizeOfObjectForContainerWithPreferredBounds(document->activeObjectsContainer(), frame);
        document->activeObjectsContainer()->addObject(object);
        pump();
        return object;
    }
    // The builder's menu for the selection and the objects under the pointer (hit order).
    std::unique_ptr<QMenu> menuFor(const MNBaseObjectList& selected, const MNBaseObjectList& underMouse,
                                   bool objectsSection = true)
    {
        // While no menu has come back, the unique_ptr still owns the builder, so the path that
        // returns null deletes it.
        auto builder = std::make_unique<ObjectsOptionsMenuBuilder>();
        builder->initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(
            document->mainWindow()->documentCanvasView()->canvasView(), nullptr, document->mainWindow());
        builder->setShowObjectsUnderMouseSection(objectsSection);
        QMenu* menu = builder->menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(selected, underMouse, 1);
        if (menu)
            builder.release(); // it goes with the menu
        return std::unique_ptr<QMenu>(menu);
    }
    // Flattens the top level of a menu into strings that can be compared in one go. A visible
    // separator reads "---" and a hidden one "(builder)"; where the latter comes first, the object
    // items start at index 1.
    static QStringList actionNames(const QMenu& menu)
    {
        QStringList names;
        for (QAction* item : menu.actions())
            names << (item->isSeparator() ? (item->isVisible() ? QString("---") : QString("(builder)")) : item->objectName());
        return names;
    }
    // Looks at the top level only, not into submenus, and returns the first match. Null means that
    // the menu lacks the item, which many tests check for. Object items share one name, so this
    // finds just the first of them.
    static QAction* item(const QMenu& menu, const QString& name)
    {
        for (QAction* action : menu.actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    // Null if the item represents something other than a canvas object. The action itself must not
    // be null, as it is dereferenced.
    static std::shared_ptr<MNBaseObject> represented(QAction* action)
    {
        return std::dynamic_pointer_cast<MNBaseObject>(MenuItemRepresentedObject::get(*action).asObject());
    }
    // A real right click on the canvas over the object's centre, choosing the item with this
    // action in the menu it shows; the names of the items the menu held, or empty without one.
    QStringList rightClickAndChoose(const MNBaseObject& object, const QString& action)
    {
        QStringList shown;
        // Stands in for showing the menu, so no popup waits for a user. The names are taken before
        // the trigger, since the action may change what the menu is about.
        MNDocumentCanvasViewWidget::setMenuPresenterForTesting([&](QMenu& menu, const QPoint&) {
            shown = actionNames(menu);
            // A disabled item is not triggered but is still among the returned names, so finding
            // the name there shows only that the item was offered. Callers check the effect
            // separately.
            if (QAction* chosen = item(menu, action); chosen && chosen->isEnabled())
                chosen->trigger();
        });
        // The pointer goes to the middle of the frame: one at (300, 300) sized 120 x 90 gives
        // (360, 345), which is then converted to widget coordinates. Another object lying on top
        // at that point would be hit too.
        const auto frame = frameOf(object);
        QWidget* widget = canvasWidget(*document);
        const QPoint at = widgetPointOf(*document, platform::Point(frame.origin.x + frame.size.width / 2,
                                                                   frame.origin.y + frame.size.height / 2))
                              .toPoint();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &request);
        // Work the action left for the event loop gets its turn before the caller looks at the
        // document.
        pump();
        MNDocumentCanvasViewWidget::setMenuPresenterForTesting({});
        return shown;
    }
    // The first colour fill in the object's style. Null covers both an object without a filter
    // collection and a collection without such a fill.
    static std::shared_ptr<MNFillWithColorFilter> fillOf(const MNBaseObject& object)
    {
        const auto& style = object.filterCollection();
        if (!style)
            return nullptr;
        for (const auto& filter : style->filters())
            if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                return fill;
        return nullptr;
    }
    void undoAll()
    {
        pump();
        while (document->undoManager()->canUndo())
            document->undoManager()->undo();
    }

    std::shared_ptr<MyDocument> document;
    MNDocumentCanvasView* view = nullptr;
};

// Three steps: nothing at all, an object under the pointer with the section switched off, and the
// same object with it on. Only the last yields a menu, and with no selection it holds no item
// besides the listed object.
TEST_F(CanvasContextMenu, NothingSelectedAndNoObjectsSectionGivesNoMenu)
{
    auto rect = addRect(platform::Rect(50, 50, 100, 80));
    EXPECT_FALSE(menuFor({}, {}, false));
    EXPECT_FALSE(menuFor({}, {rect}, false)) << "the objects under the pointer are not listed";
    auto listed = menuFor({}, {rect}, true);
    ASSERT_TRUE(listed);
    EXPECT_EQ(actionNames(*listed), QStringList({"(builder)", "contextualMenuDidSelectObject:"}));
}

TEST_F(CanvasContextMenu, AnUnselectedObjectUnderThePointerOnlyListsTheObjectsAndChoosingSelectsItAlone)
{
    // The first two overlap from (60, 60) to (150, 130), with b above a as it was added later. The
    // selected c lies apart, so the selection has no part in what is under the pointer.
    auto a = addRect(platform::Rect(50, 50, 100, 80));
    auto b = addRect(platform::Rect(60, 60, 100, 80));
    auto c = addRect(platform::Rect(400, 300, 50, 50));
    b->setUserName(std::string(10000, 'n'));
    view->setSelectedObjects({c});
    // Hit order runs from the bottom up here: a comes before b in the list, yet b is expected as
    // the first item.
    auto menu = menuFor({c}, {a, b});
    ASSERT_TRUE(menu);
    EXPECT_EQ(actionNames(*menu),
              QStringList({"(builder)", "contextualMenuDidSelectObject:", "contextualMenuDidSelectObject:"}));
    EXPECT_EQ(represented(menu->actions()[1]), b) << "topmost first";
    EXPECT_LT(menu->actions()[1]->text().size(), 60) << "a long name is cut for the menu";
    menu->actions()[1]->trigger();
    // Must be checked before pump(): the trigger only clears the selection, and the chosen object
    // is selected once the event loop has run. Pumping first would hide the intermediate state.
    EXPECT_TRUE(view->selectedObjects().empty()) << "cleared at once";
    pump();
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{b});
}

// The principal is the selected object under the pointer, not the first in the selection: first
// leads the list here, but the pointer is over second and the per-object items represent that one.
TEST_F(CanvasContextMenu, PerObjectItemsConcernThePrincipalWhileSelectionItemsActOnAll)
{
    auto first = addRect(platform::Rect(50, 50, 100, 80));
    auto second = addRect(platform::Rect(300, 200, 100, 80));
    view->setSelectedObjects({first, second});
    auto menu = menuFor({first, second}, {second});
    ASSERT_TRUE(menu);
    for (const char* name : {"duplicateObject:", "toggleLock:", "toggleEnabled:"}) {
        ASSERT_TRUE(item(*menu, name)) << name;
        EXPECT_EQ(represented(item(*menu, name)), second) << name;
    }
    EXPECT_FALSE(item(*menu, "saveFiltersAsPreset:")) << "only with one selected object";

    const auto before0 = first->maskTransform();
    const auto before1 = second->maskTransform();
    item(*menu, "mirrorHorizontal:")->trigger();
    pump();
    // Mirroring flips the sign of a, so the product of old and new is negative whatever the sign
    // was before, as in 1 * -1 = -1.
    EXPECT_LT(first->maskTransform().a * before0.a, 0);
    EXPECT_LT(second->maskTransform().a * before1.a, 0);
    // One undo has to bring both transforms back, so the action on the whole selection must be a
    // single step.
    document->undoManager()->undo();
    EXPECT_EQ(first->maskTransform(), before0);
    EXPECT_EQ(second->maskTransform(), before1);

    item(*menu, "deleteObject:")->trigger();
    pump();
    EXPECT_TRUE(canvas(*document).objects().empty()) << "Delete acts on both";
    document->undoManager()->undo();
    EXPECT_EQ(canvas(*document).objects().size(), 2u);
    document->undoManager()->redo();
    EXPECT_TRUE(canvas(*document).objects().empty());
}

TEST_F(CanvasContextMenu, EachPerObjectActionDoesItsWorkAndUndoes)
{
    auto back = addRect(platform::Rect(50, 50, 100, 80));
    auto front = addRect(platform::Rect(70, 60, 100, 80));
    // A row of the table. The predicate must be false before the action, true after it, false
    // after undo and true after redo, so it has to describe a state the two rectangles do not
    // start in.
    struct Case {
        const char* action;
        std::function<bool()> done;
        // Selects front by itself, so that sending it to the back moves it past the unselected
        // rectangle.
        bool frontOnly = false;
    };
    // The predicates read the document anew on each call. Duplicate expects 3 objects, not 4,
    // although both are selected: 2 plus a copy of the principal. Locking also drops the principal
    // from the selection, leaving back alone.
    const std::vector<Case> cases{
        {"sendToBack:", [&] { return canvas(*document).objects().front() == front; }, true},
        {"duplicateObject:", [&] { return canvas(*document).objects().size() == 3; }},
        {"toggleLock:", [&] { return front->locked() && view->selectedObjects() == MNBaseObjectList{back}; }},
        {"toggleEnabled:", [&] { return !front->enabled(); }},
        {"group:", [&] { return canvas(*document).objects().size() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const MNBaseObjectList selection = c.frontOnly ? MNBaseObjectList{front} : MNBaseObjectList{front, back};
        view->setSelectedObjects(selection);
        pump();
        // Both rectangles are under the pointer; the lock and enabled rows expect front, the upper
        // one, to be the principal.
        auto menu = menuFor(selection, {back, front});
        ASSERT_TRUE(menu);
        QAction* action = item(*menu, c.action);
        ASSERT_TRUE(action);
        action->trigger();
        pump();
        EXPECT_TRUE(c.done());
        document->undoManager()->undo();
        pump();
        EXPECT_FALSE(c.done()) << "undone";
        document->undoManager()->redo();
        pump();
        EXPECT_TRUE(c.done()) << "redone";
        // Leaves the two rectangles as they were, since the next row starts from the same
        // document.
        document->undoManager()->undo();
        pump();
    }
}

// Duplicate goes by the kind of object, while Group and Ungroup depend on the order of the
// selection, so the same two objects are passed in both orders.
TEST_F(CanvasContextMenu, ABackgroundHasNoDuplicateAndGroupingFollowsTheFirstGroup)
{
    auto background = std::make_shared<MNBackgroundObject>();
    place(background, platform::Rect(0, 0, 500, 400));
    auto rect = addRect(platform::Rect(50, 50, 100, 80));
    auto other = addRect(platform::Rect(250, 50, 100, 80));
    auto menu = menuFor({background}, {background});
    ASSERT_TRUE(menu);
    EXPECT_FALSE(item(*menu, "duplicateObject:"));
    EXPECT_TRUE(item(*menu, "deleteObject:"));

    view->setSelectedObjects({rect, other});
    menu = menuFor({rect, other}, {rect});
    ASSERT_TRUE(menu && item(*menu, "group:"));
    item(*menu, "group:")->trigger();
    pump();
    // The new group is looked up at the end of the object list, the topmost place; the background
    // stays below it.
    auto group = canvas(*document).objects().back();
    ASSERT_TRUE(std::dynamic_pointer_cast<MNGroupObject>(group));

    // Group first: both; the background first: Ungroup alone, no separator after it.
    menu = menuFor({group, background}, {group});
    ASSERT_TRUE(menu);
    EXPECT_TRUE(item(*menu, "group:"));
    EXPECT_TRUE(item(*menu, "ungroup:"));
    // Same objects and same pointer as before, with only the selection order swapped, so any
    // difference in the items comes from which object leads.
    menu = menuFor({background, group}, {group});
    ASSERT_TRUE(menu);
    EXPECT_FALSE(item(*menu, "group:"));
    ASSERT_TRUE(item(*menu, "ungroup:"));
    const int at = int(menu->actions().indexOf(item(*menu, "ungroup:")));
    // Keeps the index below in range: Ungroup must have a successor before that one can be checked
    // for being a separator.
    ASSERT_LT(at + 1, menu->actions().size());
    EXPECT_FALSE(menu->actions()[at + 1]->isSeparator());
}

// Covers the container without labels, then one label carried by both objects, by one of them, and
// by both again after it is chosen in the menu.
TEST_F(CanvasContextMenu, LabelsAreOnMixedOrAbsentAsTheSelectionHasThem)
{
    auto a = addRect(platform::Rect(50, 50, 100, 80));
    auto b = addRect(platform::Rect(250, 50, 100, 80));
    auto container = document->activeObjectsContainer();
    // Empties the container's labels, so the missing item does not depend on what a new document
    // brings along.
    container->setAvailableLabels({});
    auto menu = menuFor({a}, {a});
    ASSERT_TRUE(menu);
    EXPECT_FALSE(item(*menu, "labels")) << "no labels: no Labels item";

    auto label = MNLabel::create("A", platform::Color::rgb(1, 0, 0, 1));
    container->addLabel(label);
    // Assigned directly rather than through the menu, so the first check is about how the menu
    // reads the state, not how it changes it.
    label->assignLabelToObject(a);
    label->assignLabelToObject(b);
    menu = menuFor({a, b}, {a});
    ASSERT_TRUE(menu && item(*menu, "labels"));
    QMenu* labels = item(*menu, "labels")->menu();
    ASSERT_TRUE(labels);
    // The no-label item, a separator, then the labels.
    QAction* none = labels->actions()[0];
    QAction* labelA = labels->actions()[2];
    EXPECT_TRUE(labelA->isChecked());
    EXPECT_FALSE(none->isChecked());

    // Now a has the label and b has none, so neither the label nor the no-label item holds for the
    // whole selection and both must show as mixed.
    label->removeLabelFromObject(b);
    menu = menuFor({a, b}, {a});
    // Assigning the new menu deleted the old one with its submenu, so the pointers taken from it
    // are dead and have to be fetched again.
    labels = item(*menu, "labels")->menu();
    labelA = labels->actions()[2];
    none = labels->actions()[0];
    // A QAction is either checked or not, so the third state travels in a property and the item
    // itself stays unchecked.
    EXPECT_TRUE(labelA->property("mixedState").toBool());
    EXPECT_TRUE(none->property("mixedState").toBool());
    EXPECT_FALSE(labelA->isChecked());

    // Choosing the label gives it to both; undo takes it back.
    labelA->trigger();
    pump();
    EXPECT_EQ(a->assignedLabel(), label);
    EXPECT_EQ(b->assignedLabel(), label);
    document->undoManager()->undo();
    // Only b can show the undo, because a carried the label before the item was chosen.
    EXPECT_EQ(b->assignedLabel(), nullptr);
    EXPECT_EQ(labels->actions().back()->objectName(), "editLabels:");
}

// Two separate rules: the principal's kind decides whether the mirror items appear, and the action
// then passes over each selected object that cannot be mirrored.
TEST_F(CanvasContextMenu, MirrorItemsFollowThePrincipalsKindAndSkipUnmirrorableObjects)
{
    auto plain = addRect(platform::Rect(50, 50, 100, 80));
    auto fixed = std::make_shared<UnmirrorableRect>();
    place(fixed, platform::Rect(250, 50, 100, 80));
    // The selection is the same in both menus; only the object under the pointer changes, and with
    // it the principal.
    auto menu = menuFor({plain, fixed}, {fixed});
    ASSERT_TRUE(menu);
    EXPECT_FALSE(item(*menu, "mirrorHorizontal:")) << "the principal cannot be mirrored";
    menu = menuFor({plain, fixed}, {plain});
    ASSERT_TRUE(menu && item(*menu, "mirrorVertical:"));
    const auto plainBefore = plain->maskTransform();
    const auto fixedBefore = fixed->maskTransform();
    item(*menu, "mirrorVertical:")->trigger();
    pump();
    EXPECT_NE(plain->maskTransform(), plainBefore);
    EXPECT_EQ(fixed->maskTransform(), fixedBefore) << "only objects that can be mirrored";
}

TEST_F(CanvasContextMenu, ARightClickOverAHandleGivesNoMenuAndTheFirstAnsweringDelegateWins)
{
    auto rect = addRect(platform::Rect(100, 100, 200, 150));
    view->setSelectedObjects({rect});
    pump();
    auto canvasView = document->mainWindow()->documentCanvasView()->canvasView();
    QWidget* widget = canvasWidget(*document);
    // The typed widget is needed for its conversion from widget to view points, the coordinates
    // that the menu request and the handle search take.
    auto* canvasWidgetTyped = dynamic_cast<MNDocumentCanvasViewWidget*>(widget);
    ASSERT_TRUE(canvasWidgetTyped);

    // Over the object: the window's menu.
    const auto frame = frameOf(*rect);
    const QPointF centre = widgetPointOf(*document, platform::Point(frame.origin.x + frame.size.width / 2,
                                                                    frame.origin.y + frame.size.height / 2));
    // The returned menu belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(canvasView->menuForEventAtViewPoint(canvasWidgetTyped->viewPointForWidgetPoint(centre)));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(item(*menu, "deleteObject:"));

    // Over a handle: none.
    std::optional<platform::Point> handlePoint;
    // Searches the widget in steps of 2 pixels and stops at the first handle, so the test does not
    // depend on where the handles are drawn or how large they are.
    for (int y = 0; y < widget->height() && !handlePoint; y += 2)
        for (int x = 0; x < widget->width() && !handlePoint; x += 2) {
            const auto p = canvasWidgetTyped->viewPointForWidgetPoint(QPointF(x, y));
            if (canvasView->findHandleAtViewPoint(p))
                handlePoint = p;
        }
    ASSERT_TRUE(handlePoint) << "the selected rectangle shows handles";
    EXPECT_FALSE(canvasView->menuForEventAtViewPoint(*handlePoint));

    // Two more delegates after the window's: with the window's menu empty (nothing under the
    // pointer, nothing selected) the first non-empty answer wins.
    view->setSelectedObjects({});
    pump();
    // The order of adding is the order of asking. The silent one is asked and declines, the first
    // answers, and the second must not be asked at all; the counters checked below tell these
    // apart.
    auto silent = std::make_shared<MenuAnswer>(QString());
    auto first = std::make_shared<MenuAnswer>("first");
    auto second = std::make_shared<MenuAnswer>("second");
    canvasView->addDelegate(silent);
    canvasView->addDelegate(first);
    canvasView->addDelegate(second);
    std::vector<QString> shown;
    // Only the title is kept, as a copy, so nothing refers to the menu after it has been
    // presented.
    MNDocumentCanvasViewWidget::setMenuPresenterForTesting(
        [&](QMenu& presented, const QPoint&) { shown.push_back(presented.title()); });
    // Well outside the rectangle, which starts at (100, 100), so the request finds no object.
    const QPoint off = widgetPointOf(*document, platform::Point(-400, -400)).toPoint();
    QContextMenuEvent request(QContextMenuEvent::Mouse, off, widget->mapToGlobal(off));
    QApplication::sendEvent(widget, &request);
    pump();
    // Exactly one menu may be shown, and the ASSERT also guards the front() call that follows.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), "first");
    EXPECT_EQ(silent->asked, 1);
    EXPECT_EQ(second->asked, 0);
    canvasView->removeDelegate(silent);
    canvasView->removeDelegate(first);
    canvasView->removeDelegate(second);
}

TEST_F(CanvasContextMenu, ThumbnailsOfTheObjectsUnderThePointerArriveFromTheWorker)
{
    MNBaseObjectList under;
    // Each rectangle is shifted by 3 and 2, so the last starts at (107, 88) and all 20 still share
    // the area up to (150, 130), as objects under one pointer would.
    for (int i = 0; i < 20; ++i)
        under.push_back(addRect(platform::Rect(50 + i * 3, 50 + i * 2, 100, 80)));
    view->setSelectedObjects({under.back()});
    // Built by hand instead of through menuFor(), because the test needs to ask the builder about
    // its thumbnail job afterwards.
    auto builder = std::make_unique<ObjectsOptionsMenuBuilder>();
    builder->initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(
        document->mainWindow()->documentCanvasView()->canvasView(), nullptr, document->mainWindow());
    // Stays valid after the release below, as the builder lives as long as the menu, which is held
    // to the end of the test.
    ObjectsOptionsMenuBuilder* kept = builder.get();
    std::unique_ptr<QMenu> menu(
        builder->menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale({under.back()}, under, 2));
    ASSERT_TRUE(menu);
    // Released only once the menu is known to exist; had the ASSERT failed, the unique_ptr would
    // still delete the builder.
    builder.release();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Pumping in short turns lets finished thumbnails reach the items. The loop also ends at the
    // deadline, so the ASSERT after it decides whether the job really finished.
    while (!kept->thumbnailJobFinished() && std::chrono::steady_clock::now() < end)
        pump(0.01);
    ASSERT_TRUE(kept->thumbnailJobFinished());
    EXPECT_EQ(kept->thumbnailsApplied(), 20);
    int withIcons = 0;
    for (QAction* action : menu->actions())
        if (action->objectName() == "contextualMenuDidSelectObject:" && !action->icon().isNull())
            ++withIcons;
    EXPECT_EQ(withIcons, 20);

    // A menu closed at once: the job stops and nothing lands on the gone items.
    auto again = std::make_unique<ObjectsOptionsMenuBuilder>();
    again->initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(
        document->mainWindow()->documentCanvasView()->canvasView(), nullptr, document->mainWindow());
    QMenu* closed = again->menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale({under.back()}, under, 2);
    again.release();
    // Deleted before the event loop runs again, so whatever the worker delivers arrives after the
    // items have gone.
    delete closed;
    // Time for late results to arrive. No expectation follows: touching a deleted item would show
    // as a crash.
    pump(0.2);
}

TEST_F(CanvasContextMenu, StylesAreCopiedPastedAndSavedAsPresetsFromTheMenu)
{
    auto red = addRect(platform::Rect(40, 40, 120, 90));
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    // Inserting assigns default values, so the colour is set afterwards; the other way round the
    // red could be overwritten.
    red->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, red);
    fill->setColor(platform::Color::rgb(1, 0, 0, 1));
    auto plain = addRect(platform::Rect(300, 300, 120, 90));
    auto other = addRect(platform::Rect(300, 40, 120, 90));
    // The later checks mean something only if a new rectangle has no fill of its own.
    ASSERT_FALSE(fillOf(*plain));

    // Copy from the red one: the menu of a plain object has nothing to copy.
    view->setSelectedObjects({plain});
    EXPECT_FALSE(rightClickAndChoose(*plain, "copyFilters:").contains("copyFilters:")) << "no style to copy";
    view->setSelectedObjects({red});
    EXPECT_TRUE(rightClickAndChoose(*red, "copyFilters:").contains("copyFilters:"));
    // An ASSERT, because without a style on the pasteboard the paste steps below could not work.
    ASSERT_TRUE(MNStylePreset::canApplyFiltersFromPasteboard());

    // Pasted on two selected objects through the menu of one of them: both get the style, as
    // copies of their own, and one undo takes it from both.
    view->setSelectedObjects({plain, other});
    const QStringList items = rightClickAndChoose(*plain, "pasteFilters:");
    EXPECT_TRUE(items.contains("pasteFilters:"));
    EXPECT_FALSE(items.contains("saveFiltersAsPreset:")) << "a preset is made from one object only";
    for (const auto& target : {plain, other}) {
        const auto pasted = fillOf(*target);
        ASSERT_TRUE(pasted);
        // A different pointer with an equal colour shows that the target received its own filter,
        // so changing one object later leaves the source alone.
        EXPECT_NE(pasted, fill);
        EXPECT_EQ(pasted->colorAfterModifiers({}), platform::Color::rgb(1, 0, 0, 1));
    }
    send(*document, "undo:");
    EXPECT_FALSE(fillOf(*plain));
    EXPECT_FALSE(fillOf(*other));
    send(*document, "redo:");
    EXPECT_TRUE(fillOf(*plain) && fillOf(*other));

    // Saved as a preset: one more file among the user's own presets.
    namespace fs = std::filesystem;
    const fs::path presets = MNStylePreset::urlForUserSavedFilterPresets();
    // Counts the folder's entries, and gives 0 while the folder does not exist, since iterating
    // over a missing directory would throw.
    const auto count = [&] {
        std::error_code error;
        return fs::exists(presets, error) ? std::distance(fs::directory_iterator(presets), fs::directory_iterator()) : 0;
    };
    // Presets may be there already, so the test compares with this number instead of expecting
    // exactly one file.
    const auto before = count();
    view->setSelectedObjects({red});
    EXPECT_TRUE(rightClickAndChoose(*red, "saveFiltersAsPreset:").contains("saveFiltersAsPreset:"));
    EXPECT_EQ(count(), before + 1);
}

// The export item of a picture offers a save panel for its own file type, proposes the
// picture's name, and writes the picture there; a cancelled panel writes nothing.
TEST_F(CanvasContextMenu, ExportingAPictureWritesItsContentsUnderTheProposedName)
{
    std::vector<std::uint8_t> bgra;
    // 6 x 4 = 24 pixels of 4 bytes each. In BGRA order the first byte is blue, so this is an
    // opaque blue picture; swapped channels would come out red in the file.
    for (int i = 0; i < 6 * 4; ++i)
        bgra.insert(bgra.end(), {255, 0, 0, 255});
    auto image = std::make_shared<MNImageObject>();
    place(image, platform::Rect(60, 60, 150, 100));
    image->setImageRef(platform::Image::createBGRAFromBytes(bgra.data(), 6, 4));
    // Holds a slash and a control character, so the proposed name checked below must differ from
    // the object's name.
    image->setUserName("Sky/Blue\x01");
    auto rect = addRect(platform::Rect(300, 300, 100, 80));

    view->setSelectedObjects({rect});
    EXPECT_FALSE(rightClickAndChoose(*rect, "exportContents:").contains("exportContents:")) << "a rectangle has no contents";

    const std::string target = pathInFolder("exported.png");
    std::vector<std::pair<DocumentFileDialogs::Kind, std::string>> panels;
    // One answer for each panel, in order: the empty list is a cancelled panel, the second picks
    // the target. The chooser removes an answer each time, so the test may open no more than two
    // panels.
    std::deque<std::vector<std::string>> answers{{}, {target}};
    DocumentFileDialogs::setChooserForTesting([&](DocumentFileDialogs::Kind kind, const std::string& name) {
        panels.emplace_back(kind, name);
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    });
    view->setSelectedObjects({image});
    EXPECT_TRUE(rightClickAndChoose(*image, "exportContents:").contains("exportContents:"));
    // Checked between the two clicks, as the second one creates the file.
    EXPECT_FALSE(std::filesystem::exists(target)) << "cancelled";
    rightClickAndChoose(*image, "exportContents:");
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels.front().first, DocumentFileDialogs::Kind::Export);
    // Only the last path component is compared, so a folder in front of the proposed name makes no
    // difference.
    EXPECT_EQ(std::filesystem::path(panels.front().second).filename(), "Sky_Blue_.png");
    ASSERT_TRUE(std::filesystem::exists(target));
    const QImage written(QString::fromStdString(target));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(6, 4));
    EXPECT_EQ(written.pixelColor(2, 2), QColor(0, 0, 255)) << "the picture's own pixels";
}

TEST_F(CanvasContextMenu, ExportNamesFromObjectsLoseSlashesAndControlCharacters)
{
    auto rect = addRect(platform::Rect(50, 50, 100, 80));
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, "\x01c" would be one character instead of a control character and a c.
    rect->setUserName("a/b\x01" "c");
    // Each unwanted character becomes one underscore rather than being dropped, so a, b and c stay
    // apart.
    EXPECT_EQ(ObjectsOptionsMenuBuilder::proposedExportFileName(*rect, "png"), "a_b_c.png");
}

} // namespace
