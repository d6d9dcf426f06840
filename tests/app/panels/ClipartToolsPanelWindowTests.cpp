// The clipart panel in the document window: a clipart added from the tools palette opens it,
// the category pop-up shows one category or all of them (titled groups) and is remembered, a
// real click on a thumbnail gives the clipart that outline as one undo step, a clipart the
// library does not hold shows no selection, and a host without a canvas receives the chosen
// outline through its action. Thumbnails are drawn from copies on the grid's workers.

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"
#include "tests/support/ClipartLibraryOfItsOwn.h"

#include "app/inspector/EnterSingleObjectsToolsModeValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/ToolsContentView.h"
#include "app/mainwindow/ToolsContentViewItemView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/ContainerViewWidget.h"
#include "app/panels/ObjectToolsModePanelRegistration.h"
#include "app/panels/SelectClipartObjectToolsModeContentView.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/paint/MNClipartGeneratedPattern.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/presets/MNClipartManager.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>

using paneltest::ObjectToolsPanelTest;

namespace {

// Path text of a closed polygon.
std::string polygonText(const std::vector<platform::Point>& points)
{
    std::string text;
    char buffer[128];
    // The first point opens the outline with MOVE and later ones add LINE records, each ended by a
    // carriage return. rectangleText(200, 50) thus begins "MOVE:0.000000;0.000000\r", then
    // "LINE:200.000000;0.000000\r".
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s:%f;%f\r", i == 0 ? "MOVE" : "LINE", points[i].x, points[i].y);
        text += buffer;
    }
    // The closing record joins the last point to the first, so callers must not repeat the start
    // point. An empty list yields just this record.
    return text + "CLOS:\r";
}

// One corner lies at the origin, so the bounding box is exactly w by h and tests can compare
// outlineSize() with the numbers given here.
std::string rectangleText(double w, double h)
{
    return polygonText({{0, 0}, {w, 0}, {w, h}, {0, h}});
}

// Receives the outline the way a template window does.
class ClipartPathReceiver : public platform::Object {
public:
    // The function-local static registers the class on the first call and hands out the same
    // reference afterwards. The action name must match the selector string that the host test puts
    // into its user data, or the click has nothing to reach.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<ClipartPathReceiver>("ClipartPathReceiverForPanelTests", platform::Object::classInfo())
                .action("didSelectClipartPath:",
                        [](ClipartPathReceiver& self, const platform::Value& sender) {
                            // The result of the conversion is stored unchecked, so a test has to
                            // check the pointer before reading an outline from it. The number of
                            // entries is the number of times the action was sent.
                            self.received.push_back(sender.objectAs<MNPathDescriptor>());
                        })
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::vector<std::shared_ptr<MNPathDescriptor>> received;
};

// The panel's window, with whatever library the profile has.
class ClipartPanelWindow : public ObjectToolsPanelTest {
protected:
    // Writes one clipart file and returns the path under which the library lists it. Tests compare
    // that path with tempFilePath() and use it as the grid's identifier, so it has to be the
    // library's spelling and not the one put together here.
    static std::string addClipart(const std::string& category, const std::string& name, const std::string& text)
    {
        const std::string folder =
            platform::FileSystem::appendingPathComponent(MNClipartManager::clipartPresetsPath(), category);
        // The fixture adds several files to one category, so this also has to succeed when the
        // folder already exists.
        EXPECT_TRUE(platform::FileSystem::createDirectories(folder).ok());
        const std::string path = platform::FileSystem::appendingPathComponent(folder, name);
        EXPECT_TRUE(platform::FileSystem::writeFile(path, text.data(), text.size()).ok());
        // The library lists files by their resolved place.
        const auto listed = MNClipartManager::objectsForClipartFile(path);
        // A file for which the library returns no object, or an object without a path, falls back
        // to the path that was written.
        return listed.empty() ? path : listed.front()->tempFilePath().value_or(path);
    }
    // The palette's clipart button, as a person presses it: a clipart of the remembered category,
    // else of a random one that holds clipart, open in its tools.
    std::shared_ptr<MNPathClipartObject> addClipartFromPalette(MainWindow& window)
    {
        // Stays null when no panel of the left container is the palette. The lookup below then
        // yields a null button, so the failure is reported by the expectations and the function
        // returns null instead of dereferencing it.
        ToolsContentView* palette = nullptr;
        for (auto* panel : window.leftToolsContainerView()->allContentViews())
            if (auto* tools = dynamic_cast<ToolsContentView*>(panel))
                palette = tools;
        EXPECT_TRUE(palette);
        auto* button = palette ? dynamic_cast<ToolsContentViewButtonItemView*>(palette->itemWithIdentifier("AddClipart")) : nullptr;
        EXPECT_TRUE(button);
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // The click is followed by a stretch of running events, because the callers read the
        // selection and the open panel straight afterwards.
        pump(0.3);
        const auto selected = canvasView(window)->selectedObjects();
        // Null unless exactly one object is selected and it is a clipart. Callers assert the
        // result before they go on.
        return selected.size() == 1 ? std::dynamic_pointer_cast<MNPathClipartObject>(selected.front()) : nullptr;
    }
    SelectClipartObjectToolsModeContentView* panelOf(MainWindow& window)
    {
        // The cast gives null when the panel shown is of another class or there is none. Tests use
        // this both to get the panel and to prove that it has gone.
        return dynamic_cast<SelectClipartObjectToolsModeContentView*>(rolloverPanel(window));
    }
    void reenter(MainWindow& window, const std::shared_ptr<MNPathClipartObject>& clipart)
    {
        // Leaving first makes the panel start over, so it takes up the stored category and the
        // clipart's present path. The callers change one of these beforehand and fetch the panel
        // again afterwards.
        canvasView(window)->exitSingleObjectToolMode();
        pump(0.2);
        canvasView(window)->enterSingleObjectToolModeForObject(clipart);
        pump(0.3);
    }
    static void chooseFromPopUp(QComboBox* popUp, int index)
    {
        // The list has to be shown and its events run before its rows have a place to click on.
        popUp->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = popUp->view();
        const QRect item = list->visualRect(list->model()->index(index, popUp->modelColumn()));
        // A title that findText() did not find arrives as index -1, which has no rectangle and
        // fails here. The assertion leaves just this helper; the calling test carries on and fails
        // at its own expectations.
        ASSERT_TRUE(item.isValid()) << "item " << index << " is not in the menu";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        pump();
    }
    // Gives the position among all entries, the separator included, or -1 when the title is
    // missing. With "Animals" at 2, "Shapes" is 3.
    static int popUpIndexOf(QComboBox* popUp, const QString& title) { return popUp->findText(title); }
    // What the grid lists: group titles as "# title", thumbnails by file name.
    static std::vector<std::string> listing(const ImageBrowserView& browser)
    {
        // The grid's order is kept, so a comparison covers the sorting as well as the contents.
        // Folders are dropped to keep expectations independent of where the library lies.
        std::vector<std::string> out;
        for (const auto& item : browser.items()) {
            if (auto group = std::dynamic_pointer_cast<ImageBrowserGroupItem>(item))
                out.push_back("# " + group->groupTitle().value_or(""));
            else
                out.push_back(platform::FileSystem::lastPathComponent(item->identifier().value_or("")));
        }
        return out;
    }
    static std::vector<std::string> selectedNames(const ImageBrowserView& browser)
    {
        // Without the folder, equal file names in two categories would read alike. The fixture's
        // five files have distinct names, so a name here stands for one file.
        std::vector<std::string> out;
        for (const auto& item : browser.selectedItems())
            out.push_back(platform::FileSystem::lastPathComponent(item->identifier().value_or("")));
        return out;
    }
    // A real click in the middle of a thumbnail, scrolled into sight first.
    static void clickThumbnail(ImageBrowserView& browser, const std::string& path)
    {
        // The path must be the grid's identifier, as addClipart() returns it. A bare file name
        // finds nothing.
        const auto item = browser.itemWithIdentifier(path);
        ASSERT_TRUE(item) << path;
        // Order matters: the grid is scrolled, then told to place the item views for the new
        // visible part, and events are run. Only then is the item's view looked up, since a
        // thumbnail out of sight need not have a visible view to click.
        browser.scrollItemToVisible(item.get());
        browser.updateItemViewSuperviewsForVisibleRectChange();
        pump();
        auto* view = dynamic_cast<ImageBrowserItemView*>(browser.itemViewForItem(item.get()));
        ASSERT_TRUE(view && view->isVisible()) << path;
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        pump();
        // Later clicks must not read as double clicks.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
    }
    // Returns true as soon as no thumbnail lacks its picture, and false when the time is up.
    // Identifiers in except may stay empty. A grid without items passes on the first scan, so
    // callers that need items must check for them separately.
    static bool waitForAllThumbnails(const ImageBrowserView& browser, const std::vector<std::string>& except = {})
    {
        // The shipped library's thumbnails are drawn on workers; on a loaded machine (the whole
        // suite beside other builds) that took more than ten seconds. A minute tells a thumbnail
        // that never comes from a slow one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            bool missing = false;
            for (const auto& item : browser.items())
                if (auto thumbnail = std::dynamic_pointer_cast<ImageBrowserItem>(item);
                    thumbnail && thumbnail->imageRef().isNull() &&
                    std::find(except.begin(), except.end(), thumbnail->identifier().value_or("")) == except.end())
                    missing = true;
            if (!missing)
                return true;
            // Events keep running between scans, so the main thread is not blocked while the
            // workers draw.
            pump(0.02);
        }
        return false;
    }
    // Reports the size without the position, so a clipart placed anywhere on the canvas compares
    // equal to its file's outline. A clipart without an outline gives 0 by 0.
    static platform::Size outlineSize(const MNPathClipartObject& clipart)
    {
        const auto outline = clipart.pathRef();
        return outline ? outline->pathBoundingBox().size : platform::Size(0, 0);
    }
};

// A library of two categories of the test's own in place of the shipped clipart, so that
// listings and the empty library are exact.
class ClipartPanel : public ClipartPanelWindow {
protected:
    void SetUp() override
    {
        ObjectToolsPanelTest::SetUp();
        // A category left by an earlier run would narrow the grid and steer the palette's pick, so
        // it is removed before a test opens its window.
        MNPreferenceController::userDefaults().removeObjectForKey(MondrelPreference_LastSelectedClipartCategory);
        // Two categories, listed by folder name; the shapes differ in proportions so that an
        // outline tells which clipart it came from.
        wide = addClipart("Animals", "a-wide.mondrelClipart", rectangleText(200, 50));
        tall = addClipart("Animals", "b-tall.mondrelClipart", rectangleText(40, 160));
        // The square and the star below both have a 100 by 100 bounding box, so outlineSize()
        // cannot tell them apart. Tests that use either compare the path too.
        square = addClipart("Shapes", "a-square.mondrelClipart", rectangleText(100, 100));
        triangle = addClipart("Shapes", "b-triangle.mondrelClipart", polygonText({{0, 0}, {120, 0}, {60, 100}}));
        star = addClipart("Shapes", "c-star.mondrelClipart",
                          polygonText({{50, 0}, {62, 35}, {100, 38}, {70, 60}, {80, 100}, {50, 75}, {20, 100}, {30, 60},
                                       {0, 38}, {38, 35}}));
    }
    void TearDown() override
    {
        // The base is torn down first and the preference removed last, so a value written while
        // the window goes away does not reach the next test.
        ObjectToolsPanelTest::TearDown();
        // The library's folder goes with ownLibrary.
        MNPreferenceController::userDefaults().removeObjectForKey(MondrelPreference_LastSelectedClipartCategory);
    }

    // As a member it exists before SetUp() writes the files and lasts until after TearDown(), so
    // the folder is there for the whole test.
    cliparttest::ClipartLibraryOfItsOwn ownLibrary;
    // The paths as the library lists them, filled by SetUp(). They serve as grid identifiers and
    // as expected values of tempFilePath().
    std::string wide, tall, square, triangle, star;
};

// A fresh profile: the shipped library, no category chosen before.
class ShippedClipartPanel : public ClipartPanelWindow {
protected:
    void SetUp() override
    {
        ObjectToolsPanelTest::SetUp();
        // A missing key means that no category was chosen, which is the state the test of the
        // shipped library starts from.
        MNPreferenceController::userDefaults().removeObjectForKey(MondrelPreference_LastSelectedClipartCategory);
    }
    void TearDown() override
    {
        ObjectToolsPanelTest::TearDown();
        MNPreferenceController::userDefaults().removeObjectForKey(MondrelPreference_LastSelectedClipartCategory);
    }
    // The grid's identifier of the shipped file "<category>/<name>".
    static std::string identifierEndingIn(const ImageBrowserView& browser, const std::string& tail)
    {
        // The slash put before the tail makes the folder name match as a whole: "Stars/x" matches
        // ".../Stars/x" but not ".../OtherStars/x". The first match wins and no match gives an
        // empty string, which the caller has to rule out.
        for (const auto& item : browser.items())
            if (const std::string id = item->identifier().value_or(""); id.ends_with("/" + tail))
                return id;
        return {};
    }
};

} // namespace

TEST_F(ClipartPanel, ThePopUpShowsOneCategoryOrAllOfThemInGroupsAndIsRemembered)
{
    MainWindow& window = openWindow();
    const auto clipart = addClipartFromPalette(window);
    ASSERT_TRUE(clipart) << "the palette adds a clipart of the library";
    auto* panel = panelOf(window);
    ASSERT_TRUE(panel) << "the clipart panel takes the inspector's place";
    EXPECT_EQ(panel->displayName(), "Choose Clipart");
    EXPECT_FALSE(panel->toolsView());
    EXPECT_FALSE(panel->toolActionsView());
    EXPECT_FALSE(panel->propertyEditorView()) << "a clipart offers no tools, actions or editors";
    QComboBox* popUp = panel->clipartCategoryPopupButton();
    ImageBrowserView* browser = panel->clipartSelectionImageBrowserView();
    ASSERT_TRUE(popUp && browser);

    // The pop-up: all categories, a separator, then the categories by title.
    ASSERT_EQ(popUp->count(), 4);
    EXPECT_EQ(popUp->itemText(0), "All Categories");
    EXPECT_EQ(popUp->itemText(2), "Animals");
    EXPECT_EQ(popUp->itemText(3), "Shapes");
    EXPECT_FALSE(popUp->itemIcon(2).isNull()) << "a category shows its first clipart";
    EXPECT_EQ(popUp->currentIndex(), 0);
    // Laid out under the pop-up, across the panel.
    const QRect r = panel->rectForContentViews();
    // The pop-up keeps 14 free on either side, hence the 28 off the width. It ends at 5 + 23 = 28
    // below the top, so the grid starting at 32 leaves a gap of 4.
    EXPECT_EQ(popUp->geometry(), QRect(r.x() + 14, r.y() + 5, r.width() - 28, 23));
    EXPECT_EQ(panel->clipartSelectionImageBrowserViewScrollView()->geometry(),
              QRect(r.x(), r.y() + 32, r.width(), r.height() - 32));

    // Seven entries: two titles, two animals and three shapes. The same list is expected again
    // once all categories are chosen a second time.
    const std::vector<std::string> all{"# Animals", "a-wide.mondrelClipart", "b-tall.mondrelClipart", "# Shapes",
                                       "a-square.mondrelClipart", "b-triangle.mondrelClipart", "c-star.mondrelClipart"};
    EXPECT_EQ(listing(*browser), all);
    EXPECT_EQ(selectedNames(*browser), std::vector<std::string>{platform::FileSystem::lastPathComponent(
                                           clipart->tempFilePath().value_or(""))})
        << "the clipart on the canvas is marked";
    // The palette took a random category: what follows needs an animal on the canvas.
    if (clipart->tempFilePath() != std::optional<std::string>(wide)) {
        // The click brings the clipart to a known state. The assertion after it stops the test if
        // that failed, since the empty selection expected under "Shapes" proves something only
        // when the clipart is an animal.
        clickThumbnail(*browser, wide);
        ASSERT_EQ(clipart->tempFilePath(), std::optional<std::string>(wide));
    }

    // One category: its cliparts without a title, and the choice is kept by its name key.
    chooseFromPopUp(popUp, popUpIndexOf(popUp, "Shapes"));
    EXPECT_EQ(listing(*browser),
              (std::vector<std::string>{"a-square.mondrelClipart", "b-triangle.mondrelClipart", "c-star.mondrelClipart"}));
    // Filtering must not move the mark to another thumbnail: with the animal out of the list,
    // nothing is selected.
    EXPECT_TRUE(selectedNames(*browser).empty()) << "the clipart on the canvas is an animal";
    // The stored value is a key made of a fixed prefix and the folder name, not the title the
    // pop-up shows. The cases further down depend on this difference.
    EXPECT_EQ(MNPreferenceController::userDefaults().stringForKey(MondrelPreference_LastSelectedClipartCategory),
              std::optional<std::string>("_ClipartCategoryName_Shapes"));

    // Reopening starts on the remembered category.
    reenter(window, clipart);
    // The panel is fetched anew after the tool mode was left and entered. popUp and browser came
    // from the earlier panel and are not used from here on.
    panel = panelOf(window);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->clipartCategoryPopupButton()->currentText(), "Shapes");
    EXPECT_EQ(listing(*panel->clipartSelectionImageBrowserView()).size(), 3u);

    // All categories removes the stored choice; reopening then starts on all.
    chooseFromPopUp(panel->clipartCategoryPopupButton(), 0);
    // The key itself has to be gone: stringForKey() returns no value at all, the same state as on
    // a profile where nothing was chosen.
    EXPECT_FALSE(MNPreferenceController::userDefaults().stringForKey(MondrelPreference_LastSelectedClipartCategory));
    EXPECT_EQ(listing(*panel->clipartSelectionImageBrowserView()), all);
    reenter(window, clipart);
    ASSERT_TRUE(panelOf(window));
    EXPECT_EQ(panelOf(window)->clipartCategoryPopupButton()->currentIndex(), 0);

    // A stored value is only ever a name key of the library: anything else starts on all.
    struct Case {
        const char* stored;
        const char* expectedTitle;
    };
    // The first value is a valid key. The second has the right prefix but names no category, and
    // "Shapes" names a category but lacks the prefix. The file path and the relative path check
    // that the value is matched against known keys and not used as a place on disk.
    for (const Case& c : {Case{"_ClipartCategoryName_Animals", "Animals"}, Case{"_ClipartCategoryName_Gone", "All Categories"},
                          Case{"Shapes", "All Categories"}, Case{"", "All Categories"},
                          Case{square.c_str(), "All Categories"}, Case{"../../Shapes", "All Categories"}}) {
        SCOPED_TRACE(c.stored);
        // The preference is written behind the open panel's back, so the mode must be entered
        // again before the pop-up can reflect it.
        MNPreferenceController::userDefaults().setStringForKey(c.stored, MondrelPreference_LastSelectedClipartCategory);
        reenter(window, clipart);
        ASSERT_TRUE(panelOf(window));
        EXPECT_EQ(panelOf(window)->clipartCategoryPopupButton()->currentText().toStdString(), c.expectedTitle);
    }
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(ClipartPanel, AClickOnAThumbnailGivesTheClipartThatOutlineAsOneUndoStep)
{
    MainWindow& window = openWindow();
    const auto clipart = addClipartFromPalette(window);
    ASSERT_TRUE(clipart);
    auto* panel = panelOf(window);
    ASSERT_TRUE(panel);
    ImageBrowserView& browser = *panel->clipartSelectionImageBrowserView();
    auto& undo = *document().document()->undoManager();
    // The palette picks at random, so the starting path and size are recorded here and compared
    // after the undo steps instead of being written as constants.
    const auto pathBefore = clipart->tempFilePath();
    const platform::Size outlineBefore = outlineSize(*clipart);
    // Events left over from adding the clipart run before the count is taken, so that they do not
    // fall into the difference measured after the click.
    pump(0.2);
    const std::size_t stepsBefore = undo.undoCount();

    // The star (100 x 100), or the square of the same size when the palette's random pick was the star.
    const std::string first = pathBefore == std::optional<std::string>(star) ? square : star;
    clickThumbnail(browser, first);
    EXPECT_EQ(clipart->tempFilePath(), std::optional<std::string>(first));
    EXPECT_EQ(outlineSize(*clipart), platform::Size(100, 100));
    EXPECT_EQ(selectedNames(browser), std::vector<std::string>{platform::FileSystem::lastPathComponent(first)});
    pump(0.1);
    EXPECT_EQ(undo.undoCount(), stepsBefore + 1) << "the outline and its name are one step";

    // A second choice puts another step on the stack: start, then first, then wide. One undo leads
    // back to first, a second to the start, and the redo to first again.
    clickThumbnail(browser, wide);
    EXPECT_EQ(outlineSize(*clipart), platform::Size(200, 50));
    pump(0.1);
    undo.undo();
    pump();
    EXPECT_EQ(outlineSize(*clipart), platform::Size(100, 100));
    EXPECT_EQ(clipart->tempFilePath(), std::optional<std::string>(first)) << "the name follows the outline back";
    undo.undo();
    pump();
    EXPECT_EQ(outlineSize(*clipart), outlineBefore);
    // When the random pick was the square or the star, the outline before and after measures 100
    // by 100 in both cases. The path is then what shows that the undo took effect.
    EXPECT_EQ(clipart->tempFilePath(), pathBefore);
    undo.redo();
    pump();
    EXPECT_EQ(outlineSize(*clipart), platform::Size(100, 100));
    EXPECT_EQ(clipart->tempFilePath(), std::optional<std::string>(first));

    // The chosen outline is saved with the document.
    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    const auto objects = reopened->objectsContainers().front()->objects();
    ASSERT_EQ(objects.size(), 1u);
    const auto saved = std::dynamic_pointer_cast<MNPathClipartObject>(objects.front());
    ASSERT_TRUE(saved);
    EXPECT_EQ(outlineSize(*saved), platform::Size(100, 100));
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(ClipartPanel, OnlyAClipartTheLibraryHoldsIsMarkedInTheGrid)
{
    MainWindow& window = openWindow();
    const auto clipart = addClipartFromPalette(window);
    ASSERT_TRUE(clipart);
    // This file has the same name and the same outline as the library's square but lies in another
    // folder, so neither name nor contents may be enough for a match.
    const std::string outside = pathInFolder("a-square.mondrelClipart");
    const std::string text = rectangleText(100, 100);
    ASSERT_TRUE(platform::FileSystem::writeFile(outside, text.data(), text.size()).ok());
    struct Case {
        std::optional<std::string> tempFilePath;
        std::vector<std::string> selected;
    };
    // Just the full path of a library file marks a thumbnail. No path, a path outside the library
    // and the bare file name all leave the grid without a selection.
    for (const Case& c : {Case{square, {"a-square.mondrelClipart"}}, Case{std::nullopt, {}}, Case{outside, {}},
                          Case{std::string("a-square.mondrelClipart"), {}}}) {
        SCOPED_TRACE(c.tempFilePath.value_or("none"));
        // The path is set without touching the outline, and before the mode is entered again, so
        // the marking can follow from the path alone.
        clipart->setTempFilePath(c.tempFilePath);
        reenter(window, clipart);
        auto* panel = panelOf(window);
        ASSERT_TRUE(panel);
        EXPECT_EQ(selectedNames(*panel->clipartSelectionImageBrowserView()), c.selected);
    }
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(ClipartPanel, AHostWithoutCanvasReceivesTheChosenOutlineThroughItsAction)
{
    // A window that shows the panel before any document window has registered it.
    ObjectToolsModePanelRegistration::registerClasses();
    // The test keeps its own reference, so it can read what was received after the user data has
    // been replaced.
    auto receiver = std::make_shared<ClipartPathReceiver>();
    auto anchor = std::make_unique<QWidget>();
    anchor->resize(200, 100);
    anchor->show();
    // The panel needs both entries, the action's name and the object to send it to. The receiver
    // is cast to the base class because that is the type wrapped in the value.
    platform::ValueDictionary userData{
        {SelectClipartObjectToolsModeContentView::kSelectorToSetClipartPathKey, "didSelectClipartPath:"},
        {SelectClipartObjectToolsModeContentView::kObjectToSetClipartPathKey,
         platform::Value(std::static_pointer_cast<platform::Object>(receiver))},
    };
    auto widget = ContainerViewWidget::create(SelectClipartObjectToolsModeContentView::kClassName, nullptr,
                                              platform::Value(std::move(userData)));
    // QSize() is an invalid size, so no particular one is requested. The anchor was resized and
    // shown above because the widget attaches to it.
    ASSERT_TRUE(widget->showAttachedToViewWithSizeAndPreferredEdge(anchor.get(), QSize(), BaseFloatingWidget::MaxYEdge));
    pump(0.2);
    ContainerView* container = widget->containerViewForContentViewClass();
    // The container must exist and hold exactly one view before front() is read below.
    ASSERT_TRUE(container && container->allContentViews().size() == 1u);
    auto* panel = dynamic_cast<SelectClipartObjectToolsModeContentView*>(container->allContentViews().front());
    ASSERT_TRUE(panel);
    // All categories are listed: 2 titles + 2 animals + 3 shapes = 7.
    ASSERT_EQ(listing(*panel->clipartSelectionImageBrowserView()).size(), 7u);

    clickThumbnail(*panel->clipartSelectionImageBrowserView(), tall);
    // One click sends the action exactly once; the pointer and its outline are checked next
    // because the receiver stores them unchecked.
    ASSERT_EQ(receiver->received.size(), 1u);
    ASSERT_TRUE(receiver->received.front() && receiver->received.front()->pathRef());
    EXPECT_EQ(receiver->received.front()->pathRef()->pathBoundingBox().size, platform::Size(40, 160));
    EXPECT_TRUE(panel->clipartSelectionImageBrowserView()->selectedItems().empty()) << "there is no edited clipart to mark";

    // Without both keys nothing is sent.
    container->setUserDataForContentViews(platform::Value(platform::ValueDictionary{
        {SelectClipartObjectToolsModeContentView::kSelectorToSetClipartPathKey, "didSelectClipartPath:"}}));
    // The new user data replaces the old as a whole and has the selector without a receiver. The
    // click still has to work in the grid, while the count stays at 1.
    clickThumbnail(*panel->clipartSelectionImageBrowserView(), wide);
    EXPECT_EQ(receiver->received.size(), 1u);
    // The widget is closed and released while its anchor still exists, and the events this leaves
    // behind run before the locals go out of scope.
    widget->close();
    widget.reset();
    pump();
}

TEST_F(ClipartPanel, ThumbnailsAreDrawnFromCopiesWhileTheCanvasClipartChanges)
{
    // A file that holds no outline: its thumbnail cannot be drawn and stays empty.
    const std::string broken = addClipart("Broken", "no-outline.mondrelClipart", "not path text");
    MainWindow& window = openWindow(1100, 800);
    const auto clipart = addClipartFromPalette(window);
    ASSERT_TRUE(clipart);
    auto* panel = panelOf(window);
    ASSERT_TRUE(panel);
    ImageBrowserView& browser = *panel->clipartSelectionImageBrowserView();
    std::vector<platform::AffineTransform> libraryTransforms;
    // The transforms are copied out category by category before any redrawing. The check further
    // down walks the same nested order, so position i there belongs to the same preset.
    for (const auto& category : panel->allClipartCategoryDictionaries())
        for (const auto& preset : category.clipartPresets)
            libraryTransforms.push_back(preset->maskTransform());

    // The workers draw every thumbnail again while the main thread keeps changing the clipart
    // on the canvas with outlines taken from the same library objects.
    for (int round = 0; round < 3; ++round) {
        // The rounds do not wait for one another, so drawings still running from one round can
        // meet the request of the next.
        browser.requeryAllImages();
        for (const std::string& path : {square, wide, triangle})
            if (const auto item = browser.itemWithIdentifier(path))
                if (const auto preset = item->representedObject().objectAs<MNPathClipartObject>()) {
                    // The outline comes straight from the preset behind the thumbnail, so the
                    // canvas clipart changes while a worker may be drawing that same preset. The
                    // short pump lets the canvas react before the next change.
                    clipart->setPathRef(preset->pathRef());
                    pump(0.01);
                }
    }
    // Without the exception for the broken file the wait would run its full minute and fail, since
    // that picture does not come.
    ASSERT_TRUE(waitForAllThumbnails(browser, {broken}));
    // The counter runs across both loops and is not reset per category. EXPECT_EQ evaluates its
    // arguments once, so it advances by one for each preset.
    std::size_t i = 0;
    for (const auto& category : panel->allClipartCategoryDictionaries())
        for (const auto& preset : category.clipartPresets)
            EXPECT_EQ(preset->maskTransform(), libraryTransforms[i++]) << "the library's clipart is never scaled for a drawing";

    // Each thumbnail shows its own outline: a wide one is wider than high, a tall one higher.
    const auto pictureOf = [&](const std::string& path) {
        // The path must be listed as a thumbnail, because the result of the cast is dereferenced
        // without a check.
        return std::dynamic_pointer_cast<ImageBrowserItem>(browser.itemWithIdentifier(path))->imageRef();
    };
    const platform::Image widePicture = pictureOf(wide), tallPicture = pictureOf(tall);
    ASSERT_FALSE(widePicture.isNull());
    ASSERT_FALSE(tallPicture.isNull());
    // The files measure 200 by 50 and 40 by 160, so a mix-up of the two pictures would turn both
    // comparisons round.
    EXPECT_GT(widePicture.width(), widePicture.height());
    EXPECT_LT(tallPicture.width(), tallPicture.height());
    // A little more time for a late result to arrive, so the empty picture checked next is not
    // merely one that has yet to come.
    pump(0.3);
    EXPECT_TRUE(pictureOf(broken).isNull()) << "a thumbnail that cannot be drawn stays empty";
    // "Broken" sorts between "Animals" and "Shapes", so the star is still the last entry and the
    // undrawable file did not cut the list short.
    EXPECT_EQ(listing(browser).back(), "c-star.mondrelClipart");

    savePicture(panel->grab().toImage(), "clipart-panel-all-categories.png");
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(ClipartPanel, AGeneratedClipartPatternTakesTheChosenOutline)
{
    MainWindow& window = openWindow();
    const auto rect = addRectangle(window);
    auto fill = std::dynamic_pointer_cast<MNFillWithGeneratedPatternFilter>(
        MNFilterClass::of<MNFillWithGeneratedPatternFilter>().newFilter());
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    const auto pattern = MNBaseGeneratedPattern::create<MNClipartGeneratedPattern>();
    ASSERT_TRUE(pattern);
    // The pattern is set after the fill was added to the rectangle, so it is the one in use when
    // the chooser opens for it.
    fill->setGeneratedPattern(pattern);
    pump(0.1);
    // As the fill's "Choose Clipart" row button does.
    canvasView(window)->enterSingleObjectToolModeForObject(pattern);
    pump(0.3);
    auto* panel = panelOf(window);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->clipartSelectionImageBrowserView()->selectedItems().empty()) << "a pattern names no clipart file";

    clickThumbnail(*panel->clipartSelectionImageBrowserView(), tall);
    ASSERT_TRUE(pattern->pathRef());
    const platform::Size size = pattern->pathRef()->pathBoundingBox().size;
    // The ratio is tested rather than the size, so a pattern may scale the outline: 160 / 40 = 4.
    // The tolerance covers rounding from such scaling.
    EXPECT_NEAR(size.height / size.width, 4.0, 1e-6) << "the tall outline, kept in proportion";
    clickThumbnail(*panel->clipartSelectionImageBrowserView(), wide);
    const platform::Size wideSize = pattern->pathRef()->pathBoundingBox().size;
    // Now width over height, 200 / 50 = 4. Had the tall outline stayed in place, this would be
    // 0.25.
    EXPECT_NEAR(wideSize.width / wideSize.height, 4.0, 1e-6);
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(ClipartPanel, AnEmptyLibrarySaysSoInsteadOfWaiting)
{
    // SetUp() has already filled the library, so both category folders are removed again before
    // the window opens and the panel reads it.
    for (const char* category : {"Animals", "Shapes"})
        ASSERT_TRUE(platform::FileSystem::removeItem(platform::FileSystem::appendingPathComponent(ownLibrary.path(), category)).ok());
    MainWindow& window = openWindow();
    // With no files to pick from, the clipart is built by hand, without a preset path or an
    // identifier, and placed through the document.
    auto clipart = std::make_shared<MNPathClipartObject>();
    clipart->initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(
        document().activeObjectsContainer(), std::nullopt, std::nullopt);
    document().placeClipart(clipart);
    pump(0.3);
    auto* panel = panelOf(window);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->clipartCategoryPopupButton()->count(), 2) << "all categories and the separator";
    ImageBrowserView& browser = *panel->clipartSelectionImageBrowserView();
    EXPECT_TRUE(browser.items().empty());
    // No progress indicator may remain: an empty list is a final result here and must not look
    // like one still being loaded.
    EXPECT_FALSE(browser.progressIndicator());
    ASSERT_TRUE(browser.emptyPlaceholderLabel());
    EXPECT_EQ(browser.emptyPlaceholderLabel()->text(), "The clipart library holds no clipart.");
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(ClipartPanel, DoneLeavesTheChooserAndTheInspectorsButtonBringsItBack)
{
    MainWindow& window = openWindow();
    const auto clipart = addClipartFromPalette(window);
    ASSERT_TRUE(clipart);
    ASSERT_TRUE(panelOf(window));
    clickTopBarItem(*panelOf(window), "DoneButton");
    pump(0.3);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    // Leaving the mode has to take the panel away as well, so that opening it again below is the
    // work of the inspector's button.
    EXPECT_FALSE(panelOf(window));

    EnterSingleObjectsToolsModeValueEditor* select = nullptr;
    // The editor is found by its type among all widgets of the window. Hidden ones are skipped
    // because they could not take the click, and the last visible match is used.
    for (auto* widget : window.findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<EnterSingleObjectsToolsModeValueEditor*>(widget); editor && editor->isVisible())
            select = editor;
    ASSERT_TRUE(select && select->button()) << "the inspector's clipart button";
    EXPECT_EQ(select->button()->text(), "Select Clipart…");
    QTest::mouseClick(select->button(), Qt::LeftButton, Qt::NoModifier, select->button()->rect().center());
    pump(0.3);
    ASSERT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    // Both sides are compared as the protocol type. The cast adjusts the pointer where that base
    // does not start at the object's own address.
    EXPECT_EQ(canvasView(window)->objectForSingleObjectToolMode().get(),
              static_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol*>(clipart.get()));
    ASSERT_TRUE(panelOf(window));
    clickThumbnail(*panelOf(window)->clipartSelectionImageBrowserView(), triangle);
    EXPECT_EQ(clipart->tempFilePath(), std::optional<std::string>(triangle));
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(ShippedClipartPanel, OnAFreshProfileAPersonPicksAShippedClipartFromTheChooser)
{
    MainWindow& window = openWindow(1200, 1500);
    const auto clipart = addClipartFromPalette(window);
    ASSERT_TRUE(clipart) << "the palette adds a clipart although the user has none of their own";
    ASSERT_EQ(document().activeObjectsContainer()->objects().size(), 1u);
    // No category was chosen yet: a random one of the shipped library.
    EXPECT_EQ(platform::FileSystem::deletingLastPathComponent(
                  platform::FileSystem::deletingLastPathComponent(clipart->tempFilePath().value_or(""))),
              MNClipartManager::clipartPresetsPath());
    auto* panel = panelOf(window);
    ASSERT_TRUE(panel);
    QComboBox* popUp = panel->clipartCategoryPopupButton();
    ImageBrowserView& browser = *panel->clipartSelectionImageBrowserView();

    const std::vector<QString> titles{"Arrows", "Badges", "Ornaments", "Shapes", "Splashes", "Stars"};
    // The first two entries are "All Categories" and the separator, so six titles make 8 and title
    // i stands at index 2 + i.
    ASSERT_EQ(popUp->count(), 2 + int(titles.size()));
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(popUp->itemText(2 + int(i)), titles[i]);
        EXPECT_FALSE(popUp->itemIcon(2 + int(i)).isNull()) << titles[i].toStdString();
        groups.push_back("# " + titles[i].toStdString());
    }
    std::vector<std::string> listedGroups;
    // The "# " prefix that listing() puts before group titles separates them from the thumbnails.
    for (const std::string& entry : listing(browser))
        if (entry.starts_with("# "))
            listedGroups.push_back(entry);
    EXPECT_EQ(listedGroups, groups) << "all categories, each under its title";
    // The listing counts titles too: at least 6 * 5 = 30 entries, of which 6 are titles, leaves 24
    // or more cliparts.
    EXPECT_GE(listing(browser).size(), groups.size() * 5);

    // A real click on a star: the clipart on the canvas takes it as one undo step.
    auto& undo = *document().document()->undoManager();
    const auto pathBefore = clipart->tempFilePath();
    pump(0.2);
    const std::size_t stepsBefore = undo.undoCount();
    // The five-pointed star, or the six-pointed one when the random pick was the five-pointed.
    std::string name = "Five-Pointed Star.mondrelClipart";
    // The folder is part of the comparison, so a file of the same name in another category would
    // not cause the switch.
    if (pathBefore && pathBefore->ends_with("/Stars/" + name))
        name = "Six-Pointed Star.mondrelClipart";
    const std::string star = identifierEndingIn(browser, "Stars/" + name);
    // An empty result means that the shipped file is not listed; stopping here keeps the click
    // from searching for an empty identifier.
    ASSERT_FALSE(star.empty());
    clickThumbnail(browser, star);
    EXPECT_EQ(clipart->tempFilePath(), std::optional<std::string>(star));
    ASSERT_TRUE(clipart->pathRef());
    // The file is read again through the manager, independently of the grid, to give the outline
    // the clipart is expected to have.
    const auto file = MNClipartManager::objectsForClipartFile(star);
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(clipart->pathRef()->boundingBox(), file.front()->pathRef()->boundingBox());
    EXPECT_EQ(selectedNames(browser), std::vector<std::string>{name});
    pump(0.1);
    EXPECT_EQ(undo.undoCount(), stepsBefore + 1);
    // The choice changes the clipart in place: the container still holds one object, and it is the
    // one the palette added.
    ASSERT_EQ(document().activeObjectsContainer()->objects().size(), 1u);
    EXPECT_EQ(document().activeObjectsContainer()->objects().front().get(), static_cast<MNBaseObject*>(clipart.get()));

    // No file is excepted here, so each thumbnail of the shipped library has to get its picture.
    // The panel is grabbed after this wait so that the saved image shows them.
    ASSERT_TRUE(waitForAllThumbnails(browser));
    savePicture(panel->grab().toImage(), "clipart-panel-shipped-library.png");
    savePicture(window.grab().toImage(), "clipart-window-shipped-star.png");

    undo.undo();
    pump();
    // A single undo brings back the path of the random pick, whichever category it came from.
    EXPECT_EQ(clipart->tempFilePath(), pathBefore);
    canvasView(window)->exitSingleObjectToolMode();
}
