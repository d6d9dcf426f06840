// Editors of embedded documents: opened from the inspector and the styles panel, closed when
// what they edit leaves its canvas or their embedding document closes.

#include "app/shell/MyDocumentController.h"

#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyEmbeddedDocument.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>

namespace {

// Every open editor the predicate picks, closed; over a copy, since each close leaves the list.
template <typename Predicate>
void closeEditors(const std::vector<std::shared_ptr<MyDocument>>& documents, Predicate picks)
{
    const auto open = documents;
    // Ordinary documents fail the cast and are skipped, so the predicate sees only embedded
    // editors. The copied list also holds a reference to each document, which keeps an editor
    // alive while it closes.
    for (const auto& document : open)
        if (auto editor = std::dynamic_pointer_cast<MyEmbeddedDocument>(document); editor && picks(*editor))
            editor->close();
}

} // namespace

// Sets up the two ways in from outside: a notification that closes editors and an opener that
// creates them. Both callbacks capture this, so teardownEmbeddedDocuments must run before the
// controller goes away.
void MyDocumentController::initEmbeddedDocuments()
{
    m_embeddedDocumentDeletionObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNObjectsContainerDidRemoveEmbeddedDocumentObjectNotificationName, nullptr,
        [this](const platform::Notification& note) { embeddedDocumentObjectHasBeenDeleted(note.userInfo); });
    StylesContentViewFilterSubViewOpeners::registerOpener(
        StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor, [this](const StylesContentViewFilterSubViewOpenRequest& request) {
            const auto embedded = std::dynamic_pointer_cast<MNDocument>(request.subject);
            const auto embedder = request.document ? documentForMNDocument(request.document) : nullptr;
            // Beeps if the subject is not a document, or if the embedding model belongs to no open
            // document, since an editor needs an embedder to be opened for.
            if (!embedded || !embedder) {
                QApplication::beep();
                return;
            }
            MyEmbeddedDocument::openEmbeddedDocumentForEmbedderDocumentWithDocument(embedder, embedded);
        });
}

// Undoes both registrations of initEmbeddedDocuments, after which neither callback can reach this
// controller.
void MyDocumentController::teardownEmbeddedDocuments()
{
    m_embeddedDocumentDeletionObserver.remove();
    StylesContentViewFilterSubViewOpeners::unregisterOpener(StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor);
}

// Follows the deleted object to the document it shows and closes the editors of that document. A
// missing entry, an object without the key or an empty value ends the search quietly.
void MyDocumentController::embeddedDocumentObjectHasBeenDeleted(const platform::ValueDictionary& userInfo)
{
    const auto found = userInfo.find("deletedObject");
    const auto deleted = found != userInfo.end() ? found->second.asObject() : nullptr;
    // Objects and filters that show a document answer it under this key.
    if (!deleted || !deleted->respondsToKey("embeddedDocument"))
        return;
    const auto embedded = deleted->valueForKey("embeddedDocument").objectAs<MNDocument>();
    if (!embedded)
        return;
    // Compared by identity, so an editor of another document with equal content stays open.
    closeEditors(m_documents, [&](const MyEmbeddedDocument& editor) { return editor.document() == embedded; });
}

// Picks the editors whose direct embedder is this document; editors belonging to other documents
// stay open.
void MyDocumentController::makeSureThatAllEmbeddedDocumentsOfDocumentAreClosedAsWell(const std::shared_ptr<MyDocument>& document)
{
    closeEditors(m_documents, [&](const MyEmbeddedDocument& editor) { return editor.embedderOfDocument() == document; });
}
