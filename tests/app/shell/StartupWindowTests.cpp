// The start-up window: which section is in front, the tiles' layout, what the tiles open,
// and how broken sample or recent files are shown.

#include "AppShellTestSupport.h"

#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/AppIconShowcaseView.h"
#include "app/shell/startup/AppTitleShowcaseView.h"
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"
#include "app/shell/startup/StartupWindowControllerSectionViews.h"
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QtTest/QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace apptest;

namespace {

const char* const kFrontKey = StartupWindowControllerSectionsContainerView_LastFrontSectionIndexKey;

class StartupWindow : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        platform::UserDefaults::standard().removeObjectForKey(kFrontKey);
    }
    void TearDown() override
    {
        StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting({});
        platform::UserDefaults::standard().removeObjectForKey(kFrontKey);
        AppShellTest::TearDown();
    }
    static StartupWindowController& startup() { return StartupWindowController::sharedStartupWindowController(); }
    static StartupWindowControllerSectionsContainerView& sections()
    {
        return *startup().startupWindowControllerSectionsContainerView();
    }
    static void click(QWidget* widget, QPoint at)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    // Waits for the worker pool to render a section's missing thumbnails.
    static void waitForThumbnails(const StartupWindowControllerSection& section)
    {
        for (int i = 0; i < 200 && section.isQueryingThumbnails(); ++i)
            pump(0.02);
        pump(0.05);
    }
};

std::vector<std::string> sampleNames(const StartupWindowControllerSectionsContainerView& view)
{
    std::vector<std::string> names;
    for (const auto& entry : view.samplesSection()->subSections().front()->documents())
        names.push_back(platform::FileSystem::lastPathComponent(
            static_cast<StartupWindowControllerSectionSampleDocument&>(*entry).path()));
    return names;
}

} // namespace

TEST_F(StartupWindow, FrontSectionComesFromTheStoredIndexAndFallsBackToTheSamples)
{
    struct Case {
        const char* name;
        std::optional<platform::Value> stored;
        int expected;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, 1},
        {"the cards", platform::Value(std::int64_t(3)), 3},
        {"the business cards", platform::Value(std::int64_t(4)), 4},
        {"the photos", platform::Value(std::int64_t(6)), 6},
        {"recent documents", platform::Value(std::int64_t(7)), 7},
        {"new documents", platform::Value(std::int64_t(0)), 0},
        {"the typography assistant", platform::Value(std::int64_t(2)), 2},
        {"beyond the list", platform::Value(std::int64_t(42)), 1},
        {"negative", platform::Value(std::int64_t(-1)), 1},
        {"a word", platform::Value(std::string("recent")), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another section in front first, so the show really picks one.
        sections().setFrontSection(sections().sections()[2]);
        if (c.stored)
            platform::UserDefaults::standard().setObjectForKey(*c.stored, kFrontKey);
        else
            platform::UserDefaults::standard().removeObjectForKey(kFrontKey);
        startup().show();
        EXPECT_EQ(sections().indexOfSection(sections().frontSection()), c.expected);
        int highlighted = 0;
        for (auto* button : startup().leftView()->sectionButtons())
            if (button->isSelected()) {
                ++highlighted;
                EXPECT_EQ(button->section(), sections().frontSection());
            }
        EXPECT_EQ(highlighted, 1);
        startup().hide();
    }
}

TEST_F(StartupWindow, ClickingASectionButtonBringsItToTheFrontForTheNextLaunch)
{
    startup().show();
    ASSERT_EQ(sections().sections().size(), 8u); // new, samples, typography, cards, business cards, logos, photos, recent
    auto* recentButton = startup().leftView()->sectionButtons()[7];
    click(recentButton, recentButton->rect().center());
    EXPECT_EQ(sections().frontSection(), sections().recentDocumentsSection());
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey(kFrontKey), 7);
    EXPECT_TRUE(recentButton->isSelected());

    // A press released outside the button sends nothing.
    auto* newButton = startup().leftView()->sectionButtons()[0];
    QTest::mousePress(newButton, Qt::LeftButton, {}, newButton->rect().center());
    QTest::mouseRelease(newButton, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(sections().frontSection(), sections().recentDocumentsSection());

    // The typography button is live: a click shows the assistant's first page.
    auto* typographyButton = startup().leftView()->sectionButtons()[2];
    EXPECT_TRUE(typographyButton->isEnabled());
    click(typographyButton, typographyButton->rect().center());
    EXPECT_EQ(sections().frontSection(), sections().sections()[2]);
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey(kFrontKey), 2);
    auto* assistant = dynamic_cast<StartupWindowControllerTypographySuggestionsSectionContainerView*>(sections().frontSectionView());
    ASSERT_TRUE(assistant && assistant->mainView());
    EXPECT_TRUE(assistant->mainView()->frontView());
    click(recentButton, recentButton->rect().center());
    EXPECT_EQ(sections().frontSection(), sections().recentDocumentsSection());
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey(kFrontKey), 7);

    startup().hide();
    sections().setFrontSection(sections().sections()[0]);
    platform::UserDefaults::standard().setIntegerForKey(7, kFrontKey);
    startup().show();
    EXPECT_EQ(sections().frontSection(), sections().recentDocumentsSection());
}

// Generate and User Guide have nothing behind them in this build: they are shown disabled and
// a click on them does nothing, while Vectorize, New Document and Open stay enabled.
TEST_F(StartupWindow, EveryCommandOfTheStartupWindowIsLive)
{
    startup().show();
    pump();
    const auto& assistants = startup().leftView()->otherButtons();
    ASSERT_EQ(assistants.size(), 2u);
    // Their sheets are clicked through in ContentGenerationSheetTests.cpp and VectorizationSheetTests.cpp.
    EXPECT_TRUE(assistants[0]->isEnabled()) << "Generate Image";
    EXPECT_TRUE(assistants[1]->isEnabled()) << "Vectorize Image";
    QWidget* window = startup().window();
    for (const char* name : {"newDocument", "openDocument", "openUserGuide", "quit"}) {
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    pump();
    EXPECT_TRUE(MyDocumentController::sharedDocumentController().documents().empty());
    EXPECT_TRUE(startup().isVisible()) << "the window stays, on the pane it showed";
}

// Vectorize Image itself: VectorizationSheetTests.cpp.

TEST_F(StartupWindow, AWindowWiderThanTheScreenIsNarrowedAndCentred)
{
    struct Case {
        int window, screen, expected;
    };
    for (const Case c : {Case{1000, 1280, 1000}, Case{1248, 1280, 1248}, Case{1249, 1280, 1248}, Case{3000, 1280, 1248}})
        EXPECT_EQ(StartupWindowController::widthFittingScreen(c.window, c.screen), c.expected) << c.window;

    startup().show();
    QMainWindow& window = *startup().window();
    const QRect screen = window.screen()->availableGeometry();
    startup().hide();
    window.resize(screen.width() + 200, 500);
    startup().show();
    EXPECT_EQ(window.width(), screen.width() - 32);
    EXPECT_EQ(window.height(), 500);
    EXPECT_NEAR(window.geometry().center().x(), screen.center().x(), 1);
    window.resize(1100, 720);
}

TEST_F(StartupWindow, QuittingAsksOnlyWhileTheTypographySectionIsInFront)
{
    startup().show();
    auto* quit = startup().window()->findChild<QPushButton*>("quit");
    ASSERT_NE(quit, nullptr);

    sections().setFrontSection(sections().sections()[2]);
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn}); // Cancel
    QTest::mouseClick(quit, Qt::LeftButton);
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back().buttons.size(), 2u);
    EXPECT_EQ(m_quitRequests, 0);

    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    QTest::mouseClick(quit, Qt::LeftButton);
    pump();
    EXPECT_EQ(m_quitRequests, 1);

    sections().setFrontSection(sections().sections()[1]);
    QTest::mouseClick(quit, Qt::LeftButton);
    pump();
    EXPECT_EQ(alerts().size(), 2u); // no new question
    EXPECT_EQ(m_quitRequests, 2);
}

TEST_F(StartupWindow, SamplesAreListedInNaturalOrderAndBrokenOnesShowNoThumbnail)
{
    const std::string samples = pathInFolder("Samples");
    std::filesystem::create_directories(samples);
    for (const char* name : {"Sample 10.mondrel", "Sample 2.mondrel", "sample 1.mondrel"})
        writeDocument(samples + "/" + name);
    writeBytes(samples + "/Notes.txt", {'h', 'i'});
    writeBytes(samples + "/Broken.mondrel", {'n', 'o', 't', ' ', 'a', ' ', 'd', 'o', 'c'});
    StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting(samples);
    StartupWindowControllerSectionsContainerView view;
    EXPECT_EQ(sampleNames(view),
              (std::vector<std::string>{"Broken.mondrel", "sample 1.mondrel", "Sample 2.mondrel", "Sample 10.mondrel"}));

    view.resize(800, 600);
    view.setFrontSection(view.samplesSection());
    view.frontSectionView()->startQueryingImages();
    waitForThumbnails(*view.samplesSection());
    const auto& entries = view.samplesSection()->subSections().front()->documents();
    EXPECT_FALSE(entries[0]->hasThumbnailImage());
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_TRUE(entries[i]->hasThumbnailImage()) << i;

    // No samples folder at all: an empty section, nothing else.
    StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting(pathInFolder("missing"));
    StartupWindowControllerSectionsContainerView empty;
    EXPECT_TRUE(sampleNames(empty).empty());
}

TEST_F(StartupWindow, OpeningASampleGivesAnUntitledDocumentAndLeavesNoFileBehind)
{
    const std::string samples = pathInFolder("Samples");
    std::filesystem::create_directories(samples);
    writeDocument(samples + "/Two Pages.mondrel", 2);
    StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting(samples);
    StartupWindowControllerSectionsContainerView view;
    const auto temporaryBefore = platform::FileSystem::contentsOfDirectory(MNDocument::urlToTemporaryDirectory());
    bool finished = false;
    view.samplesSection()->subSections().front()->documents().front()->openWithCompletionHandler([&] { finished = true; });
    pump(0.05);
    EXPECT_TRUE(finished);
    auto& controller = MyDocumentController::sharedDocumentController();
    ASSERT_EQ(controller.documents().size(), 1u);
    const auto& document = controller.documents().front();
    EXPECT_FALSE(document->fileURL().has_value());
    EXPECT_EQ(document->document()->objectsContainers().size(), 2u);
    EXPECT_TRUE(controller.recentDocumentURLs().empty());
    const auto temporaryAfter = platform::FileSystem::contentsOfDirectory(MNDocument::urlToTemporaryDirectory());
    EXPECT_EQ(temporaryBefore ? temporaryBefore->size() : 0u, temporaryAfter ? temporaryAfter->size() : 0u);
    EXPECT_TRUE(bool(platform::FileSystem::readFile(samples + "/Two Pages.mondrel"))); // untouched
}

TEST_F(StartupWindow, RecentEntriesKeepTheirPlaceAndVanishedFilesLeave)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    for (const char* name : {"A.mondrel", "B.mondrel", "C.mondrel"})
        writeDocument(pathInFolder(name));
    writeBytes(pathInFolder("Picture.png"), {1, 2, 3});
    controller.noteNewRecentDocumentURL(pathInFolder("A.mondrel"));
    controller.noteNewRecentDocumentURL(pathInFolder("B.mondrel"));
    controller.noteNewRecentDocumentURL(pathInFolder("Picture.png"));
    StartupWindowControllerSectionsContainerView view;
    auto paths = [&] {
        std::vector<std::string> names;
        for (const auto& entry : view.recentDocumentsSection()->subSections().front()->documents())
            names.push_back(platform::FileSystem::lastPathComponent(
                static_cast<StartupWindowControllerSectionRecentDocument&>(*entry).path()));
        return names;
    };
    ASSERT_EQ(paths(), (std::vector<std::string>{"B.mondrel", "A.mondrel"}));
    const auto firstEntry = view.recentDocumentsSection()->subSections().front()->documents().front();

    controller.noteNewRecentDocumentURL(pathInFolder("A.mondrel")); // reopened: moves up in the list
    controller.noteNewRecentDocumentURL(pathInFolder("C.mondrel"));
    view.updateRecentDocumentsSection();
    EXPECT_EQ(paths(), (std::vector<std::string>{"B.mondrel", "A.mondrel", "C.mondrel"}));
    EXPECT_EQ(view.recentDocumentsSection()->subSections().front()->documents().front(), firstEntry);

    std::filesystem::remove(pathInFolder("B.mondrel"));
    view.updateRecentDocumentsSection();
    EXPECT_EQ(paths(), (std::vector<std::string>{"A.mondrel", "C.mondrel"}));
}

TEST_F(StartupWindow, ALandscapeSizeGivesALandscapeDocumentWithNothingToUndo)
{
    std::optional<platform::ValueDictionary> landscape;
    for (const auto& value : MNObjectsContainer::allSizeSuggestionDictionaries())
        if (const auto* dictionary = value.asDictionary(); dictionary && dictionary->count("isLandscape") &&
                                                          dictionary->at("isLandscape").boolValue() && !landscape)
            landscape = *dictionary;
    ASSERT_TRUE(landscape.has_value());
    StartupWindowControllerSectionSizeSuggestionDocument entry(*landscape);
    bool finished = false;
    entry.openWithCompletionHandler([&] { finished = true; });
    pump(0.3);
    EXPECT_TRUE(finished);
    auto& controller = MyDocumentController::sharedDocumentController();
    ASSERT_EQ(controller.documents().size(), 1u);
    const auto& document = controller.documents().front();
    EXPECT_TRUE(document->printOrientationIsLandscape());
    const auto canvas = document->document()->primaryObjectsContainer();
    EXPECT_EQ(canvas->size().width, landscape->at("width").doubleValue());
    EXPECT_EQ(canvas->size().height, landscape->at("height").doubleValue());
    EXPECT_FALSE(document->undoManager() && document->undoManager()->canUndo());
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(StartupWindow, TilesAreLaidOutInCentredColumnsOfAtLeastOne)
{
    struct Case {
        int width;
        std::size_t tiles;
        int columns, margin, height;
    };
    const Case cases[] = {
        {404, 5, 2, 32, 390}, {300, 3, 1, 65, 390}, {404, 0, 2, 32, 0}, {744, 7, 4, 32, 260},
        {100, 2, 1, -35, 260}, // narrower than one tile: one per row, no division by zero
        {0, 1, 1, -85, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(StartupWindowControllerSubSectionView::columnsForWidth(c.width), c.columns);
        EXPECT_EQ(StartupWindowControllerSubSectionView::leftMarginForWidth(c.width), c.margin);
        EXPECT_EQ(StartupWindowControllerSubSectionView::requiredHeightForWidth(c.width, c.tiles), c.height);
    }

    auto subSection = std::make_shared<StartupWindowControllerSubSection>(QString("Sizes"));
    for (int i = 0; i < 5; ++i)
        subSection->addDocument(std::make_shared<StartupWindowControllerSectionSampleDocument>("/nowhere.mondrel"));
    StartupWindowControllerSubSectionView view(subSection, nullptr);
    view.resize(404, 390);
    view.buildSubviews();
    view.alignSubviews();
    ASSERT_EQ(view.documentViews().size(), 5u);
    EXPECT_EQ(view.documentViews()[0]->geometry(), QRect(32, 0, 170, 130));
    EXPECT_EQ(view.documentViews()[1]->geometry(), QRect(202, 0, 170, 130));
    EXPECT_EQ(view.documentViews()[4]->geometry(), QRect(32, 260, 170, 130));
}

TEST_F(StartupWindow, AnEmptyRecentSectionShowsItsPlaceholder)
{
    StartupWindowControllerSectionsContainerView view;
    view.resize(700, 500);
    view.setFrontSection(view.recentDocumentsSection());
    auto* section = dynamic_cast<StartupWindowControllerSectionContainerView*>(view.frontSectionView());
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->showsPlaceholder());
    writeDocument(pathInFolder("Now.mondrel"));
    MyDocumentController::sharedDocumentController().noteNewRecentDocumentURL(pathInFolder("Now.mondrel"));
    view.updateRecentDocumentsSection();
    EXPECT_FALSE(section->showsPlaceholder());
    ASSERT_EQ(section->subSectionViews().size(), 1u);
    EXPECT_EQ(section->subSectionViews().front()->documentViews().size(), 1u);
}

TEST_F(StartupWindow, ATileOpensOnlyWhenReleasedOnItsThumbnail)
{
    const std::string samples = pathInFolder("Samples");
    std::filesystem::create_directories(samples);
    writeDocument(samples + "/One.mondrel");
    StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting(samples);
    StartupWindowControllerSectionsContainerView view;
    view.resize(700, 500);
    view.setFrontSection(view.samplesSection());
    view.show();
    view.frontSectionView()->startQueryingImages();
    waitForThumbnails(*view.samplesSection());
    auto* section = dynamic_cast<StartupWindowControllerSectionContainerView*>(view.frontSectionView());
    ASSERT_NE(section, nullptr);
    auto* tile = section->subSectionViews().front()->documentViews().front();
    ASSERT_FALSE(tile->rectForImage().isEmpty());
    auto& controller = MyDocumentController::sharedDocumentController();

    QTest::mousePress(tile, Qt::LeftButton, {}, tile->rectForImage().center());
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(1, 1)); // the tile's margin
    pump(0.05);
    EXPECT_TRUE(controller.documents().empty());

    QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->rectForImage().center()); // no press: nothing
    pump(0.05);
    EXPECT_TRUE(controller.documents().empty());

    click(tile, tile->rectForImage().center());
    pump(0.05);
    EXPECT_EQ(controller.documents().size(), 1u);
}

TEST_F(StartupWindow, ShowsTheApplicationSamplesWithThumbnails)
{
    startup().show();
    EXPECT_EQ(sections().frontSection(), sections().samplesSection());
    const auto& samples = sections().samplesSection()->subSections().front()->documents();
    ASSERT_GE(samples.size(), 3u); // the samples that ship with the application
    sections().frontSectionView()->startQueryingImages();
    waitForThumbnails(*sections().samplesSection());
    for (const auto& entry : samples)
        EXPECT_TRUE(entry->hasThumbnailImage());
}

// Pictures of the window a person looks at: every section, the icon and title in flight and
// settled. They go to MONDREL_TEST_PICTURES when it is set (run under xvfb-run with
// QT_QPA_PLATFORM=xcb, and again with QT_SCALE_FACTOR=2), else to the test's folder.
TEST_F(StartupWindow, PicturesOfEverySectionWithTheIconAndTitleInFlightAndSettled)
{
    startup().hide();
    pump(0.05);
    startup().show();
    // Held at once: a loaded machine could otherwise let the flight end before it is looked at.
    auto* icon = startup().leftView()->appIconShowcaseView();
    auto* title = startup().leftView()->appTitleShowcaseView();
    ASSERT_NE(icon->orderInAnimation(), nullptr) << "showing the window plays the icon in";
    ASSERT_NE(title->orderInAnimation(), nullptr) << "showing the window plays the title in";
    icon->orderInAnimation()->pause();
    title->orderInAnimation()->pause();
    const char* directory = mondrel::test::keptPicturesFolder();
    const std::string into = directory ? std::string(directory) : folder();
    const int scale = int(std::lround(startup().window()->devicePixelRatioF()));
    auto save = [&](const std::string& name) {
        const std::string path = into + "/startup-" + name + "@" + std::to_string(scale) + "x.png";
        EXPECT_TRUE(startup().window()->grab().save(QString::fromStdString(path))) << path;
    };
    const std::pair<double, const char*> moments[] = {{2.2, "flight"}, {100, "settled"}};
    for (const auto& [seconds, moment] : moments) {
        for (QVariantAnimation* animation : {icon->orderInAnimation(), title->orderInAnimation()})
            if (animation)
                animation->setCurrentTime(std::min(animation->duration(), int(seconds * 1000)));
        for (const auto& section : sections().sections()) {
            if (!section->isAvailable())
                continue; // its button is disabled: no person gets there
            sections().setFrontSection(section);
            if (auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(sections().frontSectionView())) {
                view->startQueryingImages();
                waitForThumbnails(*view->section());
            }
            pump(0.5); // the tiles' own order-in
            const QString name = section->title().toLower().replace(' ', '-');
            save(std::string(moment) + "-" + name.toStdString());
        }
    }
}

// The size grid: one heading per group, no text cut inside the previews, and the grid ends above
// the window's buttons even when scrolled to its end.
TEST_F(StartupWindow, SizeGridHasOneHeadingPerGroupAndEndsAboveTheButtons)
{
    startup().show();
    sections().setFrontSection(sections().newDocumentsSection());
    auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(sections().frontSectionView());
    ASSERT_NE(view, nullptr);
    QWidget* window = startup().window();
    QWidget* bar = startup().bottomBar();
    const int barTop = bar->mapTo(window, QPoint(0, 0)).y();
    for (auto* button : bar->findChildren<QPushButton*>())
        EXPECT_GE(button->mapTo(window, QPoint(0, 0)).y(), barTop);
    QWidget* viewport = view->scrollView()->viewport();
    EXPECT_LE(viewport->mapTo(window, QPoint(0, viewport->height())).y(), barTop);
    // Scrolled to the end, the last row of tiles is whole and above the buttons.
    view->scrollView()->verticalScrollBar()->setValue(view->scrollView()->verticalScrollBar()->maximum());
    pump(0.05);
    const auto* lastGroup = view->subSectionViews().back();
    const auto* lastTile = lastGroup->documentViews().back();
    const int lastBottom = lastTile->mapTo(window, QPoint(0, lastTile->height())).y();
    EXPECT_LE(lastBottom, viewport->mapTo(window, QPoint(0, viewport->height())).y());
    EXPECT_LE(lastBottom, barTop);

    // Each group's heading, written upwards in the left margin, appears once however many rows
    // the group has: one run of ink down the heading's column.
    int groupsOfManyRows = 0;
    for (auto* group : view->subSectionViews()) {
        if (group->subSection()->title().isEmpty())
            continue;
        SCOPED_TRACE(group->subSection()->title().toStdString());
        groupsOfManyRows += group->height() > 130 ? 1 : 0;
        const QImage picture = group->grab().toImage();
        const double r = picture.devicePixelRatio();
        int runs = 0, gap = 1000;
        for (int y = 0; y < picture.height(); ++y) {
            bool ink = false;
            const QColor background = picture.pixelColor(int(2 * r), y);
            for (int x = int(10 * r); x < int(30 * r) && !ink; ++x) {
                const QColor c = picture.pixelColor(x, y);
                ink = std::abs(c.lightness() - background.lightness()) > 25;
            }
            if (ink) {
                if (gap > 20 * r)
                    ++runs;
                gap = 0;
            } else {
                ++gap;
            }
        }
        EXPECT_EQ(runs, 1);
    }
    EXPECT_GT(groupsOfManyRows, 0) << "no group spans rows at this width";
}

// Samples and recent documents are named under their pictures: the caption is the file's name,
// fits its line and never covers the thumbnail; a file that gives no picture still shows its name.
TEST_F(StartupWindow, TilesNameTheirFilesUnderTheirThumbnails)
{
    writeDocument(pathInFolder("Quarterly Report.mondrel"));
    writeBytes(pathInFolder("Broken Badge.mondrel"), {0x62, 0x70, 0x6c, 0x69, 0x73, 0x74});
    auto& controller = MyDocumentController::sharedDocumentController();
    controller.noteNewRecentDocumentURL(pathInFolder("Quarterly Report.mondrel"));
    controller.noteNewRecentDocumentURL(pathInFolder("Broken Badge.mondrel"));
    startup().show();
    std::vector<std::pair<std::string, bool>> seen; // name, has a thumbnail
    for (const auto& section : {sections().samplesSection(), sections().recentDocumentsSection()}) {
        sections().setFrontSection(section);
        auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(sections().frontSectionView());
        ASSERT_NE(view, nullptr);
        view->startQueryingImages();
        waitForThumbnails(*section);
        pump(0.5);
        for (auto* group : view->subSectionViews())
            for (auto* tile : group->documentViews()) {
                const QRect caption = tile->captionRect();
                const QRect image = tile->rectForImage();
                SCOPED_TRACE(tile->shownCaption().toStdString());
                ASSERT_FALSE(caption.isEmpty());
                EXPECT_TRUE(tile->rect().contains(caption));
                if (!image.isEmpty()) {
                    EXPECT_LE(image.bottom(), caption.top()) << "the caption covers the thumbnail";
                }
                EXPECT_LE(QFontMetrics(tile->font()).boundingRect(tile->shownCaption()).height(), caption.height() + 4);
                seen.emplace_back(tile->shownCaption().toStdString(), !image.isEmpty());
            }
    }
    auto has = [&](const std::string& name, bool picture) {
        return std::find(seen.begin(), seen.end(), std::make_pair(name, picture)) != seen.end();
    };
    EXPECT_TRUE(has("Sample 1 Shapes", true));
    EXPECT_TRUE(has("Sample 10 Stars", true));
    EXPECT_TRUE(has("Quarterly Report", true));
    EXPECT_TRUE(has("Broken Badge", false));
}

TEST_F(StartupWindow, SectionAndAssistantButtonsShowTheirOwnIconsInTheAccentColour)
{
    startup().show();
    std::vector<StartupWindowControllerLeftBarButtonView*> buttons;
    for (auto* button : startup().leftView()->sectionButtons())
        buttons.push_back(button);
    for (auto* button : startup().leftView()->otherButtons())
        buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 10u) << "eight sections (four of them preset categories) and two assistants";
    const platform::Color accent = MNAppearanceHelper::sharedAppearanceHelper()->accentColor();
    const QColor accentColour = QColor::fromRgbF(float(accent.components[0]), float(accent.components[1]),
                                                 float(accent.components[2]));
    std::vector<QImage> icons;
    for (auto* button : buttons) {
        SCOPED_TRACE(button->title().toStdString());
        const QImage icon = button->shownIcon().toImage();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(32, 32));
        int opaque = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                if (c.alpha() != 255)
                    continue;
                ++opaque;
                EXPECT_EQ(c.rgb(), accentColour.rgb());
            }
        EXPECT_GT(opaque, 20) << "an empty icon";
        for (const QImage& other : icons)
            EXPECT_NE(icon, other) << "two buttons share an icon";
        icons.push_back(icon);
    }
}

TEST_F(StartupWindow, NewerAndBrokenDocumentsShowNoThumbnailAndAlertOnlyWhenOpened)
{
    auto newer = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    newer->setDocumentVersion(41);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(newer)), true);
    ASSERT_TRUE(bytes);
    const std::string samples = pathInFolder("Samples");
    std::filesystem::create_directories(samples);
    writeBytes(samples + "/Newer.mondrel", std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    writeBytes(pathInFolder("Recent Newer.mondrel"), std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    writeBytes(pathInFolder("Recent Broken.mondrel"), {0x62, 0x70, 0x6c, 0x69, 0x73, 0x74});
    auto& controller = MyDocumentController::sharedDocumentController();
    controller.noteNewRecentDocumentURL(pathInFolder("Recent Newer.mondrel"));
    controller.noteNewRecentDocumentURL(pathInFolder("Recent Broken.mondrel"));
    StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting(samples);
    StartupWindowControllerSectionsContainerView view;
    view.resize(700, 500);
    for (const auto& section : {view.samplesSection(), view.recentDocumentsSection()}) {
        view.setFrontSection(section);
        view.frontSectionView()->startQueryingImages();
        waitForThumbnails(*section);
        ASSERT_FALSE(section->subSections().front()->documents().empty());
        for (const auto& entry : section->subSections().front()->documents())
            EXPECT_FALSE(entry->hasThumbnailImage());
    }
    EXPECT_TRUE(alerts().empty()); // listing and rendering say nothing

    view.samplesSection()->subSections().front()->documents().front()->openWithCompletionHandler([] {});
    pump(0.05);
    EXPECT_TRUE(controller.documents().empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText.rfind("This Mondrel Document has been created with a newer version.", 0), 0u);
}

TEST_F(StartupWindow, OnlyRecentTilesHaveAMenu)
{
    writeDocument(pathInFolder("Menu.mondrel"));
    StartupWindowControllerSectionRecentDocument recent(pathInFolder("Menu.mondrel"));
    QWidget parent;
    QMenu* menu = recent.contextualMenu(&parent);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1u);
    EXPECT_EQ(menu->actions().front()->objectName(), "revealInFinder");
    StartupWindowControllerSectionSampleDocument sample(pathInFolder("Menu.mondrel"));
    EXPECT_EQ(sample.contextualMenu(&parent), nullptr);
}

TEST_F(StartupWindow, TheRefreshTimerLivesWhileTheWindowIsOpen)
{
    startup().show();
    EXPECT_TRUE(startup().hasRefreshTimer());
    startup().hide();
    EXPECT_FALSE(startup().hasRefreshTimer());
    startup().show();
    EXPECT_TRUE(startup().hasRefreshTimer());
    startup().window()->close(); // closed by the user
    EXPECT_FALSE(startup().hasRefreshTimer());
    pump(0.05);
}

TEST_F(StartupWindow, HoveringTheThumbnailGrowsItAndTheMarginDoesNothing)
{
    const std::string samples = pathInFolder("Samples");
    std::filesystem::create_directories(samples);
    writeDocument(samples + "/Hover.mondrel");
    StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting(samples);
    StartupWindowControllerSectionsContainerView view;
    view.resize(700, 500);
    view.setFrontSection(view.samplesSection());
    view.show();
    view.frontSectionView()->startQueryingImages();
    waitForThumbnails(*view.samplesSection());
    auto* section = dynamic_cast<StartupWindowControllerSectionContainerView*>(view.frontSectionView());
    ASSERT_NE(section, nullptr);
    auto* tile = section->subSectionViews().front()->documentViews().front();
    ASSERT_FALSE(tile->rectForImage().isEmpty());
    pump(0.5); // the order-in animation ends

    auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, tile->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &event);
    };
    move(QPoint(2, 2)); // the margin
    EXPECT_FALSE(tile->mouseIsInsideImageRect());
    EXPECT_DOUBLE_EQ(tile->contentScale(), 1.0);
    move(tile->rectForImage().center());
    EXPECT_TRUE(tile->mouseIsInsideImageRect());
    pump(1.2);
    EXPECT_NEAR(tile->contentScale(), 1.1, 0.001);
    move(QPoint(2, 2));
    EXPECT_FALSE(tile->mouseIsInsideImageRect());
    pump(0.5);
    EXPECT_NEAR(tile->contentScale(), 1.0, 0.001);
}

namespace {

// An entry whose thumbnail takes a while, telling when a worker is inside it.
class SlowThumbnailEntry : public StartupWindowControllerSectionBaseDocument {
public:
    explicit SlowThumbnailEntry(std::shared_ptr<std::atomic<int>> rendering) : m_rendering(std::move(rendering)) {}
    void generateThumbnailWithSizeAndContentsScale(QSize size, double) override
    {
        m_started = true;
        ++*m_rendering;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        setThumbnail(image);
        --*m_rendering;
    }
    void openWithCompletionHandler(std::function<void()> completion) override
    {
        if (completion)
            completion();
    }
    bool started() const { return m_started; }

private:
    std::shared_ptr<std::atomic<int>> m_rendering;
    std::atomic<bool> m_started{false};
};

bool waitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

} // namespace

// A worker still drawing a thumbnail while the application exits dies with it: whoever ends a
// section's life (dropping it, or closing the window) waits for the entry being rendered.
TEST_F(StartupWindow, NoThumbnailIsStillRenderingOnceItsSectionOrWindowIsGone)
{
    enum class Ending { SectionDropped, WindowClosed };
    for (const Ending ending : {Ending::SectionDropped, Ending::WindowClosed}) {
        SCOPED_TRACE(ending == Ending::SectionDropped ? "section dropped" : "window closed");
        auto rendering = std::make_shared<std::atomic<int>>(0);
        auto entry = std::make_shared<SlowThumbnailEntry>(rendering);
        if (ending == Ending::SectionDropped) {
            auto subSection = std::make_shared<StartupWindowControllerSubSection>();
            subSection->addDocument(entry);
            auto section = std::make_shared<StartupWindowControllerSection>(QString("Slow"), QIcon());
            section->addSubSection(subSection);
            section->startQueryingImages([] {});
            ASSERT_TRUE(waitUntil([&] { return entry->started(); }));
            section.reset();
        } else {
            startup().show();
            auto& recent = *sections().recentDocumentsSection();
            ASSERT_FALSE(recent.subSections().empty());
            recent.subSections().front()->addDocument(entry);
            recent.startQueryingImages([] {});
            const bool started = waitUntil([&] { return entry->started(); });
            startup().hide();
            EXPECT_FALSE(recent.isQueryingThumbnails());
            recent.subSections().front()->removeDocument(entry);
            ASSERT_TRUE(started);
        }
        EXPECT_EQ(rendering->load(), 0);
        EXPECT_TRUE(entry->hasThumbnailImage());
        pump(0.05);
    }
}

// Entries a closing window never started are left without a thumbnail, and the next pass
// renders them.
TEST_F(StartupWindow, ThumbnailsSkippedByAClosingWindowAreRenderedByTheNextPass)
{
    auto rendering = std::make_shared<std::atomic<int>>(0);
    auto subSection = std::make_shared<StartupWindowControllerSubSection>();
    // More entries than the pool has workers, so some are still waiting when the window closes.
    const int count = int(std::max(2u, std::thread::hardware_concurrency())) + 2;
    std::vector<std::shared_ptr<SlowThumbnailEntry>> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(std::make_shared<SlowThumbnailEntry>(rendering));
        subSection->addDocument(entries.back());
    }
    StartupWindowControllerSection section(QString("Slow"), QIcon());
    section.addSubSection(subSection);
    section.startQueryingImages([] {});
    ASSERT_TRUE(waitUntil([&] { return entries.front()->started(); }));
    section.cancelQueryingImagesAndWait();
    EXPECT_EQ(rendering->load(), 0);
    EXPECT_FALSE(section.isQueryingThumbnails());
    const auto missing = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e->hasThumbnailImage(); });
    EXPECT_GT(missing, 0);

    section.startQueryingImages([] {});
    EXPECT_TRUE(waitUntil([&] { return !section.isQueryingThumbnails(); }));
    for (const auto& entry : entries)
        EXPECT_TRUE(entry->hasThumbnailImage());
    pump(0.05);
}
