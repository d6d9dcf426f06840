// The settings of the selected job: the per-format stacks, the output scale and its limit, the
// background, labels and canvases blocks, typed in and clicked as a person does.

#include "ExportSheetTestSupport.h"

#include "app/inspector/LabelsSelectionListView.h"
#include "app/inspector/LabelsSelectionTableModel.h"
#include "app/inspector/SelectObjectsContainerWidget.h"
#include "tests/app/shell/SheetTestSupport.h"
#include "app/sheets/ExportSheetJobConfigurationViewBackgroundView.h"
#include "app/sheets/ExportSheetJobConfigurationViewObjectContainersView.h"
#include "app/sheets/ExportSheetJobConfigurationViewScalingView.h"
#include "core/io/MNEPSExportControllerJob.h"
#include "core/io/MNLayeredExportControllerJob.h"
#include "core/io/MNPDFExportControllerJob.h"
#include "tests/support/TestOutput.h"

#include <QCheckBox>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <cstdlib>

// Drives the export sheet's settings area and checks what reaches the selected job. Except for the
// test of the bare limit arithmetic, the tests make a document, open the sheet with a format's
// selector, and look up fields and blocks by object name below the job configuration view. They
// then click, type or set values and read the result back from the job, the fields or the stacked
// views. The static helpers share no state. A test that goes on to another format cancels its open
// sheet first, then looks the widgets up again in the new one.
class ExportSheetConfigurationTest : public ExportSheetTest {
protected:
    // The size has to be set before the sheet opens, so that the first width and height it shows
    // already belong to this canvas.
    std::shared_ptr<ExportSheet> openWithCanvasSize(MyDocument& document, const std::string& selector, platform::Size size)
    {
        canvas(document).setSize(size);
        return openSheet(document, selector);
    }
    static QLineEdit* field(ExportSheet& sheet, const char* name)
    {
        // The search goes by object name and type below the configuration view. A name that
        // matches nothing gives null, which the check for an absent canvases block in the stack
        // test relies on.
        return findIn<QLineEdit>(sheet.jobConfigurationView(), name);
    }
    // A click on the block's button opens the canvas chooser.
    static std::shared_ptr<SelectObjectsContainerWidget> openChooser(ExportSheetJobConfigurationViewObjectContainersView& block)
    {
        click(block.manageCanvasToExportButton());
        auto chooser = block.selectObjectsContainerWidget();
        // Null stands both for a chooser that was never made and for one that exists but is
        // closed, so a single ASSERT_TRUE in the caller covers both.
        return chooser && chooser->isOpen() ? chooser : nullptr;
    }
    static void clickChooserItem(SelectObjectsContainerWidget& chooser, int row)
    {
        QListView* list = chooser.collectionView();
        const QRect item = list->visualRect(list->model()->index(row, 0));
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper: the calling test carries on without the click having happened.
        ASSERT_TRUE(item.isValid()) << "item " << row;
        // visualRect answers in viewport coordinates, so the click must go to the viewport. Sent
        // to the list itself it could be off by the frame.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        pump();
    }
    static std::shared_ptr<MNPNGExportControllerJob> selectedPNG(ExportSheet& sheet)
    {
        // The cast gives null when the selected job is of another class, so callers assert the
        // result before they use it.
        return std::dynamic_pointer_cast<MNPNGExportControllerJob>(sheet.jobListView()->currentSelectedJob());
    }
};

// The limit applies to pixels, that is canvas side times zoom times dpi / 72. For 1000 x 500 with
// 20 typed as scale, the width would be 20000, so the zoom becomes 15 and the fields read 15000
// and 7500. The field typed into decides which factor gives way: the zoom in the first row, the
// resolution in the next two.
TEST_F(ExportSheetConfigurationTest, ScaleAndResolutionAreReducedToFifteenThousandPixelsASide)
{
    // One row reads as canvas size, zoom before typing, field and typed text, then the zoom,
    // resolution and two field texts expected afterwards.
    struct Case {
        platform::Size canvas;
        double zoomBefore;
        const char* field;
        const char* typed;
        double zoom, dpi;
        const char* width;
        const char* height;
    };
    // Rows two and three mirror each other to show that the longer side counts: 1000 * 10 * 144 /
    // 72 is 20000, so the resolution falls to 108, while the size fields, which leave it out, read
    // 10000 and 5000. Width 500 of 1000 gives zoom 0.5 and height 1000 of 500 gives 2. The last
    // four rows are refused input and must keep zoom 1.5.
    const std::vector<Case> cases = {
        {{1000, 500}, 1, "scaleTextField", "20", 15, 72, "15000", "7500"},
        {{1000, 500}, 10, "dpiTextField", "144", 10, 108, "10000", "5000"},
        {{500, 1000}, 10, "dpiTextField", "144", 10, 108, "5000", "10000"},
        {{1000, 500}, 1, "widthTextField", "500", 0.5, 72, "500", "250"},
        {{1000, 500}, 1, "heightTextField", "1000", 2, 72, "2000", "1000"},
        {{1000, 500}, 1.5, "scaleTextField", "abc", 1.5, 72, "1500", "750"},
        {{1000, 500}, 1.5, "scaleTextField", "0", 1.5, 72, "1500", "750"},
        {{1000, 500}, 1.5, "dpiTextField", "-30", 1.5, 72, "1500", "750"},
        {{1000, 500}, 1.5, "widthTextField", "", 1.5, 72, "1500", "750"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
        // A document per case keeps the canvas size and job settings of one row out of the next.
        auto document = newDocument();
        // With nullopt there is no job list stored for PNG, so the case starts without settings
        // left from earlier jobs.
        document->document()->exportControllerJobContainer()->setJobsForMode(std::nullopt, MNExportController::kModePNG);
        auto sheet = openWithCanvasSize(*document, "exportAsPNG:", c.canvas);
        ASSERT_TRUE(sheet);
        auto job = selectedPNG(*sheet);
        ASSERT_TRUE(job);
        // The zoom is set after the sheet has opened, so in the refused rows the texts 1500 and
        // 750 can only come from the job's present zoom. The emptied width field also has to read
        // 1500 again.
        job->setZoomFactor(c.zoomBefore);
        typeInto(field(*sheet, c.field), c.typed);
        EXPECT_DOUBLE_EQ(job->zoomFactor(), c.zoom);
        EXPECT_DOUBLE_EQ(job->dpi(), c.dpi);
        EXPECT_EQ(field(*sheet, "widthTextField")->text().toStdString(), c.width);
        EXPECT_EQ(field(*sheet, "heightTextField")->text().toStdString(), c.height);
        click(sheet->exportCancelButton());
        document->close();
        pump();
    }
}

// Checks the two limit functions without a sheet. Both take the wanted factor first, then the
// canvas width and height, then the other factor, which stays fixed.
TEST_F(ExportSheetConfigurationTest, TheLimitArithmeticKeepsBothSidesWithinTheLimit)
{
    using Scaling = ExportSheetJobConfigurationViewScalingView;
    // 1000 * 20 is over the limit, so the zoom becomes 15000 / 1000 = 15. The next line swaps the
    // sides and must give the same.
    EXPECT_DOUBLE_EQ(Scaling::limitedZoomFactor(20, 1000, 500, 1), 15);
    EXPECT_DOUBLE_EQ(Scaling::limitedZoomFactor(20, 500, 1000, 1), 15);
    // 1000 * 2 * 2 is 4000 pixels, well within the limit, so the wanted zoom comes back unchanged.
    EXPECT_DOUBLE_EQ(Scaling::limitedZoomFactor(2, 1000, 500, 2), 2);
    // The fixed resolution factor 2 takes half of the room: 15000 / (1000 * 2) = 7.5.
    EXPECT_DOUBLE_EQ(Scaling::limitedZoomFactor(10, 1000, 500, 2), 7.5);
    // At zoom 10 the width is already 10000, which leaves a factor of 1.5, or 108 dpi. This is the
    // same figure the typed 144 ends at in the field test.
    EXPECT_DOUBLE_EQ(Scaling::limitedDPIScale(2, 1000, 500, 10) * 72, 108);
    EXPECT_DOUBLE_EQ(Scaling::limitedDPIScale(2, 500, 1000, 10) * 72, 108);
    EXPECT_DOUBLE_EQ(Scaling::limitedDPIScale(1, 100, 100, 1), 1);
}

// Opens the sheet once per format and compares the stack of blocks with a table. It covers which
// view class serves the job, which controls exist, whether a transparent background can be chosen,
// and where the blocks lie.
TEST_F(ExportSheetConfigurationTest, EachFormatShowsItsOwnStack)
{
    auto document = newDocument();
    struct Case {
        const char* selector;
        const char* view;
        // The flags are checked in different ways: dpi as the visibility of a field, antiAliasing,
        // compression and imageDPI as a control that is present or null, transparent as an enabled
        // entry of the background pop-up.
        bool dpi, antiAliasing, compression, imageDPI, transparent;
    };
    std::vector<Case> cases = {
        {"exportAsPNG:", "ExportSheetJobConfigurationViewPNGView", true, true, false, false, true},
        {"exportAsJPG:", "ExportSheetJobConfigurationViewJPGView", true, true, true, false, true},
        {"exportAsPDF:", "ExportSheetJobConfigurationViewPDFView", false, false, false, true, true},
        {"exportAsEPS:", "ExportSheetJobConfigurationViewEPSView", false, false, false, true, false},
        {"exportAsSVG:", "ExportSheetJobConfigurationViewSVGView", false, false, false, true, true},
        {"exportAsPhotoshop:", "ExportSheetJobConfigurationViewPSDView", false, true, false, false, true},
        {"exportAsLayers:", "ExportSheetJobConfigurationViewPNGLayersView", false, true, false, false, true},
    };
    // The HEIF row depends on the machine: without an encoder it is left out, and the loop runs
    // over seven formats instead of eight.
    if (HVImageHelper::supportsHEIFImageEncode())
        cases.push_back({"exportAsHEIF:", "ExportSheetJobConfigurationViewHEIFView", false, true, true, false, true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        auto sheet = openSheet(*document, c.selector);
        ASSERT_TRUE(sheet);
        auto* view = sheet->jobConfigurationView()->currentView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->objectName().toStdString(), c.view);
        // The class chosen for the job must be the view actually shown. Wrapping the expected name
        // in a std::string makes the comparison go by characters, as two plain char pointers would
        // be compared by address.
        EXPECT_EQ(ExportSheetJobConfigurationView::viewClassForJob(*view->job()), std::string(c.view));
        EXPECT_EQ(findIn<QWidget>(view, "ExportSheetJobConfigurationViewObjectContainersView"), nullptr)
            << "one canvas: no canvases block";
        // The field is looked up and used for every format, so it must exist even where it is
        // hidden. isVisibleTo asks whether it would show if the view did, which does not depend on
        // the state of the window.
        EXPECT_EQ(field(*sheet, "dpiTextField")->isVisibleTo(view), c.dpi);
        EXPECT_EQ(view->antiAliasingSlider() != nullptr, c.antiAliasing);
        EXPECT_EQ(view->compressionSlider() != nullptr, c.compression);
        EXPECT_EQ(view->imageDPIScalingTextField() != nullptr, c.imageDPI);
        auto* background = findIn<ExportSheetJobConfigurationViewBackgroundView>(view, "ExportSheetJobConfigurationViewBackgroundView");
        ASSERT_TRUE(background);
        EXPECT_EQ(background->isModeItemEnabled(0), c.transparent);
        // A filled background stays available in every format, so that a job without transparency
        // still has a mode to choose.
        EXPECT_TRUE(background->isModeItemEnabled(1));
        // Blocks stack from 12 points down, 24 apart.
        int y = ExportSheetJobConfigurationViewBaseView::kVerticalInset;
        // This expects blocks() in order from top to bottom, since each expected position builds
        // on the height of the block before it.
        for (QWidget* block : view->blocks()) {
            EXPECT_EQ(block->y(), y);
            EXPECT_EQ(block->x(), ExportSheetJobConfigurationViewBaseView::kHorizontalInset);
            y += block->height() + ExportSheetJobConfigurationViewBaseView::kBlockSpacing;
        }
        // The running y has one spacing added after the last block too, and the view counts it in
        // its height. Two blocks of 50 and 30 points would lie at 12 and 86 and need 140.
        EXPECT_EQ(view->requiredHeight(), y);
        click(sheet->exportCancelButton());
    }
}

// Moves the sliders by key and types image resolutions, then reads the factors from the job. A
// slider value is a hundred times its factor, and an image resolution is 72 times its factor.
TEST_F(ExportSheetConfigurationTest, SlidersAndTheImageResolutionWriteIntoTheJob)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    auto job = selectedPNG(*sheet);
    QSlider* slider = sheet->jobConfigurationView()->currentView()->antiAliasingSlider();
    ASSERT_TRUE(slider);
    slider->setFocus();
    // End takes a slider to its maximum, so the 4 expected below pins the upper end of the range.
    QTest::keyClick(slider, Qt::Key_End);
    pump();
    EXPECT_DOUBLE_EQ(job->antiAliasingFactor(), 4);
    click(sheet->exportCancelButton());

    // The layered formats scale their content with the same slider.
    for (const char* selector : {"exportAsPhotoshop:", "exportAsLayers:"}) {
        sheet = openSheet(*document, selector);
        ASSERT_TRUE(sheet);
        // The cast goes to the shared base class, so that one loop can serve both the Photoshop
        // and the layers job.
        auto layered = std::dynamic_pointer_cast<MNLayeredExportControllerJob>(sheet->jobListView()->currentSelectedJob());
        ASSERT_TRUE(layered) << selector;
        QSlider* contentScale = sheet->jobConfigurationView()->currentView()->antiAliasingSlider();
        ASSERT_TRUE(contentScale) << selector;
        // The slider counts hundredths.
        EXPECT_EQ(contentScale->value(), int(layered->additionalContentScaleFactor() * 100)) << selector;
        contentScale->setFocus();
        QTest::keyClick(contentScale, Qt::Key_End);
        pump();
        EXPECT_DOUBLE_EQ(layered->additionalContentScaleFactor(), 4) << selector;
        // Home goes to the minimum. A factor of 1 there means that the slider can enlarge layer
        // content but never shrink it.
        QTest::keyClick(contentScale, Qt::Key_Home);
        pump();
        EXPECT_DOUBLE_EQ(layered->additionalContentScaleFactor(), 1) << selector;
        click(sheet->exportCancelButton());
    }

    sheet = openSheet(*document, "exportAsPDF:");
    ASSERT_TRUE(sheet);
    auto pdf = std::dynamic_pointer_cast<MNVectorExportControllerJob>(sheet->jobListView()->currentSelectedJob());
    ASSERT_TRUE(pdf);
    QLineEdit* imageDPI = sheet->jobConfigurationView()->currentView()->imageDPIScalingTextField();
    // 72 is the resolution at factor 1, the starting point for the values typed below.
    EXPECT_EQ(imageDPI->text(), "72");
    // Every keystroke counts: typing 72000 passes through 7200 (kept) before it is too large.
    for (const auto& [typed, expected] : std::vector<std::pair<const char*, double>>{
             {"144", 2}, {"0", 2}, {"-72", 2}, {"x", 2}, {"72000", 100}, {"36", 0.5}}) {
        // The order of the entries matters, because refused input keeps what the entry before it
        // left: 144 / 72 sets 2, and "0", "-72" and "x" must all leave it at 2. With 72000 the
        // last accepted text is 7200, hence 100, and 36 then shows that the field still takes
        // smaller values.
        typeInto(imageDPI, typed);
        EXPECT_DOUBLE_EQ(pdf->imageScaleFactor(), expected) << typed;
    }
    click(sheet->exportCancelButton());

    // An SVG job embeds its images at the resolution of the same field.
    sheet = openSheet(*document, "exportAsSVG:");
    ASSERT_TRUE(sheet);
    auto svg = std::dynamic_pointer_cast<MNVectorExportControllerJob>(sheet->jobListView()->currentSelectedJob());
    ASSERT_TRUE(svg);
    imageDPI = sheet->jobConfigurationView()->currentView()->imageDPIScalingTextField();
    ASSERT_TRUE(imageDPI);
    // 216 / 72 = 3. The zero typed afterwards is refused, so the factor stays 3 as it would for a
    // PDF.
    typeInto(imageDPI, "216");
    EXPECT_DOUBLE_EQ(svg->imageScaleFactor(), 3);
    typeInto(imageDPI, "0");
    EXPECT_DOUBLE_EQ(svg->imageScaleFactor(), 3);
}

// Goes through the background block on a PNG job, which takes every mode, and then on an EPS job,
// which must refuse the transparent one. Each change is read back from the job and not only from
// the widget.
TEST_F(ExportSheetConfigurationTest, TheBackgroundBlockEditsModeColourAndBackgroundObjects)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    auto job = selectedPNG(*sheet);
    auto* background = findIn<ExportSheetJobConfigurationViewBackgroundView>(sheet->jobConfigurationView(),
                                                                               "ExportSheetJobConfigurationViewBackgroundView");
    ASSERT_TRUE(background);
    // The mode number is kept as the entry's data, so the comparison uses currentData and not the
    // position in the pop-up.
    EXPECT_EQ(background->backgroundColorModePopupButton()->currentData().toInt(), job->backgroundColorMode());
    chooseInPopup(background->backgroundColorModePopupButton(), 2);
    EXPECT_EQ(job->backgroundColorMode(), 2);
    // The colour well follows the mode: it is enabled with mode 2, the custom colour, and disabled
    // again once mode 0 is chosen below. The colour must therefore be typed while mode 2 is set.
    EXPECT_TRUE(background->customBackgroundColorPickerControlView()->isEnabled());
    // The custom colour through the full picker of its well.
    sheettest::typeColourIntoWell(background->customBackgroundColorPickerControlView(), QColor(0x10, 0x80, 0x40));
    ASSERT_TRUE(job->platformCustomBackgroundColor());
    // One step of an 8-bit colour is 1 / 255, about 0.004, so a tolerance of 0.001 forgives
    // rounding but not a neighbouring value.
    EXPECT_NEAR(job->platformCustomBackgroundColor()->green(), 0x80 / 255.0, 1e-3);
    EXPECT_NEAR(job->platformCustomBackgroundColor()->red(), 0x10 / 255.0, 1e-3);
    chooseInPopup(background->backgroundColorModePopupButton(), 0);
    EXPECT_EQ(job->backgroundColorMode(), 0);
    EXPECT_FALSE(background->customBackgroundColorPickerControlView()->isEnabled());
    // The starting value is read instead of assumed, so the test checks the toggling and does not
    // depend on the default.
    const bool before = job->showBackgroundObjects();
    click(background->showBackgroundObjectsButton());
    EXPECT_EQ(job->showBackgroundObjects(), !before);
    click(sheet->exportCancelButton());

    // EPS has no transparency: its entry cannot be chosen.
    sheet = openSheet(*document, "exportAsEPS:");
    ASSERT_TRUE(sheet);
    auto eps = sheet->jobListView()->currentSelectedJob();
    // The job first gets a mode other than the one tried below. If it were already 0, a refused
    // choice could not be told from an accepted one.
    eps->setBackgroundColorMode(1);
    background = findIn<ExportSheetJobConfigurationViewBackgroundView>(sheet->jobConfigurationView(),
                                                                         "ExportSheetJobConfigurationViewBackgroundView");
    // setCurrentIndex selects even a disabled entry, and Qt emits activated only for a choice by
    // the user, so the handler is called by hand. This shows that the handler itself refuses the
    // mode, beyond the entry being disabled.
    background->backgroundColorModePopupButton()->setCurrentIndex(0);
    background->backgroundColorModePopupButtonDidChange();
    EXPECT_EQ(eps->backgroundColorMode(), 1);
}

// Follows the choice of canvases from the chooser into the job and from there to the labels list.
// A job without identifiers exports all canvases as PDF, while a PNG job always comes down to one.
// The labels list is enabled exactly when one canvas is exported.
TEST_F(ExportSheetConfigurationTest, SeveralCanvasesAreChosenInTheCanvasChooserAndLabelsShowOnlyForOne)
{
    auto document = newDocument();
    addColouredShapes(*document);
    // The second canvas is what brings up the canvases block, which a document with a single
    // canvas does not show.
    document->document()->addNewObjectsContainer();
    pump();
    const auto& canvases = document->document()->objectsContainers();
    auto sheet = openSheet(*document, "exportAsPDF:");
    ASSERT_TRUE(sheet);
    auto* block = findIn<ExportSheetJobConfigurationViewObjectContainersView>(sheet->jobConfigurationView()->currentView(),
                                                                              "ExportSheetJobConfigurationViewObjectContainersView");
    ASSERT_TRUE(block);
    auto* labels = findIn<LabelsSelectionListView>(sheet->jobConfigurationView()->currentView(), "labelsSelectionListView");
    ASSERT_TRUE(labels);
    auto job = sheet->jobListView()->currentSelectedJob();
    // A PDF without chosen canvases exports them all: labels need exactly one.
    EXPECT_FALSE(labels->isEnabled());
    // The names are joined with commas, so one comma stands for two canvases and none for a single
    // one.
    EXPECT_EQ(block->canvasNamesLabel()->text().count(','), 1) << "both canvases are named";

    // The chooser offers every canvas with the exported ones selected; a click on the second
    // deselects it (several may be chosen), the commit writes the choice.
    auto chooser = openChooser(*block);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->objectsContainers().size(), 2u);
    // The job holds no identifiers yet, and the chooser shows this as every canvas being selected.
    EXPECT_EQ(chooser->selectedIndexes(), (std::vector<int>{0, 1}));
    clickChooserItem(*chooser, 1);
    click(chooser->commitButton());
    EXPECT_FALSE(chooser->isOpen());
    // The commit turns the unset choice into an explicit list, so the optional must now hold a
    // value.
    ASSERT_TRUE(job->objectContainerIdentifiersToExport());
    EXPECT_EQ(*job->objectContainerIdentifiersToExport(), std::vector<std::string>{canvases[0]->uniqueIdentifier()});
    EXPECT_EQ(block->canvasNamesLabel()->text().count(','), 0);
    EXPECT_TRUE(labels->isEnabled());

    // Cancelling changes nothing.
    chooser = openChooser(*block);
    ASSERT_TRUE(chooser);
    clickChooserItem(*chooser, 1);
    click(chooser->cancelButton());
    // The click did select the second canvas inside the chooser, but cancelling drops that
    // selection and the job keeps its single identifier.
    EXPECT_EQ(job->objectContainerIdentifiersToExport()->size(), 1u);

    chooser = openChooser(*block);
    ASSERT_TRUE(chooser);
    // The chooser opens again with only the first canvas selected, so the same click that
    // deselected the second one earlier now adds it.
    clickChooserItem(*chooser, 1);
    click(chooser->commitButton());
    EXPECT_EQ(job->objectContainerIdentifiersToExport()->size(), 2u);
    EXPECT_FALSE(labels->isEnabled());
    click(sheet->exportCancelButton());

    // A PNG exports one canvas: choosing another replaces the first.
    sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    block = findIn<ExportSheetJobConfigurationViewObjectContainersView>(sheet->jobConfigurationView()->currentView(),
                                                                         "ExportSheetJobConfigurationViewObjectContainersView");
    ASSERT_TRUE(block);
    chooser = openChooser(*block);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>{0});
    // The thumbnails are made while events run. The wait ends after at most three seconds, and its
    // result is not asserted because only the saved picture needs them.
    pumpUntil([&] { return !chooser->isGeneratingImages(); }, 3);
    pump(0.2);
    const char* pictures = mondrel::test::keptPicturesFolder();
    if (chooser->popover()) {
        // Without a folder for kept pictures, or with an empty name for it, the image goes into
        // the test's own folder.
        EXPECT_TRUE(chooser->popover()->grab().save(
            QString::fromStdString((pictures && *pictures ? std::string(pictures) : folder()) + "/export-sheet-canvas-chooser.png")));
    }
    // Both canvases show whole, side by side, with their thumbnails: no scroll bar squeezing
    // the grid into one column.
    QListView* list = chooser->collectionView();
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    const QRect first = list->visualRect(list->model()->index(0, 0)), second = list->visualRect(list->model()->index(1, 0));
    EXPECT_EQ(first.size(), QSize(SelectObjectsContainerWidget::kItemWidth, SelectObjectsContainerWidget::kItemHeight));
    // Equal tops mean that both items share a row. The next check needs the whole second item
    // inside the viewport, so one that is cut off at the edge fails too.
    EXPECT_EQ(second.top(), first.top());
    EXPECT_TRUE(list->viewport()->rect().contains(second));
    clickChooserItem(*chooser, 1);
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>{1});
    click(chooser->commitButton());
    const auto chosen = sheet->jobListView()->currentSelectedJob()->objectContainerIdentifiersToExport();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, std::vector<std::string>{canvases[1]->uniqueIdentifier()});
    EXPECT_EQ(block->canvasNamesLabel()->text().toStdString(), canvases[1]->userReadableTitleOrPlaceholderInDocument(document->document().get()));
    // The labels list belongs to the view of the sheet just opened. The pointer found in the PDF
    // sheet must not be used any more, so it is looked up again.
    labels = findIn<LabelsSelectionListView>(sheet->jobConfigurationView()->currentView(), "labelsSelectionListView");
    ASSERT_TRUE(labels);
    EXPECT_TRUE(labels->isEnabled());
    // The canvas's own checklist: its labels with swatch, title and object count, then the row
    // of objects without label, all checked while the job draws every object.
    EXPECT_EQ(labels->objectsContainer(), canvases[1]);
    QAbstractItemModel* rows = labels->labelsTableView()->model();
    // This has to be an ASSERT, because the clicks below address rows by number and need the model
    // to have them.
    ASSERT_EQ(rows->rowCount(), int(canvases[1]->availableLabels().size()) + 1);
    EXPECT_EQ(rows->columnCount(), int(LabelsSelectionTableModel::ColumnCount));
    for (int row = 0; row < rows->rowCount(); ++row)
        EXPECT_EQ(rows->index(row, LabelsSelectionTableModel::CheckedColumn).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Unchecking a label with a click on its box narrows the job to the others; checking it
    // again returns to every object.
    const auto clickBox = [&](int row) {
        QTableView* table = labels->labelsTableView();
        const QModelIndex index = rows->index(row, LabelsSelectionTableModel::CheckedColumn);
        // Only the style knows where the check box lies within the cell. The option describes the
        // cell as a delegate would: without HasCheckIndicator the style reserves no room for a
        // box, and a click at the centre of the whole cell could miss it.
        QStyleOptionViewItem option;
        option.rect = table->visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.state |= QStyle::State_Enabled;
        const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
        pump();
    };
    // Row 0 is the first available label, which is why the check below looks for front() among the
    // identifiers.
    clickBox(0);
    const auto narrowed = sheet->jobListView()->currentSelectedJob()->enabledLabelsIdentifiers();
    ASSERT_TRUE(narrowed);
    EXPECT_FALSE(narrowed->count(canvases[1]->availableLabels().front()->uniqueIdentifier()));
    EXPECT_TRUE(narrowed->count(MNBaseExportControllerJob::kNoLabelMarker)) << "the objects without label stay drawn";
    clickBox(0);
    // With everything checked the job goes back to no set at all, not to a set that lists every
    // label. Unset is the form that means every object.
    EXPECT_FALSE(sheet->jobListView()->currentSelectedJob()->enabledLabelsIdentifiers());

    // A chooser left open when the job screen goes away writes nothing afterwards.
    chooser = openChooser(*block);
    ASSERT_TRUE(chooser);
    // The test still holds the chooser through its shared pointer, so its state can be asked after
    // the sheet has closed.
    click(sheet->exportCancelButton());
    EXPECT_FALSE(chooser->isOpen());
}

// A plain base job has no view class, so the area must become empty. Setting the PNG job again
// must bring a view back, which shows that the empty state is not final.
TEST_F(ExportSheetConfigurationTest, AJobOfAClassWithoutSettingsLeavesTheAreaEmpty)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    auto unknown = MNBaseExportControllerJob::create();
    EXPECT_EQ(ExportSheetJobConfigurationView::viewClassForJob(*unknown), nullptr);
    sheet->jobConfigurationView()->setJob(unknown);
    EXPECT_EQ(sheet->jobConfigurationView()->currentView(), nullptr);
    // The sheet's own selection was never changed, so the list still gives the PNG job to return
    // to.
    sheet->jobConfigurationView()->setJob(sheet->jobListView()->currentSelectedJob());
    EXPECT_NE(sheet->jobConfigurationView()->currentView(), nullptr);
}
