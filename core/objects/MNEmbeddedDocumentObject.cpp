/*
 * Shows another document inside a canvas, either stored inline or read from a linked file. For a
 * link the bookmark is the lasting state: setting a path makes a bookmark, storing the bookmark
 * triggers a reload, and the reload sets the document, the error and the file watch. The shown
 * document is guarded by a lock so that other threads can take a snapshot of it. Decoding fills
 * the fields directly, and delegate registration and the watch follow when the object joins a
 * canvas or is post-processed. Thread-local depths and stacks end the recursion of documents that
 * contain themselves.
 */
#include "core/objects/MNEmbeddedDocumentObject.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNLinkedDocumentPolicy.h"
#include "core/model/MNLogging.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileBookmark.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/FileWatch.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ThreadKept.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace {
using namespace MNPropertyDescriptionBuilder;
namespace Keys = MNPropertyDescriptionKeys;

// Files being read on this thread through links, outermost first, and the depth of inline
// documents being decoded: both end the nesting of documents that contain themselves.
constexpr const char* kLoadedEmbeddedDocumentURLs = "LoadedEmbeddedDocumentURLs";
// Raised around each inline decode and set back to zero while a linked file is read, so it counts
// nesting within one file only.
thread_local std::size_t inlineNestingDepth = 0;

// Decoding and copying here use this class's limit while MNDocument declares its own; the build
// stops if the two drift apart.
static_assert(MNEmbeddedDocumentObject::kMaximumInlineNesting == MNDocument::kMaximumInlineNesting);

// Judged by the name alone, before anything is asked of the file system.
bool hasDocumentExtension(const std::string& path)
{
    return platform::FileSystem::pathExtension(path) == MNEmbeddedDocumentObject::kDocumentExtension;
}

// Compares plain text, so the caller has to pass a canonical path; otherwise two names of one file
// would look like two files. Without a stack no linked file is being read, and the answer is no.
bool stackHoldsPath(const std::string& path)
{
    const auto stack = MNDocumentUnarchiver::stackInfoOnCurrentThreadDuringDecodeForKey(kLoadedEmbeddedDocumentURLs);
    if (!stack)
        return false;
    for (const auto& entry : *stack)
        if (const std::string* text = entry.asString(); text && *text == path)
            return true;
    return false;
}

// The content answers ask the shown objects, which may show this document again (an inline
// document holding itself, a file linked from inside itself): a question already being
// answered on this thread for an object gives the neutral answer instead of asking again.
std::vector<const MNEmbeddedDocumentObject*>& objectsBeingAskedOnThisThread()
{
    return platform::ThreadKept<std::vector<const MNEmbeddedDocumentObject*>, struct ObjectsBeingAskedKept>::mine();
}

// Marks an object as being asked for the lifetime of a local variable. Only the guard that pushed
// the object pops it, and since guards are locals they end in reverse order, so pop_back removes
// the right entry. Keep guards on the stack: one that outlived its scope would remove somebody
// else's entry.
class AskingGuard {
public:
    explicit AskingGuard(const MNEmbeddedDocumentObject* object)
    {
        auto& asked = objectsBeingAskedOnThisThread();
        m_nested = std::find(asked.begin(), asked.end(), object) != asked.end();
        if (!m_nested)
            asked.push_back(object);
    }
    ~AskingGuard()
    {
        if (!m_nested)
            objectsBeingAskedOnThisThread().pop_back();
    }
    bool nested() const { return m_nested; }

private:
    bool m_nested = false;
};

// Copies of shown documents being made on this thread, one inside the other. The reader refuses
// a document that holds itself, but a copy must end whatever it is given: beyond the inline
// nesting limit a copy shows no document.
thread_local std::size_t documentCopyDepth = 0;

// Absent bytes equal absent bytes, but not an empty vector. The test of a keeps the comparison
// from dereferencing an empty optional.
bool sameBytes(const std::optional<std::vector<std::uint8_t>>& a, const std::optional<std::vector<std::uint8_t>>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}
} // namespace

const platform::ClassInfo& MNEmbeddedDocumentObject::classInfo()
{
    using O = MNEmbeddedDocumentObject;
    // The file name and the preview flag have getters only, because both are derived. The writable
    // properties go through the setters, so a change made by key registers, announces and marks
    // dirty just as a direct call does. The preview property returns the stored flag, not a fresh
    // look at the document.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNEmbeddedDocumentObject", MNBaseInstanceObject::classInfo())
            .supportsSecureCoding()
            .property("showBackgroundColorFromEmbeddedDocument",
                      [](const O& o) { return platform::Value(o.m_showBackgroundColor); },
                      [](O& o, const platform::Value& v) { o.setShowBackgroundColorFromEmbeddedDocument(v.boolValue()); })
            .property("showBackgroundObjectsFromEmbeddedDocument",
                      [](const O& o) { return platform::Value(o.m_showBackgroundObjects); },
                      [](O& o, const platform::Value& v) { o.setShowBackgroundObjectsFromEmbeddedDocument(v.boolValue()); })
            .property("clipToObjectsContainerSizeOfEmbeddedDocument",
                      [](const O& o) { return platform::Value(o.m_clipToObjectsContainerSize); },
                      [](O& o, const platform::Value& v) { o.setClipToObjectsContainerSizeOfEmbeddedDocument(v.boolValue()); })
            .property("embeddedDocument",
                      [](const O& o) { return platform::Value(std::static_pointer_cast<platform::Object>(o.embeddedDocument())); },
                      [](O& o, const platform::Value& v) { o.setEmbeddedDocument(v.objectAs<MNDocument>()); })
            .property("humanReadableFileName", [](const O& o) { return platform::Value(o.humanReadableFileName()); })
            .property("hasAnyContentToPreview", [](const O& o) { return platform::Value(o.m_hasAnyContentToPreview); })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNEmbeddedDocumentObject)

MNEmbeddedDocumentObject::MNEmbeddedDocumentObject() = default;

MNEmbeddedDocumentObject::~MNEmbeddedDocumentObject()
{
    // No delegate is removed here, since no shared pointer to this object can be had any more. The
    // pending timer is invalidated; its callback holds only a weak pointer.
    m_fileWatch.reset();
    if (m_fileWatchUpdateTimer)
        m_fileWatchUpdateTimer->invalidate();
}

std::shared_ptr<MNDocumentDelegate> MNEmbeddedDocumentObject::sharedDelegate()
{
    return std::dynamic_pointer_cast<MNDocumentDelegate>(sharedBaseObject());
}

// --- Document and link -------------------------------------------------------------------------

std::shared_ptr<MNDocument> MNEmbeddedDocumentObject::embeddedDocument() const
{
    // The lock covers just the copying of the pointer. The caller then owns a share of the
    // document, which stays alive even if another one is set meanwhile.
    std::lock_guard lock(m_snapshotLock);
    return m_embeddedDocument;
}

void MNEmbeddedDocumentObject::setEmbeddedDocument(const std::shared_ptr<MNDocument>& document)
{
    auto old = embeddedDocument();
    if (document == old)
        return;
    auto undo = undoManager();
    // Undo keeps a copy of the old document, because the original may still be edited elsewhere.
    // Copying this object and reloading after a file event are not steps to undo, so neither
    // registers. The undo action calls this same setter and thereby registers the way back.
    if (!isCurrentlyCopying() && undo && !m_reloadingForFileEvent) {
        auto previous = old ? std::dynamic_pointer_cast<MNDocument>(old->copy()) : nullptr;
        undo->registerUndo(*this, [previous](MNEmbeddedDocumentObject& o) { o.setEmbeddedDocument(previous); });
    }
    {
        // The lock is declared after the announcement and therefore released before it. Code that
        // runs when the announcement ends can call embeddedDocument() without meeting a lock still
        // held here.
        platform::ChangeAnnouncement announce(this, "embeddedDocument");
        std::lock_guard lock(m_snapshotLock);
        m_embeddedDocument = document;
    }
    registerForObjectsContainerDelegate();
    markContentAsDirty();
}

// Changes the link and, through the bookmark setter, loads the file. Clearing the link leaves the
// shown document in place: without a bookmark it counts as inline and is saved with this object. A
// caller that wants nothing shown must clear the document too, as the reload does for a missing
// file.
void MNEmbeddedDocumentObject::setFileURL(const std::optional<std::string>& path)
{
    if (path == m_fileURL)
        return;
    auto undo = undoManager();
    if (undo && !m_reloadingForFileEvent) {
        const auto previous = m_fileURL;
        undo->registerUndo(*this, [previous](MNEmbeddedDocumentObject& o) { o.setFileURL(previous); });
    }
    {
        platform::ChangeAnnouncement announce(this, "fileURL");
        platform::ChangeAnnouncement name(this, "humanReadableFileName");
        m_fileURL = path;
    }
    if (!path) {
        setBookmarkDataForFileURL(std::nullopt);
        return;
    }
    auto bookmark = platform::FileBookmark::bookmarkDataForPath(*path);
    // Without a bookmark the path is kept but nothing is loaded from it, because the reload works
    // from the bookmark alone.
    if (!bookmark)
        MNLogging::logFromObjectTypeMessage("MNEmbeddedDocumentObject", 0, "Error creating URL bookmark " + *path);
    setBookmarkDataForFileURL(bookmark);
}

// Changes just the path: no undo step, no new bookmark and no reload. The reload uses it to forget
// the path of a file it will not read while the bookmark survives for the next save.
void MNEmbeddedDocumentObject::setFileURLKeepingBookmark(const std::optional<std::string>& path)
{
    platform::ChangeAnnouncement announce(this, "fileURL");
    platform::ChangeAnnouncement name(this, "humanReadableFileName");
    m_fileURL = path;
}

void MNEmbeddedDocumentObject::setBookmarkDataForFileURL(const std::optional<Bytes>& bytes)
{
    if (sameBytes(bytes, m_bookmarkDataForFileURL))
        return;
    auto undo = undoManager();
    if (undo && !m_reloadingForFileEvent) {
        const auto previous = m_fileURL;
        undo->registerUndo(*this, [previous](MNEmbeddedDocumentObject& o) { o.setFileURL(previous); });
    }
    {
        platform::ChangeAnnouncement announce(this, "bookmarkDataForFileURL");
        m_bookmarkDataForFileURL = bytes;
    }
    // During a reload this call returns at once. That happens when a bookmark resolves to a new
    // path: the reload passes it to setFileURL, which makes a fresh bookmark and arrives here
    // again.
    reloadEmbeddedDocumentFromFile();
}

platform::Error MNEmbeddedDocumentObject::loadingError(std::int64_t code, const char* textKey)
{
    platform::Error error;
    error.domain = kErrorDomain;
    error.code = code;
    error.localizedDescription = localized(textKey);
    return error;
}

// Announces the change itself. The reload writes the field directly instead, since it already
// holds an announcement for the same key.
void MNEmbeddedDocumentObject::setLoadingError(std::optional<platform::Error> error)
{
    platform::ChangeAnnouncement announce(this, "documentFileLoadingError");
    m_documentFileLoadingError = std::move(error);
}

// Reads a linked file without touching this object's fields, so decoding and reloading can share
// it and each decide what to store. The result holds a document or an error. Two flags set apart
// the cases callers treat differently: a file that is missing and a link still waiting for
// permission.
MNEmbeddedDocumentObject::FileReading MNEmbeddedDocumentObject::readDocumentAtPath(const std::string& path)
{
    FileReading reading;
    // Only regular files of our own kind are followed: a link in a document from elsewhere
    // must not make us parse or watch whatever its path names. The name is judged first, with
    // no look at the file; then the file a chain of symbolic links ends at is judged again.
    if (!hasDocumentExtension(path)) {
        reading.error = loadingError(kNotADocumentFileError, "_EmbeddedDocument_Error_NotADocument");
        return reading;
    }
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link whose target is gone is not reported as
    // missing. The difference matters because the reload drops the link of a missing file.
    if (::lstat(path.c_str(), &info) != 0) {
        reading.missing = true;
        reading.error = loadingError(kFileNotFoundError, "_EmbeddedDocument_Error_FileNotFound");
        return reading;
    }
    const std::string canonical = platform::FileSystem::canonicalPath(path);
    if (!hasDocumentExtension(canonical)) {
        reading.error = loadingError(kNotADocumentFileError, "_EmbeddedDocument_Error_NotADocument");
        return reading;
    }
    // Permission is asked for the canonical path, where the symbolic links end, and before the
    // target is examined or opened. A permitted name can therefore still lead to a target that has
    // to wait.
    if (!MNLinkedDocumentPolicy::mayFollowLinkToPath(canonical)) {
        reading.awaitingPermission = true;
        reading.error = loadingError(kLinkNotFollowedError, "_EmbeddedDocument_Error_LinkNotFollowed");
        return reading;
    }
    if (::stat(canonical.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reading.error = loadingError(kNotADocumentFileError, "_EmbeddedDocument_Error_NotADocument");
        return reading;
    }
    // If A is read through a link, A links to B and B links back to A, the stack holds A and B by
    // then. The second A is found and answered with an error instead of being read for ever.
    if (stackHoldsPath(canonical)) {
        reading.error = loadingError(kSelfReferenceError, "_EmbeddedDocument_Error_SelfReference");
        return reading;
    }
    // Read as it is: temporaries of other programs' saves beside a linked file are not ours to
    // clean up. The file's own inline documents count from zero again.
    const std::size_t outerInlineDepth = std::exchange(inlineNestingDepth, 0);
    // Must be paired with the pop below, with no return in between. A path left on the stack would
    // make a later link to the same file look like a self-reference.
    MNDocumentUnarchiver::pushInfoOnCurentThreadDuringDecodeForKey(platform::Value(canonical), kLoadedEmbeddedDocumentURLs);
    // Outside a read the stack does not exist: the file being read is the only one on the way.
    auto bytes = platform::FileSystem::readFile(canonical);
    platform::Result<std::shared_ptr<platform::Object>> result =
        bytes ? MNDocument::readDocumentWithData(*bytes) : platform::Result<std::shared_ptr<platform::Object>>(bytes.error());
    MNDocumentUnarchiver::popInfoOnCurentThreadDuringDecodeForKey(kLoadedEmbeddedDocumentURLs);
    inlineNestingDepth = outerInlineDepth;
    // A file that decodes to some other class gives null here and is reported as unreadable, like
    // one that fails to decode.
    if (result)
        reading.document = std::dynamic_pointer_cast<MNDocument>(*result);
    if (!reading.document)
        reading.error = loadingError(kUnreadableFileError, "_EmbeddedDocument_Error_Unreadable");
    return reading;
}

// Brings path, document, error, watch and preview flag in line with the stored bookmark. It does
// nothing without a bookmark or while already running, because the setters it calls lead back
// here.
void MNEmbeddedDocumentObject::reloadEmbeddedDocumentFromFile()
{
    if (!m_bookmarkDataForFileURL || m_isCurrentlyReloadingEmbeddedDocument)
        return;
    m_isCurrentlyReloadingEmbeddedDocument = true;
    // Holds a reference for the whole reload, so that code reacting to the changes cannot destroy
    // the object while its fields are still being updated.
    auto keepAlive = sharedBaseObject();
    {
        platform::ChangeAnnouncement error(this, "documentFileLoadingError");
        platform::ChangeAnnouncement rows(this, "propertyEditDictionaries");
        m_documentFileLoadingError.reset();
        const Bytes bookmark = *m_bookmarkDataForFileURL;
        const auto path = platform::FileBookmark::pathFromBookmarkData(bookmark);
        if (!path) {
            // A bookmark written elsewhere: kept as it is, nothing shown, no link to drop.
            m_documentFileLoadingError = loadingError(kFileNotFoundError, "_EmbeddedDocument_Error_FileNotFound");
        } else if (!hasDocumentExtension(*path)) {
            // Not one of ours: neither read nor watched nor looked for; the bookmark stays.
            m_documentFileLoadingError = loadingError(kNotADocumentFileError, "_EmbeddedDocument_Error_NotADocument");
            setFileURLKeepingBookmark(std::nullopt);
            setEmbeddedDocument(nullptr);
        } else {
            auto reading = readDocumentAtPath(*path);
            if (reading.missing) {
                m_documentFileLoadingError = reading.error;
                // Order matters: clearing the link alone would turn the last loaded content into
                // an inline document, so the document is cleared right after it.
                setFileURL(std::nullopt);
                setEmbeddedDocument(nullptr);
            } else {
                // A bookmark can follow a file that was moved, so the path may differ from the
                // stored one. If it is the same, setFileURL returns without doing anything.
                setFileURL(*path);
                setEmbeddedDocument(reading.document);
                if (reading.error)
                    m_documentFileLoadingError = reading.error;
            }
        }
    }
    // Runs after the block above, when the path is settled: the watch has to follow the path just
    // resolved, or stop if there is none now.
    updateFileWatchForFileURL();
    updateHasAnyContentToPreview();
    m_isCurrentlyReloadingEmbeddedDocument = false;
}

void MNEmbeddedDocumentObject::followLinkAwaitingPermission()
{
    if (!m_linkAwaitingPermission)
        return;
    // Cleared before the reload, so a second call does nothing. The file event flag is borrowed to
    // keep the reload out of the undo history, then put back to its earlier value. The policy is
    // asked again while reading, so a link still refused ends with an error rather than a
    // document.
    m_linkAwaitingPermission.reset();
    const bool wasReloadingForFileEvent = std::exchange(m_reloadingForFileEvent, true);
    reloadEmbeddedDocumentFromFile();
    m_reloadingForFileEvent = wasReloadingForFileEvent;
}

std::shared_ptr<MNDocument> MNEmbeddedDocumentObject::inlineDocument() const
{
    // The bookmark decides, not the path: a link that could not be followed has no path but is
    // still not an inline document.
    return m_bookmarkDataForFileURL ? nullptr : embeddedDocument();
}

std::string MNEmbeddedDocumentObject::humanReadableFileName() const
{
    // A path ending in "Logo" plus an extension gives "Logo"; without a link the name is empty.
    if (!m_fileURL)
        return std::string();
    return platform::FileSystem::deletingPathExtension(platform::FileSystem::lastPathComponent(*m_fileURL));
}

// --- Display flags -----------------------------------------------------------------------------

void MNEmbeddedDocumentObject::setShowBackgroundColorFromEmbeddedDocument(bool show)
{
    changeValue(m_showBackgroundColor, show, "showBackgroundColorFromEmbeddedDocument",
                &MNEmbeddedDocumentObject::setShowBackgroundColorFromEmbeddedDocument, Unreported{},
                MarksDirty::Content);
}

void MNEmbeddedDocumentObject::setShowBackgroundObjectsFromEmbeddedDocument(bool show)
{
    changeValue(m_showBackgroundObjects, show, "showBackgroundObjectsFromEmbeddedDocument",
                &MNEmbeddedDocumentObject::setShowBackgroundObjectsFromEmbeddedDocument, Unreported{},
                MarksDirty::Content);
}

void MNEmbeddedDocumentObject::setClipToObjectsContainerSizeOfEmbeddedDocument(bool clip)
{
    changeValue(m_clipToObjectsContainerSize, clip, "clipToObjectsContainerSizeOfEmbeddedDocument",
                &MNEmbeddedDocumentObject::setClipToObjectsContainerSizeOfEmbeddedDocument, Unreported{},
                MarksDirty::Content);
}

// --- Rendering-side snapshots ------------------------------------------------------------------

platform::Size MNEmbeddedDocumentObject::embeddedCanvasSize() const
{
    // Works on its own reference to the document, as the two methods below do, so the document
    // cannot vanish halfway. Without a document or a primary container the size is zero.
    auto document = embeddedDocument();
    auto container = document ? document->primaryObjectsContainer() : nullptr;
    return container ? container->size() : platform::Size(0, 0);
}

MNBaseObjectList MNEmbeddedDocumentObject::embeddedObjects() const
{
    auto document = embeddedDocument();
    auto container = document ? document->primaryObjectsContainer() : nullptr;
    return container ? container->objects() : MNBaseObjectList();
}

std::optional<platform::Color> MNEmbeddedDocumentObject::embeddedBackgroundColor() const
{
    auto document = embeddedDocument();
    auto container = document ? document->primaryObjectsContainer() : nullptr;
    if (!container)
        return std::nullopt;
    return container->backgroundColor();
}

// --- Delegate registration ---------------------------------------------------------------------

void MNEmbeddedDocumentObject::registerForObjectsContainerDelegate()
{
    // May be called any number of times: the document last registered with is remembered, and only
    // a different one causes work. The old document is left before the new one is joined, so an
    // object that swaps documents no longer hears from the previous one.
    auto shown = embeddedDocument();
    if (shown == m_embeddedDocumentRegisteredForDelegate)
        return;
    unregisterForObjectsContainerDelegate();
    m_embeddedDocumentRegisteredForDelegate = shown;
    if (shown)
        if (auto self = sharedDelegate())
            shown->addDelegate(self);
}

void MNEmbeddedDocumentObject::unregisterForObjectsContainerDelegate()
{
    if (!m_embeddedDocumentRegisteredForDelegate)
        return;
    // Uses the remembered document rather than the shown one, which may already have been replaced
    // or cleared by the time this runs.
    if (auto self = sharedDelegate())
        m_embeddedDocumentRegisteredForDelegate->removeDelegate(self);
    m_embeddedDocumentRegisteredForDelegate.reset();
}

void MNEmbeddedDocumentObject::objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer&,
                                                                                            MNDocument&,
                                                                                            const MNBaseObjectList&)
{
    // An edit inside the shown document changes what this object draws without any of its own
    // setters running. It therefore marks itself dirty and tells its own container directly.
    // Outside a canvas there is no container to tell.
    markContentAsDirty();
    if (auto container = objectsContainer())
        container->notifyDelegatesAboutChangesToObjectNotRegisteredWithUndoManagerButRequiringSaveOfObjectsContainer(
            sharedBaseObject());
    updateHasAnyContentToPreview();
}

void MNEmbeddedDocumentObject::documentDidReorderObjectsContainers(MNDocument&)
{
    markContentAsDirty();
    if (auto container = objectsContainer())
        container->notifyDelegatesAboutChangesToObjectNotRegisteredWithUndoManagerButRequiringSaveOfObjectsContainer(
            sharedBaseObject());
    // Size, objects and colour are taken from the primary container, and a new order may change
    // which one that is, so the preview flag is checked again.
    updateHasAnyContentToPreview();
}

void MNEmbeddedDocumentObject::objectsContainerBackgroundColorDidChangeInDocument(MNObjectsContainer&, MNDocument&)
{
    // The preview flag is not refreshed here, because it depends on the objects alone and not on
    // the background colour.
    markContentAsDirty();
    if (auto container = objectsContainer())
        container->notifyDelegatesAboutChangesToObjectNotRegisteredWithUndoManagerButRequiringSaveOfObjectsContainer(
            sharedBaseObject());
}

// --- File watch --------------------------------------------------------------------------------

void MNEmbeddedDocumentObject::updateFileWatchForFileURL()
{
    // The old watch goes first, together with a pending timer that belonged to the previous path.
    stopFileWatchForFileURL();
    if (!m_fileURL)
        return;
    // Both callbacks hold weak pointers. A strong one would keep the object alive through the
    // watch that the object itself owns.
    std::weak_ptr<MNBaseObject> weak = sharedBaseObject();
    m_fileWatch = platform::FileWatch::watchPath(*m_fileURL, platform::RunLoop::main(), [weak] {
        auto object = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(weak.lock());
        if (!object)
            return;
        // Each event restarts the delay, so a burst of writes during one save causes a single
        // reload, once kFileWatchDelay has passed without another event.
        if (object->m_fileWatchUpdateTimer)
            object->m_fileWatchUpdateTimer->invalidate();
        object->m_fileWatchUpdateTimer = platform::RunLoop::main().scheduleTimer(kFileWatchDelay, false, [weak](platform::Timer& timer) {
            timer.invalidate();
            if (auto fired = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(weak.lock()))
                fired->fileWatchFired();
        });
    });
}

void MNEmbeddedDocumentObject::fileWatchFired()
{
    m_fileWatchUpdateTimer.reset();
    // While the flag is set, the setters reached from the reload register no undo: a change made
    // to the file from outside is not an editing step here.
    m_reloadingForFileEvent = true;
    reloadEmbeddedDocumentFromFile();
    m_reloadingForFileEvent = false;
}

void MNEmbeddedDocumentObject::stopFileWatchForFileURL()
{
    m_fileWatch.reset();
    if (m_fileWatchUpdateTimer) {
        m_fileWatchUpdateTimer->invalidate();
        m_fileWatchUpdateTimer.reset();
    }
}

// --- Content answers ---------------------------------------------------------------------------

bool MNEmbeddedDocumentObject::hasAnyContentToPreview() const
{
    return !embeddedObjects().empty();
}

void MNEmbeddedDocumentObject::updateHasAnyContentToPreview()
{
    // Compares a fresh answer with the stored flag and announces only a real change, so observers
    // are not woken by every edit in the shown document.
    const bool now = hasAnyContentToPreview();
    if (now == m_hasAnyContentToPreview)
        return;
    platform::ChangeAnnouncement announce(this, "hasAnyContentToPreview");
    m_hasAnyContentToPreview = now;
}

bool MNEmbeddedDocumentObject::supportsPathDescriptor() const
{
    // If the shown document leads back to this object, the inner question is answered with true,
    // which leaves the result to the other objects. Disabled objects count here too, unlike in the
    // two methods about resulting planes.
    AskingGuard guard(this);
    if (guard.nested())
        return true;
    for (const auto& object : embeddedObjects())
        if (!object->supportsPathDescriptor())
            return false;
    return true;
}

bool MNEmbeddedDocumentObject::hasFiltersDependingOnCompositorImages() const
{
    // The object's own filters are asked before the guard is set. For a nested question false is
    // the neutral answer here, because a single yes decides the result.
    if (MNBaseInstanceObject::hasFiltersDependingOnCompositorImages())
        return true;
    AskingGuard guard(this);
    if (guard.nested())
        return false;
    for (const auto& object : embeddedObjects())
        if (object->hasFiltersDependingOnCompositorImages())
            return true;
    return false;
}

// True only if the base class agrees, each enabled shown object yields path or combine planes, and
// no filter of this object would then turn combine planes into a bitmap. The shown objects are
// asked with their filters applied, whatever was asked of this one.
bool MNEmbeddedDocumentObject::resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(
    bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignored) const
{
    if (!MNBaseInstanceObject::resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(applyingFilters, ignored))
        return false;
    AskingGuard guard(this);
    if (guard.nested())
        return true;
    const auto objects = embeddedObjects();
    bool anyNotPure = false;
    for (const auto& object : objects) {
        if (!object->enabled())
            continue;
        if (!object->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, ignored))
            return false;
        // Once one object is known not to be pure, the second question is skipped for the rest.
        anyNotPure = anyNotPure || !object->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, ignored);
    }
    // A filter that converts combine planes matters only if there are any. When all enabled
    // objects give pure paths, the filters are not examined.
    if (anyNotPure && filterCollection()) {
        for (const auto& filter : filterCollection()->filters()) {
            const bool isIgnored = std::find(ignored.begin(), ignored.end(), filter) != ignored.end();
            if (filter->enabled() && !isIgnored && filter->willConvertCombinePlanesToBitmapPlanes())
                return false;
        }
    }
    return true;
}

bool MNEmbeddedDocumentObject::resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(
    bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignored) const
{
    // Below full opacity the answer is no before any shown object is asked. The method above has
    // no such test of its own.
    if (opacity() < 1 ||
        !MNBaseInstanceObject::resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(applyingFilters, ignored))
        return false;
    AskingGuard guard(this);
    if (guard.nested())
        return true;
    for (const auto& object : embeddedObjects())
        if (object->enabled() && !object->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, ignored))
            return false;
    return true;
}

// --- Object life -------------------------------------------------------------------------------

void MNEmbeddedDocumentObject::willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseInstanceObject::willBeAddedToObjectsContainer(container);
    registerForObjectsContainerDelegate();
    // Decoding links without watching (it may run on any thread); the watch starts here.
    if (m_fileURL && !m_fileWatch && platform::RunLoop::main().isLoopThread())
        updateFileWatchForFileURL();
}

void MNEmbeddedDocumentObject::willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    // Only the delegate registration ends here; the file watch is stopped by teardown or by the
    // destructor.
    MNBaseInstanceObject::willBeRemovedFromObjectsContainer(container);
    unregisterForObjectsContainerDelegate();
}

void MNEmbeddedDocumentObject::postProcessAfterLoadingFromFile()
{
    MNBaseInstanceObject::postProcessAfterLoadingFromFile();
    registerForObjectsContainerDelegate();
    // Skipped if a watch already exists, so it does not matter whether post-processing or joining
    // a canvas comes first.
    if (m_fileURL && !m_fileWatch && platform::RunLoop::main().isLoopThread())
        updateFileWatchForFileURL();
}

void MNEmbeddedDocumentObject::setStandardSizeOfObjectForContainerWithPreferredBounds(
    const std::shared_ptr<MNObjectsContainer>&, const platform::Rect& bounds)
{
    if (!embeddedDocument())
        return;
    auto manager = changeManager();
    // Disabling and enabling have to stay balanced, which is why the return for an object without
    // a document comes before this point.
    if (manager)
        manager->disableRecordingChanges();
    const platform::Size size = embeddedCanvasSize();
    const platform::Rect r = HVGeometryHelper::scaledRectInBoundsSize(bounds, size);
    // The cast to float drops rounding noise before rounding up: 100.00000001 becomes 100, not
    // 101. A rectangle at (10, 20) of 99.2 x 50 gives a scale of 100 x 50. The translation is
    // added after the scale, so the origin is not multiplied by the size.
    platform::AffineTransform t =
        platform::transformMakeScale(std::ceil(float(r.size.width)), std::ceil(float(r.size.height)));
    t = platform::transformConcat(t, platform::transformMakeTranslation(r.origin.x, r.origin.y));
    setMaskTransform(t);
    if (manager)
        manager->enableRecordingChanges();
}

// Gives the copy its own copy of the shown document, then the flags, then the link. For a followed
// link the last step reads the file again, so the document set first is replaced by what the file
// holds now. An inline document is left alone, because setting absent bytes over absent bytes
// returns at once.
std::shared_ptr<platform::Object> MNEmbeddedDocumentObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(MNBaseInstanceObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    if (auto document = embeddedDocument(); document && documentCopyDepth < kMaximumInlineNesting) {
        // The depth is lowered by a destructor, so it is restored however the block is left,
        // including by an exception in the nested copy.
        struct Deeper {
            Deeper() { ++documentCopyDepth; }
            ~Deeper() { --documentCopyDepth; }
        } deeper;
        made->setEmbeddedDocument(std::dynamic_pointer_cast<MNDocument>(document->copy()));
    }
    made->setShowBackgroundColorFromEmbeddedDocument(m_showBackgroundColor);
    made->setShowBackgroundObjectsFromEmbeddedDocument(m_showBackgroundObjects);
    made->setClipToObjectsContainerSizeOfEmbeddedDocument(m_clipToObjectsContainerSize);
    if (m_linkAwaitingPermission) {
        // The user has not let this link be followed: neither does a copy of it.
        made->m_bookmarkDataForFileURL = m_bookmarkDataForFileURL;
        // These fields are written directly. The bookmark setter would start a reload at once.
        made->m_linkAwaitingPermission = m_linkAwaitingPermission;
        made->m_documentFileLoadingError = m_documentFileLoadingError;
    } else {
        made->setBookmarkDataForFileURL(m_bookmarkDataForFileURL);
    }
    made->endCopyWithZone();
    return made;
}

void MNEmbeddedDocumentObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseInstanceObject::encodeWithCoder(coder);
    // Either the bookmark or the document is written, never both, so the content of a linked file
    // is not stored here. A bookmark that could not be followed is written back unchanged and can
    // work again later.
    if (m_bookmarkDataForFileURL) {
        coder.encodeBytes(platform::ValueData(m_bookmarkDataForFileURL->begin(), m_bookmarkDataForFileURL->end()), "bookmarkDataForFileURL");
    } else {
        auto document = embeddedDocument();
        coder.encodeObject(document ? platform::Value(std::static_pointer_cast<platform::Object>(document)) : platform::Value(),
                           "embeddedDocument");
    }
    coder.encodeBool(m_showBackgroundObjects, "showBackgroundObjectsFromEmbeddedDocument");
    coder.encodeBool(m_showBackgroundColor, "showBackgroundColorFromEmbeddedDocument");
    coder.encodeBool(m_clipToObjectsContainerSize, "clipToObjectsContainerSizeOfEmbeddedDocument");
}

void MNEmbeddedDocumentObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseInstanceObject::initWithCoder(coder);
    // Decoding may run on any thread: nothing here registers undo, watches the file or joins
    // a document as delegate; the link is completed on the main thread when the object is
    // added to its canvas or post-processed after loading.
    bool resolvedLink = false;
    if (coder.containsValueForKey("bookmarkDataForFileURL")) {
        const platform::ValueData bytes = coder.decodeBytes("bookmarkDataForFileURL");
        m_bookmarkDataForFileURL = Bytes(bytes.begin(), bytes.end());
        if (auto path = platform::FileBookmark::pathFromBookmarkData(*m_bookmarkDataForFileURL)) {
            if (!hasDocumentExtension(*path)) {
                // Kept for the next save, never looked at.
                m_documentFileLoadingError = loadingError(kNotADocumentFileError, "_EmbeddedDocument_Error_NotADocument");
            } else if (!MNLinkedDocumentPolicy::mayFollowLinkToPath(*path)) {
                // resolvedLink means that the link settles what is shown, even if that is nothing
                // yet, and keeps the inline document below from being read. A missing file, a
                // bookmark that does not resolve or a name of another kind leaves it false, and an
                // inline document in the same archive is used if there is one.
                resolvedLink = true;
                m_linkAwaitingPermission = *path;
                m_documentFileLoadingError = loadingError(kLinkNotFollowedError, "_EmbeddedDocument_Error_LinkNotFollowed");
            } else {
                auto reading = readDocumentAtPath(*path);
                // The path as named was permitted above, but the canonical path behind it was not.
                // The original path is noted, as in the branch before.
                if (reading.awaitingPermission) {
                    resolvedLink = true;
                    m_linkAwaitingPermission = *path;
                    m_documentFileLoadingError = reading.error;
                } else if (!reading.missing) {
                    resolvedLink = true;
                    m_fileURL = *path;
                    m_embeddedDocument = reading.document;
                    m_documentFileLoadingError = reading.error;
                }
            }
            if (m_linkAwaitingPermission)
                if (auto self = std::dynamic_pointer_cast<MNBaseObject>(weak_from_this().lock()))
                    MNLinkedDocumentPolicy::noteLinkAwaitingPermission(self, *m_linkAwaitingPermission);
        }
    }
    if (!resolvedLink && coder.containsValueForKey("embeddedDocument")) {
        // The count covers only the decode between the two steps. Documents side by side therefore
        // do not add up; only one inside another does.
        if (inlineNestingDepth < kMaximumInlineNesting) {
            ++inlineNestingDepth;
            m_embeddedDocument = coder.decodeObjectOfClass<MNDocument>("embeddedDocument");
            --inlineNestingDepth;
        } else {
            // Cut off here, the next save would lose what lies below: the file reads as damaged.
            MNLogging::logFromObjectTypeMessage("MNEmbeddedDocumentObject", 0, "Inline documents nested too deeply");
            MNDocumentUnarchiver::noteDamageOnCurrentThreadDuringDecode();
        }
    }
    m_showBackgroundColor = coder.decodeBool("showBackgroundColorFromEmbeddedDocument");
    m_showBackgroundObjects = coder.decodeBool("showBackgroundObjectsFromEmbeddedDocument");
    m_clipToObjectsContainerSize = coder.decodeBool("clipToObjectsContainerSizeOfEmbeddedDocument");
    // Set last, because it depends on the document decoded above, and without an announcement.
    m_hasAnyContentToPreview = hasAnyContentToPreview();
}

platform::ValueArray MNEmbeddedDocumentObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseInstanceObject::customPropertyEditDictionaries();
    const auto placeholder = [](const char* type) {
        platform::ValueDictionary d;
        d["PlaceholderType"] = platform::Value(std::string(type));
        return platform::Value(std::move(d));
    };
    platform::ValueArray rows;
    // An error replaces the name, edit and display rows with its text. The button for choosing
    // another file is added after this choice, so a broken link can still be exchanged.
    if (m_documentFileLoadingError) {
        platform::ValueDictionary label;
        label[Keys::kPropertyEditorClassName] = platform::Value(std::string("LabelValueEditor"));
        label["LabelString"] = platform::Value(m_documentFileLoadingError->localizedDescription);
        rows.emplace_back(std::move(label));
    } else {
        if (m_fileURL)
            rows.emplace_back(editor("LabelValueEditor", "humanReadableFileName", "_FileName"));
        rows.push_back(placeholder("EditEmbeddedDocumentButtonPlaceholder"));
        rows.emplace_back(editor("BoolValueEditor", "showBackgroundColorFromEmbeddedDocument",
                                 "_ShowBackgroundColorFromEmbeddedDocument"));
        rows.emplace_back(editor("BoolValueEditor", "showBackgroundObjectsFromEmbeddedDocument",
                                 "_ShowBackgroundObjectFromEmbeddedDocument"));
        rows.emplace_back(editor("BoolValueEditor", "clipToObjectsContainerSizeOfEmbeddedDocument",
                                 "_ClipToObjectsContainerSizeOfEmbeddedDocument"));
    }
    rows.push_back(placeholder("SelectNewFileEmbeddedDocumentButtonPlaceholder"));
    platform::ValueDictionary headline;
    headline[Keys::kPropertyEditorClassName] = platform::Value(std::string("GroupValueEditor"));
    headline["Title"] = platform::Value(localized("_EmbeddedDocumentHeadline"));
    headline["GroupValueDescriptionProperties"] = platform::Value(std::move(rows));
    list.emplace_back(std::move(headline));
    return list;
}

std::string MNEmbeddedDocumentObject::displayName() const
{
    return localized("_EmbeddedDocumentDisplayName");
}

void MNEmbeddedDocumentObject::teardown()
{
    // The watch stops before the fields are emptied, so no pending event can reload a half-cleared
    // object. The fields are reset directly, because the setters would register undo and announce
    // changes. Unregistering still works after the document is gone, since it relies on the
    // separately remembered one. The base class comes last.
    stopFileWatchForFileURL();
    m_fileURL.reset();
    m_bookmarkDataForFileURL.reset();
    {
        std::lock_guard lock(m_snapshotLock);
        m_embeddedDocument.reset();
    }
    m_documentFileLoadingError.reset();
    unregisterForObjectsContainerDelegate();
    MNBaseInstanceObject::teardown();
}
