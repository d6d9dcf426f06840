// Generating an image from a prompt: the image-generation sheet on the start-up window (a new
// document at the end) or on a document window (the result added to its canvas).

#include "app/shell/MyDocumentController.h"

#include "app/shell/StartupWindowController.h"
#include "artpromptkit/MLContentGenerationSheet.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/Bundle.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Both this and the accessor below hand out a reference to a function-local static, so a setter
// assigns through it and the next sheet request reads the new value. An empty function here means
// the real hardware and software check decides.
MyDocumentController::ContentGenerationAvailability& availabilityTest()
{
    static MyDocumentController::ContentGenerationAvailability test;
    return test;
}

// Without a value, a sheet gets default-constructed Dependencies.
std::optional<MNMLContentGenerationController::Dependencies>& dependenciesForNewSheets()
{
    static std::optional<MNMLContentGenerationController::Dependencies> dependencies;
    return dependencies;
}

} // namespace

void MyDocumentController::setContentGenerationAvailabilityForTesting(ContentGenerationAvailability availability)
{
    // Passing an empty function brings the real check back.
    availabilityTest() = std::move(availability);
}

void MyDocumentController::setContentGenerationDependenciesForTesting(std::optional<MNMLContentGenerationController::Dependencies> dependencies)
{
    dependenciesForNewSheets() = std::move(dependencies);
}

void MyDocumentController::mlContentGeneration()
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    // The null canvas view makes the result a new document, which arrives through the delegate
    // method at the end.
    startMlContentGenerationWithWindowForSheet(startup.window(), nullptr);
}

void MyDocumentController::startMlContentGenerationWithWindowForSheet(QWidget* window, std::shared_ptr<MNDocumentCanvasView> canvasView)
{
    // An installed test replaces the machine check entirely. Either one returns an error to
    // refuse, or nullopt to let the sheet open.
    const auto error = availabilityTest() ? availabilityTest()()
                                          : MNMLContentGenerationController::hardwareAndSoftwareIsSufficientForContentGeneration();
    if (error) {
        // Said once, over the window; the sheet does not open on a machine that cannot generate.
        auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(error->localizedDescription),
                                    QString::fromStdString(error->localizedDescription), QMessageBox::Ok, window);
        box->setObjectName("MLContentGenerationAvailabilityAlert");
        box->setInformativeText(QString::fromStdString(error->recoverySuggestion));
        auto core = platform::Bundle::named("core");
        // The label falls back to a plain "OK" when the core bundle cannot be found.
        box->button(QMessageBox::Ok)->setText(QString::fromStdString(core ? core->localizedStringForKey("_Common_OK", "") : "OK"));
        box->setWindowModality(Qt::WindowModal);
        // open() returns at once, so the box must outlive this function: it lives on the heap and
        // deletes itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // value_or copies the stored dependencies, so they stay in place for later sheets. canvasView
    // is moved from here and must not be used below.
    auto sheet = MLContentGenerationSheet::initWithDocumentCanvasView(std::move(canvasView), dependenciesForNewSheets().value_or(
                                                                                                 MNMLContentGenerationController::Dependencies {}));
    // This method is static, so the delegate is the shared controller, which is never destroyed
    // and so outlives the sheet.
    sheet->setContentGenerationSheetDelegate(&sharedDocumentController());
    // The open sheet keeps itself alive.
    sheet->openAsSheetModalForWindow(window);
}

void MyDocumentController::mlContentGenerationSheetWantsToCreateDocumentForMondrelDocument(MLContentGenerationSheet&,
                                                                                           const std::shared_ptr<MNDocument>& document)
{
    // A null document opens nothing.
    if (document)
        openNewChangedDocumentShowingDocument(document);
}
