// File > Print…: the print-options hint, the print dialog with the document's options tab, the
// print preview, and the pages sent on as one PDF.

#include "app/shell/MyDocument.h"

#include "app/inspector/LocalizedText.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/mainwindow/MainWindow.h"
#include "app/shell/MyDocumentPrintAccessoryViewController.h"
#include "app/shell/PrintPreviewPages.h"
#include "app/shell/PrintRoute.h"
#include "core/io/MNMacPrintView.h"
#include "core/io/MNPrintOperation.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imageio/PdfDocument.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// Set once the user ticks the hint's suppression box; from then on printDocument goes straight to
// the print dialog.
constexpr const char* kDoNotShowPrintOptionsHintKey = "DoNotShowPrintOptionsHint";
// The preview window's pages need no more than this resolution.
constexpr float kPreviewDPI = 150;

// Passes the key as the fallback too, so a missing translation shows the key itself.
std::string appText(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key, key);
}

// The paper of the printer in points, y up: the whole sheet and the part the printer reaches.
void setPaperOfPrinter(const QPrinter& printer, MNPrintInfo& info)
{
    // Qt measures from the top of the sheet and the print info from the bottom, hence the flipped
    // y below. On a sheet 842 points high with a paint area 780 high starting 20 from the top, y
    // becomes 842 - 20 - 780 = 42, the height of the bottom margin.
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    info.paperSize = platform::Size(full.width(), full.height());
    info.imageablePageBounds =
        platform::Rect(paint.x(), full.height() - paint.y() - paint.height(), paint.width(), paint.height());
}

} // namespace

bool MyDocument::isPrintCommand(const std::string& selector)
{
    return selector == "printDocument:";
}

std::optional<bool> MyDocument::validatePrintCommand(const std::string& selector) const
{
    if (!isPrintCommand(selector))
        return std::nullopt;
    // Printing needs at least one canvas, and is switched off while a print dialog is up.
    return m_document && !m_document->objectsContainers().empty() && !m_printDialog;
}

// First stage of printing: shows the hint unless it is suppressed, then hands over to
// runPrintDialog. Accepting that dialog leads to finishPrinting, and its preview button to
// openPrintPreview.
void MyDocument::printDocument()
{
    if (!m_document || m_printDialog)
        return;
    if (platform::UserDefaults::standard().boolForKey(kDoNotShowPrintOptionsHintKey)) {
        runPrintDialog();
        return;
    }
    AlertRequest request;
    request.messageText = appText("_MyDocument_PrintOptionsHintMessage");
    request.informativeText = appText("_MyDocument_PrintOptionsHintInformative");
    request.buttons = {platform::Bundle::named("core")->localizedStringForKey("_Common_OK")};
    request.window = m_mainWindow.get();
    // Held weakly because the document may close while the hint is up or while the queued call
    // waits; in that case no dialog opens.
    std::weak_ptr<MyDocument> weak = weak_from_this();
    ApplicationAlert::runAlertWithSuppression(request, appText("_MyDocument_PrintOptionsHintSuppression"),
                                              [weak](int, bool suppressed) {
                                                  // The box decides only whether the hint returns next
                                                  // time. The print dialog follows either way.
                                                  if (suppressed)
                                                      platform::UserDefaults::standard().setBoolForKey(
                                                          true, kDoNotShowPrintOptionsHintKey);
                                                  // The hint has closed by the time the dialog opens.
                                                  platform::Dispatch::mainQueue().async([weak] {
                                                      if (auto self = weak.lock())
                                                          self->runPrintDialog();
                                                  });
                                              });
}

// Returns a copy of the stored settings, or an empty dictionary when none are stored;
// printOperationWithSettings then seeds the options that are missing.
platform::ValueDictionary MyDocument::printSettings() const
{
    return m_printInfo ? *m_printInfo : platform::ValueDictionary{};
}

// Builds the three objects a print shares: the operation, which holds the print info, the view
// that draws the document, and the accessory that works on both. The info is moved into the
// operation, so later changes must go through operation->printInfo().
platform::Result<MyDocument::PrintSetup> MyDocument::printOperationWithSettings(const platform::ValueDictionary& settings)
{
    if (!m_document)
        return platform::Error{kMNPrintErrorDomain, MNPrintOperation::kNothingToPrintError,
                               localizedAppString("_MyDocument_NothingToPrint"), ""};
    MNPrintInfo info;
    info.printSettings = MNPrintOptions::settingsWithMissingOptionsSeeded(settings);
    QPrinter printer;
    // The orientation has to be set before the paper is read, because it swaps the sheet's sides:
    // 595 by 842 points in portrait is read as 842 by 595 in landscape.
    printer.setPageOrientation(printOrientationIsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    setPaperOfPrinter(printer, info);
    PrintSetup setup;
    setup.printView = MNMacPrintView::initWithDocument(m_document);
    setup.operation = MNPrintOperation::create(std::move(info));
    setup.printView->setPrintOperation(setup.operation);
    setup.accessory = MyDocumentPrintAccessoryViewController::initWithPrintOperationAndPrintView(setup.operation, setup.printView);
    return setup;
}

QPrintDialog* MyDocument::printDialog() const
{
    return m_printDialog.data();
}

void MyDocument::runPrintDialog()
{
    // Checked again because the hint may have come between: by now the document can be gone or
    // another dialog open.
    if (!m_document || m_printDialog)
        return;
    auto made = printOperationWithSettings(printSettings());
    if (!made) {
        ApplicationAlert::runErrorAlert(made.error(), m_mainWindow.get());
        return;
    }
    const PrintSetup setup = *made;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QString::fromStdString(displayName()));
    printer->setPageOrientation(printOrientationIsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Replaces the paper read from the temporary printer in printOperationWithSettings with that
    // of the printer this dialog works on. The view is updated afterwards so that it goes by the
    // new paper.
    setPaperOfPrinter(*printer, setup.operation->printInfo());
    setup.printView->updateProperties();

    auto* dialog = new QPrintDialog(printer.get(), m_mainWindow.get());
    dialog->setObjectName("PrintDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(m_mainWindow ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setOptionTabs({setup.accessory->view()});
    std::weak_ptr<MyDocument> weak = weak_from_this();
    // Weakly: the accessory holds this action and the print's objects hold the accessory.
    std::weak_ptr<MNPrintOperation> operation = setup.operation;
    std::weak_ptr<QPrinter> weakPrinter = printer;
    // The preview gets the print dialog as its parent and the printer as it is set at that moment.
    // If the document, operation or printer has gone, the button does nothing.
    setup.accessory->setOpenPreviewAction([weak, operation, weakPrinter, dialog] {
        auto self = weak.lock();
        auto running = operation.lock();
        auto shown = weakPrinter.lock();
        if (self && running && shown)
            self->openPrintPreview(running, *shown, dialog);
    });
    // The printer and the print's objects live as long as the dialog.
    QObject::connect(dialog, &QDialog::accepted, dialog, [weak, setup, printer] {
        if (auto self = weak.lock())
            self->finishPrinting(setup, *printer);
    });
    // Set before the dialog opens; from here validation and repeated print commands see a print in
    // progress.
    m_printDialog = dialog;
    dialog->open();
}

void MyDocument::finishPrinting(const PrintSetup& setup, const QPrinter& printer)
{
    if (!m_document)
        return;
    MNPrintInfo& info = setup.operation->printInfo();
    // The user may have changed paper or orientation in the dialog, so both are read again and the
    // view updated before any page is made.
    setPaperOfPrinter(printer, info);
    setup.printView->updateProperties();
    // The options of this print start the next one, and go into the file with the document.
    setPrintOrientationLandscape(printer.pageLayout().orientation() == QPageLayout::Landscape);
    // Overwrites the keys this print has and leaves other stored keys alone. This happens before
    // the PDF is made, so the chosen options are kept even if the print fails further down.
    for (const auto& [key, value] : info.printSettings)
        (*m_printInfo)[key] = value;
    m_document->setPrintInfoDataFromPrintInfo(m_printInfo);

    platform::VectorOutputOptions options;
    options.title = displayName();
    options.creator = "Mondrel";
    // The pages are rendered here as one PDF and passed to PrintRoute; nothing is painted on the
    // QPrinter, which serves only as the source of the user's choices.
    auto pdf = setup.operation->pdfDataByPrintingView(*setup.printView, options);
    if (!pdf) {
        ApplicationAlert::runErrorAlert(pdf.error(), m_mainWindow.get());
        return;
    }
    PrintRequest request;
    request.pdf = std::move(*pdf);
    request.title = displayName();
    // Keeps the request at one copy or more, even if the printer reports zero.
    request.copies = std::max(1, printer.copyCount());
    // Exactly one destination is filled in: a file name when the user chose to print to PDF,
    // otherwise a printer name. An empty file name stops the print with an error.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        request.outputFile = printer.outputFileName().toStdString();
        if (request.outputFile.empty()) {
            ApplicationAlert::runErrorAlert({kPrintRouteErrorDomain, 4, localizedAppString("_MyDocument_NoPrintFile"),
                                             localizedAppString("_MyDocument_NoPrintFileInformative")},
                                            m_mainWindow.get());
            return;
        }
    } else {
        request.printerName = printer.printerName().toStdString();
    }
    if (auto sent = PrintRoute::send(request); !sent)
        ApplicationAlert::runErrorAlert(sent.error(), m_mainWindow.get());
}

void MyDocument::openPrintPreview(const std::shared_ptr<MNPrintOperation>& operation, const QPrinter& printer, QWidget* parent)
{
    if (!m_document)
        return;
    auto previewPrinter = std::make_shared<QPrinter>(QPrinter::HighResolution);
    previewPrinter->setPageLayout(printer.pageLayout());
    // Puts the painter's origin at the corner of the sheet rather than of the printable area,
    // matching the full-sheet rectangle the page images are drawn into.
    previewPrinter->setFullPage(true);
    auto* preview = new QPrintPreviewDialog(previewPrinter.get(), parent);
    preview->setObjectName("PrintPreviewDialog");
    preview->setAttribute(Qt::WA_DeleteOnClose);
    const std::shared_ptr<MNDocument> document = m_document;
    // The dialog takes a plain pointer to its printer, so the captured pointer keeps that printer
    // alive as long as the connection. The document and the operation are held the same way, so
    // the preview can repaint even after the print dialog has let them go.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [document, operation, previewPrinter](QPrinter* target) {
        // A copy, so that fitting the paper to the preview's printer leaves the real print's info
        // untouched. It is made anew at each repaint and so follows a change of paper or
        // orientation in the preview.
        MNPrintInfo info = operation->printInfo();
        setPaperOfPrinter(*target, info);
        auto pages = PrintPreviewPages::printedPages(document, info, kPreviewDPI);
        if (!pages)
            return;
        QPainter painter(target);
        const QRectF sheet = target->pageLayout().fullRectPixels(target->resolution());
        // Pixels per point, with 72 points to the inch and the resolution capped at kPreviewDPI. A
        // 1200 dpi target gives 150 / 72, about 2.08, so a page 595 points wide becomes roughly
        // 1240 pixels; drawImage then stretches it over the sheet.
        const double pixelsPerPoint = double(std::min(target->resolution(), int(kPreviewDPI))) / 72.0;
        for (int index = 0; index < pages->pageCount(); ++index) {
            // The painter starts on a first page already, so three pages need two calls; calling
            // it for index 0 would leave a blank sheet in front.
            if (index > 0)
                target->newPage();
            painter.drawImage(sheet, PrintPreviewPages::pageImage(*pages, index, pixelsPerPoint));
        }
    });
    preview->open();
}
