#include "CanvasWidgetTestSupport.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/BaseSheet.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"

#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QScreen>

using namespace canvasqttest;

namespace {

// A sheet with a plain content of a given size that logs its life.
class TestSheet : public BaseSheet
{
public:
    QSize contentSize{600, 300};
    QSize initial{0, 0};
    std::optional<std::string> sheetTitle = "Export";
    bool largeHeader = true;
    bool resizable = false;
    bool makesContent = true;
    std::vector<std::string> log;
    int nibDidLoadCalls = 0;

    std::optional<std::string> title() const override { return sheetTitle; }
    bool shouldShowLargeHeaderWithTitle() const override { return largeHeader; }
    QSize initialSize() const override { return initial; }
    bool isResizable() const override { return resizable; }
    void setLargeHeader(bool flag)
    {
        largeHeader = flag;
        didChangeValueForKey("shouldShowLargeHeaderWithTitle");
    }

protected:
    QWidget* createContentView() override
    {
        if (!makesContent)
            return nullptr;
        auto* content = new QLabel("Content");
        content->resize(contentSize);
        return content;
    }
    std::string nibName() const override { return "TestSheet"; }
    void nibDidLoad() override
    {
        BaseSheet::nibDidLoad();
        ++nibDidLoadCalls;
    }
    void sheetWillAppear() override { log.push_back("will appear"); }
    void sheetDidAppear() override { log.push_back("did appear"); }
    void sheetWillDisappear() override { log.push_back("will disappear"); }
    void teardown() override { log.push_back("teardown"); }
};

class LoggingSheetDelegate : public HVBaseSheetDelegate
{
public:
    explicit LoggingSheetDelegate(std::vector<std::string>& log) : m_log(log) {}
    void sheetWillClose(HVBaseSheet&) override { m_log.push_back("delegate will close"); }

private:
    std::vector<std::string>& m_log;
};

struct Sheet : QtCanvasTest {
    std::unique_ptr<QWidget> documentWindow;

    void SetUp() override
    {
        QtCanvasTest::SetUp();
        documentWindow = std::make_unique<QWidget>();
        documentWindow->resize(1200, 800);
        documentWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(documentWindow.get()));
    }
    void TearDown() override
    {
        platform::UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
        settle();
        documentWindow.reset();
        QtCanvasTest::TearDown();
    }
    static void settle() { processPendingEvents(); }
};

} // namespace

TEST_F(Sheet, ATitledSheetOpensAtItsContentSizeWithTheHeaderOnTop)
{
    auto sheet = HVBaseSheet::create<TestSheet>();
    sheet->openAsSheetModalForWindow(documentWindow.get());
    ASSERT_TRUE(sheet->isOpen());
    ASSERT_TRUE(sheet->sheet());
    EXPECT_EQ(sheet->sheet()->size(), QSize(600, 340));
    ASSERT_TRUE(sheet->headerView());
    EXPECT_EQ(sheet->headerView()->geometry(), QRect(0, 0, 600, 40));
    EXPECT_EQ(sheet->contentView()->geometry(), QRect(0, 40, 600, 300));
    EXPECT_EQ(sheet->sheet()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->sheet()->parentWidget(), documentWindow.get());
    EXPECT_EQ(sheet->windowForSheet(), documentWindow.get());
    // The title sits in the middle of the header, in heavy 16-point type.
    EXPECT_EQ(sheet->headerView()->titleRect(), QRectF(10, 11, 580, 29));

    // Off: the content takes the whole window; on again: the header returns.
    sheet->setLargeHeader(false);
    EXPECT_FALSE(sheet->headerView());
    EXPECT_EQ(sheet->contentView()->geometry(), QRect(0, 0, 600, 340));
    sheet->setLargeHeader(true);
    ASSERT_TRUE(sheet->headerView());
    EXPECT_EQ(sheet->contentView()->geometry(), QRect(0, 40, 600, 300));
    sheet->close();
}

TEST_F(Sheet, AnInitialSizeIsClampedToTheLimits)
{
    struct Case {
        QSize initial;
        std::optional<std::string> title;
        QSize window;
        QRect content;
    };
    for (const Case& c : {Case{QSize(300, 200), "Title", QSize(500, 400), QRect(0, 40, 500, 360)},
                          Case{QSize(2500, 1000), "Title", QSize(2000, 1000), QRect(0, 40, 2000, 960)},
                          Case{QSize(-40, 700), std::nullopt, QSize(500, 700), QRect(0, 0, 500, 700)},
                          Case{QSize(0, 0), std::nullopt, QSize(600, 300), QRect(0, 0, 600, 300)}}) {
        auto sheet = HVBaseSheet::create<TestSheet>();
        sheet->initial = c.initial;
        sheet->sheetTitle = c.title;
        sheet->openAsSheetModalForWindow(documentWindow.get());
        ASSERT_TRUE(sheet->sheet());
        EXPECT_EQ(sheet->sheet()->size(), c.window) << c.initial.width() << " x " << c.initial.height();
        EXPECT_EQ(sheet->contentView()->geometry(), c.content);
        sheet->close();
    }
    // A resizable sheet keeps its limits for the person's resizing.
    auto resizable = HVBaseSheet::create<TestSheet>();
    resizable->resizable = true;
    resizable->initial = QSize(800, 500);
    resizable->openAsSheetModalForWindow(documentWindow.get());
    EXPECT_EQ(resizable->sheet()->minimumSize(), QSize(500, 400));
    EXPECT_EQ(resizable->sheet()->maximumSize(), QSize(2000, 2000));
    resizable->sheet()->resize(900, 600);
    EXPECT_EQ(resizable->contentView()->geometry(), QRect(0, 40, 900, 560));
    resizable->close();
}

TEST_F(Sheet, ReopeningReusesTheWindowAndTheCloseSequenceRunsInOrder)
{
    auto sheet = HVBaseSheet::create<TestSheet>();
    auto delegate = std::make_shared<LoggingSheetDelegate>(sheet->log);
    sheet->setDelegate(delegate);
    sheet->openAsSheetModalForWindow(documentWindow.get());
    QWidget* window = sheet->sheet();
    sheet->openAsSheetModalForWindow(documentWindow.get());
    sheet->close();
    sheet->close();
    sheet->openAsSheetModalForWindow(documentWindow.get());
    EXPECT_EQ(sheet->sheet(), window);
    EXPECT_EQ(sheet->nibDidLoadCalls, 1);
    sheet->close();
    EXPECT_FALSE(window->isVisible());
    const std::vector<std::string> once{"will appear", "did appear", "will disappear", "delegate will close", "teardown"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(sheet->log, twice);
}

TEST_F(Sheet, InWindowModeTheCloseButtonClosesOnce)
{
    auto sheet = HVBaseSheet::create<TestSheet>();
    sheet->openAsWindow();
    ASSERT_TRUE(sheet->isOpen());
    EXPECT_TRUE(sheet->isOpenAsNormalWindow());
    EXPECT_EQ(sheet->sheet()->windowTitle(), "Export");
    EXPECT_FALSE(sheet->sheet()->parentWidget());
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(sheet->sheet()->geometry().center().x() - available.center().x()), 1) << "centred";
    // The person closes the window (its close button).
    sheet->sheet()->close();
    settle();
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_FALSE(sheet->sheet()->isVisible());
    EXPECT_EQ(std::count(sheet->log.begin(), sheet->log.end(), "will disappear"), 1);
    EXPECT_EQ(std::count(sheet->log.begin(), sheet->log.end(), "teardown"), 1);
}

TEST_F(Sheet, EscapeClosesASheet)
{
    auto sheet = HVBaseSheet::create<TestSheet>();
    sheet->openAsSheetModalForWindow(documentWindow.get());
    QTest::keyClick(sheet->sheet(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(Sheet, AnOpenSheetKeepsItselfAliveUntilItCloses)
{
    std::weak_ptr<HVBaseSheet> weak;
    {
        auto sheet = HVBaseSheet::create<TestSheet>();
        sheet->openAsSheetModalForWindow(documentWindow.get());
        weak = sheet;
    }
    settle();
    ASSERT_FALSE(weak.expired());
    weak.lock()->close();
    EXPECT_FALSE(weak.expired()) << "released at the end of the event that closed it";
    settle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(Sheet, ASheetWithoutContentRefusesToOpen)
{
    auto sheet = std::make_shared<TestSheet>();
    sheet->makesContent = false;
    sheet->init();
    sheet->openAsSheetModalForWindow(documentWindow.get());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_FALSE(sheet->sheet());
    sheet->openAsWindow();
    EXPECT_FALSE(sheet->isOpen());
    std::weak_ptr<HVBaseSheet> weak = sheet;
    sheet.reset();
    EXPECT_TRUE(weak.expired()) << "it holds no reference to itself";
}

TEST_F(Sheet, FillingTheDocumentWindowAndFollowingTheTint)
{
    auto sheet = HVBaseSheet::create<TestSheet>();
    EXPECT_EQ(sheet->initialSizeToFillWindowForSheet(), QSize(0, 0)) << "no window yet";
    sheet->openAsSheetModalForWindow(documentWindow.get());
    EXPECT_EQ(sheet->initialSizeToFillWindowForSheet(), QSize(1176, 736));
    platform::UserDefaults::standard().setIntegerForKey(1, MNAppearanceHelper_UserDefaults_GeneralTintKey);
    MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
    EXPECT_TRUE(MNQtAppearancePlatform::paletteIsDark(sheet->sheet()->palette()));
    platform::UserDefaults::standard().setIntegerForKey(2, MNAppearanceHelper_UserDefaults_GeneralTintKey);
    MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
    EXPECT_FALSE(MNQtAppearancePlatform::paletteIsDark(sheet->sheet()->palette()));
    sheet->close();
}
