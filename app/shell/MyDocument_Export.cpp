// The export commands open the export sheet on the document; "Copy to Clipboard" puts a PNG
// rendering of the active canvas on the clipboard.

#include "app/shell/MyDocument.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/mainwindow/MainWindow.h"
#include "app/shell/MovieExporterSavePanel.h"
#include "app/sheets/GIFMovieExporterWriter.h"
#include "app/sheets/MovieExporter.h"
#include "app/sheets/ExportSheet.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNExportController.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/qt/QtClipboard.h"

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Ties a menu selector to the two arguments openExportSheet takes, so a plain export command needs
// just a row in the table below and no branch of its own in performExportCommand.
struct ExportCommand {
    const char* selector;
    bool presentsModeSelection;
    std::int32_t mode;
};

// "export:" and "exportAsPNG:" carry the same mode and differ in the flag alone: the first starts
// the sheet at the choice of export kind, the second goes straight to PNG.
constexpr ExportCommand kExportCommands[] = {
    {"export:", true, MNExportController::kModePNG},
    {"batchExport:", false, MNExportController::kModeBatch},
    {"exportAsPNG:", false, MNExportController::kModePNG},
    {"exportAsJPG:", false, MNExportController::kModeJPG},
    {"exportAsHEIF:", false, MNExportController::kModeHEIF},
    {"exportAsPDF:", false, MNExportController::kModePDF},
    {"exportAsEPS:", false, MNExportController::kModeEPS},
    {"exportAsSVG:", false, MNExportController::kModeSVG},
    {"exportAsPhotoshop:", false, MNExportController::kModePSD},
    {"exportAsLayers:", false, MNExportController::kModePNGLayers},
};

// Compares the selector with each row in turn. The pointer stays valid after the return because
// the table has static storage. Null means the selector has no row, which is also the answer for
// "copyToClipboard:" and "exportAsGIF:".
const ExportCommand* exportCommandForSelector(const std::string& selector)
{
    for (const auto& command : kExportCommands)
        if (selector == command.selector)
            return &command;
    return nullptr;
}

} // namespace

bool MyDocument::isExportCommand(const std::string& selector)
{
    // These two selectors have no row because they never open the export sheet. Each needs its own
    // branch in performExportCommand, ahead of the table lookup.
    return exportCommandForSelector(selector) || selector == "copyToClipboard:" || selector == "exportAsGIF:";
}

// An empty result means the selector is not an export command, so the caller can ask elsewhere;
// false means it is one but cannot run now.
std::optional<bool> MyDocument::validateExportCommand(const std::string& selector) const
{
    if (!isExportCommand(selector))
        return std::nullopt;
    if (!m_document)
        return false;
    if (selector == "exportAsHEIF:")
        return HVImageHelper::supportsHEIFImageEncode();
    if (selector == "copyToClipboard:")
        return activeObjectsContainer() != nullptr;
    if (selector == "exportAsGIF:") {
        const auto canvas = activeObjectsContainer();
        const auto running = m_movieExportSavePanel.lock();
        // canExportMovieForObjectsContainer returns an error when the canvas cannot be exported,
        // so the negation reads "no objection". A save panel that is still alive also switches the
        // command off.
        return canvas && !MovieExporter::canExportMovieForObjectsContainer(*canvas) && !running;
    }
    return true;
}

bool MyDocument::performExportCommand(const std::string& selector)
{
    if (selector == "copyToClipboard:") {
        if (!copyToClipboard())
            QApplication::beep();
        // True says the selector was handled, not that the copy worked; a failed copy is reported
        // by the beep alone.
        return true;
    }
    if (selector == "exportAsGIF:") {
        exportAsGIF();
        return true;
    }
    const ExportCommand* command = exportCommandForSelector(selector);
    if (!command)
        return false;
    openExportSheet(command->presentsModeSelection, command->mode);
    return true;
}

void MyDocument::openExportSheet(bool presentExportSelectionAtStart, std::int32_t mode)
{
    if (!m_document || !m_mainWindow)
        return;
    // The sheet is held weakly, so an expired pointer and a sheet that has closed both allow a new
    // one. A second command while one is open does nothing, even if it asks for another mode.
    if (auto open = m_exportSheet.lock(); open && open->isOpen())
        return;
    auto sheet = HVBaseSheet::create<ExportSheet>(m_document, presentExportSelectionAtStart, mode);
    // stem() drops the last extension only: "Poster.final.png" gives "Poster.final".
    sheet->setDefaultNameForDocument(std::filesystem::path(displayName()).stem().string());
    m_exportSheet = sheet;
    sheet->openAsSheetModalForWindow(m_mainWindow.get());
}

std::shared_ptr<ExportSheet> MyDocument::exportSheet() const
{
    return m_exportSheet.lock();
}

void MyDocument::exportAsGIF()
{
    const auto canvas = activeObjectsContainer();
    // Repeats the conditions of validation, since a call need not have gone through
    // validateExportCommand first.
    if (!m_document || !m_mainWindow || !canvas || m_movieExportSavePanel.lock())
        return;
    // Here the reason for a refusal is shown to the user, where validation merely disables the
    // entry.
    if (auto error = MovieExporter::canExportMovieForObjectsContainer(*canvas)) {
        ApplicationAlert::runErrorAlert(*error, m_mainWindow.get());
        return;
    }
    auto exporter = MovieExporter::initWithObjectsContainer(canvas);
    exporter->setMovieExporterWriter(std::make_shared<GIFMovieExporterWriter>());
    auto panel = MovieExporterSavePanel::create();
    // Recorded before the panel is shown, so that validation and a repeated call see it as running
    // from then on.
    m_movieExportSavePanel = panel;
    panel->showSavePanelInWindowWithMovieExporterAndFileName(m_mainWindow.get(), exporter,
                                                            std::filesystem::path(displayName()).stem().string());
}

bool MyDocument::copyToClipboard()
{
    const auto canvas = activeObjectsContainer();
    if (!m_document || !canvas)
        return false;
    const auto& defaults = platform::UserDefaults::standard();
    const auto job = MNPNGExportControllerJob::create();
    job->setDpi(static_cast<double>(defaults.integerForKey("CopyToClipboardResolution")));
    job->setAntiAliasingFactor(static_cast<double>(defaults.integerForKey("CopyToClipboardAntiAliasing")));
    job->setBackgroundColorMode(defaults.boolForKey("CopyToClipboardTransparentBackground") ? 0 : 1);
    // Limits the job to the active canvas; the document may hold others.
    job->setObjectContainerIdentifiersToExport(std::vector<std::string>{canvas->uniqueIdentifier()});
    // The rendering works on a copy of the document, as every export does.
    const auto controller = MNExportController::create(m_document, MNExportController::kModePNG);
    // The completion block writes to this local by reference, which is sound only because the job
    // calls it before returning. A job that finished later would write to a dead variable.
    bool succeeded = false;
    // A bitmap job finishes before it returns.
    job->executeWithDocumentWithProgressBlockWithCompletionBlock(
        controller->document(), nullptr, [&succeeded](const std::optional<platform::Error>& error) { succeeded = !error; });
    platform::ValueData bytes;
    // After a failure `bytes` stays empty, and the return statement treats that as "nothing to
    // copy". An unreadable result file ends the same way.
    if (succeeded) {
        std::ifstream in(job->temporaryURLToSaveExecuteWithDocumentResultTo(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Both teardowns run on success and failure alike, so no early return belongs between the
    // job's execution and here. The file at the job's temporary path has been read into memory by
    // now.
    job->teardown();
    controller->teardown();
    // A failed rendering leaves the clipboard as it was.
    return !bytes.empty() && platform::QtClipboard().setPNGImageData(bytes);
}
