#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"

#include "app/mainwindow/MainWindow.h"
#include "app/color/suggestions/ColorSuggestionsSheet.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/sheets/EditCanvasSheet.h"
#include "app/sheets/PresetsLabSheet.h"
#include "app/sheets/ShowroomDownloadResourcesSheet.h"
#include "app/sheets/ShowroomSheet.h"
#include "app/sheets/TypographySuggestionsSheet.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/doodle/MNDoodleController.h"
#include "core/model/MNObjectsContainer.h"
#include "core/showroom/MNShowroomDownloadResourcesController.h"
#include "core/showroom/models/MNShowroomModelCatalogue.h"

#include <QApplication>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <set>

namespace {

// Their sheets, widgets or controllers come with later work, which gives each its own rule.
// Until then a menu or toolbar entry for them is shown switched off.
const std::set<std::string>& commandsNotYetAvailable()
{
    static const std::set<std::string> commands{};
    return commands;
}

bool isDoodleCommand(const std::string& selector)
{
    return selector == "startNewDoodle:" || selector == "startDoodleFromSelection:";
}

} // namespace

bool MyDocument::isSheetCommand(const std::string& selector)
{
    return selector == "canvas:" || selector == "filterPresets:" || selector == "colorSuggestions:" ||
           selector == "typographySuggestions:" || selector == "startMLContentGeneration" || selector == "showroom:" ||
           isDoodleCommand(selector) ||
           commandsNotYetAvailable().count(selector) != 0;
}

std::optional<bool> MyDocument::validateSheetCommand(const std::string& selector) const
{
    if (!isSheetCommand(selector))
        return std::nullopt;
    if (commandsNotYetAvailable().count(selector))
        return false;
    auto* view = documentCanvasView();
    if (isInViewingMode() || hasEnteredVersionsBrowser() || !view ||
        !view->normalEditFunctionsShouldBeEnabledAccordingToObjectForSingleObjectToolMode())
        return false;
    if (selector == "filterPresets:")
        return !view->selectedObjects().empty();
    // A doodle from the selection needs objects it can start from; a new one only a canvas.
    if (selector == "startDoodleFromSelection:")
        return activeObjectsContainer() != nullptr && !view->selectedObjects().empty() &&
               MNDoodleController::canStartDoodleFromObjects(view->selectedObjects());
    // The showroom shows the canvas's logo: a canvas without objects has none.
    if (selector == "showroom:")
        return activeObjectsContainer() != nullptr && !activeObjectsContainer()->objects().empty();
    return activeObjectsContainer() != nullptr;
}

bool MyDocument::performSheetCommand(const std::string& selector, QObject*)
{
    if (!isSheetCommand(selector))
        return false;
    if (validateSheetCommand(selector) != true || !m_mainWindow)
        return true;
    if (selector == "canvas:") {
        auto container = activeObjectsContainer();
        auto canvasView = m_mainWindow->documentCanvasView() ? m_mainWindow->documentCanvasView()->canvasView() : nullptr;
        if (!container || !canvasView)
            return true;
        EditCanvasSheet::initWithObjectsContainerAndDocumentAndDocumentCanvasView(container, m_document, canvasView)
            ->openAsSheetModalForWindow(m_mainWindow.get());
    } else if (isDoodleCommand(selector)) {
        startDoodle(selector == "startDoodleFromSelection:");
    } else if (selector == "startMLContentGeneration") {
        // The result goes onto this document's canvas.
        auto canvasView = m_mainWindow->documentCanvasView() ? m_mainWindow->documentCanvasView()->canvasView() : nullptr;
        if (canvasView)
            MyDocumentController::startMlContentGenerationWithWindowForSheet(m_mainWindow.get(), canvasView);
    } else if (selector == "colorSuggestions:") {
        // A canvas with nothing to recolour gets the explanation instead of an empty sheet.
        auto container = activeObjectsContainer();
        if (!container)
            return true;
        if (ColorSuggestionsSheet::canSuggestColorsForObjectsContainer(container))
            ColorSuggestionsSheet::initWithObjectsContainerAndDocument(container, m_document)
                ->openAsSheetModalForWindow(m_mainWindow.get());
        else
            ColorSuggestionsSheet::displayCantSuggestColorsAlertForSheetWindow(m_mainWindow.get());
    } else if (selector == "typographySuggestions:") {
        auto canvasView = m_mainWindow->documentCanvasView() ? m_mainWindow->documentCanvasView()->canvasView() : nullptr;
        if (canvasView)
            TypographySuggestionsSheet::initWithDocumentCanvasView(canvasView)->openAsSheetModalForWindow(m_mainWindow.get());
    } else if (selector == "showroom:") {
        showroom();
    } else if (selector == "filterPresets:") {
        // The presets lab for the selection.
        if (auto* view = documentCanvasView(); view && !view->selectedObjects().empty())
            PresetsLabSheet::initWithObjects(view->selectedObjects())->openAsSheetModalForWindow(m_mainWindow.get());
    }
    return true;
}

void MyDocument::showroom()
{
    auto controller = MNShowroomDownloadResourcesController::sharedShowroomDownloadResourcesController();
    if (controller->status() == MNShowroomResourcesStatusReady) {
        openShowroomSheet();
        return;
    }
    // The sheet comes up on the document window once the download sheet has gone.
    std::weak_ptr<MyDocument> weak = weak_from_this();
    ShowroomDownloadResourcesSheet::initWithShowroomDownloadResourcesControllerAndContinueBlock(
        controller,
        [weak](const std::optional<platform::Error>& error, bool cancelled) {
            if (error || cancelled)
                return;
            QTimer::singleShot(0, qApp, [weak] {
                if (auto document = weak.lock())
                    document->openShowroomSheet();
            });
        })
        ->openAsSheetModalForWindow(m_mainWindow.get());
}

void MyDocument::openShowroomSheet()
{
    if (!m_mainWindow)
        return;
    // The pack's products become choosable the first time a showroom opens.
    MNShowroomModelCatalogue::registerModelClasses();
    // The name of the still a person shares: the document's file name, none while untitled.
    std::optional<std::string> name;
    if (m_fileURL && !m_fileURL->empty())
        name = std::filesystem::path(*m_fileURL).stem().string();
    auto sheet = ShowroomSheet::initWithDocumentAndPossibleFileNameForSharing(m_document, name);
    m_showroomSheet = sheet;
    sheet->openAsSheetModalForWindow(m_mainWindow.get());
}

void MyDocument::startDoodle(bool fromSelection)
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container)
        return;
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(container, view->sharedServices());
    // A doodle from the selection starts with one layer per object, its region the outline.
    if (fromSelection)
        controller->fillInitialRunsFromObjects(view->selectedObjects());
    view->enterSingleObjectToolModeForObject(controller);
}

void MyDocument::showFloatingWidgetForSender(BaseFloatingWidget& widget, QObject* sender, int preferredEdge)
{
    if (auto* view = qobject_cast<QWidget*>(sender)) {
        widget.showAttachedToViewWithSizeAndPreferredEdge(view, QSize(), preferredEdge);
        return;
    }
    // A menu item is no view: the widget opens at the pointer in this window rather than nowhere.
    QWidget* content = m_mainWindow ? m_mainWindow->centralWidget() : nullptr;
    if (content)
        widget.showAtCursorPositionInView(content);
    else
        widget.showAttachedToViewWithSizeAndPreferredEdge(nullptr, QSize(), preferredEdge);
}
