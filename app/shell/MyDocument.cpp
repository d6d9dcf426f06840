/*
 * Ties one open document to its model, undo history, window, file on disk and recovery copy. A
 * model enters through adoptModel; from then on notifications from its undo manager move
 * m_changeCount, and the window title and autosave timer are brought up to date after each move.
 * Saving and reverting end by clearing that count and dropping the recovery copy, and they keep
 * m_fileState, a record of the bytes last read or written, in step with the file so that a change
 * made by another program is noticed. Questions to the user are answered in callbacks that hold
 * the document weakly, since it may be gone by then. close() takes effect once and gives up timer,
 * exports, lock and window before the controller drops the document.
 */
#include "app/shell/MyDocument.h"

#include "app/inspector/PreviouslyUsedSmartGrids.h"

#include "app/shell/ApplicationMenu.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/inspector/LocalizedText.h"
#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MovieExporterSavePanel.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/OpenDocumentLocks.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/WindowCascade.h"
#include "app/sheets/ExportSheet.h"
#include "app/sheets/ShowroomSheet.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNLinkedDocumentPolicy.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// Refused before reading: no document is anywhere near this size.
constexpr std::uint64_t kMaximumDocumentFileSize = std::uint64_t(1) << 31;

// errorNamingFile picks out the first two codes by value, so they must stay distinct from each
// other and from 0, which other errors of this domain carry.
constexpr std::int64_t kNotADocumentCode = 200;
constexpr std::int64_t kDamagedDocumentCode = 201;
constexpr std::int64_t kTooLargeDocumentCode = 202;

// The bytes alone give no file name, so the recovery suggestion stays empty here; errorNamingFile
// later replaces the text with one that names the file.
platform::Error notADocumentError()
{
    return {kMyDocumentErrorDomain, kNotADocumentCode, localizedAppString("_MyDocument_NotADocument"), ""};
}

// A keyed archive of ours that fails to read part-way, told apart from bytes of another kind.
platform::Error damagedDocumentError(const std::string& reason)
{
    // The reason travels in the recovery suggestion. errorNamingFile reads it back from there, and
    // an empty one selects the wording without a cause.
    return {kMyDocumentErrorDomain, kDamagedDocumentCode, localizedAppString("_MyDocument_Damaged"), reason};
}

// A binary archive naming our document class: a document of ours whose archive no longer parses
// (cut short, overwritten in part), not a file of another kind.
bool looksLikeOurArchive(const platform::ValueData& data)
{
    // The size test runs first so that std::equal cannot read past the end of short data. It asks
    // for more than the 8 bytes of the magic, so a file holding just those 8 is refused without a
    // search. The class name is then sought through the whole data, a cost paid only once decoding
    // has failed.
    static const std::string magic = "bplist00";
    static const std::string documentClass = "MNDocument";
    return data.size() > magic.size() && std::equal(magic.begin(), magic.end(), data.begin()) &&
           std::search(data.begin(), data.end(), documentClass.begin(), documentClass.end()) != data.end();
}

// The error of a read of bytes, told again with the file it concerns and what a person can do.
platform::Error errorNamingFile(const platform::Error& error, const std::string& path, std::size_t size)
{
    // Other errors (a newer version, a file that cannot be read) already say what they concern.
    if (error.domain != kMyDocumentErrorDomain || (error.code != kNotADocumentCode && error.code != kDamagedDocumentCode))
        return error;
    // Only the two codes that say nothing about the file get this far; the domain and code are
    // kept, so callers can still tell the cases apart.
    const std::string name = platform::FileSystem::lastPathComponent(path);
    if (error.code == kDamagedDocumentCode)
        return {error.domain, error.code, localizedAppString("_MyDocument_DamagedNamed", {name}),
                error.recoverySuggestion.empty()
                    ? localizedAppString("_MyDocument_DamagedInformative")
                    : localizedAppString("_MyDocument_DamagedInformativeBecause", {error.recoverySuggestion})};
    // The size matters for this code alone: 0 bytes gives the text about an empty file, 1 byte or
    // more the one about other data.
    return {error.domain, error.code, localizedAppString("_MyDocument_NotADocumentNamed", {name}),
            localizedAppString(size == 0 ? "_MyDocument_FileIsEmpty" : "_MyDocument_OtherKindOfData")};
}

bool beginsWith(const std::string& text, const std::string& prefix)
{
    // compare() limits the count to the length of the text, so a text shorter than the prefix is
    // simply unequal and nothing is read past its end.
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

MyDocument::MyDocument() = default;

// The last release may come from a worker (an export or a render that held the document); the
// document and its window go on the main thread all the same.
void MyDocument::releaseOnMainThread(MyDocument* document)
{
    // Off the main thread the closure carries the bare pointer and owns the object until the main
    // loop runs it. The last shared_ptr is gone by then, so callbacks still holding a weak pointer
    // already find the document expired.
    if (platform::isMainThread())
        delete document;
    else
        platform::RunLoop::main().post([document] { delete document; });
}

std::shared_ptr<MyDocument> MyDocument::create()
{
    // init runs after the shared_ptr exists, not in the constructor: adoptModel calls
    // shared_from_this and weak_from_this, which work only on an object already owned by a
    // shared_ptr. The custom deleter has to be given here, as make_shared takes none.
    std::shared_ptr<MyDocument> document(new MyDocument, &MyDocument::releaseOnMainThread);
    document->init(nullptr);
    return document;
}

// Wraps a model that already exists. This document does not become its delegate and leaves its
// undo history alone; a null model gives the same result as create().
std::shared_ptr<MyDocument> MyDocument::initWithDocument(std::shared_ptr<MNDocument> model)
{
    std::shared_ptr<MyDocument> document(new MyDocument, &MyDocument::releaseOnMainThread);
    document->init(std::move(model));
    return document;
}

// Takes over a model built elsewhere as a new document. Unlike initWithDocument it registers as
// delegate and forgets the undo steps recorded while the model was built, so the first Undo cannot
// take the model apart. The model must not be null, since adoptModel uses it at once.
std::shared_ptr<MyDocument> MyDocument::createWithNewModel(std::shared_ptr<MNDocument> model)
{
    std::shared_ptr<MyDocument> document(new MyDocument, &MyDocument::releaseOnMainThread);
    document->adoptModel(std::move(model), true);
    document->m_printInfo = platform::ValueDictionary{};
    document->m_undoManager->removeAllActions();
    document->m_lastUndoCount = document->m_undoManager->undoCount();
    return document;
}

MyDocument::~MyDocument()
{
    // The timer goes first, so no autosave tick can come while the rest is taken down.
    m_autosaveTimer.reset();
    // A copy still there holds edits nobody saved: it stays, and is offered once let go.
    if (m_recoveryIdentifier)
        DocumentRecoveryStore::release(*m_recoveryIdentifier);
    if (m_mainWindow) {
        m_mainWindow->teardown();
        // The window may be delivering the event that released us.
        m_mainWindow.release()->deleteLater();
    }
    m_undoObservers.clear();
    // The model holds its delegates weakly: this one has already expired there.
    if (m_document) {
        // Without the flag the model is merely let go, and anyone else holding it keeps a working
        // model; with it the model ends together with this document.
        if (m_tearsDownModelWhenReleased)
            m_document->teardown();
    }
}

// Gives the document its first model: a new empty one when none is passed, otherwise the given
// one. The undo count is read last in both cases, so that whatever the history holds by then is
// not taken for an edit.
void MyDocument::init(std::shared_ptr<MNDocument> givenDocument)
{
    if (!givenDocument) {
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        adoptModel(model, true);
        m_printInfo = platform::ValueDictionary{};
        m_undoManager->removeAllActions();
        auto& defaults = platform::UserDefaults::standard();
        const auto width = defaults.integerForKey("DefaultCanvasWidth");
        const auto height = defaults.integerForKey("DefaultCanvasHeight");
        // Both sides must exceed 16 or neither is used: a stored 800 by 16 leaves the new canvas
        // at the model's own size.
        if (width > 16 && height > 16)
            m_document->primaryObjectsContainer()->setSize(platform::Size(double(width), double(height)));
        // Cleared a second time because setting the size may itself leave an undo step, and a new
        // document must start with nothing to undo.
        m_undoManager->removeAllActions();
    } else {
        // Steps already in the given model's history stay. With 3 of them m_lastUndoCount starts
        // at 3, and only a fourth counts as a change.
        adoptModel(std::move(givenDocument), false);
    }
    m_lastUndoCount = m_undoManager->undoCount();
}

// Makes the model this document's own and listens to its history. A model that brings an undo
// manager keeps it, so m_undoManager and the model's manager are one object; one without gets a
// new manager first, because the lines after that use it unchecked.
void MyDocument::adoptModel(std::shared_ptr<MNDocument> model, bool registerAsDelegate)
{
    m_document = std::move(model);
    if (registerAsDelegate) {
        m_document->addDelegate(shared_from_this());
        m_isModelDelegate = true;
    }
    if (!m_document->undoManager())
        m_document->setUndoManager(platform::UndoManager::create());
    m_undoManager = m_document->undoManager();
    // Change tracking compares undo counts, so a limit that held the count at a ceiling would hide
    // further edits from undoManagerDidChange.
    m_undoManager->setLevelsOfUndo(0);
    observeUndoManager();
}

// Ends the current model to make room for another. Afterwards m_document is null while
// m_undoManager and the observers still belong to the old model, so adoptModel has to follow
// straight away, as it does in readFromDataOfType.
void MyDocument::releaseModel()
{
    if (!m_document)
        return;
    // Matches the registration in adoptModel: a model taken through init without registration has
    // no delegate of ours to remove.
    if (m_isModelDelegate)
        m_document->removeDelegate(shared_from_this());
    m_isModelDelegate = false;
    m_document->teardown();
    m_document.reset();
}

void MyDocument::observeUndoManager()
{
    // Dropping the old observers first keeps one set per document; a revert comes through here
    // again, and a second set would count each edit twice.
    m_undoObservers.clear();
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name : {platform::UndoManager::kDidCloseGroupNotification, platform::UndoManager::kDidUndoNotification,
                             platform::UndoManager::kDidRedoNotification}) {
        std::weak_ptr<MyDocument> weak = weak_from_this();
        // Registered without a sender, so the filtering is done in undoManagerDidChange. The weak
        // capture keeps the notification centre from holding the document alive.
        m_undoObservers.push_back(center.addObserver(name, nullptr, [weak, n = std::string(name)](const platform::Notification& note) {
            if (auto self = weak.lock())
                self->undoManagerDidChange(n, note.object.get());
        }));
    }
}

void MyDocument::undoManagerDidChange(const std::string& name, const platform::Object* sender)
{
    // Other open documents, the showroom and the tools modes have undo managers of their own;
    // their notifications must not mark this document as changed.
    if (!m_undoManager || sender != m_undoManager.get())
        return;
    // A closed group counts as an edit only at the outermost level, outside undo and redo, and if
    // it added a step. With m_lastUndoCount at 4, a count of 5 reports Done, while a group that
    // closes and leaves 4 reports nothing.
    const std::size_t count = m_undoManager->undoCount();
    if (name == platform::UndoManager::kDidUndoNotification)
        updateChangeCount(ChangeType::Undone);
    else if (name == platform::UndoManager::kDidRedoNotification)
        updateChangeCount(ChangeType::Redone);
    else if (m_undoManager->groupingLevel() == 0 && !m_undoManager->isUndoing() && !m_undoManager->isRedoing() &&
             count > m_lastUndoCount)
        updateChangeCount(ChangeType::Done);
    // Taken after undo and redo as well: an undo from 5 to 4 sets 4 here, so that the next edit,
    // back at 5, is seen as growth.
    m_lastUndoCount = count;
    // Undo groups, undo and redo change what the toolbar offers.
    if (m_mainWindow)
        m_mainWindow->validateToolbar();
}

void MyDocument::updateChangeCount(ChangeType change)
{
    // The count moves up for an edit or a redo and down for an undo, so one edit followed by its
    // undo goes 0, 1, 0 and the document is as it was. Cleared makes the present state the new
    // zero after a save or a revert.
    switch (change) {
    case ChangeType::Done:
    case ChangeType::Redone:
        ++m_changeCount;
        break;
    case ChangeType::Undone:
        --m_changeCount;
        break;
    case ChangeType::Cleared:
        m_changeCount = 0;
        break;
    }
    // Both calls ask isDocumentEdited, so they come after the count has moved. An undo back to the
    // saved state therefore takes the mark off the window and stops the autosave timer.
    updateWindowTitle();
    startAutosaveTimerIfNeeded();
}

void MyDocument::setFileURL(std::optional<std::string> path)
{
    // Saving over the own file keeps the lock it holds; letting go and locking again would leave a
    // gap for another process. Canonical paths are compared so that two spellings of one place
    // count as the same file. Without a held lock the test fails on purpose, and a new attempt to
    // lock is made.
    const bool sameFile = m_fileURL && path && m_openLock.isLocked() &&
                          platform::FileSystem::canonicalPath(*m_fileURL) == platform::FileSystem::canonicalPath(*path);
    if (!sameFile) {
        m_openLock.release();
        // Callers asked before; a lock another process took meanwhile is not fought over.
        if (path)
            if (auto lock = OpenDocumentLocks::lock(*path))
                m_openLock = std::move(*lock);
    }
    // A file this document neither read nor wrote (a recovered copy given back its original's
    // place): the version on disk now is the one its edits go over.
    if (path && platform::FileSystem::canonicalPath(*path) != platform::FileSystem::canonicalPath(m_fileStatePath)) {
        // Skipped after a read or a save, since readFromURLOfType and saveToURL set
        // m_fileStatePath beforehand and their record comes from the very bytes they handled. If
        // the file cannot be read the record is empty, and fileChangedOnDisk then answers no.
        auto bytes = platform::FileSystem::readFile(*path, kMaximumDocumentFileSize);
        m_fileState = bytes ? DocumentFileState::ofFileWithBytes(*path, *bytes) : std::nullopt;
        m_fileStatePath = *path;
        m_declinedFileState.reset();
    }
    // Assigned last, because the comparison at the top needs the old path. Null makes the document
    // untitled again, its lock having been released above.
    m_fileURL = std::move(path);
    updateWindowTitle();
}

std::string MyDocument::displayName() const
{
    if (m_fileURL)
        return platform::FileSystem::lastPathComponent(*m_fileURL);
    return m_untitledName.empty() ? localizedAppString("_MyDocumentController_Untitled") : m_untitledName;
}

std::string MyDocument::typeForPath(const std::string& path)
{
    // Case is ignored, so "Plan.SVG" counts as SVG. The cast to unsigned char matters for bytes
    // above 127, for which tolower is undefined when char is signed. Other extensions give an
    // empty type, which readFromDataOfType answers with its cannot-open error.
    std::string extension = platform::FileSystem::pathExtension(path);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "mondrel")
        return kMondrelDocumentTypeIdentifier;
    if (extension == "svg")
        return kSVGTypeIdentifier;
    return {};
}

platform::Result<void> MyDocument::readFromURLOfType(const std::string& path, const std::string& type,
                                                     const std::string& linksRelativeTo)
{
    // What a save of this file killed half-way left beside it goes now; a save in progress in
    // another process keeps its temporary.
    platform::AtomicFileWriter::removeStaleTemporaries(path);
    // The limit is enforced by the read itself, which reports EFBIG; that one error is reworded
    // for people, and others are passed on as they came.
    auto bytes = platform::FileSystem::readFile(path, kMaximumDocumentFileSize);
    if (!bytes && bytes.error().domain == platform::kPOSIXErrorDomain && bytes.error().code == EFBIG)
        return platform::Error{kMyDocumentErrorDomain, kTooLargeDocumentCode,
                               "The file \u201C" + platform::FileSystem::lastPathComponent(path) + "\u201D is too large to be a Mondrel document.",
                               "Mondrel opens documents of up to 2 GB. The file has not been changed."};
    if (!bytes)
        return bytes.error();
    // The scope has to be open before decoding starts and stay open until its two lists are taken
    // below, because it gathers the links that need permission while the objects are read.
    // linksRelativeTo serves a file that lies somewhere other than the place its links are to be
    // judged from.
    MNLinkedDocumentPolicy::Scope links(linksRelativeTo.empty() ? path : linksRelativeTo);
    auto read = readFromDataOfType(*bytes, type);
    if (!read)
        return errorNamingFile(read.error(), path, bytes->size());
    // Built from the bytes just decoded rather than from a second read, so a write by another
    // program in between still shows up as a change. It is reached only after a successful read: a
    // failed revert leaves the earlier record as it was.
    m_fileState = DocumentFileState::ofFileWithBytes(path, *bytes);
    m_fileStatePath = path;
    m_declinedFileState.reset();
    m_linksAwaitingPermission = links.objectsWithLinksAwaitingPermission();
    m_linkedPathsAwaitingPermission = links.pathsAwaitingPermission();
    return read;
}

void MyDocument::tellOfUnknownPartsLeftOut()
{
    if (!m_document || m_document->unknownPartsLeftOut().empty())
        return;
    // No answer handler is passed, as nothing depends on how this alert is closed.
    AlertRequest request;
    request.messageText = localizedAppString("_MyDocument_UnknownPartsLeftOutMessage", {displayName()});
    request.informativeText = localizedAppString("_MyDocument_UnknownPartsLeftOutInformative");
    request.window = mainWindow();
    ApplicationAlert::runAlert(std::move(request));
}

void MyDocument::askToFollowLinksAwaitingPermission()
{
    if (m_linkedPathsAwaitingPermission.empty())
        return;
    // Three states: unset asks, true loads, false leaves the links alone. The answer is kept for
    // the life of the document, so a revert that meets the same links again does not ask a second
    // time.
    if (m_followsLinksOutsideItsFolder) {
        if (*m_followsLinksOutsideItsFolder)
            followLinksAwaitingPermission();
        return;
    }
    std::string list;
    // Keeps the alert at a readable height: 7 paths give five lines and a last one saying 2 more,
    // while 5 paths give five lines and no extra one.
    constexpr std::size_t kListed = 5;
    for (std::size_t i = 0; i < m_linkedPathsAwaitingPermission.size() && i < kListed; ++i)
        list += "\n" + m_linkedPathsAwaitingPermission[i];
    if (m_linkedPathsAwaitingPermission.size() > kListed)
        list += "\n" + localizedAppString("_MyDocument_LinksAndMore",
                                           {std::to_string(m_linkedPathsAwaitingPermission.size() - kListed)});
    AlertRequest request;
    request.messageText = localizedAppString("_MyDocument_LinksOutsideFolderMessage", {displayName()});
    request.informativeText = localizedAppString("_MyDocument_LinksOutsideFolderInformative") + list;
    // Not loading is the default: the safe answer for a document of unknown origin.
    request.buttons = {localizedAppString("_MyDocument_DontLoadLinks"), localizedAppString("_MyDocument_LoadLinks")};
    request.window = mainWindow();
    std::weak_ptr<MyDocument> weak = weak_from_this();
    ApplicationAlert::runAlert(request, [weak](int answer) {
        auto self = weak.lock();
        if (!self)
            return;
        // Any answer other than the second button is remembered as a no.
        self->m_followsLinksOutsideItsFolder = answer == ApplicationAlert::kSecondButtonReturn;
        if (*self->m_followsLinksOutsideItsFolder)
            self->followLinksAwaitingPermission();
    });
}

void MyDocument::followLinksAwaitingPermission()
{
    // The lists are emptied before the first link is followed, so a call that comes back here
    // during loading finds nothing waiting and no object is handled twice. The explicit clear() is
    // there because a moved-from container has no promised content.
    const auto waiting = std::move(m_linksAwaitingPermission);
    m_linksAwaitingPermission.clear();
    m_linkedPathsAwaitingPermission.clear();
    // Objects deleted since the read no longer lock and are passed over, as are those of another
    // class.
    for (const auto& weak : waiting)
        if (auto object = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(weak.lock()))
            object->followLinkAwaitingPermission();
    if (m_mainWindow)
        m_mainWindow->documentCanvasView()->update();
}

// Decodes first and replaces the open model only once the new one has passed the checks, so a
// refused native file leaves the document as it was. SVG is different: its objects are imported
// into the model already present.
platform::Result<void> MyDocument::readFromDataOfType(const platform::ValueData& data, const std::string& type)
{
    // A prefix is enough here, so identifiers that extend ours are accepted too; SVG further down
    // needs an exact match.
    if (beginsWith(type, kMondrelDocumentTypeIdentifier)) {
        auto decoded = MNDocument::readDocumentWithData(data);
        // A newer file is recognised in two ways, by the decoder's own refusal or by the version
        // number of a model that did decode. Both lead to this one error.
        const platform::Error newer = MNDocument::newerVersionError();
        if (!decoded && decoded.error().domain == newer.domain && decoded.error().code == newer.code)
            return newer;
        auto model = decoded ? std::dynamic_pointer_cast<MNDocument>(*decoded) : nullptr;
        if (model && model->documentVersion() > currentDocumentVersion) {
            model->teardown();
            return newer;
        }
        // A document that decoded only part-way is refused like one that did not decode: opening
        // it would invite saving the loss over the file. One whose only damage is parts of kinds
        // this build does not know opens without them (tellOfUnknownPartsLeftOut), and is not
        // saved over its file.
        if (!model || model->readBrokePartWay()) {
            // A model here means it decoded but broke off part-way. It is torn down before it is
            // dropped, like the one refused for its version.
            if (model) {
                model->teardown();
                return damagedDocumentError("");
            }
            // NotAnArchive is left out because an archive of ours that was cut short may also no
            // longer parse as one; looksLikeOurArchive decides that case below.
            if (!decoded && decoded.error().domain == platform::kKeyedArchiveErrorDomain &&
                decoded.error().code != static_cast<std::int64_t>(platform::KeyedArchiveError::NotAnArchive))
                return damagedDocumentError(decoded.error().localizedDescription);
            // Read whole, but shaped so that nothing could use it: said as such.
            if (!decoded && decoded.error().domain == MNDocumentUnarchiver::kErrorDomain) {
                if (decoded.error().code == MNDocumentUnarchiver::kDocumentHoldsItselfError)
                    return damagedDocumentError("an embedded document in it shows the document itself");
                if (decoded.error().code == MNDocumentUnarchiver::kObjectsNotATreeError)
                    return damagedDocumentError("its groups hold each other or the same object twice");
            }
            if (!decoded && looksLikeOurArchive(data))
                return damagedDocumentError(localizedAppString("_MyDocument_EndsEarly"));
            return notADocumentError();
        }
        // From here on nothing can refuse the new model. The old one is taken down first, while
        // this document can still remove itself as its delegate.
        releaseModel();
        adoptModel(std::move(model), true);
        m_printInfo = m_document->createPrintInfoFromPrintInfoData();
        // Print settings another system wrote stay as they are until this document prints.
        if (!m_printInfo && !m_document->printInfoData())
            m_printInfo = platform::ValueDictionary{};
        // Whatever decoding put into the history is no edit of the user's. The count is set to 0
        // to match the emptied history, or the first edits after a revert could go unnoticed.
        m_undoManager->removeAllActions();
        m_lastUndoCount = 0;
        // This serves a revert in an open window. On a first open there is no window yet, and
        // windowControllerDidLoadNib hands the model over later.
        if (m_mainWindow)
            m_mainWindow->setDocument(m_document);
        return {};
    }
    if (type == kSVGTypeIdentifier) {
        // Needs a model to import into, which a document from create() has from the start.
        auto importer = MNSVGImporter::importerWithDataAndObjectsContainer(data, m_document->primaryObjectsContainer());
        auto error = importer->import();
        // Torn down before the error is looked at, so success and failure both release the
        // importer.
        importer->teardown();
        m_undoManager->removeAllActions();
        m_lastUndoCount = 0;
        if (error)
            return *error;
        return {};
    }
    return platform::Error{kMyDocumentErrorDomain, 0, localizedAppString("_MyDocument_CannotOpenType"), ""};
}

platform::ValueData MyDocument::dataOfType(const std::string& type)
{
    // A failure becomes empty data here. Callers that need the reason use
    // dataOfTypeReportingError, as autosaveRecoveryCopy does.
    auto data = dataOfTypeReportingError(type);
    return data ? std::move(*data) : platform::ValueData{};
}

// The type is not looked at: the result is an archive of the native model whatever was asked for.
platform::Result<platform::ValueData> MyDocument::dataOfTypeReportingError(const std::string&)
{
    // m_printInfo is a working copy, so it goes back into the model just before archiving. While
    // it is unset, the print data that came with the file is left untouched.
    if (m_printInfo)
        m_document->setPrintInfoDataFromPrintInfo(m_printInfo);
    return MNDocument::archiveDocumentReportingError(m_document);
}

platform::Result<void> MyDocument::saveToURL(const std::string& path)
{
    // Another window has that file open: saving over it would be overwritten by its next save.
    const bool ownFile = m_fileURL && platform::FileSystem::canonicalPath(*m_fileURL) == platform::FileSystem::canonicalPath(path);
    if (!ownFile && OpenDocumentLocks::isLocked(path))
        return OpenDocumentLocks::openElsewhereError(path);
    if (m_printInfo)
        m_document->setPrintInfoDataFromPrintInfo(m_printInfo);
    // Receives the bytes that went to disk, so that the record below describes exactly this save
    // and the file need not be read again.
    platform::ValueData written;
    // Leaving here keeps the path, the change count and the recovery copy, so after a failed write
    // the edits still count as unsaved.
    if (auto saved = MNDocument::writeDocumentToPath(m_document, path, false, &written); !saved)
        return saved;
    m_fileType = kMondrelDocumentTypeName;
    // Has to be set before setFileURL, which compares m_fileStatePath with the new path and would
    // otherwise read the whole file back.
    m_fileState = DocumentFileState::ofFileWithBytes(path, written);
    m_fileStatePath = path;
    m_declinedFileState.reset();
    setFileURL(path);
    updateChangeCount(ChangeType::Cleared);
    // Dropped only now that the file itself holds the edits; any earlier, a failed write would
    // leave them in memory alone.
    removeRecoveryCopy();
    MyDocumentController::sharedDocumentController().noteNewRecentDocument(*this);
    return {};
}

platform::Result<void> MyDocument::revertToContentsOfURL()
{
    if (!m_fileURL)
        return platform::Error{kMyDocumentErrorDomain, 0, localizedAppString("_MyDocument_NotSavedYet"), ""};
    if (auto read = readFromURLOfType(*m_fileURL, kMondrelDocumentTypeIdentifier); !read)
        return read;
    // The read emptied the undo history but did not touch the change count. If the read failed,
    // this is not reached and the edits stay marked.
    updateChangeCount(ChangeType::Cleared);
    removeRecoveryCopy();
    askToFollowLinksAwaitingPermission();
    return {};
}

void MyDocument::makeWindowControllers()
{
    // showWindows calls this each time, so a second call must not build another window.
    if (m_mainWindow)
        return;
    m_mainWindow = std::make_unique<MainWindow>(*this);
    windowControllerDidLoadNib();
}

void MyDocument::buildMenuBarForWindow(QMenuBar& bar, FirstResponder firstResponder)
{
    ApplicationMenu::buildMenuBar(bar, std::move(firstResponder));
}

void MyDocument::windowControllerDidLoadNib()
{
    // The window needs its model before anything below can be measured against it: fitting the
    // canvas, restoring the window's place and centring.
    m_mainWindow->setDocument(m_document);
    auto* area = m_mainWindow->documentCanvasView();
    area->canvasView()->canvasZoomSizeToFit();
    StartupWindowController::sharedStartupWindowController().hide();
    // An untitled document passes an empty name, having no file to remember a place by.
    m_mainWindow->restorePositionsWithFileName(m_fileURL ? platform::FileSystem::lastPathComponent(*m_fileURL) : "");
    if (platform::UserDefaults::standard().boolForKey("AutoAdjustZoomLevelIsDefault"))
        area->setAutoAdjustZoomSizeToFitIfViewIsResized(true);
    area->canvasView()->canvasCenter();
    m_mainWindow->documentIsDoneLoadingMainWindow();
    // An imported SVG becomes an untitled native document: a save asks for a new place.
    if (m_fileType == kSVGTypeIdentifier) {
        m_fileType = kMondrelDocumentTypeName;
        m_fileURL.reset();
    }
    updateWindowTitle();
}

void MyDocument::showWindows()
{
    makeWindowControllers();
    // m_windowWasShown keeps a window that was hidden and shown again where the user left it;
    // without it the window would be cascaded and fitted anew.
    const bool firstShow = !m_mainWindow->isVisible() && !m_windowWasShown;
    if (firstShow) {
        // A new window steps off the document windows already open instead of covering them.
        std::vector<const QWidget*> open;
        for (const auto& other : MyDocumentController::sharedDocumentController().documents())
            if (other.get() != this && other->mainWindow())
                open.push_back(other->mainWindow());
        WindowCascade::placeAmongOpenWindows(*m_mainWindow, open);
    }
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    m_mainWindow->documentCanvasView()->setFocus();
    if (firstShow) {
        m_windowWasShown = true;
        // The fit made while loading measured a window not laid out yet: fit again at the size
        // the window shows (an automatic fit follows every resize by itself).
        auto* area = m_mainWindow->documentCanvasView();
        if (!area->autoAdjustZoomSizeToFitIfViewIsResized())
            area->canvasView()->canvasZoomSizeToFit();
    }
}

void MyDocument::updateWindowTitle()
{
    if (!m_mainWindow)
        return;
    // "[*]" is Qt's placeholder: setWindowModified shows the modified mark in its place, or
    // nothing when there are no edits.
    m_mainWindow->setWindowTitle(QString::fromStdString(displayName()) + "[*]");
    m_mainWindow->setWindowModified(isDocumentEdited());
    m_mainWindow->validateToolbar();
}

// Answers whether the document may be closed, without closing it. The answer comes later through
// completion, which each branch calls, so a caller must not expect it before this returns.
void MyDocument::canCloseDocument(std::function<void(bool)> completion)
{
    // A tool or a widget still holding an edit commits it now, so the save question sees it.
    if (auto* view = documentCanvasView())
        view->willCloseDocumentWhileInSingleToolsMode();
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    // One pass later, so edits still being committed by the current event are in the model.
    std::weak_ptr<MyDocument> weak = weak_from_this();
    platform::RunLoop::main().post([weak, completion] {
        auto self = weak.lock();
        // The document may have been closed while this waited in the queue; false then keeps the
        // caller from closing it a second time.
        if (!self || self->m_closed) {
            completion(false);
            return;
        }
        if (!self->isDocumentEdited()) {
            completion(true);
            return;
        }
        AlertRequest request;
        request.messageText = localizedAppString("_MyDocument_SaveChangesMessage", {self->displayName()});
        request.informativeText = localizedAppString("_MyDocument_SaveChangesInformative");
        request.buttons = {localizedAppString("_MyDocument_Save"), localizedCoreString("_Common_Cancel"),
                           localizedAppString("_MyDocument_DontSave")};
        request.window = self->mainWindow();
        ApplicationAlert::runAlert(request, [weak, completion](int answer) {
            auto document = weak.lock();
            if (!document) {
                completion(false);
                return;
            }
            // saveDocument passes on whether the file was written, so a cancelled save panel or a
            // failed write gives false and the window stays open with its edits.
            if (answer == ApplicationAlert::kFirstButtonReturn)
                document->saveDocument([completion](bool saved) { completion(saved); });
            else if (answer == ApplicationAlert::kThirdButtonReturn) {
                // The user gave these edits up, so the copy must go, or it would be offered for
                // recovery later.
                document->removeRecoveryCopy();
                completion(true);
            } else
                completion(false);
        });
    });
}

void MyDocument::close()
{
    if (m_closed)
        return;
    // Set before anything else, because the steps below can lead back here. The autosave, the
    // recovery alert and windowDidBecomeActive also read it and do nothing from now on.
    m_closed = true;
    // Holds the document until the end of this method, since removeDocument may let go of the last
    // other reference.
    auto self = shared_from_this();
    auto& controller = MyDocumentController::sharedDocumentController();
    // Replaces a request still waiting, so closing three windows in quick succession leads to one
    // check, timed from the last close.
    platform::RunLoop::main().cancelPerformRequest(&controller, "showStartupWindowIfNoDocumentsAreOpen");
    platform::RunLoop::main().performAfterDelay(&controller, "showStartupWindowIfNoDocumentsAreOpen",
                                               MyDocumentController::kStartupWindowDelayAfterClose,
                                               [&controller] { controller.showStartupWindowIfNoDocumentsAreOpen(); });
    // It cannot come back: startAutosaveTimerIfNeeded makes no timer once m_closed is set.
    m_autosaveTimer.reset();
    // Grids kept for switching back on this document's canvases go with it.
    if (m_document)
        PreviouslyUsedSmartGrids::forgetGridsOfDocument(*m_document);
    // An export sheet goes with its window; closing it waits for its preview rendering.
    if (auto sheet = m_exportSheet.lock(); sheet && sheet->isOpen())
        sheet->close();
    // A running GIF export ends before the document goes, taking its partial file with it.
    if (auto movieExport = m_movieExportSavePanel.lock())
        movieExport->cancelAndWait();
    // Editors of documents embedded here have nothing left to edit into.
    controller.makeSureThatAllEmbeddedDocumentsOfDocumentAreClosedAsWell(self);
    // The file is free for other windows and processes from now on.
    m_openLock.release();
    if (m_mainWindow) {
        // Stored under the last part of the path, the same key windowControllerDidLoadNib restores
        // from. An untitled window leaves nothing behind.
        if (m_fileURL)
            m_mainWindow->savePositionsWithFileName(platform::FileSystem::lastPathComponent(*m_fileURL));
        m_mainWindow->closeForDocument();
    }
    controller.removeDocument(self);
}

void MyDocument::saveDocument(std::function<void(bool)> completion)
{
    // An untitled document, or one not of the native type, has no file of its own to write to and
    // goes to the save panel.
    if (!m_fileURL || m_fileType != kMondrelDocumentTypeName) {
        saveDocumentAs(std::move(completion));
        return;
    }
    if (fileChangedOnDisk()) {
        askBeforeSavingOverChangedFile(std::move(completion));
        return;
    }
    saveOverOwnFile(std::move(completion));
}

void MyDocument::saveOverOwnFile(std::function<void(bool)> completion)
{
    // saveToURL receives a reference to the string inside m_fileURL, so it must not use its path
    // after m_fileURL has been reassigned. m_fileURL has to be set here; both callers check it.
    auto saved = saveToURL(*m_fileURL);
    if (!saved)
        ApplicationAlert::runErrorAlert(saved.error(), mainWindow());
    if (completion)
        completion(saved.ok());
}

// --- The file on disk ---

namespace {

// Fills the first "%@" only, and the 2 is its length. A text without one comes back unchanged, and
// a "%@" inside the name is not filled in turn.
std::string withName(std::string text, const std::string& name)
{
    if (const auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

// Only a definite Changed counts. With no path, no record, or a record of another file there is
// nothing to compare, and the save goes ahead without a question.
bool MyDocument::fileChangedOnDisk()
{
    return m_fileURL && m_fileState &&
           platform::FileSystem::canonicalPath(m_fileStatePath) == platform::FileSystem::canonicalPath(*m_fileURL) &&
           m_fileState->compareWithFileAt(*m_fileURL) == DocumentFileState::Comparison::Changed;
}

void MyDocument::askBeforeSavingOverChangedFile(std::function<void(bool)> completion)
{
    const auto app = platform::Bundle::named("app");
    AlertRequest request;
    request.messageText = withName(app->localizedStringForKey("_MyDocument_FileChangedOnDisk_Message"), displayName());
    request.informativeText = app->localizedStringForKey("_MyDocument_FileChangedOnDisk_Informative");
    request.buttons = {app->localizedStringForKey("_MyDocument_FileChangedOnDisk_SaveAnyway"),
                       app->localizedStringForKey("_MyDocument_FileChangedOnDisk_Revert"),
                       platform::Bundle::named("core")->localizedStringForKey("_Common_Cancel")};
    request.window = mainWindow();
    std::weak_ptr<MyDocument> weak = weak_from_this();
    // Closing the alert can make the window active again; the flag keeps windowDidBecomeActive
    // from asking the same thing on top of it.
    m_askingAboutChangedFile = true;
    ApplicationAlert::runAlert(request, [weak, completion](int answer) {
        auto self = weak.lock();
        if (!self) {
            if (completion)
                completion(false);
            return;
        }
        self->m_askingAboutChangedFile = false;
        // The path is tested again because it may have been taken away while the alert was open.
        if (answer == ApplicationAlert::kFirstButtonReturn && self->m_fileURL) {
            self->saveOverOwnFile(completion);
            return;
        }
        // Reverting still answers false below, since nothing was saved; a close waiting on this
        // save therefore does not go ahead.
        if (answer == ApplicationAlert::kSecondButtonReturn)
            if (auto reverted = self->revertToContentsOfURL(); !reverted)
                ApplicationAlert::runErrorAlert(reverted.error(), self->mainWindow());
        if (completion)
            completion(false);
    });
}

void MyDocument::windowDidBecomeActive()
{
    // A document with edits asks when it is saved; one being asked about is not asked again.
    if (m_closed || m_askingAboutChangedFile || isDocumentEdited() || !fileChangedOnDisk())
        return;
    const std::string path = *m_fileURL;
    // A version the user declined is recorded by its content, so returning to the window does not
    // ask again, while a further write by another program does.
    if (m_declinedFileState && m_declinedFileState->compareWithFileAt(path) == DocumentFileState::Comparison::Unchanged)
        return;
    const auto app = platform::Bundle::named("app");
    AlertRequest request;
    request.messageText = withName(app->localizedStringForKey("_MyDocument_FileChangedOnDiskWhileUnedited_Message"), displayName());
    request.informativeText = app->localizedStringForKey("_MyDocument_FileChangedOnDiskWhileUnedited_Informative");
    request.buttons = {app->localizedStringForKey("_MyDocument_FileChangedOnDisk_Revert"),
                       app->localizedStringForKey("_MyDocument_FileChangedOnDisk_KeepThisVersion")};
    request.window = mainWindow();
    std::weak_ptr<MyDocument> weak = weak_from_this();
    m_askingAboutChangedFile = true;
    // The path is captured by value: m_fileURL may name another file by the time of the answer.
    ApplicationAlert::runAlert(request, [weak, path](int answer) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_askingAboutChangedFile = false;
        if (answer == ApplicationAlert::kFirstButtonReturn) {
            if (auto reverted = self->revertToContentsOfURL(); !reverted)
                ApplicationAlert::runErrorAlert(reverted.error(), self->mainWindow());
            return;
        }
        // The window's version stays; this version on disk is not offered again.
        if (auto bytes = platform::FileSystem::readFile(path, kMaximumDocumentFileSize))
            self->m_declinedFileState = DocumentFileState::ofFileWithBytes(path, *bytes);
    });
}

void MyDocument::saveDocumentAs(std::function<void(bool)> completion)
{
    runSavePanelAndSave(std::move(completion));
}

void MyDocument::runSavePanelAndSave(std::function<void(bool)> completion)
{
    std::weak_ptr<MyDocument> weak = weak_from_this();
    // A name without an extension gets one, so "Untitled" is offered as "Untitled.mondrel"; a name
    // that has one is offered as it is.
    std::string suggested = displayName();
    if (platform::FileSystem::pathExtension(suggested).empty())
        suggested += ".mondrel";
    DocumentFileDialogs::runSavePanel(mainWindow(), suggested, [weak, completion](std::optional<std::string> path) {
        auto self = weak.lock();
        bool ok = false;
        // No path means the panel was cancelled: completion gets false and no error is shown.
        if (self && path) {
            auto saved = self->saveToURL(*path);
            if (!saved)
                ApplicationAlert::runErrorAlert(saved.error(), self->mainWindow());
            ok = saved.ok();
        }
        if (completion)
            completion(ok);
    });
}

void MyDocument::revertDocumentToSaved()
{
    if (!m_fileURL)
        return;
    AlertRequest request;
    request.messageText = localizedAppString("_MyDocument_RevertMessage", {displayName()});
    request.informativeText = localizedAppString("_MyDocument_RevertInformative");
    request.buttons = {localizedAppString("_MyDocument_Revert"), localizedCoreString("_Common_Cancel")};
    request.window = mainWindow();
    std::weak_ptr<MyDocument> weak = weak_from_this();
    ApplicationAlert::runAlert(request, [weak](int answer) {
        auto self = weak.lock();
        // Any answer but the first button leaves the edits alone.
        if (!self || answer != ApplicationAlert::kFirstButtonReturn)
            return;
        if (auto reverted = self->revertToContentsOfURL(); !reverted)
            ApplicationAlert::runErrorAlert(reverted.error(), self->mainWindow());
    });
}

void MyDocument::performClose()
{
    std::weak_ptr<MyDocument> weak = weak_from_this();
    canCloseDocument([weak](bool shouldClose) {
        if (auto self = weak.lock(); self && shouldClose)
            self->close();
    });
}

void MyDocument::startAutosaveTimerIfNeeded()
{
    // Called after each change of the count, so this is also where the timer stops when a save, a
    // revert or an undo leaves nothing to protect.
    if (!isDocumentEdited() || m_closed) {
        if (m_autosaveTimer)
            m_autosaveTimer->stop();
        return;
    }
    if (!m_autosaveTimer) {
        m_autosaveTimer = std::make_unique<QTimer>();
        m_autosaveTimer->setInterval(kAutosaveIntervalMilliseconds);
        std::weak_ptr<MyDocument> weak = weak_from_this();
        // The document owns the timer, so its callback holds the document weakly.
        QObject::connect(m_autosaveTimer.get(), &QTimer::timeout, [weak] {
            if (auto self = weak.lock())
                self->autosaveRecoveryCopy();
        });
    }
    // Starting a QTimer that is already running begins its interval again. Without this test
    // steady editing would push the copy back with each change, and it might never be written.
    if (!m_autosaveTimer->isActive())
        m_autosaveTimer->start();
}

void MyDocument::autosaveRecoveryCopy()
{
    if (!isDocumentEdited() || m_closed)
        return;
    // A failed recovery copy is not worth interrupting the user; the next tick tries again. The
    // copy written last stays as it is: it is the newest state that can be opened.
    auto data = dataOfTypeReportingError(kMondrelDocumentTypeIdentifier);
    // An empty archive counts as a failure too, since writing it would replace a good copy with
    // nothing.
    if (!data || data->empty()) {
        const std::string reason = data ? "the document archived to nothing" : data.error().description();
        std::fprintf(stderr, "Mondrel: the recovery copy of \u201C%s\u201D was not updated: %s\n", displayName().c_str(),
                     reason.c_str());
        reportRecoveryCopyFailure(reason);
        return;
    }
    // Made once there is something to store and then reused, so later ticks replace the same copy
    // instead of adding more.
    if (!m_recoveryIdentifier)
        m_recoveryIdentifier = DocumentRecoveryStore::newIdentifier();
    // The path of the original goes along with the copy; an untitled document passes an empty one.
    if (auto written = DocumentRecoveryStore::write(*m_recoveryIdentifier, *data, m_fileURL.value_or("")); !written) {
        std::fprintf(stderr, "Mondrel: the recovery copy of \u201C%s\u201D was not updated: %s\n", displayName().c_str(),
                     written.error().description().c_str());
        reportRecoveryCopyFailure(written.error().localizedDescription.empty() ? written.error().description()
                                                                               : written.error().localizedDescription);
        return;
    }
    // Working again: a later failure is told again.
    m_recoveryCopyFailureShown = false;
}

void MyDocument::reportRecoveryCopyFailure(const std::string& reason)
{
    // One alert for each run of failures: three failing ticks in a row show one, and a successful
    // copy followed by another failure shows the next.
    if (m_recoveryCopyFailureShown || m_closed)
        return;
    m_recoveryCopyFailureShown = true;
    const auto app = platform::Bundle::named("app");
    AlertRequest request;
    request.messageText = withName(app->localizedStringForKey("_MyDocument_RecoveryCopyFailed_Message"), displayName());
    request.informativeText = withName(app->localizedStringForKey("_MyDocument_RecoveryCopyFailed_Informative"), reason);
    request.buttons = {platform::Bundle::named("core")->localizedStringForKey("_Common_OK")};
    request.window = mainWindow();
    ApplicationAlert::runAlert(request);
}

void MyDocument::removeRecoveryCopy()
{
    if (m_recoveryIdentifier)
        DocumentRecoveryStore::remove(*m_recoveryIdentifier);
    // Cleared so that the next edit starts a copy under a new identifier and the destructor does
    // not try to release one already removed.
    m_recoveryIdentifier.reset();
}

std::shared_ptr<platform::UndoManager> MyDocument::windowWillReturnUndoManager() const
{
    // The open showroom's edits are steps of its own visit; the document gets the visit as one
    // step when the sheet closes.
    if (auto showroom = m_showroomSheet.lock(); showroom && showroom->isOpen())
        if (auto own = showroom->showroomUndoManager())
            return own;
    // A tools mode with a history of its own (doodling) answers Undo and Redo while it lasts.
    if (auto* view = documentCanvasView(); view && view->isInSingleObjectToolMode())
        if (const auto object = view->objectForSingleObjectToolMode())
            if (auto own = object->undoManagerForSingleObjectToolMode())
                return own;
    // Validating and performing Undo and Redo both ask this method, so the name in the menu and
    // the step taken come from the same history. Only this last manager moves the change count.
    return m_undoManager;
}

// --- MNDocumentDelegate ---

void MyDocument::objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer&, MNDocument&,
                                                                               const MNBaseObjectList&)
{
    if (m_mainWindow)
        m_mainWindow->updateTouchBarItemStates();
}

void MyDocument::objectsInObjectsContainerInDocumentDidChangeWithChangedObjectWithoutUndoRegistration(
    MNObjectsContainer&, MNDocument&, const std::shared_ptr<MNBaseObject>&)
{
    if (m_mainWindow)
        m_mainWindow->updateTouchBarItemStates();
    // A change outside the undo history closes no group, so undoManagerDidChange never hears of
    // it; it is counted here so that the save question and the autosave still cover it.
    updateChangeCount(ChangeType::Done);
}

void MyDocument::objectsContainerDidEndChangingObjectsWithAllChangedObjectsInDocument(MNObjectsContainer&,
                                                                                     const MNBaseObjectSet&, MNDocument&)
{
    if (m_mainWindow) {
        m_mainWindow->updateTouchBarItemStates();
        m_mainWindow->documentCanvasView()->update();
    }
}

std::optional<bool> MyDocument::objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocumentsInDocument(
    MNObjectsContainer&, MNDocument& document)
{
    // The answer is yes for the model this document shows and no for any other that reports here.
    return &document == m_document.get();
}

// --- ApplicationResponder ---

std::optional<bool> MyDocument::validateMenuAction(const std::string& selector, QAction& item)
{
    // The groups below are asked in turn, and the first to give an answer settles it; an empty
    // answer means the command is not theirs.
    auto undoManager = windowWillReturnUndoManager();
    if (auto answer = validateExportCommand(selector))
        return answer;
    if (auto answer = validatePrintCommand(selector))
        return answer;
    if (auto answer = validateWidgetCommand(selector))
        return answer;
    if (auto answer = validateSheetCommand(selector))
        return answer;
    if (auto answer = validateEmbedCommand(selector))
        return answer;
    // A command that is otherwise allowed is still held back while waitsForCanvasViewCommands says
    // so.
    if (auto answer = validateDocumentAction(selector, item))
        return *answer && !waitsForCanvasViewCommands(selector);
    if (selector == "undo:") {
        const bool can = undoManager && undoManager->canUndo() && undoOrRedoIsAllowed();
        // The name stays empty when nothing can be undone, which puts the plain title back in
        // place of one naming an earlier step.
        const std::string name = can ? undoManager->undoActionName() : "";
        item.setText(name.empty() ? localizedAppText("_ApplicationMenu_undo:") : localizedAppText("_MyDocument_UndoNamed", {name}));
        return can;
    }
    if (selector == "redo:") {
        const bool can = undoManager && undoManager->canRedo() && undoOrRedoIsAllowed();
        const std::string name = can ? undoManager->redoActionName() : "";
        item.setText(name.empty() ? localizedAppText("_ApplicationMenu_redo:") : localizedAppText("_MyDocument_RedoNamed", {name}));
        return can;
    }
    if (selector == "saveDocument:")
        return true;
    if (selector == "saveDocumentAs:" || selector == "performClose:")
        return true;
    if (selector == "revertDocumentToSaved:")
        return m_fileURL.has_value() && isDocumentEdited();
    // No value, as opposed to false, says that the command is not this document's to judge.
    return std::nullopt;
}

bool MyDocument::performMenuActionWithSender(const std::string& selector, QObject* sender)
{
    // The view, widget and sheet commands are caught here because they take the sender; all others
    // go through performMenuAction, which tests these groups again for callers that have no
    // sender.
    if (isViewCommand(selector))
        return performViewCommand(selector, sender);
    if (isWidgetCommand(selector))
        return performWidgetCommand(selector, sender);
    if (isSheetCommand(selector))
        return performSheetCommand(selector, sender);
    return performMenuAction(selector);
}

bool MyDocument::performMenuAction(const std::string& selector)
{
    if (isViewCommand(selector))
        return performViewCommand(selector, nullptr);
    if (isExportCommand(selector))
        return performExportCommand(selector);
    if (isPrintCommand(selector)) {
        printDocument();
        return true;
    }
    if (isWidgetCommand(selector))
        return performWidgetCommand(selector, nullptr);
    if (isSheetCommand(selector))
        return performSheetCommand(selector, nullptr);
    if (isEmbedCommand(selector))
        return performEmbedCommand(selector);
    if (selector == "undo:") {
        auto undoManager = windowWillReturnUndoManager();
        // Checked again here, since a command may arrive without its menu item having been
        // validated. It counts as handled even if there was nothing to undo.
        if (undoManager && undoOrRedoIsAllowed() && undoManager->canUndo())
            undoManager->undo();
        return true;
    }
    if (selector == "redo:") {
        auto undoManager = windowWillReturnUndoManager();
        if (undoManager && undoOrRedoIsAllowed() && undoManager->canRedo())
            undoManager->redo();
        return true;
    }
    // Tried before the file commands below; a document action can change what the toolbar offers,
    // so its items are validated again.
    if (performDocumentAction(selector)) {
        if (m_mainWindow)
            m_mainWindow->validateToolbar();
        return true;
    }
    if (selector == "saveDocument:")
        saveDocument();
    else if (selector == "saveDocumentAs:")
        saveDocumentAs();
    else if (selector == "revertDocumentToSaved:")
        revertDocumentToSaved();
    else if (selector == "performClose:")
        performClose();
    else
        return false;
    return true;
}

ApplicationResponder* MyDocument::nextResponder() const
{
    return &MyDocumentController::sharedDocumentController();
}

bool MyDocument::printOrientationIsLandscape() const
{
    // Landscape needs a stored 1; missing settings, a missing entry or another number all read as
    // portrait.
    if (!m_printInfo)
        return false;
    auto it = m_printInfo->find("orientation");
    return it != m_printInfo->end() && it->second.int32Value() == 1;
}

void MyDocument::setPrintOrientationLandscape(bool landscape)
{
    // Changing the orientation creates settings where there were none. From then on m_printInfo is
    // set, so each save writes it into the model in place of the print data kept there.
    if (!m_printInfo)
        m_printInfo = platform::ValueDictionary{};
    (*m_printInfo)["orientation"] = platform::Value(std::int32_t(landscape ? 1 : 0));
    if (m_document)
        m_document->setPrintInfoDataFromPrintInfo(m_printInfo);
}
