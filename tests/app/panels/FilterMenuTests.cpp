// The filter menus of the canvas context menu: what they list for a selection, the previews drawn
// when a menu opens (from copies, off the main thread, stopped when the menu closes), the shared
// styles with their states, and adding a chosen filter with the replace-fill question.

#include "app/panels/ObjectsOptionsMenuBuilder.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/FilterMenuBuilder.h"
#include "app/panels/FilterSelectWidget.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "app/inspector/MenuItemRepresentedObject.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"
#include "tests/app/panels/WindowPanelTestSupport.h"

#include <QAction>
#include <QMenu>

#include <atomic>
#include <thread>

namespace {

using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;

// A rectangle that takes no borders.
class BorderlessRect : public MNRectObject {
public:
    // The static local runs the registration once, on the first call. Later calls return the same
    // reference, so the class isn't registered again for each object.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<BorderlessRect>("FilterMenuTestBorderlessRect", MNRectObject::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    // Without this override a BorderlessRect would report the class info of its base and pass for
    // a plain rectangle wherever classes are compared.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Decides by a piece of the class name: "MNColorBorderFilter" contains "Border" and is
    // refused, "MNFillWithColorFilter" does not and is accepted. A filter class whose name lacks
    // that word is accepted whatever it draws.
    bool supportsFilterClass(std::string_view name) const override { return name.find("Border") == std::string_view::npos; }
};

// A rectangle that says it is too complex to preview, as a group of many objects does.
class TooComplexRect : public MNRectObject {
public:
    // Registered under a name of its own, apart from BorderlessRect, as both classes live in the
    // same registry for the whole test run.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TooComplexRect>("FilterMenuTestTooComplexRect", MNRectObject::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    bool contentIsTooComplexToPreview() const override { return true; }
};

// Keeps the order of the filters, so comparing the result with an expected list checks the order
// in the collection as well as its contents.
std::vector<std::string> classNamesOf(const FilterList& filters)
{
    std::vector<std::string> names;
    for (const auto& filter : filters)
        names.push_back(MNFilterClass::ofFilter(*filter).name());
    return names;
}

// Lists the top level only. A separator gets a "---" entry of its own, so an index into this list
// is also the index into menu.actions().
QStringList titles(const QMenu& menu)
{
    QStringList list;
    for (QAction* item : menu.actions())
        list << (item->isSeparator() ? QString("---") : item->text());
    return list;
}

// The item (anywhere in the tree) whose object name is the class name.
QAction* findItem(const QMenu& menu, const QString& name)
{
    // Depth first, each item tested before its submenu. A filter item that carries a submenu of
    // suggestions is therefore found itself, and its suggestions are searched only when its own
    // name doesn't match. Null when the whole tree has no match.
    for (QAction* item : menu.actions()) {
        if (item->objectName() == name)
            return item;
        if (item->menu())
            if (QAction* found = findItem(*item->menu(), name))
                return found;
    }
    return nullptr;
}

// The menu that holds the item.
QMenu* holderOf(QAction* item)
{
    // An action can be attached to widgets other than menus, so the cast picks out the first
    // QMenu. For an item that opens a submenu this is the menu listing the item, not the submenu
    // it opens.
    for (QObject* owner : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    return nullptr;
}

QImage previewOf(const QAction* item)
{
    // A null item, an item without the property and a property that holds no image all give a null
    // QImage, so isNull() on the result means "no preview has landed".
    return item ? item->property("previewImage").value<QImage>() : QImage();
}

bool hasVisiblePixels(const QImage& image)
{
    // One known format with an alpha channel makes the alpha test the same for any source format.
    // A null image stays null with a height of 0, so the loop is skipped and the answer is false.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(pixels.pixel(x, y)) > 0)
                return true;
    return false;
}

class FilterMenus : public paneltest::WindowPanelTest {
protected:
    // The container is fetched only after the window is open, and the helpers below rely on both:
    // place() and addPaletteColors() work on canvas, contextMenu() on window.
    void SetUp() override
    {
        WindowPanelTest::SetUp();
        window = &openWindow();
        canvas = document().activeObjectsContainer();
    }
    // Makes an object of class T, by default a plain rectangle, in the given container or, when
    // none is given, on the window's canvas. It comes back as a base object pointer, so tests of
    // special classes and plain ones read alike.
    template <class T = MNRectObject>
    std::shared_ptr<MNBaseObject> place(platform::Rect frame, const std::shared_ptr<MNObjectsContainer>& into = nullptr)
    {
        const auto container = into ? into : canvas;
        auto object = std::make_shared<T>();
        // The object is tied to its container before it is sized, since the sizing call takes that
        // same container, and it is added last, when its frame is already set.
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        object->setStandardSizeOfObjectForContainerWithPreferredBounds(container, frame);
        container->addObject(object);
        pump();
        return object;
    }
    void addPaletteColors(int count)
    {
        for (int i = 0; i < count; ++i) {
            // A person's palette colour: kept while nothing uses it.
            auto color = MNColor::create(canvas->colorsContainer());
            color->setIsUserCreated(true);
            // Gives each colour different values: i = 0 is (0, 0.5, 1), i = 1 is (0.3, 0.5, 0.7),
            // i = 2 is (0.6, 0.5, 0.4). A count above 4 would leave the range 0 to 1, as i = 4
            // gives a red of 1.2.
            color->setRAndGAndBAndA(0.3 * i, 0.5, 1 - 0.3 * i, 1);
            canvas->colorsContainer()->addColor(color);
        }
    }
    // The builder hands back a raw pointer that the caller owns; the unique_ptr deletes the menu
    // with its items at the end of the test. An empty action is enough for tests that only look at
    // items and trigger none.
    std::unique_ptr<QMenu> filterMenu(const MNBaseObjectList& objects, double scale = 2,
                                      FilterMenuBuilder::ItemAction action = {})
    {
        return std::unique_ptr<QMenu>(FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
            objects, std::move(action), scale, std::nullopt));
    }
    // Goes through the builder of the whole context menu, unlike filterMenu(), so items from here
    // carry their real actions and can be triggered. The result is null when the builder offers no
    // menu.
    std::unique_ptr<QMenu> contextMenu(const MNBaseObjectList& selected)
    {
        auto builder = std::make_unique<ObjectsOptionsMenuBuilder>();
        builder->initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(canvasView(*window), nullptr, window);
        // A right click on the selection.
        QMenu* menu = builder->menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(selected, selected, 1);
        // Without a menu nothing takes the builder over; the unique_ptr then still holds it and
        // deletes it on return.
        if (menu)
            builder.release(); // it goes with the menu
        return std::unique_ptr<QMenu>(menu);
    }
    // Waits at most 1500 rounds of 0.02 s, 30 seconds in all, and leaves as soon as the job count
    // is 0. It has to pump rather than sleep, because finished images are handed to the items on
    // the main thread.
    static void waitForPreviewJobs()
    {
        // A hang guard: the previews end in well under a second on an idle machine, but a
        // sanitized build on a loaded one has taken over four.
        for (int i = 0; i < 1500 && FilterMenuBuilder::runningPreviewJobs() > 0; ++i)
            pump(0.02);
        // One more round after the count reaches 0, for an image that was already on its way to
        // the main thread when the last job ended.
        pump(0.02);
        EXPECT_EQ(FilterMenuBuilder::runningPreviewJobs(), 0);
    }

    // Not owned here; it points at the window opened in SetUp().
    MainWindow* window = nullptr;
    std::shared_ptr<MNObjectsContainer> canvas;
};

// Checks the menu as built, before any opening: its top level, the data carried by one item, and
// what drops out for an object that refuses a kind of filter.
TEST_F(FilterMenus, CategoriesComeInFixedOrderAndOnlyForFiltersTheObjectsTake)
{
    const auto rect = place(platform::Rect(10, 10, 100, 60));
    const auto menu = filterMenu({rect});
    ASSERT_TRUE(menu);
    // The expected titles are asked from the model by category number, 0 for fills and 1 for
    // borders, so the test doesn't depend on the wording of the titles.
    const QString fill = QString::fromStdString(*MNBaseFilter::principalCategoryNameForPrincipalCategory(0));
    const QString border = QString::fromStdString(*MNBaseFilter::principalCategoryNameForPrincipalCategory(1));
    const QStringList categories = titles(*menu);
    ASSERT_GE(categories.size(), 2);
    EXPECT_EQ(categories[0], fill);
    EXPECT_EQ(categories[1], border);
    // Each top-level entry must open a submenu and carry no represented object; only the items
    // further down stand for a filter.
    for (QAction* category : menu->actions()) {
        EXPECT_TRUE(category->menu()) << category->text().toStdString();
        EXPECT_TRUE(MenuItemRepresentedObject::get(*category).isNull()) << "a category item chooses nothing";
    }
    QAction* colourFill = findItem(*menu, "MNFillWithColorFilter");
    ASSERT_TRUE(colourFill);
    // The dictionary holds what the action needs when the item is chosen: the filter class, the
    // object, and the scale, here the default of 2 from filterMenu(). A missing colour space shows
    // as a missing key, not as an empty value.
    const auto* represented = MenuItemRepresentedObject::get(*colourFill).asDictionary();
    ASSERT_TRUE(represented);
    EXPECT_EQ(represented->at("filterClass").stringValue(), "MNFillWithColorFilter");
    EXPECT_EQ(represented->at("object").asObject(), rect);
    EXPECT_EQ(represented->at("contentScale").doubleValue(), 2);
    EXPECT_FALSE(represented->count("colorSpace")) << "none given, none carried";
    EXPECT_TRUE(previewOf(colourFill).isNull()) << "building draws no preview";

    // An object that takes no borders has no border category; one without any filter no menu.
    const auto borderless = place<BorderlessRect>(platform::Rect(150, 10, 60, 60));
    const auto narrowed = filterMenu({borderless});
    ASSERT_TRUE(narrowed);
    EXPECT_FALSE(titles(*narrowed).contains(border));
    EXPECT_EQ(titles(*narrowed).front(), fill);
    // Searches the whole tree by class name, so a border filter listed under some other category
    // would be noticed too, which the check of the titles alone would miss.
    EXPECT_FALSE(findItem(*narrowed, "MNColorBorderFilter"));
}

TEST_F(FilterMenus, AFillWithThreeSuggestionsGetsANumberedSubmenuWithSmallerPreviews)
{
    const auto rect = place(platform::Rect(10, 10, 100, 60));
    // The palette has to be filled before the menu is built: the suggestions submenu is made
    // during building and is already there before anything is opened.
    addPaletteColors(3);
    const auto menu = filterMenu({rect}, 2);
    ASSERT_TRUE(menu);
    QAction* colourFill = findItem(*menu, "MNFillWithColorFilter");
    ASSERT_TRUE(colourFill);
    ASSERT_TRUE(colourFill->menu()) << "three palette colours make three suggestions";
    QMenu& suggestions = *colourFill->menu();
    EXPECT_EQ(titles(suggestions), (QStringList{"1", "2", "3"}));
    for (QAction* item : suggestions.actions()) {
        const auto* represented = MenuItemRepresentedObject::get(*item).asDictionary();
        ASSERT_TRUE(represented);
        EXPECT_EQ(represented->at("previewImageWidth").int64Value(), FilterMenuBuilder::kSuggestionPreviewImageWidth);
        // A suggestion carries a ready filter object under "filter", with its colour set, where
        // the plain item above it names a class.
        EXPECT_TRUE(represented->at("filter").objectAs<MNFillWithColorFilter>());
    }

    // Opening the fill submenu and the suggestions draws their previews at the caller's scale.
    QMenu* fills = holderOf(colourFill);
    ASSERT_TRUE(fills);
    // Emitting the signal by hand starts the drawing as an opening would, without putting a popup
    // on the screen. The suggestions are a menu of their own and get their own signal.
    emit fills->aboutToShow();
    emit suggestions.aboutToShow();
    waitForPreviewJobs();
    const QImage own = previewOf(colourFill);
    ASSERT_FALSE(own.isNull());
    // The size is in pixels: 96 by 48 points at scale 2 make 192 by 96. The device pixel ratio of
    // 2 makes the picture still take up 96 by 48 points in the menu.
    EXPECT_EQ(own.size(), QSize(96 * 2, 48 * 2));
    EXPECT_EQ(own.devicePixelRatio(), 2);
    EXPECT_TRUE(hasVisiblePixels(own));
    for (QAction* item : suggestions.actions()) {
        const QImage image = previewOf(item);
        ASSERT_FALSE(image.isNull()) << item->text().toStdString();
        // The smaller kind: 60 by 30 points, at scale 2 an image of 120 by 60 pixels.
        EXPECT_EQ(image.size(), QSize(60 * 2, 30 * 2));
        EXPECT_TRUE(hasVisiblePixels(image));
    }
}

TEST_F(FilterMenus, PreviewsStopWhenTheMenuClosesAndAreDrawnAnewOnEachOpening)
{
    const auto rect = place(platform::Rect(10, 10, 100, 60));
    auto menu = filterMenu({rect}, 1);
    ASSERT_TRUE(menu);
    QAction* first = findItem(*menu, "MNFillWithColorFilter");
    ASSERT_TRUE(first);
    QMenu* fills = holderOf(first);
    ASSERT_TRUE(fills);

    // Closed before any preview reached the main thread: none lands.
    emit fills->aboutToShow();
    // Nothing pumps between the two signals, so the main thread has no chance to take an image in
    // between. A pump added here would let a preview land and break the check below.
    emit fills->aboutToHide();
    // A stopped job still has to end and leave the count; the wait also makes sure that a late
    // image would have arrived by the time the property is looked at.
    waitForPreviewJobs();
    EXPECT_TRUE(previewOf(first).isNull());

    emit fills->aboutToShow();
    waitForPreviewJobs();
    const QImage drawn = previewOf(first);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(96, 48));

    // Nothing is kept: a changed object shows in the next opening.
    first->setProperty("previewImage", QVariant());
    // The property was emptied just before, so an image found after this opening can't be the one
    // left from the opening before.
    emit fills->aboutToShow();
    waitForPreviewJobs();
    EXPECT_FALSE(previewOf(first).isNull());

    // A menu that goes while its job runs takes its items along; late images land nowhere.
    emit fills->aboutToShow();
    // Deletes the items and submenus as well: first and fills dangle from here on and must not be
    // used. What remains to check is that the job ends and its late images do no harm.
    menu.reset();
    waitForPreviewJobs();
}

// A stress test for threads: the worker must draw from copies, so edits on the main thread can
// neither disturb it nor cost a preview. A data race may show only under a thread sanitizer.
TEST_F(FilterMenus, EditingTheOriginalWhilePreviewsRenderTouchesNothingTheWorkerReads)
{
    const auto rect = place(platform::Rect(10, 10, 100, 60));
    addPaletteColors(3);
    // The rectangle has no fill yet, so this adds one without a question. It gives the copies a
    // filter and the loop below something to remove.
    FilterMenuBuilder::applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
        MNFilterClass::of<MNFillWithColorFilter>(), nullptr, {rect}, {}, window);
    const auto menu = filterMenu({rect}, 2);
    ASSERT_TRUE(menu);
    QAction* colourFill = findItem(*menu, "MNFillWithColorFilter");
    ASSERT_TRUE(colourFill && colourFill->menu());
    // Both menus are opened, the suggestions first, so their previews are requested together
    // before the edits begin.
    std::vector<QMenu*> menus{colourFill->menu(), holderOf(colourFill)};
    for (QMenu* opened : menus)
        emit opened->aboutToShow();
    // The main thread keeps changing the object, its style and the palette the suggestions
    // came from while the worker renders.
    for (int i = 0; i < 30; ++i) {
        rect->setOpacity(i % 2 ? 0.3f : 0.9f);
        // A copy of the list, not a reference into the collection, so the filter passed to
        // removeFilter() stays alive while the collection drops it.
        const auto filters = rect->filterCollection()->filters();
        if (!filters.empty())
            rect->filterCollection()->removeFilter(filters.back());
        // Adds one filter for the one just removed, so the collection stays at a single fill: the
        // colour fill goes in the first round, and after that a gradient takes the place of a
        // gradient.
        FilterMenuBuilder::addFilterClassOrFilterToObjectsRemovingMaskReplaceFilter(MNFilterClass::of<MNFillWithGradientFilter>(),
                                                                                 nullptr, {rect}, false);
        if (!canvas->colorsContainer()->colors().empty())
            canvas->colorsContainer()->colors().front()->setRAndGAndBAndA(0.01 * i, 0.2, 0.3, 1);
        // Lets images arrive between the edits. Thirty rounds of 5 ms spread the changes over at
        // least 0.15 s instead of finishing them before the worker gets going.
        pump(0.005);
    }
    waitForPreviewJobs();
    for (QAction* item : colourFill->menu()->actions())
        EXPECT_FALSE(previewOf(item).isNull()) << item->text().toStdString();
    EXPECT_FALSE(previewOf(colourFill).isNull());
}

// The same demand on the picker panel, which draws its cells through an image browser and not
// through the menu's preview jobs; waitForPreviewJobs() would not wait for it.
TEST_F(FilterMenus, ThePickerRendersItsOwnCopiesWhileTheOriginalIsEdited)
{
    const auto rect = place(platform::Rect(10, 10, 100, 60));
    addPaletteColors(3);
    auto picker = std::make_shared<FilterSelectWidget>();
    picker->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        {MNFilterClass::of<MNFillWithColorFilter>(), MNFilterClass::of<MNFillWithGradientFilter>()}, rect, {rect}, canvas,
        false);
    picker->showAttachedToViewWithSizeAndPreferredEdge(window, QSize(700, 500), BaseFloatingWidget::MaxYEdge);
    ImageBrowserView* browser = picker->imageBrowserView();
    // Asks for the images right away. The loop below then runs until no item lacks one and no
    // check is under way, or for 40 rounds at most.
    browser->checkForMissingImages();
    // The workers render while the main thread changes the original's style and opacity.
    for (int i = 0; i < 40 && (!browser->itemsWithMissingImage().empty() || browser->isCurrentlyCheckingForMissingImages()); ++i) {
        // Swings between 0.9 and 0.3 so that each round is a real change of the object, not the
        // same value set again.
        rect->setOpacity(i % 2 ? 0.3f : 0.9f);
        FilterMenuBuilder::addFilterClassOrFilterToObjectsRemovingMaskReplaceFilter(MNFilterClass::of<MNFillWithColorFilter>(),
                                                                                 nullptr, {rect}, true);
        pump(0.02);
    }
    for (const auto& identifier : picker->cellIdentifiers()) {
        // The lookup gives a general item, and only an ImageBrowserItem has the image to test; a
        // cell that is missing or of another class stops the test here.
        const auto item = std::dynamic_pointer_cast<ImageBrowserItem>(browser->itemWithIdentifier(identifier));
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->imageRef().isNull()) << identifier;
    }
    // Compares the pointers: equal looks would not do, it must be another object.
    EXPECT_TRUE(picker->objectToPreview() != rect) << "the picker previews a copy";
    picker->close();
}

TEST_F(FilterMenus, SharedStyleItemsAreOnOrMixedAsTheObjectsUseThem)
{
    const auto a = place(platform::Rect(10, 10, 50, 50));
    const auto b = place(platform::Rect(80, 10, 50, 50));
    const auto c = place(platform::Rect(150, 10, 50, 50));
    const auto shared = canvas->sharedFilterCollectionsContainer()->addNewSharedFilterCollectionInObjectsContainer(canvas);
    ASSERT_TRUE(shared);
    shared->setName(std::string("Gold"));
    // Both rectangles now point at the very same collection, while c keeps its own. The three
    // cases below follow from this.
    a->setFilterCollection(shared);
    b->setFilterCollection(shared);

    struct Case {
        const char* name;
        MNBaseObjectList objects;
        const char* none;  // "on", "mixed" or "" (no state)
        const char* style; // the same for the shared style's item
    };
    // The menu has an entry for "no shared style" and one for each style. With a and c, one uses
    // Gold and one doesn't, so each entry is true for only part of the selection and both are
    // mixed.
    const std::vector<Case> cases{
        {"all use the style", {a, b}, "", "on"},
        {"one with it, one without", {a, c}, "mixed", "mixed"},
        {"none uses a shared style", {c}, "on", ""},
    };
    // Mixed is tested first, so an item that is mixed and also checked counts as mixed. An item
    // that can't be checked gives the empty state.
    auto state = [](QAction* item) -> std::string {
        if (item->property("mixedState").toBool())
            return "mixed";
        return item->isCheckable() && item->isChecked() ? "on" : "";
    };
    // This c hides the rectangle of the same name inside the loop; the rectangle is already held
    // in the object lists of the cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMenu> menu(FilterMenuBuilder::sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
            c.objects, {}, 1, std::nullopt));
        ASSERT_TRUE(menu);
        const QStringList list = titles(*menu);
        // The entry for no shared style, a separator and "Gold". The fixed size has to hold before
        // the indexes 0 and 2 are used below.
        ASSERT_EQ(list.size(), 3);
        EXPECT_EQ(list[1], "---");
        EXPECT_EQ(list[2], "Gold");
        EXPECT_EQ(state(menu->actions()[0]), c.none);
        EXPECT_EQ(state(menu->actions()[2]), c.style);
        EXPECT_TRUE(MenuItemRepresentedObject::get(*menu->actions()[0]).isNull());
    }

    // Objects on two canvases, or none at all: no menu.
    const auto elsewhere = MNObjectsContainer::create();
    const auto stranger = place(platform::Rect(0, 0, 40, 40), elsewhere);
    // A shared style belongs to one container's list, so objects from two containers have no list
    // in common to offer.
    EXPECT_FALSE(FilterMenuBuilder::sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        {a, stranger}, {}, 1, std::nullopt));
    EXPECT_FALSE(FilterMenuBuilder::sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        {}, {}, 1, std::nullopt));
    // This container was made by the test itself and belongs to no window, so the test takes it
    // down.
    elsewhere->teardown();
}

// Runs the three answers of the alert: replace the fill, keep it and add on top, or cancel for all
// objects. The last part covers the way without a question.
TEST_F(FilterMenus, AFillOverAnEnabledFillAsksOnceAndEachAnswerDoesWhatItSays)
{
    struct Case {
        int answer;
        std::vector<std::string> first;  // the filters of the object with a gradient fill
        std::vector<std::string> second; // the filters of the plain object
    };
    // Only the first object has a fill to lose. Replacing leaves it with the colour fill alone,
    // adding gives gradient then colour, and the third answer leaves it with the gradient. That
    // answer also keeps the plain object empty, although it had no fill to ask about.
    const std::vector<Case> cases{
        {ApplicationAlert::kFirstButtonReturn, {"MNFillWithColorFilter"}, {"MNFillWithColorFilter"}},
        {ApplicationAlert::kSecondButtonReturn, {"MNFillWithGradientFilter", "MNFillWithColorFilter"}, {"MNFillWithColorFilter"}},
        {ApplicationAlert::kThirdButtonReturn, {"MNFillWithGradientFilter"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // New objects in each round, so the filters that the previous answer left behind don't
        // count in this one.
        const auto withFill = place(platform::Rect(10, 10, 50, 50));
        const auto plain = place(platform::Rect(80, 10, 50, 50));
        FilterMenuBuilder::addFilterClassOrFilterToObjectsRemovingMaskReplaceFilter(MNFilterClass::of<MNFillWithGradientFilter>(),
                                                                                 nullptr, {withFill}, false);
        // Clears the record of earlier alerts; otherwise the count of 1 below would hold in the
        // first round only.
        ApplicationAlert::resetShownAlerts();
        answerAlertsWith({c.answer});
        int told = 0;
        FilterList added;
        FilterMenuBuilder::applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
            MNFilterClass::of<MNFillWithColorFilter>(), nullptr, {withFill, plain},
            [&](const FilterList& filters, const MNBaseObjectList& objects) {
                // Writes to told and added, which live for one round, so the answer has to be
                // dealt with before the round ends; the pump after the call gives it time.
                ++told;
                added = filters;
                EXPECT_EQ(objects.size(), 2u);
            },
            window);
        pump(0.05);
        EXPECT_EQ(alerts().size(), 1u) << "asked once for both objects";
        EXPECT_EQ(classNamesOf(withFill->filterCollection()->filters()), c.first);
        EXPECT_EQ(classNamesOf(plain->filterCollection()->filters()), c.second);
        if (c.answer == ApplicationAlert::kThirdButtonReturn) {
            EXPECT_EQ(told, 0);
        } else {
            ASSERT_EQ(added.size(), 2u);
            // Pointers again: one filter shared by both objects would make an edit on one show on
            // the other.
            EXPECT_NE(added[0], added[1]) << "each object its own filter";
        }
    }

    // No enabled fill anywhere: added at once, the delegate told with one filter per object.
    ApplicationAlert::resetShownAlerts();
    const auto x = place(platform::Rect(10, 100, 50, 50));
    const auto y = place(platform::Rect(80, 100, 50, 50));
    FilterList added;
    FilterMenuBuilder::applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
        MNFilterClass::of<MNFillWithColorFilter>(), nullptr, {x, y},
        [&](const FilterList& filters, const MNBaseObjectList&) { added = filters; }, window);
    // Checked without a pump in between: when there is nothing to ask, the filters are added and
    // the delegate is told before the call returns.
    EXPECT_TRUE(alerts().empty());
    ASSERT_EQ(added.size(), 2u);
    // The new filter goes to the end of each collection, and the delegate's list follows the order
    // of the objects passed in.
    EXPECT_EQ(x->filterCollection()->filters().back(), added[0]);
    EXPECT_EQ(y->filterCollection()->filters().back(), added[1]);
}

TEST_F(FilterMenus, ContentTooComplexToPreviewIsPreviewedAsAPlainRectangle)
{
    const auto complex = place<TooComplexRect>(platform::Rect(10, 10, 400, 30));
    // Uses the drawing class directly, without a menu or a worker, so the object it would draw can
    // be looked at.
    FilterMenuBuilder::PreviewRun run(complex, 1, FilterMenuBuilder::kPreviewImageWidth, std::nullopt);
    const auto stand = std::dynamic_pointer_cast<MNRectObject>(run.object());
    ASSERT_TRUE(stand);
    // The cast to MNRectObject above would succeed for a TooComplexRect too, as it derives from
    // it. Only this check shows that the object was replaced.
    EXPECT_FALSE(std::dynamic_pointer_cast<TooComplexRect>(run.object()));
    EXPECT_EQ(stand->scale().width, 200);
    EXPECT_EQ(stand->scale().height, 200);
    EXPECT_EQ(stand->edgeMode(), MNRectObject::EdgeModeRound);
    const QImage image = run.previewImageForFilterClass(MNFilterClass::of<MNFillWithColorFilter>());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(96, 48));

    // A hidden, see-through original previews visible and opaque, and stays as it was.
    const auto faint = place(platform::Rect(10, 60, 80, 40));
    faint->setOpacity(0.3f);
    faint->setEnabled(false);
    // The width of 0 is deliberate: it selects the standard preview width, which the next line
    // checks.
    FilterMenuBuilder::PreviewRun faintRun(faint, 1, 0, std::nullopt);
    EXPECT_EQ(faintRun.width(), FilterMenuBuilder::kPreviewImageWidth) << "no width: the standard one";
    // The run changes its own copy. The last two checks of this test look at the original, which
    // must keep its opacity of 0.3 and stay disabled.
    EXPECT_EQ(faintRun.object()->opacity(), 1.0f);
    EXPECT_TRUE(faintRun.object()->enabled());
    EXPECT_EQ(faint->opacity(), 0.3f);
    EXPECT_FALSE(faint->enabled());
}

TEST_F(FilterMenus, TheContextMenuShowsTheCategoriesAndSharedStylesAndItsItemsWork)
{
    const auto rect = place(platform::Rect(10, 10, 100, 60));
    const auto other = place(platform::Rect(150, 10, 100, 60));
    // Made before the menu is built, so that the shared styles submenu has a style to list.
    const auto shared = canvas->sharedFilterCollectionsContainer()->addNewSharedFilterCollectionInObjectsContainer(canvas);
    // The canvas selection is set to the same two objects that contextMenu() passes on, as it
    // would be after a right click on them.
    canvasView(*window)->setSelectedObjects({rect, other});
    pump();
    addPaletteColors(3);
    auto menu = contextMenu({rect, other});
    ASSERT_TRUE(menu);
    const QString fill = QString::fromStdString(*MNBaseFilter::principalCategoryNameForPrincipalCategory(0));
    QAction* fillCategory = nullptr;
    QAction* sharedStyles = nullptr;
    // Both entries are found by text or object name instead of by position, so other entries of
    // the context menu may come and go.
    for (QAction* item : menu->actions()) {
        if (item->text() == fill)
            fillCategory = item;
        if (item->objectName() == "sharedFilterCollections")
            sharedStyles = item;
    }
    ASSERT_TRUE(fillCategory && fillCategory->menu());
    ASSERT_TRUE(sharedStyles && sharedStyles->menu());
    EXPECT_EQ(titles(*sharedStyles->menu()).size(), 3);

    // The fill submenu open with its previews: a picture to look at.
    QMenu* fills = fillCategory->menu();
    QAction* colourFill = findItem(*fills, "MNFillWithColorFilter");
    ASSERT_TRUE(colourFill);
    // The colour fill may sit in the fill menu itself or in a menu nested in it; the previews have
    // to be drawn for the one that really lists it.
    QMenu* holder = holderOf(colourFill);
    ASSERT_TRUE(holder);
    // Draws on the spot, so unlike the signal it needs no wait before the picture is taken.
    FilterMenuBuilder::drawPreviewsOfMenuNow(*holder);
    // The menu is not shown as a popup, so its size is worked out here, after the previews have
    // been set and before the grab.
    holder->adjustSize();
    savePicture(holder->grab().toImage(), "context-menu-fill-submenu.png");

    // Choosing the colour fill gives both objects a fill of their own, undoably.
    colourFill->trigger();
    pump(0.05);
    ASSERT_FALSE(rect->filterCollection()->filters().empty());
    ASSERT_FALSE(other->filterCollection()->filters().empty());
    EXPECT_NE(rect->filterCollection()->filters().back(), other->filterCollection()->filters().back());
    EXPECT_TRUE(std::dynamic_pointer_cast<MNFillWithColorFilter>(rect->filterCollection()->filters().back()));
    pump();
    // A single undo empties the collection and a single redo brings back exactly one filter, so
    // adding the fill counts as one step for the person.
    document().undoManager()->undo();
    EXPECT_TRUE(rect->filterCollection()->filters().empty());
    document().undoManager()->redo();
    EXPECT_EQ(rect->filterCollection()->filters().size(), 1u);

    // A suggestion applies that very colour; the shared style item assigns the style.
    QAction* suggestion = colourFill->menu()->actions().front();
    // The filter object held by the item itself, kept to compare with what ends up on the
    // rectangle.
    const auto suggested = MenuItemRepresentedObject::get(*suggestion).asDictionary()->at("filter").objectAs<MNBaseFilter>();
    suggestion->trigger();
    pump(0.05);
    EXPECT_NE(rect->filterCollection()->filters().back(), suggested) << "a copy, never the suggestion itself";
    sharedStyles->menu()->actions()[2]->trigger();
    pump(0.05);
    // The same collection, not a copy with equal contents: both objects must follow later changes
    // of the style.
    EXPECT_EQ(rect->filterCollection(), shared);
    EXPECT_EQ(other->filterCollection(), shared);
    // Entry 0 stands for no shared style. Choosing it gives the rectangle a collection that is not
    // shared, so later edits no longer reach the style or its other users.
    sharedStyles->menu()->actions()[0]->trigger();
    pump(0.05);
    EXPECT_NE(rect->filterCollection(), shared);
    EXPECT_FALSE(rect->filterCollection()->isSharedFilterCollection());
}

} // namespace
