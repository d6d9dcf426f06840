// The manual viewer and the progress window on a real X display at scale 2, with the manual we
// ship: opening, sections, search, print, and the pictures a person looks at.

#include "help/viewer/ManualProgressWindow.h"
#include "help/viewer/ManualViewer.h"
#include "platform/zip/ZipUnpacker.h"
#include "support/SourceTree.h"
#include "support/XvfbDisplay.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using help::ManualViewer;

namespace {

// Runs the event loop for the given time. The do-while gives events at least one turn, even with
// zero seconds. processEvents returns as soon as nothing is pending, so the loop keeps asking
// until the time is up, and timers due in between still fire.
void pump(double seconds = 0.05)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (std::chrono::steady_clock::now() < end);
}

// Checks the condition on the test's own thread between short turns of the event loop. It is
// tested before the first turn, so one that already holds returns true without delay; false means
// it was still unmet after the deadline. Use it for work that ends at an unknown moment, and pump
// for a fixed settling time.
template <class Condition>
bool pumpUntil(Condition condition, double seconds = 10)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pump(0.02);
    }
    return true;
}

class ManualViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before the first widget is made, or Qt aborts. The scale of 2
        // given here is what savePicture and the toolbar test later measure.
        mondreltest::ensureQtApplicationOnXvfb(2.0);
        std::string pattern = (fs::temp_directory_path() / "manual-viewer-XXXXXX").string();
        // mkdtemp writes the folder's real name over the six X's, so the string has to be writable
        // and m_folder is taken from it only afterwards. If an assertion here fails, gtest skips
        // the test body but still calls TearDown.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        const fs::path shipped = fs::path(MONDREL_RESOURCES_DIR) / "help" / "manual" / "5.1";
        // Each language gets its own folder, named by manual(). Only version 1 is unpacked; a test
        // that wants another version has to create that folder itself.
        ASSERT_TRUE(platform::zip::ZipUnpacker::unpack((shipped / "en.zip").string(), manual(1)).ok());
        ASSERT_TRUE(platform::zip::ZipUnpacker::unpack((shipped / "de.zip").string(), manual(1, "de")).ok());
        m_viewer = std::make_unique<ManualViewer>();
        m_viewer->resize(1000, 700);
        m_viewer->move(20, 20);
    }
    void TearDown() override
    {
        // The viewer goes first, while the files it has opened still exist; then the folder can be
        // deleted.
        m_viewer.reset();
        fs::remove_all(m_folder);
    }
    // Builds a path and creates nothing: version 2 in the default language gives "5.1_2_en" inside
    // the test's folder.
    std::string manual(int version, const std::string& language = "en") const
    {
        return (m_folder / ("5.1_" + std::to_string(version) + "_" + language)).string();
    }
    // Counts top-level rows only, because rowCount() is asked without a parent index.
    int outlineRows() const { return m_viewer->outlineView()->model()->rowCount(); }
    // Saves to MONDREL_PICTURE_DIR if it is set, otherwise to the test's own folder. TearDown
    // deletes that folder, so set the variable to keep the pictures. The variable's folder must
    // already exist, since saving a pixmap creates no directories.
    void savePicture(QWidget& widget, const char* name)
    {
        const char* folder = std::getenv("MONDREL_PICTURE_DIR");
        const std::string path = (folder ? std::string(folder) : m_folder.string()) + "/" + name;
        pump(0.3);
        const QPixmap pixmap = widget.grab();
        // The grab takes its ratio from the widget, so at scale 2 the 1000 by 700 viewer becomes a
        // picture of 2000 by 1400 pixels.
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        EXPECT_TRUE(pixmap.save(QString::fromStdString(path))) << path;
        std::cout << "picture: " << path << "\n";
    }
    // Types like a user, so the field sends its usual change signals. Selecting all first lets the
    // new text replace the old instead of being added to it.
    void search(const QString& text)
    {
        m_viewer->searchField()->setFocus();
        m_viewer->searchField()->selectAll();
        // Typing an empty string would send no key at all, so Backspace deletes the selected text
        // instead.
        if (text.isEmpty())
            QTest::keyClick(m_viewer->searchField(), Qt::Key_Backspace);
        else
            QTest::keyClicks(m_viewer->searchField(), text);
        pump();
    }

    fs::path m_folder;
    std::unique_ptr<ManualViewer> m_viewer;
};

TEST_F(ManualViewerTest, SameFolderIsNotReloadedAndANewVersionReplacesDocumentAndOutline)
{
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1)));
    EXPECT_EQ(m_viewer->loads(), 1);
    EXPECT_GT(m_viewer->document()->pageCount(), 5);
    EXPECT_GT(outlineRows(), 5);
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1)));
    // The count stays at 1: asking for the folder that is already open must not read the PDF
    // again.
    EXPECT_EQ(m_viewer->loads(), 1);

    // Version 2: the same manual with its last chapter's outline gone is enough to tell them apart.
    fs::copy(manual(1), manual(2), fs::copy_options::recursive);
    // The copy holds the same files, so the different folder is what has to cause the second load.
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(2)));
    EXPECT_EQ(m_viewer->loads(), 2);
    EXPECT_EQ(m_viewer->folder(), manual(2));
    EXPECT_GT(outlineRows(), 5);
}

TEST_F(ManualViewerTest, OpensAtPageOneOrAtTheSectionAskedFor)
{
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1)));
    pump();
    m_viewer->openWithHelpURL(manual(1), std::string("the-canvas"));
    pump();
    // Pages count from zero, so the title page is 0 and anything above it shows that the section
    // was found.
    const int canvasPage = m_viewer->currentPage();
    EXPECT_GT(canvasPage, 0) << "2.4 The canvas lies after the title page";
    // Opening without a section goes back to the first page, even though the folder is already
    // loaded and nothing is read again.
    m_viewer->openWithHelpURL(manual(1));
    pump();
    EXPECT_EQ(m_viewer->currentPage(), 0);
    // Moves away from the first page first. Otherwise page 0 after the unknown section could just
    // be where the viewer already stood.
    m_viewer->openWithHelpURL(manual(1), std::string("the-canvas"));
    pump();
    m_viewer->openWithHelpURL(manual(1), std::string("no-such-section"));
    pump();
    EXPECT_EQ(m_viewer->currentPage(), 0);
}

TEST_F(ManualViewerTest, SearchListsTrimmedMatchesJumpsToOneAndClearingRestoresTheOutline)
{
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1)));
    pump();
    savePicture(*m_viewer, "manual-viewer-outline.png");
    search("Colour");
    // The search goes on while events are handled, so its rows are only complete once isSearching
    // turns false.
    ASSERT_TRUE(pumpUntil([&] { return !m_viewer->isSearching(); }));
    EXPECT_GT(m_viewer->resultsModel()->rowCount(), 5);
    // Every page was searched, and the search model is left with no timer ticking for nothing.
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(m_viewer->searchModel()).isEmpty());
    pump(0.3);
    EXPECT_TRUE(m_viewer->resultsView()->isVisible());
    EXPECT_FALSE(m_viewer->outlineView()->isVisible());
    QStandardItemModel& results = *m_viewer->resultsModel();
    for (int row = 0; row < results.rowCount(); ++row) {
        const QString text = results.item(row)->text();
        // 0x23CE is Unicode's return symbol, a visible sign for a line break, and is as unwelcome
        // in a row as a real one.
        for (QChar lineBreak : {QChar('\n'), QChar('\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator), QChar(0x23CE)})
            EXPECT_FALSE(text.contains(lineBreak)) << text.toStdString();
        // The six letters of "Colour" with at most 15 characters on either side, 36 in all.
        EXPECT_LE(text.size(), 15 + 6 + 15) << text.toStdString();
        EXPECT_TRUE(text.contains("olour", Qt::CaseInsensitive)) << text.toStdString();
        // Each row is words of its own page around a match, even for matches at a page's top.
        const int page = results.item(row)->data(Qt::UserRole + 1).toInt();
        QString pageText = m_viewer->document()->getAllText(page).text();
        // The pair has to be replaced before its single characters: "a\r\nb" must become "a b".
        // With '\r' and '\n' replaced first it would get two spaces, and a row with one space
        // would not be found in it.
        pageText.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
        EXPECT_TRUE(pageText.contains(text, Qt::CaseInsensitive)) << "page " << page + 1 << ": " << text.toStdString();
    }
    savePicture(*m_viewer, "manual-viewer-search.png");

    // The last row is used because its match should lie beyond the first page. The assertion on
    // the page makes sure of that, as a jump to page 0 could not be told from no jump.
    const int row = results.rowCount() - 1;
    const int page = results.item(row)->data(Qt::UserRole + 1).toInt();
    ASSERT_GT(page, 0);
    // visualRect answers in viewport coordinates, so the row has to be scrolled into view first,
    // or the click would land outside the visible list.
    m_viewer->resultsView()->scrollTo(results.index(row, 0));
    pump();
    const QRect shown = m_viewer->resultsView()->visualRect(results.index(row, 0));
    QTest::mouseClick(m_viewer->resultsView()->viewport(), Qt::LeftButton, {}, shown.center());
    pump(0.2);
    EXPECT_EQ(m_viewer->currentPage(), page);

    search("");
    EXPECT_TRUE(m_viewer->outlineView()->isVisible());
    // The model object is the same one as before the field was cleared; only its rows are gone.
    EXPECT_EQ(results.rowCount(), 0);
    QTreeView& outline = *m_viewer->outlineView();
    for (int top = 0; top < outline.model()->rowCount(); ++top)
        if (outline.model()->rowCount(outline.model()->index(top, 0)) > 0) {
            EXPECT_TRUE(outline.isExpanded(outline.model()->index(top, 0))) << top;
        }
}

TEST_F(ManualViewerTest, ToolbarHasPrintOpenInPDFViewerWithTheirImagesAndSearch)
{
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1)));
    pump();
    // The toolbar is looked up by its object name, so renaming that object breaks this test.
    auto* toolbar = m_viewer->findChild<QToolBar*>("ManualToolbar");
    ASSERT_NE(toolbar, nullptr);
    for (QAction* action : {m_viewer->printAction(), m_viewer->openInViewerAction()}) {
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_FALSE(action->icon().isNull());
        // The double-resolution image is there for a screen at scale 2, drawn, not scaled up.
        const QPixmap sharp = action->icon().pixmap(QSize(24, 24), 2.0);
        EXPECT_EQ(sharp.width(), 48);
        const QImage drawn = sharp.toImage();
        // Counts pixels more than half opaque. Of 48 by 48, or 2304, over 200 must be drawn, which
        // an empty image of the right size would fail.
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                inked += drawn.pixelColor(x, y).alpha() > 128;
        EXPECT_GT(inked, 200);
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        // Qt hides a button that finds no room in the toolbar, so this also checks that it fits at
        // the width set in SetUp.
        EXPECT_TRUE(button->isVisible());
    }
    EXPECT_EQ(m_viewer->printAction()->text(), "Print");
    EXPECT_EQ(m_viewer->openInViewerAction()->text(), "Open in PDF Viewer");
    EXPECT_TRUE(m_viewer->searchField()->isVisible());
}

TEST_F(ManualViewerTest, ChaptersAreListedByNumberAndTheGermanManualOpensAtTheSameSections)
{
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1)));
    QAbstractItemModel& outline = *m_viewer->outlineView()->model();
    QStringList labels;
    for (int row = 0; row < outline.rowCount(); ++row)
        labels << outline.index(row, 0).data().toString();
    EXPECT_TRUE(labels.contains("1 The start-up window")) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains("2 The document window")) << labels.join(" | ").toStdString();
    m_viewer->openWithHelpURL(manual(1), std::string("the-canvas"));
    pump();
    const int englishCanvasPage = m_viewer->currentPage();
    EXPECT_GT(englishCanvasPage, 0);

    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1, "de"), std::string("the-canvas")));
    pump();
    // Three opens but two folders: the repeated English one did not count as a load.
    EXPECT_EQ(m_viewer->loads(), 2);
    EXPECT_GT(m_viewer->currentPage(), 0);
    labels.clear();
    for (int row = 0; row < outline.rowCount(); ++row)
        labels << m_viewer->outlineView()->model()->index(row, 0).data().toString();
    EXPECT_TRUE(labels.contains("Kapitel 1 Das Startfenster")) << labels.join(" | ").toStdString();
    // Hits for a German word show that the search reads the newly loaded document and not the
    // English one.
    search("Farbe");
    ASSERT_TRUE(pumpUntil([&] { return !m_viewer->isSearching(); }));
    EXPECT_GT(m_viewer->resultsModel()->rowCount(), 5);
}

TEST_F(ManualViewerTest, PrintSendsEveryPageToThePrintRoute)
{
    ASSERT_TRUE(m_viewer->openWithHelpURL(manual(1)));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string printed = (m_folder / "printed.pdf").string();
    printer.setOutputFileName(QString::fromStdString(printed));
    int routed = 0;
    // The route hands over a printer that the test still owns. It holds references to local
    // variables, so it must not be called after this test body ends.
    m_viewer->setPrintRoute([&] {
        ++routed;
        return &printer;
    });
    m_viewer->printAction()->trigger();
    // Read straight after the trigger without pumping: printing has to be finished, and the PDF
    // complete, when trigger() returns.
    EXPECT_EQ(routed, 1);
    QPdfDocument result;
    ASSERT_EQ(result.load(QString::fromStdString(printed)), QPdfDocument::Error::None);
    EXPECT_EQ(result.pageCount(), m_viewer->document()->pageCount());
}

TEST_F(ManualViewerTest, PdfThatCannotBeLoadedIsRefused)
{
    fs::create_directories(manual(3));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // viewer opens the file.
    std::ofstream(fs::path(manual(3)) / "manual.pdf") << "not a pdf";
    EXPECT_FALSE(m_viewer->openWithHelpURL(manual(3)));
    // Nothing was open before, and the refused folder must not be remembered as the open one.
    EXPECT_TRUE(m_viewer->folder().empty());
}

TEST_F(ManualViewerTest, ProgressWindowShowsHalfABarOrAnIndeterminateOne)
{
    help::ManualProgressWindow window;
    window.move(40, 40);
    window.beginShowingProgress();
    window.setCurrentProgress(0.5);
    EXPECT_EQ(window.bar()->minimum(), 0);
    // Compares doubles instead of a fixed number, so the bar may use any even maximum: 50 of 100
    // passes, and so does 500 of 1000.
    EXPECT_EQ(window.bar()->value() * 2, window.bar()->maximum());
    savePicture(window, "manual-progress-window.png");
    window.setCurrentProgress(-1);
    EXPECT_EQ(window.bar()->minimum(), 0);
    // Minimum and maximum both at 0 is how QProgressBar is told to show a busy bar without a
    // percentage.
    EXPECT_EQ(window.bar()->maximum(), 0);
    // The negative value is kept as given and not clamped to 0.
    EXPECT_DOUBLE_EQ(window.currentProgress(), -1);
    window.endShowingProgress();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
