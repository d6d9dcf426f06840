// The open documents, untitled names and how a file reaches a document.

#include "app/shell/MyDocumentController.h"

#include "app/inspector/LocalizedText.h"
#include "app/mainwindow/MainWindow.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MyDocument.h"
#include "app/shell/OpenDocumentLocks.h"
#include "app/shell/StartupWindowController.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Creates documents or reads them from files, and keeps the list of open ones in m_documents. A
// path goes through openDocumentWithContentsOfURL, which shows the document already open on that
// file, hands a file of no document type to the picture alert, or reads a new document. The ways
// in share one order: the document gets its file path or untitled name, joins the list through
// addDocument, then has its windows made or shown. A file is read before its document is listed,
// so a failed read leaves the list as it was. Change counts are set last, and decide whether the
// new document starts as edited or clean.
QWidget* windowForAlerts()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // With no active window, as at launch, the start-up window carries the alert, but only while
    // it is visible. Otherwise the result is null and the alert has no parent window.
    auto& startup = StartupWindowController::sharedStartupWindowController();
    return startup.isVisible() ? startup.window() : nullptr;
}

// A relative path is resolved against the current directory: with /Users/me current, "art/a.svg"
// gives "/Users/me/art/a.svg". Symbolic links are kept as written; documentForURL does the
// matching across links.
std::string absolutePath(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

} // namespace

// Null and documents already listed are ignored, so each document is in the list at most once and
// one erase in removeDocument is enough.
void MyDocumentController::addDocument(const std::shared_ptr<MyDocument>& document)
{
    if (document && std::find(m_documents.begin(), m_documents.end(), document) == m_documents.end())
        m_documents.push_back(document);
}

// A document that is not listed is ignored, and then no notification goes out either.
void MyDocumentController::removeDocument(const std::shared_ptr<MyDocument>& document)
{
    auto it = std::find(m_documents.begin(), m_documents.end(), document);
    if (it == m_documents.end())
        return;
    m_documents.erase(it);
    // The last reference goes in a later pass: the document may be running the action that
    // closed it.
    platform::RunLoop::main().post([keep = document] {});
    postRecentDocumentChangedNotification();
}

// Matches the very same model object, not equal content.
std::shared_ptr<MyDocument> MyDocumentController::documentForMNDocument(const std::shared_ptr<MNDocument>& document) const
{
    for (const auto& candidate : m_documents)
        if (candidate->document() == document)
            return candidate;
    return nullptr;
}

// Documents without a file path, such as untitled ones, are passed over. The plain comparison
// comes first, so an identical path matches without resolving the candidate's links.
std::shared_ptr<MyDocument> MyDocumentController::documentForURL(const std::string& path) const
{
    // By the file, not its name: a link and the file it points to are one document.
    const std::string canonical = platform::FileSystem::canonicalPath(path);
    for (const auto& candidate : m_documents)
        if (candidate->fileURL() &&
            (*candidate->fileURL() == path || platform::FileSystem::canonicalPath(*candidate->fileURL()) == canonical))
            return candidate;
    return nullptr;
}

// The count only rises, so closing an untitled document does not free its number: the first call
// gives the plain name, the second the numbered one with 2. Callers ask only after a read has
// succeeded, so a failed open uses up no number.
std::string MyDocumentController::nextUntitledName()
{
    ++m_untitledCount;
    return m_untitledCount == 1 ? localizedAppString("_MyDocumentController_Untitled")
                                : localizedAppString("_MyDocumentController_UntitledNumbered", {std::to_string(m_untitledCount)});
}

std::shared_ptr<MyDocument> MyDocumentController::newDocument()
{
    auto document = MyDocument::create();
    document->setUntitledName(nextUntitledName());
    addDocument(document);
    document->showWindows();
    return document;
}

void MyDocumentController::openDocument()
{
    DocumentFileDialogs::runOpenPanel(windowForAlerts(), [this](std::vector<std::string> paths) {
        // Each chosen file is opened on its own, so one that fails shows its alert and the others
        // still open.
        for (const auto& path : paths)
            openDocumentWithContentsOfURL(path, true);
    });
}

// A path whose file is gone leaves the stored list before the alert appears. The entry is matched
// as an exact string, the form in which it was stored.
void MyDocumentController::openRecentDocument(const std::string& path)
{
    if (!platform::FileSystem::fileExists(path)) {
        auto recent = recentDocumentURLs();
        recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
        setRecentDocumentURLs(recent);
        postRecentDocumentChangedNotification();
        ApplicationAlert::runErrorAlert(
            {kMyDocumentErrorDomain, 0,
             localizedAppString("_MyDocumentController_DocumentNotOpened", {platform::FileSystem::lastPathComponent(path)}),
             localizedAppString("_MyDocumentController_DocumentGone")},
            windowForAlerts());
        return;
    }
    openDocumentWithContentsOfURL(path, true);
}

// The completion may be empty. When given, it runs once on every way out, with the document or
// null, whether it was already open, and the error text if opening failed.
void MyDocumentController::openDocumentWithContentsOfURL(const std::string& givenPath, bool display, OpenCompletion completion)
{
    // Captures by reference, so it must be used only during this call and not be stored.
    auto complete = [&](std::shared_ptr<MyDocument> document, bool alreadyOpen, std::optional<std::string> error) {
        if (completion)
            completion(std::move(document), alreadyOpen, error);
    };
    // The absolute form is what gets stored as the document's file, and recentDocumentURLs drops
    // any path that does not start with a slash.
    const std::string path = absolutePath(givenPath);
    // Comes before the lock test, so a file already open here brings up its window instead of
    // being reported as open elsewhere.
    if (auto open = documentForURL(path)) {
        if (display)
            open->showWindows();
        complete(open, true, std::nullopt);
        return;
    }
    const std::string type = MyDocument::typeForPath(path);
    // No document type fits, so the file is tried as a picture. The completion gets neither a
    // document nor an error, even if the picture cannot be read: openImageAtURL shows its own
    // alert, and a document made from the user's answer is not reported here.
    if (type.empty()) {
        openImageAtURL(path);
        complete(nullptr, false, std::nullopt);
        return;
    }
    // Open in another Mondrel: two windows on one file would save over each other.
    if (type != kSVGTypeIdentifier && OpenDocumentLocks::isLocked(path)) {
        const auto error = OpenDocumentLocks::openElsewhereError(path);
        ApplicationAlert::runErrorAlert(error, windowForAlerts());
        complete(nullptr, false, error.description());
        return;
    }
    auto document = MyDocument::create();
    if (auto read = document->readFromURLOfType(path, type); !read) {
        ApplicationAlert::runErrorAlert(read.error(), windowForAlerts());
        complete(nullptr, false, read.error().description());
        return;
    }
    if (type == kSVGTypeIdentifier) {
        document->setFileType(kSVGTypeIdentifier);
        document->setUntitledName(nextUntitledName());
    } else {
        // The path must be set before the document is noted as recent, since noteNewRecentDocument
        // takes it from the document.
        document->setFileType(kMondrelDocumentTypeName);
        document->setFileURL(path);
        noteNewRecentDocument(*document);
    }
    addDocument(document);
    // Even without display the window controllers are made, so the document is ready to be shown
    // later.
    if (display)
        document->showWindows();
    else
        document->makeWindowControllers();
    document->askToFollowLinksAwaitingPermission();
    document->tellOfUnknownPartsLeftOut();
    // Called last, so the receiver finds a document that is listed and has its window controllers.
    complete(document, false, std::nullopt);
}

// On failure the image is null and the error is filled in; on success the error is left alone.
// Callers therefore test the image first and read the error only when it is null.
platform::Image MyDocumentController::readPicture(const std::string& path, std::optional<platform::Error>& error)
{
    platform::Image image = HVImageHelper::createImageRefFromFileRespectOrientationForcePreloadImage(path, true, true);
    if (!image.isNull())
        return image;
    // The general reason stands unless a more exact one is found. A missing file is reported as
    // gone and a file of 0 bytes as empty, while a text file of 12 bytes keeps "not a picture". If
    // the size cannot be read, the error code is set instead of an exception thrown, and the
    // general reason stays.
    std::string reason = localizedAppString("_MyDocument_NotAPicture");
    if (!platform::FileSystem::fileExists(path))
        reason = localizedAppString("_MyDocument_FileGone");
    else if (std::error_code failed; std::filesystem::file_size(path, failed) == 0 && !failed)
        reason = localizedAppString("_MyDocument_FileIsEmpty");
    error = platform::Error{kMyDocumentErrorDomain, 300,
                            localizedAppString("_MyDocumentController_FileNotOpened", {platform::FileSystem::lastPathComponent(path)}),
                            reason};
    return image;
}

// The picture is read here only to find out whether it can be; the image is dropped, and the
// action chosen in the alert reads the file again from its path.
void MyDocumentController::openImageAtURL(const std::string& path)
{
    StartupWindowController::sharedStartupWindowController().show();
    QWidget* window = StartupWindowController::sharedStartupWindowController().window();
    std::optional<platform::Error> error;
    if (readPicture(path, error).isNull()) {
        ApplicationAlert::runErrorAlert(*error, window);
        return;
    }
    const auto app = platform::Bundle::named("app");
    AlertRequest request;
    request.messageText = app->localizedStringForKey("_MyDocumentController_ImageOpenMessage");
    request.informativeText = app->localizedStringForKey("_MyDocumentController_ImageOpenInformative");
    request.buttons = {app->localizedStringForKey("_MyDocumentController_VectorizeButton"),
                       app->localizedStringForKey("_MyDocumentController_NewDocumentWithImageButton"),
                       platform::Bundle::named("core")->localizedStringForKey("_Common_Cancel")};
    request.window = window;
    ApplicationAlert::runAlert(request, [this, path](int answer) {
        // Both actions are posted to the run loop, so the alert's handler returns before a sheet
        // or document window opens. The path is captured by value because it is used after this
        // method ends. Cancel matches neither branch and does nothing.
        if (answer == ApplicationAlert::kFirstButtonReturn)
            platform::RunLoop::main().post([this, path] { beginVectorizationOfImageAtURL(path); });
        else if (answer == ApplicationAlert::kSecondButtonReturn)
            platform::RunLoop::main().post([this, path] { newDocumentWithImageAtURL(path); });
    });
}

// Returns null after showing an alert when the picture cannot be read. The model is built and its
// canvas fitted before a document is wrapped around it.
std::shared_ptr<MyDocument> MyDocumentController::newDocumentWithImageAtURL(const std::string& path)
{
    std::optional<platform::Error> error;
    const platform::Image image = readPicture(path, error);
    if (image.isNull()) {
        ApplicationAlert::runErrorAlert(*error, windowForAlerts());
        return nullptr;
    }
    auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = model->primaryObjectsContainer();
    auto object = std::make_shared<MNImageObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setImageRef(image);
    object->setScaleToImageSize();
    object->setUserName(QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString());
    canvas->addNewlyCreatedObject(object);
    // On whole units, so the canvas the picture is fitted to is exactly the picture's size.
    const platform::Rect placed = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Moves by the difference to the nearest whole unit: an origin of (10.4, 20.6) gives a delta
    // of (-0.4, 0.4) and lands on (10, 21). It must come before sizeToFit, which would otherwise
    // measure the unrounded position.
    object->moveByDelta(std::round(placed.origin.x) - placed.origin.x, std::round(placed.origin.y) - placed.origin.y);
    canvas->sizeToFit();
    auto document = MyDocument::initWithDocument(model);
    document->setUntitledName(nextUntitledName());
    addDocument(document);
    document->showWindows();
    // A document nobody saved yet: closing it asks.
    document->updateChangeCount(MyDocument::ChangeType::Done);
    return document;
}

// Asks once for each copy. The first button opens the copy, and any other answer deletes it.
void MyDocumentController::offerRecoveryCopies()
{
    // Only copies nobody owns: a copy of a document open in another Mondrel is that one's.
    for (const auto& entry : DocumentRecoveryStore::claimAbandonedEntries()) {
        // The run that left the copy may have been killed saving the original: what that save
        // left beside it goes now (a save another process still writes keeps its temporary).
        if (!entry.originalPath.empty() && entry.originalPath.front() == '/')
            platform::AtomicFileWriter::removeStaleTemporaries(entry.originalPath);
        AlertRequest request;
        request.messageText = entry.originalPath.empty()
                                  ? localizedAppString("_MyDocumentController_RecoveryUntitledMessage")
                                  : localizedAppString("_MyDocumentController_RecoveryMessage",
                                                       {platform::FileSystem::lastPathComponent(entry.originalPath)});
        request.informativeText = localizedAppString("_MyDocumentController_RecoveryInformative");
        request.buttons = {localizedAppString("_MyDocumentController_RecoveryOpen"),
                           localizedAppString("_MyDocumentController_RecoveryDiscard")};
        request.window = windowForAlerts();
        // The entry is captured by value, since the loop variable is gone once the handler
        // outlives its pass.
        ApplicationAlert::runAlert(request, [this, entry](int answer) {
            if (answer != ApplicationAlert::kFirstButtonReturn) {
                DocumentRecoveryStore::remove(entry.identifier);
                return;
            }
            auto document = MyDocument::create();
            // Links count from where the document was, not from the recovery folder.
            const bool fromFile = !entry.originalPath.empty() && entry.originalPath.front() == '/';
            if (auto read = document->readFromURLOfType(entry.copyPath, kMondrelDocumentTypeIdentifier,
                                                        fromFile ? entry.originalPath : std::string());
                !read) {
                // A copy that cannot be read is removed too, before its error is shown.
                DocumentRecoveryStore::remove(entry.identifier);
                ApplicationAlert::runErrorAlert(read.error(), windowForAlerts());
                return;
            }
            // The document gets its original path back only if that path is absolute, not open
            // here and not locked by another process; otherwise two documents would save to one
            // file. This is checked when the user answers, as files may have been opened since the
            // question appeared. A copy recorded under a bare name such as "Sketch" is named in
            // the alert but opens as untitled.
            if (!entry.originalPath.empty() && entry.originalPath.front() == '/' && !documentForURL(entry.originalPath) &&
                !OpenDocumentLocks::isLocked(entry.originalPath))
                document->setFileURL(entry.originalPath);
            else
                document->setUntitledName(nextUntitledName());
            // Ties the document to the copy it was read from, which is still in the store.
            document->setRecoveryIdentifier(entry.identifier);
            addDocument(document);
            document->showWindows();
            // Counts as edited even when it has its original path back, because the recovered
            // content has not been saved to that file.
            document->updateChangeCount(MyDocument::ChangeType::Done);
            document->askToFollowLinksAwaitingPermission();
        });
    }
}

// The completion takes no arguments and also runs when opening fails, so it means that the attempt
// has ended, not that a document is open.
void MyDocumentController::openDocumentAtPath(const std::string& path, std::function<void()> completion)
{
    openDocumentWithContentsOfURL(path, true, [completion = std::move(completion)](auto, bool, const auto&) {
        if (completion)
            completion();
    });
}

void MyDocumentController::openNewDocumentForSizeSuggestion(const platform::ValueDictionary& dictionary)
{
    auto document = MyDocument::create();
    if (!document)
        return;
    // A missing key gives a default Value, so the dictionary may leave out any of the entries.
    auto at = [&](const char* key) {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? platform::Value() : it->second;
    };
    if (at("isLandscape").boolValue())
        document->setPrintOrientationLandscape(true);
    const auto& model = document->document();
    // Size and unit are applied only to a model with exactly one canvas; the landscape setting
    // above does not depend on this.
    if (model && model->objectsContainers().size() == 1) {
        const double width = at("width").doubleValue();
        const double height = at("height").doubleValue();
        auto canvas = model->objectsContainers().front();
        // Both sides must be at least 1, or the canvas keeps the size it was created with: 800 by
        // 0.5 changes nothing. The unit is set either way.
        if (width >= 1 && height >= 1)
            canvas->setSize(platform::Size(width, height));
        model->setMeasurementUnit(at("units").int32Value());
        // Setting up the canvas must not be the user's first undo step, so the undo managers of
        // both the canvas and the document are emptied.
        if (auto undo = canvas->undoManager())
            undo->removeAllActions();
        if (document->undoManager())
            document->undoManager()->removeAllActions();
    }
    document->setUntitledName(nextUntitledName());
    addDocument(document);
    document->showWindows();
    // Cleared after the setup, so the untouched document does not count as edited.
    document->updateChangeCount(MyDocument::ChangeType::Cleared);
}

// For a model that should start as clean; openNewChangedDocumentShowingDocument does the same for
// one that should start as edited. A null model opens nothing and uses up no untitled number.
void MyDocumentController::openNewDocumentWithDocument(const std::shared_ptr<MNDocument>& model)
{
    if (!model)
        return;
    // A document of its own, so later edits mark it edited as in any other.
    auto document = MyDocument::createWithNewModel(model);
    document->setUntitledName(nextUntitledName());
    addDocument(document);
    document->showWindows();
    document->updateChangeCount(MyDocument::ChangeType::Cleared);
}

// Returns false only for a null model, and true once the window has been shown.
bool MyDocumentController::openNewChangedDocumentShowingDocument(std::shared_ptr<MNDocument> model)
{
    if (!model)
        return false;
    auto document = MyDocument::createWithNewModel(std::move(model));
    document->setUntitledName(nextUntitledName());
    addDocument(document);
    document->showWindows();
    // Nobody saved it yet: closing it asks.
    document->updateChangeCount(MyDocument::ChangeType::Done);
    return true;
}

// Reads the file as a Mondrel document whatever its extension, without looking for an open
// document or a lock, since the copy does not keep the path. The file is not added to the recent
// list.
void MyDocumentController::openUntitledCopyOfDocumentAtPath(const std::string& path)
{
    auto document = MyDocument::create();
    if (auto read = document->readFromURLOfType(path, kMondrelDocumentTypeIdentifier); !read) {
        auto& startup = StartupWindowController::sharedStartupWindowController();
        ApplicationAlert::runErrorAlert(read.error(), startup.isVisible() ? startup.window() : nullptr);
        return;
    }
    document->setFileType(kMondrelDocumentTypeName);
    // With no file path the copy is not tied to its source, and documentForURL will not return it
    // for that file.
    document->setFileURL(std::nullopt);
    document->setUntitledName(nextUntitledName());
    addDocument(document);
    document->showWindows();
}
