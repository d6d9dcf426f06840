// Floating panel windows, the widgets that show a panel or a view, and pictures of a sheet and a
// floating panel over the document window.

#include "app/mainwindow/MainWindow.h"
#include "app/panels/ContainerView.h"
#include "app/panels/ContainerViewWidget.h"
#include "app/panels/ExternalViewWidget.h"
#include "app/panels/FloatingWindowContainerView.h"
#include "app/shell/MyDocument.h"
#include "app/shell/preferences/PreferencePanes.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/BaseSheet.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/mainwindow/PanelTestSupport.h"
#include "tests/app/shell/AppShellTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>

#include <cstdlib>
#include <limits>

namespace {

using platform::UserDefaults;

// The screen of the example: 1440 x 900 with a 25-point strip at the bottom taken, that is
// (0, 25, 1440, 875) bottom-up and (0, 0, 1440, 875) top-down.
const QRect kExampleArea(0, 0, 1440, 875);
// Used only to turn a top-down y into a bottom-up one, which is the full height minus the window's
// lower edge.
constexpr int kExampleScreenHeight = 900;

// Replaces the questions about the real screen with one fixed area, so the expected positions do
// not depend on the machine that runs the tests.
class ExampleScreenContainer : public FloatingWindowContainerView
{
public:
    // Shared by every container of this class. A test that changes it has to put kExampleArea
    // back, or the tests after it would compute other positions.
    static inline QRect area = kExampleArea;

protected:
    QRect availableAreaForDefaultPosition() const override { return area; }
    std::vector<QRect> availableAreasOfScreens() const override { return {area}; }
};

// Does nothing unless a folder for pictures is set. No test result depends on the file; the
// pictures are for looking at.
void writePictureIfAsked(const QImage& picture, const std::string& name)
{
    const char* folder = mondrel::test::keptPicturesFolder();
    if (folder && *folder && !picture.isNull())
        picture.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Waits for a condition while the event loop runs; false when it never held.
template <class Condition>
bool waitUntil(Condition condition, int timeoutMs = 2000)
{
    // Counts elapsed time independently of changes to the system clock.
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time, so one that already holds returns at once without
    // running the event loop.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // The wait has to process events, because showing, hiding and activation arrive through
        // them. A plain sleep would let the time run out with nothing changed.
        QTest::qWait(10);
    }
    return true;
}

// The windows as they lie on the screen, each drawn at its place.
QImage pictureOfWindows(const std::vector<QWidget*>& windows)
{
    // Starts empty and grows to enclose every window, so it also covers any gap between them.
    QRect bounds;
    for (QWidget* window : windows)
        bounds |= window->geometry();
    QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the background is filled before painting or the gaps
    // would show random pixels.
    picture.fill(QColor(90, 96, 110));
    QPainter painter(&picture);
    // Later windows are painted over earlier ones, so callers list the lowest window first.
    // Positions are relative to the common bounds: with bounds starting at (-20, 10), a window at
    // (0, 30) is drawn at (20, 20).
    for (QWidget* window : windows)
        painter.drawImage(window->geometry().topLeft() - bounds.topLeft(), window->grab().toImage());
    return picture;
}

// A panel without a name, for checking that the window title then stays empty and no other text
// takes its place.
class UnnamedPanel : public paneltest::TestPanel
{
public:
    using TestPanel::TestPanel;
    std::string displayName() const override { return ""; }
};

// Holds everything a test opens, so that TearDown can take it apart in a fixed order, and removes
// stored frames so that no test starts with a position left by another.
class FloatingPanelWindowTest : public apptest::AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        paneltest::registerTestPanels();
        // Containers create their panels from class names, so the name has to be registered before
        // a test passes it to makeContainer.
        BaseContainerContentView::registerContentViewClass("UnnamedTestPanel",
                                                           [](ContainerView& c) { return new UnnamedPanel(c); });
        paneltest::clearWindowSettings();
        documentWindow = std::make_unique<QWidget>();
        documentWindow->resize(400, 300);
    }
    // Takes things down from the dependent to the depended on: the containers first, as they
    // observe the document window, then that window, then the documents, and the base class last.
    void TearDown() override
    {
        // Every container is torn down before the first one is destroyed.
        for (auto& container : containers)
            container->teardown();
        containers.clear();
        documentWindow.reset();
        for (auto& document : documents)
            document->close();
        documents.clear();
        // Lets events still queued by the closing windows run before the settings are cleaned.
        pump();
        for (const auto& key : UserDefaults::standard().dictionaryRepresentation())
            if (key.first.rfind(FloatingWindowContainerView::kAutosavePrefix, 0) == 0)
                UserDefaults::standard().removeObjectForKey(key.first);
        paneltest::clearWindowSettings();
        BaseContainerContentView::unregisterContentViewClass("UnnamedTestPanel");
        AppShellTest::TearDown();
    }
    // Made and configured the way the document window does it.
    FloatingWindowContainerView& makeContainer(const std::string& panel, const std::string& name = "Logo")
    {
        // The vector holds pointers, so a reference returned earlier stays valid when more
        // containers are added and the vector moves its elements.
        containers.push_back(std::make_unique<ExampleScreenContainer>());
        FloatingWindowContainerView& container = *containers.back();
        container.setContainerWindowToObserveForWindowState(documentWindow.get());
        container.setContentViewClassNames({panel});
        // Comes last because both the storage key and the default spot depend on the panel, which
        // has to be set by then.
        container.setInitialWindowPositionForName(name);
        return container;
    }
    // Builds the key from prefix, name and panel class, ending for example in
    // Logo_InspectorContentView. The result is empty when no text is stored under it.
    static std::string storedFrame(const std::string& name, const std::string& panel)
    {
        return UserDefaults::standard()
            .stringForKey(std::string(FloatingWindowContainerView::kAutosavePrefix) + name + "_" + panel)
            .value_or("");
    }
    // A document's window, 1000 x 640 and active.
    MainWindow& openDocumentWindow()
    {
        auto document = MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
        // Kept in the fixture so that the document, and with it the returned window, outlives this
        // method.
        documents.push_back(document);
        // Has to run before mainWindow is dereferenced, as it creates the window.
        document->makeWindowControllers();
        MainWindow& window = *document->mainWindow();
        window.resize(1000, 640);
        activate(&window);
        return window;
    }
    // Where the window's frame lies, and its content size.
    static QRect frameOf(const FloatingWindowContainerView& container)
    {
        // Uses pos, which counts the window's decoration, and not geometry, whose corner is that
        // of the content. It is the form in which the tests expect frames to be stored.
        return QRect(container.floatingWindow()->pos(), container.floatingWindow()->size());
    }
    // Also sets the active window inside Qt, so the tests do not depend on the window system
    // granting the activation, and then pumps so that the reactions to it have run on return.
    static void activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        pump(0.02);
    }

    // A plain widget standing in for the document window; the containers observe it and must be
    // gone before it is.
    std::unique_ptr<QWidget> documentWindow;
    std::vector<std::unique_ptr<FloatingWindowContainerView>> containers;
    std::vector<std::shared_ptr<MyDocument>> documents;
};

// A sheet with a title and ordinary controls, enough to give the picture something to show.
class TestSheet : public BaseSheet
{
public:
    std::optional<std::string> title() const override { return "Export Logo"; }
    QSize initialSize() const override { return QSize(560, 400); }

protected:
    QWidget* createContentView() override
    {
        // The controls are children of this widget, so Qt deletes them together with it and no
        // pointer to them needs keeping.
        auto* content = new QWidget();
        auto* text = new QLabel("Choose how the artwork is written.", content);
        text->setGeometry(24, 24, 400, 24);
        auto* retina = new QCheckBox("Also at double resolution", content);
        retina->setGeometry(24, 60, 300, 24);
        retina->setChecked(true);
        auto* cancel = new QPushButton("Cancel", content);
        cancel->setGeometry(340, 310, 90, 28);
        auto* ok = new QPushButton("Export", content);
        ok->setGeometry(440, 310, 90, 28);
        ok->setDefault(true);
        return content;
    }
};

} // namespace

// Checks the calculation alone first, then through real containers, once with a placement that has
// a spot and once with one that has none.
TEST_F(FloatingPanelWindowTest, DefaultPositionsFollowThePanelsDefaultPlacement)
{
    const QSize window(300, 500);
    struct Case {
        std::int64_t placement;
        std::optional<QPoint> origin;
    };
    // Every spot keeps 12 from the edges of the area. For a 300 x 500 window the right column is
    // 1440 - 300 - 12 = 1128 and the lower row 875 - 500 - 12 = 363. Placement 6 yields no origin.
    for (const Case& c : {Case{0, QPoint(112, 12)}, Case{1, QPoint(112, 363)}, Case{2, QPoint(1128, 12)},
                          Case{3, QPoint(1128, 363)}, Case{4, QPoint(12, 12)}, Case{6, std::nullopt}})
        EXPECT_EQ(FloatingWindowContainerView::defaultOriginForPlacement(c.placement, kExampleArea, window), c.origin)
            << c.placement;
    // The example's right top: (1128, 388) bottom-up is (1128, 12) top-down.
    const QPoint origin = *FloatingWindowContainerView::defaultOriginForPlacement(2, kExampleArea, window);
    // The window's lower edge lies at 12 + 500 = 512 from the top, which leaves 900 - 512 = 388
    // below it.
    EXPECT_EQ(kExampleScreenHeight - (origin.y() + window.height()), 388);

    // The inspector's default placement is the right top.
    FloatingWindowContainerView& inspector = makeContainer("InspectorContentView");
    EXPECT_EQ(frameOf(inspector), QRect(1128, 12, 300, 500));
    // The default is stored as soon as it is applied, without the window being moved, and in
    // top-down coordinates.
    EXPECT_EQ(storedFrame("Logo", "InspectorContentView"), "{{1128, 12}, {300, 500}}");
    // The styles panel belongs inside the inspector by default: no spot of its own, it stays
    // where the window was made.
    containers.push_back(std::make_unique<ExampleScreenContainer>());
    // Built by hand and not with makeContainer, because the frame has to be noted before the
    // position is set.
    FloatingWindowContainerView& styles = *containers.back();
    const QRect made = frameOf(styles);
    styles.setContentViewClassNames({"StylesContentView"});
    styles.setInitialWindowPositionForName("Logo");
    EXPECT_EQ(frameOf(styles), made);
}

// The name is part of the storage key, so two documents with the same panel keep separate frames.
TEST_F(FloatingPanelWindowTest, FramesAreKeptPerDocumentAndUnusableOnesFallBack)
{
    FloatingWindowContainerView& first = makeContainer("InspectorContentView", "Logo");
    // Moving the window is enough to store its frame; no call to save follows.
    first.floatingWindow()->move(200, 150);
    FloatingWindowContainerView& second = makeContainer("InspectorContentView", "Card");
    second.floatingWindow()->move(600, 250);
    EXPECT_EQ(storedFrame("Logo", "InspectorContentView"), "{{200, 150}, {300, 500}}");
    EXPECT_EQ(storedFrame("Card", "InspectorContentView"), "{{600, 250}, {300, 500}}");
    // Reads the frame stored under the same name while the first container still exists.
    FloatingWindowContainerView& again = makeContainer("InspectorContentView", "Logo");
    EXPECT_EQ(frameOf(again), QRect(200, 150, 300, 500));

    const std::string key = std::string(FloatingWindowContainerView::kAutosavePrefix) + "Bad_InspectorContentView";
    // Each value fails differently: no rectangle at all, a NaN, a negative width, a width far
    // beyond the screen, a place off the screen, one pair too many, and a number where text
    // belongs.
    for (const platform::Value& stored :
         {platform::Value("garbage"), platform::Value("{{nan, 10}, {300, 500}}"), platform::Value("{{10, 10}, {-300, 500}}"),
          platform::Value("{{10, 10}, {99999, 500}}"), platform::Value("{{5000, 5000}, {300, 500}}"),
          platform::Value("{{10, 10}, {300, 500}, {1, 1}}"), platform::Value(std::int64_t(7))}) {
        UserDefaults::standard().setObjectForKey(stored, key);
        FloatingWindowContainerView& container = makeContainer("InspectorContentView", "Bad");
        // Position and size both return to the default, so no part of an unusable frame is kept,
        // not even a valid size such as the 300 x 500 at (5000, 5000).
        EXPECT_EQ(frameOf(container), QRect(1128, 12, 300, 500)) << stored.description();
    }
    // The default is kept inside a small screen.
    ExampleScreenContainer::area = QRect(0, 0, 800, 400);
    FloatingWindowContainerView& small = makeContainer("LayersContentView", "Small");
    // Across, 112 + 300 = 412 fits into 800. Down, 500 does not fit into 400, so the top edge is
    // held at 0 and the lower part hangs over; the size is not reduced.
    EXPECT_EQ(frameOf(small), QRect(112, 0, 300, 500));
    // The failed expectation above would not end the test, so this line is reached either way and
    // the following tests get the usual area.
    ExampleScreenContainer::area = kExampleArea;
}

TEST_F(FloatingPanelWindowTest, TitleAndSizeLimitsComeFromThePanel)
{
    FloatingWindowContainerView& container = makeContainer("TestPanelA");
    // The cast is unchecked and relies on the class name passed just above. A null pointer stays
    // null through it and is caught by the next line.
    auto* panel = static_cast<paneltest::TestPanel*>(container.currentFrontContentView());
    ASSERT_TRUE(panel);
    EXPECT_EQ(container.floatingWindow()->windowTitle(), "TestPanelA");
    // Masked, so flags that Qt adds by itself do not matter, but every flag of the constant has to
    // be present.
    EXPECT_EQ(container.floatingWindow()->windowFlags() & FloatingWindowContainerViewWindow::kWindowFlags,
              FloatingWindowContainerViewWindow::kWindowFlags);
    EXPECT_FALSE(container.floatingWindow()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // A sheet opened from a floating panel belongs to the document window, not to the small panel
    // window.
    EXPECT_EQ(container.windowToDisplaySheets(), documentWindow.get());

    FloatingWindowContainerView& unnamed = makeContainer("UnnamedTestPanel");
    EXPECT_EQ(unnamed.floatingWindow()->windowTitle(), "") << "an empty display name, an empty title";

    // The window follows the general tint.
    UserDefaults::standard().setIntegerForKey(1, MNAppearanceHelper_UserDefaults_GeneralTintKey);
    MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
    EXPECT_TRUE(MNQtAppearancePlatform::paletteIsDark(container.floatingWindow()->palette()));
    // The appearance helper is shared by the whole process, so the preference is removed and
    // applied again. Otherwise later tests would start with the dark tint.
    UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
    MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
    EXPECT_FALSE(MNQtAppearancePlatform::paletteIsDark(container.floatingWindow()->palette()));

    panel->minimum = QSizeF(350, 450);
    container.updateMinMaxSizeOfWindow();
    EXPECT_EQ(container.floatingWindow()->minimumSize(), QSize(350, 450));
    // Only the width changes: 300 is below 350, while the height of 500 already exceeds 450.
    EXPECT_EQ(container.floatingWindow()->size(), QSize(350, 500)) << "raised to the minimum";
    // Contradicts the minimum of 350 x 450 in width on purpose. The window goes from 350 x 500 to
    // 320 x 480, so the maximum decides where the two conflict.
    panel->maximum = QSizeF(320, 480);
    container.updateMinMaxSizeOfWindow();
    EXPECT_EQ(container.floatingWindow()->size(), QSize(320, 480)) << "a smaller maximum wins";
}

TEST_F(FloatingPanelWindowTest, TheWindowShowsOnlyWhileTheDocumentWindowIsActive)
{
    // The document window is active before the container exists, so the container has to pick up
    // the present state and not only later changes.
    activate(documentWindow.get());
    FloatingWindowContainerView& container = makeContainer("TestPanelA");
    pump(0.02);
    QWidget* floating = container.floatingWindow();
    EXPECT_TRUE(waitUntil([&] { return floating->isVisible(); }));
    QWidget other;
    other.resize(100, 100);
    // Activating an unrelated window takes the active state away from the document window, and the
    // panel must hide.
    activate(&other);
    EXPECT_TRUE(waitUntil([&] { return !floating->isVisible(); }));
    activate(documentWindow.get());
    EXPECT_TRUE(waitUntil([&] { return floating->isVisible(); }));
    // Working in the floating window itself keeps it.
    activate(floating);
    // Waiting for visibility would succeed at once here, as the window is already shown. The pause
    // gives a wrongly triggered hide time to happen before the check.
    pump(0.05);
    EXPECT_TRUE(floating->isVisible());
    // The document window counts as active although the focus is in its floating panel; without
    // that the panel would hide as soon as someone clicked into it.
    EXPECT_TRUE(FloatingWindowContainerView::documentWindowIsInActiveState(documentWindow.get()));
}

TEST_F(FloatingPanelWindowTest, ResizingWithTheGripStoresTheFrame)
{
    activate(documentWindow.get());
    FloatingWindowContainerView& container = makeContainer("TestPanelA");
    QWidget* floating = container.floatingWindow();
    EXPECT_TRUE(waitUntil([&] { return floating->isVisible(); }));
    // The mouse events below go to the native window handle, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    const QSize before = floating->size();
    QSizeGrip* grip = container.floatingWindow()->sizeGrip();
    // The events take coordinates of the whole window, so the centre of the grip is mapped out of
    // the grip's own system.
    const QPoint start = grip->mapTo(floating, grip->rect().center());
    QWindow* handle = floating->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(handle, start + QPoint(20, 30));
    // Positions are measured from the start, so the drag ends at 40 by 60 and the steps must not
    // add up to 60 by 90. A 300 x 500 window ends at 340 x 560.
    QTest::mouseMove(handle, start + QPoint(40, 60));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 60));
    pump(0.02);
    EXPECT_EQ(floating->size(), before + QSize(40, 60));
    EXPECT_EQ(container.size(), floating->size()) << "the container follows its window";
    const QRect frame(floating->pos(), floating->size());
    // Resizing alone stores the frame. The expected text comes from the same rectangle formatter,
    // so the comparison does not depend on how numbers are written.
    EXPECT_EQ(storedFrame("Logo", "TestPanelA"), platform::stringFromRect(platform::Rect(frame.x(), frame.y(), frame.width(),
                                                                                         frame.height())));
}

// Goes the whole way from the preference control through the stored value to the open document
// window, and back again.
TEST_F(FloatingPanelWindowTest, APlacementOfFiveOpensThePanelInItsOwnWindow)
{
    MainWindow& window = openDocumentWindow();
    // The person picks "Floating window" for the layers in the Layout preferences.
    PreferencePaneLayout layout;
    const std::string key = SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("LayersContentView");
    // The combo box carries the preference key as its object name, which is how it is found.
    auto* placement = layout.contentView()->findChild<QComboBox*>(QString::fromStdString(key));
    ASSERT_TRUE(placement);
    // End followed by Up selects the last entry but one; the check of the text fails if the order
    // of the entries changes.
    QTest::keyClick(placement, Qt::Key_End);
    QTest::keyClick(placement, Qt::Key_Up);
    EXPECT_EQ(placement->currentText(), "Floating window");
    EXPECT_EQ(UserDefaults::standard().integerForKey(key), 5);
    // The floating window shows only with an active document window, so that one is activated
    // again after the work in the preferences.
    activate(&window);
    ASSERT_EQ(window.floatingContainerViews().size(), 1u);
    FloatingWindowContainerView& floating = *window.floatingContainerViews().front();
    EXPECT_EQ(floating.containerWindowToObserveForWindowState(), &window);
    EXPECT_EQ(floating.document(), window.document());
    EXPECT_EQ(floating.allContentViews().size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return floating.floatingWindow()->isVisible(); }));
    EXPECT_EQ(floating.floatingWindow()->windowTitle(), "LayersContentView");
    EXPECT_EQ(floating.windowPositionAutosaveName(),
              std::string(FloatingWindowContainerView::kAutosavePrefix) + documents.back()->displayName() + "_LayersContentView");
    // Back into a column: the window goes.
    QPointer<QWidget> floatingWindow = floating.floatingWindow();
    UserDefaults::standard().setIntegerForKey(0, SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("LayersContentView"));
    // The document window is not told directly; it reacts to the changed setting while events run.
    pump(0.02);
    EXPECT_TRUE(window.floatingContainerViews().empty());
    EXPECT_TRUE(!floatingWindow || !floatingWindow->isVisible());
}

// The first half shows a panel created from its class name, the second a view that the caller made
// and keeps.
TEST_F(FloatingPanelWindowTest, AWidgetShowsOnePanelOrAGivenView)
{
    auto anchor = std::make_unique<QWidget>();
    anchor->resize(200, 100);
    anchor->show();
    auto widget = ContainerViewWidget::create("TestPanelB", nullptr, platform::Value("from the template window"));
    // The empty size leaves the choice to the widget, which comes out at 500 x 600 below.
    ASSERT_TRUE(widget->showAttachedToViewWithSizeAndPreferredEdge(anchor.get(), QSize(), BaseFloatingWidget::MaxYEdge));
    ContainerView* container = widget->containerViewForContentViewClass();
    ASSERT_TRUE(container);
    EXPECT_EQ(widget->contentView(), container);
    EXPECT_EQ(container->size(), QSize(500, 600));
    EXPECT_EQ(widget->currentSize(), QSize(500, 600));
    ASSERT_EQ(container->allContentViews().size(), 1u);
    EXPECT_EQ(container->allContentViews().front()->className(), "TestPanelB");
    // With a null document the panel must still be created, and the container has no window whose
    // state it would observe.
    EXPECT_FALSE(container->allContentViews().front()->document()) << "no document";
    EXPECT_FALSE(container->containerWindowToObserveForWindowState());
    EXPECT_EQ(container->userDataForContentViews(), platform::Value("from the template window"));
    widget->close();
    widget.reset();
    pump();

    auto view = std::make_unique<QLabel>("Options");
    view->resize(140, 60);
    // Only a plain pointer is passed; the unique_ptr here remains the owner throughout.
    auto external = ExternalViewWidget::create(view.get());
    ASSERT_TRUE(external->showAtPointOfView(QPoint(50, 50), anchor.get()));
    EXPECT_EQ(external->contentView(), view.get());
    EXPECT_EQ(external->currentSize(), QSize(140, 60));
    external->close();
    external.reset();
    pump();
    // The view must have left the widget before that was destroyed. As a child it would have been
    // deleted with its parent and then a second time by the unique_ptr.
    EXPECT_FALSE(view->parentWidget()) << "the view is the client's again";
}

// Checks that sheet and panel really open and at what size the sheet does; the look itself is only
// written out as pictures.
TEST_F(FloatingPanelWindowTest, PicturesOfASheetAndAFloatingPanelOverTheDocumentWindow)
{
    MainWindow& window = openDocumentWindow();
    window.move(0, 0);

    auto sheet = HVBaseSheet::create<TestSheet>();
    sheet->openAsSheetModalForWindow(&window);
    pump(0.05);
    ASSERT_TRUE(sheet->isOpen());
    ASSERT_TRUE(sheet->headerView());
    EXPECT_EQ(sheet->sheet()->size(), QSize(560, 400));
    // Drawn where a sheet shows: at the top of the document window's content, centred.
    sheet->sheet()->move(window.geometry().left() + (window.width() - 560) / 2, window.geometry().top() + 60);
    // The document window comes first so that the sheet is painted over it. At a width of 1000 the
    // sheet starts (1000 - 560) / 2 = 220 from the left.
    writePictureIfAsked(pictureOfWindows({&window, sheet->sheet()}), "sheet-over-document-window");
    sheet->close();
    // The sheet has to be closed and the document window active again before the panel can appear.
    activate(&window);

    // Writes the setting directly, without the preferences pane, while the document window is
    // already open.
    UserDefaults::standard().setIntegerForKey(5, SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("InspectorContentView"));
    pump(0.05);
    ASSERT_EQ(window.floatingContainerViews().size(), 1u);
    QWidget* floating = window.floatingContainerViews().front()->floatingWindow();
    EXPECT_TRUE(waitUntil([&] { return floating->isVisible(); }));
    // QRect's right is the last column inside, left + width - 1. With the content starting at 0
    // and 1000 wide that is 999, so the panel goes to 1015 and leaves 15 free columns between the
    // windows.
    floating->move(window.geometry().right() + 16, window.geometry().top() + 40);
    writePictureIfAsked(pictureOfWindows({&window, floating}), "floating-panel-window");
}
