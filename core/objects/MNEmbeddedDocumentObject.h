#pragma once

// Another document shown inside a canvas: the objects of its first canvas are drawn on this
// object's rectangle. The document is held inline (archived whole in the host file) or linked
// to a file through a bookmark; a linked file is watched and read again shortly after it
// changes on disk. While it shows a document the object is that document's delegate and
// redraws when anything in it changes.
//
// Links go only to regular files with the document extension, judged after resolving symbolic
// links; a link to anything else is never looked at (not even whether it exists). While a
// document is being opened, links outside its folder wait for the user's permission
// (MNLinkedDocumentPolicy). Reading a document that embeds itself (directly or through other
// files) reads each file once per chain; inline nesting has a depth limit (a file nested
// deeper reads as damaged). A link that cannot be followed keeps its bookmark bytes, so saving
// the host writes them back unchanged, and the inspector shows why nothing is drawn.
//
// Main thread, except decoding (any thread) and the rendering side's snapshot of the shown
// document, which is swapped under its own lock.

#include "core/model/MNDocumentDelegate.h"
#include "core/objects/MNBaseInstanceObject.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Timer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class MNDocument;
namespace platform {
class FileWatch;
}

class MNEmbeddedDocumentObject : public MNBaseInstanceObject, public MNDocumentDelegate {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr const char* kErrorDomain = "EmbeddedDocument";
    static constexpr std::int64_t kFileNotFoundError = 1001;
    static constexpr std::int64_t kNotADocumentFileError = 1002;
    static constexpr std::int64_t kUnreadableFileError = 1003;
    static constexpr std::int64_t kSelfReferenceError = 1004;
    static constexpr std::int64_t kLinkNotFollowedError = 1005;
    static constexpr const char* kDocumentExtension = "mondrel";
    // Inline documents inside inline documents inside ... are written and read this deep.
    // (MNDocument::kMaximumInlineNesting, which the writer keeps to.)
    static constexpr std::size_t kMaximumInlineNesting = 8;
    // The pause after the last file event of a burst before the file is read again.
    static constexpr double kFileWatchDelay = 0.01;

    MNEmbeddedDocumentObject();
    ~MNEmbeddedDocumentObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // --- Document and link
    std::shared_ptr<MNDocument> embeddedDocument() const;
    void setEmbeddedDocument(const std::shared_ptr<MNDocument>& document);
    const std::optional<std::string>& fileURL() const { return m_fileURL; }
    void setFileURL(const std::optional<std::string>& path);
    const std::optional<Bytes>& bookmarkDataForFileURL() const { return m_bookmarkDataForFileURL; }
    void setBookmarkDataForFileURL(const std::optional<Bytes>& bytes);
    void reloadEmbeddedDocumentFromFile();
    const std::optional<platform::Error>& documentFileLoadingError() const { return m_documentFileLoadingError; }
    std::string humanReadableFileName() const;
    bool isCurrentlyReloadingEmbeddedDocument() const { return m_isCurrentlyReloadingEmbeddedDocument; }
    // The path of a link left alone while its document was opened, until the user lets it be
    // followed (or none).
    const std::optional<std::string>& linkAwaitingPermission() const { return m_linkAwaitingPermission; }
    // Follows that link now, as a reload caused by the file would (no undo step).
    void followLinkAwaitingPermission();
    // The document held inline (none for a linked one).
    std::shared_ptr<MNDocument> inlineDocument() const override;

    // --- Display flags
    bool showBackgroundColorFromEmbeddedDocument() const { return m_showBackgroundColor; }
    void setShowBackgroundColorFromEmbeddedDocument(bool show);
    bool showBackgroundObjectsFromEmbeddedDocument() const { return m_showBackgroundObjects; }
    void setShowBackgroundObjectsFromEmbeddedDocument(bool show);
    bool clipToObjectsContainerSizeOfEmbeddedDocument() const { return m_clipToObjectsContainerSize; }
    void setClipToObjectsContainerSizeOfEmbeddedDocument(bool clip);

    // --- What rendering threads read: taken under the object's lock.
    // The size of the shown document's first canvas; zero without one.
    platform::Size embeddedCanvasSize() const;
    // The objects of the shown document's first canvas; empty without one.
    MNBaseObjectList embeddedObjects() const;
    // The first canvas's background colour; none without a document.
    std::optional<platform::Color> embeddedBackgroundColor() const;

    // --- Delegate registration
    void registerForObjectsContainerDelegate();
    void unregisterForObjectsContainerDelegate();

    // --- File watch
    void updateFileWatchForFileURL();
    void stopFileWatchForFileURL();
    bool isWatchingFile() const { return m_fileWatch != nullptr; }

    // --- MNDocumentDelegate
    void objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer& container, MNDocument& document,
                                                                       const MNBaseObjectList& objects) override;
    void documentDidReorderObjectsContainers(MNDocument& document) override;
    void objectsContainerBackgroundColorDidChangeInDocument(MNObjectsContainer& container, MNDocument& document) override;

    // --- Content answers
    bool hasAnyContentToPreview() const override;
    void updateHasAnyContentToPreview();
    bool supportsPathDescriptor() const override;
    bool supportsBrush() const override { return false; }
    bool hasFiltersDependingOnCompositorImages() const override;
    bool resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(
        bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const override;
    bool resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(
        bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const override;

    // --- Object life
    void willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    void postProcessAfterLoadingFromFile() override;
    void setStandardSizeOfObjectForContainerWithPreferredBounds(const std::shared_ptr<MNObjectsContainer>& container,
                                                                const platform::Rect& preferredBounds) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;
    void teardown() override;

private:
    // Reads the linked file: the document, or the error that explains why there is none.
    struct FileReading {
        std::shared_ptr<MNDocument> document;
        std::optional<platform::Error> error;
        // The file it ends at lies where the policy does not let us go yet.
        bool awaitingPermission = false;
        // Nothing exists at the path.
        bool missing = false;
    };
    static FileReading readDocumentAtPath(const std::string& path);
    static platform::Error loadingError(std::int64_t code, const char* textKey);
    void setLoadingError(std::optional<platform::Error> error);
    void setFileURLKeepingBookmark(const std::optional<std::string>& path);
    void fileWatchFired();
    std::shared_ptr<MNDocumentDelegate> sharedDelegate();

    std::shared_ptr<MNDocument> m_embeddedDocument;
    std::shared_ptr<MNDocument> m_embeddedDocumentRegisteredForDelegate;
    std::optional<std::string> m_fileURL;
    std::optional<Bytes> m_bookmarkDataForFileURL;
    std::optional<platform::Error> m_documentFileLoadingError;
    std::optional<std::string> m_linkAwaitingPermission;
    bool m_isCurrentlyReloadingEmbeddedDocument = false;
    // Reloads caused by file events register no undo: the file, not the user, changed.
    bool m_reloadingForFileEvent = false;
    std::unique_ptr<platform::FileWatch> m_fileWatch;
    std::shared_ptr<platform::Timer> m_fileWatchUpdateTimer;
    bool m_showBackgroundColor = false;
    bool m_showBackgroundObjects = false;
    bool m_clipToObjectsContainerSize = false;
    bool m_hasAnyContentToPreview = false;
    // Guards the shared snapshots that rendering threads take. Not propertyLock(): that one is
    // held while the geometry asks this object's content questions.
    mutable std::mutex m_snapshotLock;
};
