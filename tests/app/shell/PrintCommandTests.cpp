// File > Print… through the window: the print-options hint and its check box, the print
// dialog's Mondrel tab setting the options, the pages sent (the route is the test's: there is
// no printer here), the options kept with the document, and the preview.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/MyDocumentPrintAccessoryViewController.h"
#include "app/shell/PrintRoute.h"
#include "app/inspector/SelectObjectsContainerWidget.h"
#include "core/io/ExportTestSupport.h" // tests/core/io
#include "core/io/MNMacPrintView.h"
#include "core/io/MNPrintOperation.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imageio/PdfDocument.h"
#include "tests/support/TestOutput.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace apptest;

namespace {

// Drives printing through the real window and widgets and checks what would reach the printer.
// Most tests build a document whose canvases are filled with known colours, then either open the
// print dialog by its shortcut or take the print operation straight from the document. The route
// set up for each test records each request in m_requests instead of printing, so tests can count
// requests and decode their PDF. The hint's default outlives a single test, so it is cleared
// before and after each one; tests that want the dialog at once set it again before pressing the
// shortcut.
class PrintCommand : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        platform::UserDefaults::standard().removeObjectForKey("DoNotShowPrintOptionsHint");
        // The empty result reports success, so the document sees a print that worked. The lambda
        // holds this fixture's pointer, which is why TearDown has to take it out again.
        PrintRoute::setRouteForTesting([this](const PrintRequest& request) -> platform::Result<void> {
            m_requests.push_back(request);
            return {};
        });
    }
    void TearDown() override
    {
        // A route left in place would push into the m_requests of a fixture that no longer exists.
        PrintRoute::setRouteForTesting(nullptr);
        platform::UserDefaults::standard().removeObjectForKey("DoNotShowPrintOptionsHint");
        AppShellTest::TearDown();
    }

    // A new document with canvases of 100 x 100 points filled red, green, blue… in order.
    std::shared_ptr<MyDocument> documentWithCanvases(int count)
    {
        auto document = MyDocumentController::sharedDocumentController().newDocument();
        const std::vector<platform::Color> colors = {platform::Color::rgb(1, 0, 0), platform::Color::rgb(0, 1, 0),
                                                     platform::Color::rgb(0, 0, 1)};
        // The primary canvas takes the first turn and later turns add one, so a count of 2 gives
        // two canvases, red then green. Colours repeat after three: index 3 is red again.
        for (int i = 0; i < count; ++i) {
            auto canvas = i == 0 ? document->document()->primaryObjectsContainer() : document->document()->addNewObjectsContainer();
            canvas->setSize(platform::Size(100, 100));
            // The rectangle covers its canvas edge to edge, so a pixel sampled well inside a
            // printed canvas must have that canvas's colour.
            exporttest::shape<MNRectObject>(canvas, platform::Rect(0, 0, 100, 100), colors[std::size_t(i) % colors.size()]);
        }
        pump();
        return document;
    }

    // File > Print… by its shortcut, in the document's window.
    void pressPrintShortcut(MyDocument& document)
    {
        MainWindow& window = *document.mainWindow();
        window.activateWindow();
        // Qt matches shortcuts in the active window, so the key must wait for activation. A failed
        // assertion here leaves just this helper, so callers still check the dialog for null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        pump();
        pump();
    }

    // The search also finds a box that was dismissed but not yet deleted, so a null result means
    // the box is really gone.
    static QMessageBox* hintBox(MyDocument& document) { return document.mainWindow()->findChild<QMessageBox*>(); }

    // Cancels with Escape and waits for the dialog to be destroyed, not merely hidden. The guard
    // turns null on destruction and ends the loop early; after 100 rounds it gives up without
    // failing, so callers check the outcome themselves.
    static void closeDialog(QDialog* dialog)
    {
        QPointer<QDialog> guard(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        for (int i = 0; i < 100 && guard; ++i) {
            // Objects released with deleteLater may not be destroyed by ordinary event processing
            // inside a test body, so their deletion events are sent explicitly.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            pump(0.01);
        }
    }

    // Names a file in our folder for "Print to File" and presses Print.
    void printFromDialog(QPrintDialog& dialog)
    {
        if (auto* file = dialog.findChild<QLineEdit*>("filename")) {
            // Selecting the proposed name first makes the typed path replace it instead of being
            // added to it.
            file->selectAll();
            QTest::keyClicks(file, QString::fromStdString(pathInFolder("printed.pdf")));
        }
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* print = buttons->button(QDialogButtonBox::Ok);
        ASSERT_NE(print, nullptr);
        QTest::mouseClick(print, Qt::LeftButton);
        pump();
    }

    // Opens the dialog's options and the Mondrel tab among them, as a person would.
    static QWidget* showMondrelTab(QPrintDialog& dialog)
    {
        // Looked up by object name, which also finds the tab while the options are folded away.
        // Null means the dialog has no such tab, and callers assert on it.
        auto* tab = dialog.findChild<QWidget*>("MyDocumentPrintAccessoryViewController");
        if (!tab)
            return nullptr;
        // The button is pressed just when the tab is hidden, since a press with the options
        // already open could fold them away. It is recognised by the English word in its label.
        if (!tab->isVisible())
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text().contains("Options") && button->isVisible()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    pump();
                    break;
                }
        // A page's direct parent is the tab widget's inner stack, not the tab widget itself, so
        // the search climbs to the nearest QTabWidget. If the tab is not one of its pages, indexOf
        // gives -1 and nothing is clicked.
        for (QWidget* parent = tab->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
                const int index = tabs->indexOf(tab);
                if (index >= 0) {
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
                    pump();
                }
                break;
            }
        return tab;
    }

    static void setSpinBox(QSpinBox& box, int value)
    {
        box.setFocus();
        // Without selecting all, typing 2 into a box that shows 1 would give 12 or 21.
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        // Typing changes the value at once; Return would press the dialog's Print button.
        QTest::keyClicks(&box, QString::number(value));
    }

    // Requests in the order they were sent; empty means that nothing was printed.
    std::vector<PrintRequest> m_requests;
};

} // namespace

TEST_F(PrintCommand, FirstPrintShowsTheHintAndItsTickedBoxSuppressesIt)
{
    // With no answerer the hint comes up as a real message box, which the rounds below find and
    // click.
    ApplicationAlert::setAnswererForTesting(nullptr);
    auto document = documentWithCanvases(1);
    struct Round {
        bool tick;
        bool hintShown;
    };
    // Unticked, the hint comes back; ticked, never again, and the dialog follows at once.
    for (const Round& round : {Round{false, true}, Round{true, true}, Round{false, false}}) {
        pressPrintShortcut(*document);
        QPointer<QMessageBox> box = hintBox(*document);
        ASSERT_EQ(box != nullptr, round.hintShown);
        if (box) {
            EXPECT_EQ(box->text().toStdString(), "Lay your canvases out on paper");
            ASSERT_NE(box->checkBox(), nullptr);
            // The print dialog must wait until the hint is answered.
            EXPECT_EQ(document->printDialog(), nullptr);
            // The click lands 4 pixels from the left edge, on the indicator. The middle of a wide
            // check box may lie beyond its label, where a click does nothing.
            if (round.tick)
                QTest::mouseClick(box->checkBox(), Qt::LeftButton, {}, QPoint(4, box->checkBox()->height() / 2));
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
            pump();
            pump();
        }
        QPrintDialog* dialog = document->printDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        closeDialog(dialog);
        EXPECT_EQ(document->printDialog(), nullptr);
        // A dismissed hint that still awaits deletion would be found by the next round, and the
        // third round, which expects none, would fail.
        for (int i = 0; i < 100 && hintBox(*document); ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            pump(0.01);
        }
    }
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("DoNotShowPrintOptionsHint"));
    EXPECT_TRUE(m_requests.empty()) << "cancelling prints nothing";
}

// Follows one print from the tab's controls to the pixels of the page, then to the document's
// settings, and finally through a save and reopen. Each stage relies on the values set in the one
// before.
TEST_F(PrintCommand, TheDialogsTabLaysOutThePagesAndTheOptionsStayWithTheDocument)
{
    platform::UserDefaults::standard().setBoolForKey(true, "DoNotShowPrintOptionsHint");
    auto document = documentWithCanvases(2);
    pressPrintShortcut(*document);
    QPrintDialog* dialog = document->printDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(alerts().empty());
    QWidget* tab = showMondrelTab(*dialog);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isVisible());
    // A document that never printed starts at 300 dpi, one column, one row, one copy, with its
    // background objects.
    EXPECT_EQ(tab->findChild<QSpinBox*>("rasterDPI")->value(), 300);
    EXPECT_EQ(tab->findChild<QSpinBox*>("columnsPerPage")->value(), 1);
    EXPECT_TRUE(tab->findChild<QCheckBox*>("printBackgroundObjects")->isChecked());

    // Two canvases side by side, both chosen in the canvas chooser.
    setSpinBox(*tab->findChild<QSpinBox*>("columnsPerPage"), 2);
    QTest::mouseClick(tab->findChild<QPushButton*>("manageObjectContainerIdentifiersToPrint"), Qt::LeftButton);
    pump();
    // The chooser is looked for among the open floating widgets, not among the tab's children.
    SelectObjectsContainerWidget* chooser = nullptr;
    for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
        if (auto* candidate = dynamic_cast<SelectObjectsContainerWidget*>(widget.get()))
            chooser = candidate;
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>{0}) << "the primary canvas stands for no choice";
    // The click adds the second canvas to the selection and keeps the first: two identifiers are
    // expected in the settings below.
    chooser->clickItemAtIndex(1, 1);
    QTest::mouseClick(chooser->commitButton(), Qt::LeftButton);
    pump();
    QTest::mouseClick(tab->findChild<QCheckBox*>("printCutMarks"), Qt::LeftButton, {},
                      QPoint(4, tab->findChild<QCheckBox*>("printCutMarks")->height() / 2));
    pump();
    tab->grab().save(mondrel::test::picturePath("mondrel-print-dialog-tab.png").c_str());
    printFromDialog(*dialog);

    ASSERT_EQ(m_requests.size(), 1u);
    auto pdf = platform::PdfDocument::createWithData(m_requests[0].pdf);
    ASSERT_TRUE(pdf) << pdf.error().description();
    ASSERT_EQ((*pdf)->pageCount(), 1) << "two canvases in two columns fill one page";
    // Left half red, right half green, at the height of the page's middle.
    const platform::Size paper = (*pdf)->pageSize(0);
    // Rendering at one pixel per point lets positions in points serve as pixel positions.
    const platform::Image page = (*pdf)->renderPage(0, int(paper.width), int(paper.height), paper.width, paper.height);
    using exporttest::near;
    using exporttest::pixelAt;
    const platform::Rect imageable = document->printOperationWithSettings({})->operation->printInfo().imageablePageBounds;
    // The imageable area is measured from the bottom of the paper and image rows from the top, so
    // the height is flipped. On paper 800 high with an area starting at 20 and 700 high, the
    // middle is row 800 - (20 + 350) = 430.
    const int middle = int(paper.height - (imageable.origin.y + imageable.size.height / 2));
    // A quarter and three quarters of the width are the centres of the two columns, away from
    // margins and cut marks. An area starting at 20 and 400 wide is sampled at 120 and 320.
    EXPECT_TRUE(near(pixelAt(page, int(imageable.origin.x + imageable.size.width / 4), middle), 255, 0, 0));
    EXPECT_TRUE(near(pixelAt(page, int(imageable.origin.x + imageable.size.width * 3 / 4), middle), 0, 255, 0));

    // The options went into the document; saved and opened again, the next print starts there.
    const auto settings = document->printSettings();
    EXPECT_EQ(settings.at(kMNColumnsPerPageKey).int64Value(), 2);
    EXPECT_TRUE(settings.at(kMNPrintCutMarksKey).boolValue());
    EXPECT_EQ(settings.at(kMNObjectContainerIdentifiersToPrintKey).count(), 2u);
    bool saved = false;
    chooseFiles({{pathInFolder("printed.mondrel")}});
    document->saveDocumentAs([&saved](bool done) { saved = done; });
    pump(0.1);
    ASSERT_TRUE(saved);
    // Closing first means the reopened document has to get its options from the file, not from the
    // object that printed.
    document->performClose();
    pump(0.1);
    auto& controller = MyDocumentController::sharedDocumentController();
    controller.openDocumentWithContentsOfURL(pathInFolder("printed.mondrel"), true);
    pump();
    ASSERT_FALSE(controller.documents().empty());
    auto reopened = controller.documents().back();
    pressPrintShortcut(*reopened);
    QPrintDialog* again = reopened->printDialog();
    ASSERT_NE(again, nullptr);
    QWidget* reopenedTab = showMondrelTab(*again);
    ASSERT_NE(reopenedTab, nullptr);
    EXPECT_EQ(reopenedTab->findChild<QSpinBox*>("columnsPerPage")->value(), 2);
    EXPECT_TRUE(reopenedTab->findChild<QCheckBox*>("printCutMarks")->isChecked());
    closeDialog(again);
}

// Works on the accessory without a dialog. For each property it checks the getter, the stored key,
// the announcement and the redraw.
TEST_F(PrintCommand, AccessoryPropertiesWriteTheirKeysAndRedrawThePreview)
{
    auto document = documentWithCanvases(2);
    auto setup = document->printOperationWithSettings({});
    ASSERT_TRUE(setup);
    auto& accessory = *setup->accessory;
    std::vector<std::string> announced;
    accessory.addObserver([&announced](const std::string& property) { announced.push_back(property); });
    QWidget* tab = accessory.view();
    pump();
    // The first drawing happens during the pump above, so the count is read after it.
    const int drawn = accessory.previewDrawCount();
    EXPECT_GE(drawn, 1);
    EXPECT_FALSE(accessory.previewImage().isNull());

    using V = platform::Value;
    const std::string second = document->document()->objectsContainers()[1]->uniqueIdentifier();
    // One row per property: the name announced to observers, its key in the print settings, the
    // change to make, a check that is true once the getter returns the new value, and the exact
    // value expected under the key.
    struct Case {
        const char* property;
        const char* key;
        std::function<void()> set;
        std::function<bool()> reads;
        V stored;
    };
    // The rows run in order on one accessory and their changes add up; the checks after the loop
    // depend on 3 columns, 2 rows, 4 copies and the second canvas. Stored types count too:
    // resolution and margins are floats, the counts 64-bit integers.
    const std::vector<Case> cases = {
        {"printCutMarks", kMNPrintCutMarksKey, [&] { accessory.setPrintCutMarks(true); }, [&] { return accessory.printCutMarks(); }, V(true)},
        {"printCanvasBorder", kMNPrintCanvasBorderKey, [&] { accessory.setPrintCanvasBorder(true); },
         [&] { return accessory.printCanvasBorder(); }, V(true)},
        {"printBackgroundObjects", kMNPrintBackgroundObjectsKey, [&] { accessory.setPrintBackgroundObjects(false); },
         [&] { return !accessory.printBackgroundObjects(); }, V(false)},
        {"rasterDPI", kMNRasterDPIKey, [&] { accessory.setRasterDPI(150); }, [&] { return accessory.rasterDPI() == 150; }, V(150.0f)},
        {"columnsPerPage", kMNColumnsPerPageKey, [&] { accessory.setColumnsPerPage(3); }, [&] { return accessory.columnsPerPage() == 3; },
         V(std::int64_t(3))},
        {"rowsPerPage", kMNRowsPerPageKey, [&] { accessory.setRowsPerPage(2); }, [&] { return accessory.rowsPerPage() == 2; },
         V(std::int64_t(2))},
        {"copiesPerObjectContainer", kMNCopiesPerObjectContainerKey, [&] { accessory.setCopiesPerObjectContainer(4); },
         [&] { return accessory.copiesPerObjectContainer() == 4; }, V(std::int64_t(4))},
        {"marginsFactor", kMNMarginsFactorKey, [&] { accessory.setMarginsFactor(0.25f); },
         [&] { return accessory.marginsFactor() == 0.25f; }, V(0.25f)},
        {"objectContainerIdentifiersToPrint", kMNObjectContainerIdentifiersToPrintKey,
         [&] { accessory.setObjectContainerIdentifiersToPrint({second}); },
         [&] { return accessory.objectContainerIdentifiersToPrint() == std::vector<std::string>{second}; },
         V(platform::ValueArray{V(second)})},
    };
    // A property newly added to the preview's list makes the sizes differ until it gets a row
    // here.
    EXPECT_EQ(cases.size(), MyDocumentPrintAccessoryViewController::keyPathsForValuesAffectingPreview().size());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.property);
        announced.clear();
        const int before = accessory.previewDrawCount();
        test.set();
        EXPECT_TRUE(test.reads());
        EXPECT_EQ(setup->operation->printInfo().printSettings.at(test.key), test.stored);
        // Announcements must arrive within the setter, exactly one per change, as nothing has been
        // pumped yet. The redraw is checked after the pump.
        EXPECT_EQ(announced, std::vector<std::string>{test.property});
        pump();
        EXPECT_EQ(accessory.previewDrawCount(), before + 1) << "one redraw per change";
    }
    // The controls follow the properties.
    EXPECT_EQ(tab->findChild<QSpinBox*>("columnsPerPage")->value(), 3);
    EXPECT_FALSE(tab->findChild<QCheckBox*>("printBackgroundObjects")->isChecked());
    // The print view reads what the accessory wrote: the second canvas alone, four copies in 3 x 2.
    setup->printView->updateProperties();
    // One canvas in four copies needs 4 places and a page of 3 x 2 has 6, so one page is enough.
    EXPECT_EQ(setup->printView->pageCount(), 1);
    EXPECT_EQ(setup->printView->objectsContainersToPrint().front()->uniqueIdentifier(), second);
    EXPECT_TRUE(accessory.localizedSummaryItems().empty());

    // Keys never set read NO and 0 in the accessory.
    setup->operation->printInfo().printSettings.clear();
    EXPECT_FALSE(accessory.printCutMarks());
    // This reads false although a new document starts with the box ticked: that start comes from a
    // stored value, not from the getter's fallback.
    EXPECT_FALSE(accessory.printBackgroundObjects());
    EXPECT_EQ(accessory.rasterDPI(), 0.0f);
    EXPECT_EQ(accessory.columnsPerPage(), 0);
    EXPECT_TRUE(accessory.objectContainerIdentifiersToPrint().empty());
    // No dialog has taken this view over, so the test deletes it, while the accessory still
    // exists.
    delete tab;
}

TEST_F(PrintCommand, PreviewButtonOpensThePrintPreviewOfThePages)
{
    platform::UserDefaults::standard().setBoolForKey(true, "DoNotShowPrintOptionsHint");
    auto document = documentWithCanvases(1);
    pressPrintShortcut(*document);
    QPrintDialog* dialog = document->printDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(showMondrelTab(*dialog), nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>("openPrintPreview"), Qt::LeftButton);
    pump(0.2);
    // The preview is a child of the print dialog, so it is closed first below; destroying the
    // dialog would destroy it too.
    auto* preview = dialog->findChild<QPrintPreviewDialog*>("PrintPreviewDialog");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    const QImage shot = preview->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(mondrel::test::picturePath("mondrel-print-preview-window.png").c_str());
    closeDialog(preview);
    closeDialog(dialog);
    // Opening the preview draws pages but must not send them.
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(PrintCommand, PrintSettingsWrittenElsewhereStayAsTheyAre)
{
    auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // The content does not matter to the test, just that the same bytes survive opening and
    // saving.
    const platform::ValueData foreign = {0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 1, 2, 3};
    model->setPrintInfoData(foreign);
    auto bytes = MNDocument::archiveDocument(model);
    ASSERT_TRUE(bytes);
    writeBytes(pathInFolder("foreign.mondrel"), *bytes);
    auto& controller = MyDocumentController::sharedDocumentController();
    controller.openDocumentWithContentsOfURL(pathInFolder("foreign.mondrel"), true);
    pump();
    ASSERT_FALSE(controller.documents().empty());
    auto document = controller.documents().back();
    // Saved under a second name without printing in between, so the bytes read back have passed
    // through the opened document.
    ASSERT_TRUE(document->saveToURL(pathInFolder("again.mondrel")));
    auto read = MNDocument::readDocumentWithData(readBytes(pathInFolder("again.mondrel")));
    ASSERT_TRUE(read);
    auto again = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_NE(again, nullptr);
    // Comparing with an optional also fails if the data was dropped altogether.
    EXPECT_EQ(again->printInfoData(), std::optional<platform::ValueData>(foreign));
}

TEST_F(PrintCommand, PagesGoToTheNamedFileAndAPrinterMustBeNamed)
{
    PrintRequest request;
    // Four bytes are enough, as the route is expected to write them unchanged and not to interpret
    // them.
    request.pdf = {'%', 'P', 'D', 'F'};
    request.outputFile = pathInFolder("out.pdf");
    ASSERT_TRUE(PrintRoute::writeToFile(request));
    EXPECT_EQ(readBytes(request.outputFile), request.pdf);

    // A missing folder is not created: the write comes back as an error in the route's own domain.
    request.outputFile = pathInFolder("no-such-folder/out.pdf");
    auto failed = PrintRoute::writeToFile(request);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().domain, kPrintRouteErrorDomain);

    // The request has never been given a printer, so sending it must fail with code 1.
    request.outputFile.clear();
    auto unnamed = PrintRoute::sendToPrinter(request);
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.error().code, 1);
}
