// The live preview: the real result of the selected job, its size in bytes, zoom and background
// that only redraw, one further rendering for any number of changes during a rendering, and the
// results of every kind shown as the user will get them.

#include "ExportSheetTestSupport.h"

#include "app/sheets/ExportSheetPreviewViewBitmapImageTypeView.h"
#include "app/sheets/ExportSheetPreviewViewPDFImageTypeView.h"
#include "app/sheets/ExportSheetPreviewViewSVGImageTypeView.h"
#include "platform/imageio/PdfDocument.h"
#include "tests/support/TestOutput.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

// Checks the preview beside the job settings by waiting for real renderings and looking at their
// pictures, sizes and counts. A change in the selected job starts a rendering on a worker, and its
// report arrives through the event loop, so the tests pump events until the current type view has
// settled. The counter of renderings tells a redraw from a new rendering. Other tests hold
// renderings back while the job is switched or the sheet is closed, or compare single pixels of
// PDF, layered and SVG results.
class ExportSheetPreviewTest : public ExportSheetTest {
protected:
    static ExportSheetPreviewViewBaseTypeView* typeView(ExportSheet& sheet) { return sheet.previewView()->currentTypeView(); }
    static bool renderingDone(ExportSheet& sheet)
    {
        auto* view = typeView(sheet);
        // A fresh view is neither rendering nor waiting, so without the count it would pass as
        // done before it had begun. The last condition covers a further rendering that has been
        // asked for but has not started.
        return view && view->numberOfRenderings() > 0 && !view->isRendering() && !view->reloadHasBeenCalledWhileExecuting();
    }
    // Where a person looks at the pictures: the folder named by MONDREL_TEST_PICTURES, else the
    // test's own folder.
    std::string screenshotPath(const std::string& name) const
    {
        const char* dir = mondrel::test::keptPicturesFolder();
        return (dir && *dir ? std::string(dir) : folder()) + "/" + name;
    }
};

TEST_F(ExportSheetPreviewTest, TheStoredZoomSelectsTheNearestZoomEntry)
{
    // A tag is the zoom in percent. 0.7 is 70 and lies closest to 75, while factors outside the
    // range end at its edges: 0.005 gives 10 and 100 gives 800.
    for (const auto& [factor, tag] : std::vector<std::pair<double, int>>{
             {1.5, 150}, {0.333, 33}, {1, 100}, {0.25, 25}, {0.005, 10}, {100, 800}, {0.7, 75}})
        EXPECT_EQ(ExportSheetPreviewView::zoomTagNearestToFactor(factor), tag) << factor;

    auto document = newDocument();
    auto job = pngJob();
    job->setPreviewZoomFactor(1.5);
    job->setPreviewBackgroundMode(3);
    // The job is stored before the sheet opens, since the zoom and background entries are set from
    // it at opening.
    storeJobs(*document, {job}, MNExportController::kModePNG);
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->previewView()->zoomPopupButton()->currentData().toInt(), 150);
    EXPECT_DOUBLE_EQ(sheet->previewView()->currentZoomLevel(), 1.5);
    EXPECT_EQ(sheet->previewView()->currentBackgroundMode(), 3);
    EXPECT_TRUE(sheet->previewView()->zoomPopupButton()->isEnabled());
}

TEST_F(ExportSheetPreviewTest, ThePreviewShowsTheRealFileAndItsSize)
{
    auto document = newDocument();
    addColouredShapes(*document);
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pumpUntil([&] { return renderingDone(*sheet); }));
    auto* bitmap = dynamic_cast<ExportSheetPreviewViewBitmapImageTypeView*>(typeView(*sheet));
    ASSERT_TRUE(bitmap);
    // The canvas is 400 x 300 points, and at scale 1 the file has one pixel per point.
    EXPECT_EQ(bitmap->loadedImage().size(), QSize(400, 300));
    // A negative progress stands for no progress being shown, so zero would still count as a
    // rendering in progress.
    EXPECT_LT(sheet->progressForPreview(), 0) << "the progress is hidden after the rendering";

    // The label shows the bytes of the same job written for real.
    const std::string path = pathInFolder("same.png");
    // The export runs on a copy, so that giving it a location does not change the sheet's own job
    // and with it the preview.
    auto job = std::dynamic_pointer_cast<MNBaseExportControllerJob>(sheet->jobListView()->currentSelectedJob()->copy());
    job->setUrlToFinallySaveTo(path);
    auto controller = MNExportController::create(document->document(), MNExportController::kModePNG);
    // The completion block writes to this local by reference, so the test must not leave before
    // the block has run. The wait below sees to that.
    bool done = false;
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock({job}, true, nullptr,
                                                                                      [&](const auto&) { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    QLabel* size = sheet->previewView()->fileSizeLabel();
    EXPECT_TRUE(size->isVisible());
    // The tool tip carries the exact number of bytes, so it can be compared with the size of the
    // written file.
    EXPECT_EQ(size->toolTip().toStdString(), std::to_string(std::filesystem::file_size(path)) + " bytes");

    // Switching the background to black redraws without rendering again.
    const auto renderings = typeView(*sheet)->numberOfRenderings();
    chooseInPopup(sheet->previewView()->backgroundModePopupButton(), 3);
    EXPECT_EQ(sheet->jobListView()->currentSelectedJob()->previewBackgroundMode(), 3);
    // A short pump gives an unwanted rendering time to start before the count is compared.
    pump(0.1);
    EXPECT_EQ(typeView(*sheet)->numberOfRenderings(), renderings);
    chooseInPopup(sheet->previewView()->zoomPopupButton(), 3);
    EXPECT_EQ(typeView(*sheet)->numberOfRenderings(), renderings);
    // Although nothing is rendered, the zoom is still stored in the job, so that it is there when
    // the sheet is opened again.
    EXPECT_DOUBLE_EQ(sheet->jobListView()->currentSelectedJob()->previewZoomFactor(), 0.5);

    // The job screen a person sees: settings beside the preview of coloured shapes.
    chooseInPopup(sheet->previewView()->zoomPopupButton(), 5);
    chooseInPopup(sheet->previewView()->backgroundModePopupButton(), 0);
    pump(0.1);
    const QImage shot = sheet->sheet()->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(screenshotPath("export-sheet-png-job.png"))));
}

TEST_F(ExportSheetPreviewTest, ChangesDuringARenderingGiveExactlyOneMoreRendering)
{
    auto document = newDocument();
    addColouredShapes(*document);
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pumpUntil([&] { return renderingDone(*sheet); }));
    auto* view = typeView(*sheet);
    // From this count the test expects exactly two more: one for the first digit and one for
    // everything typed while that ran.
    const auto before = view->numberOfRenderings();
    // Typing into the scale field: the first keystroke starts a rendering, the next ones
    // arrive while it runs (its report comes on the main queue, after them).
    auto* scale = findIn<QLineEdit>(sheet->jobConfigurationView(), "scaleTextField");
    scale->setFocus();
    scale->selectAll();
    // The whole text is selected, so a single Backspace empties the field.
    QTest::keyClick(scale, Qt::Key_Backspace);
    EXPECT_FALSE(view->isRendering()) << "an empty field changes nothing";
    QTest::keyClicks(scale, "2");
    // The rendering starts within the key event itself, without any pumping in between. The keys
    // that follow depend on it still being under way.
    ASSERT_TRUE(view->isRendering());
    QTest::keyClick(scale, Qt::Key_Backspace);
    QTest::keyClicks(scale, "3.5");
    // Four more keys have changed the field by now, yet no second rendering has started. They are
    // only remembered as a wish to render again.
    EXPECT_EQ(view->numberOfRenderings(), before + 1);
    ASSERT_TRUE(pumpUntil([&] { return renderingDone(*sheet); }));
    // The extra pump gives a surplus rendering time to show up, so the count below rules out a
    // third one too.
    pump(0.1);
    EXPECT_EQ(view->numberOfRenderings(), before + 2);
}

TEST_F(ExportSheetPreviewTest, SwitchingJobsOrClosingDuringARenderingIgnoresItsLateReport)
{
    auto document = newDocument();
    addColouredShapes(*document);
    storeJobs(*document, {pngJob(), pngJob()}, MNExportController::kModeBatch);
    auto sheet = openSheet(*document, "batchExport:");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pumpUntil([&] { return renderingDone(*sheet); }));
    auto* first = typeView(*sheet);
    // Changing the selected job starts a rendering on its view, which is still running when the
    // selection moves to the second job.
    sheet->jobListView()->currentJobs()[0]->setBackgroundColorMode(0);
    ASSERT_TRUE(first->isRendering());
    sheet->jobListView()->setCurrentSelectedJob(sheet->jobListView()->currentJobs()[1]);
    // Only the address is compared: the switch has put another view in place of the first, so the
    // old pointer must not be followed any more.
    EXPECT_NE(typeView(*sheet), first);
    ASSERT_TRUE(typeView(*sheet)->isRendering());
    click(sheet->exportCancelButton());
    EXPECT_FALSE(sheet->isOpen());
    // Both renderings may still report after the sheet has closed. The pause lets those reports
    // arrive, and they must neither raise an alert nor bring the progress back.
    pump(0.5);
    EXPECT_TRUE(alerts().empty());
    EXPECT_LT(sheet->progressForPreview(), 0);
}

// A rendering held on its worker: closing the sheet with Cancel, or quitting (which closes every
// document and its sheet), returns only once no preview rendering is left running, also that of
// a view replaced just before.
TEST_F(ExportSheetPreviewTest, ClosingTheSheetOrQuittingWaitsForItsPreviewRenderingsToEnd)
{
    // Both ways of closing go through the same steps, each with its own document and sheet.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "cancel");
        auto document = newDocument();
        addColouredShapes(*document);
        storeJobs(*document, {pngJob(), pngJob()}, MNExportController::kModeBatch);
        auto sheet = openSheet(*document, "batchExport:");
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(pumpUntil([&] { return renderingDone(*sheet); }));

        // The handler counts on worker threads while the test reads on the main thread, hence the
        // atomics. held goes up when a rendering begins its pause and released when the pause is
        // over.
        std::atomic<int> held{0};
        std::atomic<int> released{0};
        // The handler refers to the two counters by reference, so it has to be taken away before
        // they go out of scope at the end of the pass.
        MNExportController::setJobWillExecuteHandlerForTesting([&] {
            ++held;
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            ++released;
        });
        sheet->jobListView()->currentJobs()[0]->setBackgroundColorMode(0);
        ASSERT_TRUE(typeView(*sheet)->isRendering());
        // The change above started one rendering and this switch starts another on the new view.
        // That makes two, one of them belonging to a view that has already been replaced.
        sheet->jobListView()->setCurrentSelectedJob(sheet->jobListView()->currentJobs()[1]);
        ASSERT_TRUE(typeView(*sheet)->isRendering());
        // Both workers must be inside their pause before the sheet closes. Otherwise closing could
        // find nothing to wait for, and the test would prove nothing.
        ASSERT_TRUE(pumpUntil([&] { return held.load() == 2; }, 2));
        ASSERT_TRUE(MNExportController::hasRunningJobs());

        // The counter lives in the fixture and keeps its value over both passes, so only the
        // difference is compared.
        const int quitRequests = m_quitRequests;
        if (quit) {
            // The quit command itself: the sheet holds its window modal, so its menu bar is
            // out of reach, but the start-up window's Quit or the session's end still send it.
            answerAlertsWith({ApplicationAlert::kThirdButtonReturn}); // close without saving
            MyDocumentController::sharedDocumentController().terminate();
            // The save question comes one pass later; the held renderings are still running then.
            ASSERT_TRUE(pumpUntil([&] { return !sheet->isOpen(); }, 1));
        } else {
            click(sheet->exportCancelButton());
        }
        // By now the sheet is closed and no rendering should be left that could still enter the
        // handler.
        MNExportController::setJobWillExecuteHandlerForTesting(nullptr);
        EXPECT_FALSE(sheet->isOpen());
        // Nothing has been pumped since the sheet closed, so a count of 2 here means that closing
        // itself waited for both pauses to end.
        EXPECT_EQ(released.load(), 2) << "the sheet closed while a rendering was still held";
        EXPECT_FALSE(MNExportController::hasRunningJobs());
        EXPECT_EQ(m_quitRequests, quitRequests + (quit ? 1 : 0));
        pump(0.2);
        EXPECT_EQ(alerts().size(), quit ? 1u : 0u) << "only the question whether to save";
        // The alerts shown are cleared so that the next pass counts only its own.
        ApplicationAlert::resetShownAlerts();
        document->close();
        pump();
    }
}

TEST_F(ExportSheetPreviewTest, PDFPagesStackWithThirtyTwoPointsBetweenThem)
{
    auto document = newDocument();
    // All three canvases get the same size, so the expected height of the stack is easy to work
    // out.
    canvas(*document).setSize(platform::Size(300, 200));
    for (int i = 0; i < 2; ++i)
        document->document()->addNewObjectsContainer()->setSize(platform::Size(300, 200));
    auto sheet = openSheet(*document, "exportAsPDF:");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pumpUntil([&] { return renderingDone(*sheet); }));
    auto* pdf = dynamic_cast<ExportSheetPreviewViewPDFImageTypeView*>(typeView(*sheet));
    ASSERT_TRUE(pdf);
    ASSERT_TRUE(pdf->pdfDocument());
    // Two canvases were added to the one a new document has, and each becomes a page.
    EXPECT_EQ(pdf->pdfDocument()->pageCount(), 3);
    // The entry is found by its percent tag and not by its position, so new zoom entries would not
    // upset the test.
    chooseInPopup(sheet->previewView()->zoomPopupButton(), sheet->previewView()->zoomPopupButton()->findData(100));
    // Three pages of 200 and two gaps of 32 make 664. There is no gap above the first page or
    // below the last.
    EXPECT_DOUBLE_EQ(pdf->contentSizeForTesting().height(), 664);
    EXPECT_DOUBLE_EQ(pdf->contentSizeForTesting().width(), 300);
    chooseInPopup(sheet->previewView()->zoomPopupButton(), sheet->previewView()->zoomPopupButton()->findData(50));
    // At 50 percent the gaps shrink with the pages: 664 / 2 = 332. Gaps of a fixed 32 points would
    // give 364.
    EXPECT_DOUBLE_EQ(pdf->contentSizeForTesting().height(), 332);
    const QImage shot = pdf->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(ExportSheetPreviewTest, AFolderOfLayerFilesShowsTheLastFileOnTop)
{
    const std::string layers = pathInFolder("Layers");
    std::filesystem::create_directory(layers);
    // The files are written in the order c, a, b, so a result stacked by order of creation would
    // show green on top instead of blue.
    const std::pair<const char*, QColor> files[] = {{"c.png", Qt::blue}, {"a.png", Qt::red}, {"b.png", Qt::green}};
    for (const auto& [name, colour] : files) {
        QImage layer(20, 10, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it must be cleared before only a part of it is
        // painted.
        layer.fill(Qt::transparent);
        // Red covers all 20 columns and the other colours only the left 10. At x = 2 all three
        // overlap, while at x = 15 red lies alone.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10 + (colour == Qt::red ? 10 : 0); ++x)
                layer.setPixelColor(x, y, colour);
        ASSERT_TRUE(layer.save(QString::fromStdString(layers + "/" + name)));
    }
    const QImage flattened = ExportSheetPreviewViewBitmapImageTypeView::imageForResultAtPath(layers);
    ASSERT_EQ(flattened.size(), QSize(20, 10));
    EXPECT_EQ(flattened.pixelColor(2, 2), QColor(Qt::blue)) << "c.png sorts last";
    EXPECT_EQ(flattened.pixelColor(15, 2), QColor(Qt::red)) << "only a.png reaches there";
    // A path that does not exist gives a null image, the same answer as for a file that cannot be
    // read.
    EXPECT_TRUE(ExportSheetPreviewViewBitmapImageTypeView::imageForResultAtPath(pathInFolder("nothing")).isNull());
    // These four bytes are only the start of a PNG signature, so the reader has nothing to decode.
    writeBytes(pathInFolder("broken.png"), {0x89, 'P', 'N', 'G'});
    EXPECT_TRUE(ExportSheetPreviewViewBitmapImageTypeView::imageForResultAtPath(pathInFolder("broken.png")).isNull());
    // A layered document cut short after its header shows no picture rather than garbage.
    writeBytes(pathInFolder("broken.psd"), {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0, 9, 0, 8, 0, 3});
    EXPECT_TRUE(ExportSheetPreviewViewBitmapImageTypeView::imageForResultAtPath(pathInFolder("broken.psd")).isNull());
}

TEST_F(ExportSheetPreviewTest, LayeredAndSVGResultsShowTheCanvasAsTheFileHoldsIt)
{
    // A red square (canvas 40...200) under a blue one (200...360 across, 100...260 up) on a
    // 400 x 300 canvas: in the picture, y down, red alone at (60, 240), blue alone at (340, 60),
    // nothing at (380, 290).
    struct Case {
        const char* selector;
        const char* picture;
    };
    auto document = newDocument();
    addColouredShapes(*document);
    // A picture name of nullptr means that no screenshot is kept for that format. The three
    // formats share one document, so each sheet is cancelled at the end of its pass.
    for (const Case& c : {Case{"exportAsPhotoshop:", "export-sheet-psd-job.png"}, Case{"exportAsLayers:", nullptr},
                          Case{"exportAsSVG:", nullptr}}) {
        SCOPED_TRACE(c.selector);
        auto sheet = openSheet(*document, c.selector);
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(pumpUntil([&] { return renderingDone(*sheet); }));
        // At 100 percent one point of the canvas is one pixel of the grab, so the same pixel
        // positions fit both the loaded images and the drawn SVG.
        chooseInPopup(sheet->previewView()->zoomPopupButton(), sheet->previewView()->zoomPopupButton()->findData(100));
        chooseInPopup(sheet->previewView()->backgroundModePopupButton(), ExportSheetPreviewView::BackgroundWhite);
        pump(0.1);
        auto* view = typeView(*sheet);
        ASSERT_TRUE(view);
        EXPECT_TRUE(sheet->previewView()->fileSizeLabel()->isVisible()) << "the result has a size";
        QImage picture;
        // The two layered formats are read from the image loaded out of the result. An SVG has no
        // such image, so its view is grabbed over the content rectangle, widened to whole pixels.
        if (auto* bitmap = dynamic_cast<ExportSheetPreviewViewBitmapImageTypeView*>(view)) {
            picture = bitmap->loadedImage();
        } else {
            auto* svg = dynamic_cast<ExportSheetPreviewViewSVGImageTypeView*>(view);
            ASSERT_TRUE(svg) << "an SVG result is drawn by the SVG view";
            EXPECT_TRUE(svg->hasRenderableSVG());
            EXPECT_TRUE(svg->lastUsedSvgString().startsWith("<?xml") || svg->lastUsedSvgString().contains("<svg"));
            picture = svg->grab(svg->contentRect().toAlignedRect()).toImage();
        }
        ASSERT_EQ(picture.size(), QSize(400, 300));
        // Turning y round gives the canvas heights: 300 - 240 = 60 lies within the red square, 300
        // - 60 = 240 within the blue one, and 300 - 290 = 10 is below both.
        const QColor red = picture.pixelColor(60, 240), blue = picture.pixelColor(340, 60), empty = picture.pixelColor(380, 290);
        EXPECT_GT(red.red(), 200);
        EXPECT_LT(red.blue(), 60);
        EXPECT_GT(blue.blue(), 200);
        EXPECT_LT(blue.red(), 60);
        // The loaded images keep the empty canvas transparent, while the grabbed SVG view shows
        // the white chosen as preview background, so either one is right.
        EXPECT_TRUE(empty.alpha() == 0 || empty == QColor(Qt::white)) << empty.name(QColor::HexArgb).toStdString();
        if (c.picture) {
            EXPECT_TRUE(sheet->sheet()->grab().toImage().save(QString::fromStdString(screenshotPath(c.picture))));
        }
        click(sheet->exportCancelButton());
    }
}
