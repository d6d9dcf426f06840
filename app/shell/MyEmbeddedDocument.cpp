/*
 * Finds or builds the editor of an embedded document and keeps the storing commands away from it.
 * The document controller is asked first for a document already showing the same core document;
 * without one, a new editor is built, registered and shown. Menu selectors that would save,
 * rename, move or revert stop here, and the others go on to MyDocument.
 */
#include "app/shell/MyEmbeddedDocument.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/MyDocumentController.h"
#include "platform/foundation/Bundle.h"

#include <QAction>

std::shared_ptr<MyEmbeddedDocument> MyEmbeddedDocument::initWithDocumentAndIsEmbeddedDocumentFromOtherDocument(
    const std::shared_ptr<MNDocument>& embedded, const std::shared_ptr<MyDocument>& embedder)
{
    // The constructor is private and the last release has to go through releaseOnMainThread, so
    // the pointer is made with its own deleter instead of make_shared.
    std::shared_ptr<MyEmbeddedDocument> editor(new MyEmbeddedDocument,
                                               [](MyEmbeddedDocument* document) { MyDocument::releaseOnMainThread(document); });
    editor->m_embedderOfDocument = embedder;
    // Set before init takes the document: the embedding object still uses it, so releasing the
    // editor must not tear it down.
    editor->setTearsDownModelWhenReleased(false);
    editor->init(embedded);
    return editor;
}

std::shared_ptr<MyDocument> MyEmbeddedDocument::openEmbeddedDocumentForEmbedderDocumentWithDocument(
    const std::shared_ptr<MyDocument>& embedder, const std::shared_ptr<MNDocument>& embedded)
{
    if (!embedded)
        return nullptr;
    auto& controller = MyDocumentController::sharedDocumentController();
    if (auto open = controller.documentForMNDocument(embedded)) {
        open->showWindows();
        return open;
    }
    auto editor = initWithDocumentAndIsEmbeddedDocumentFromOtherDocument(embedded, embedder);
    // Registered before its windows appear, so a later request for the same core document finds
    // this editor instead of building a second.
    controller.addDocument(editor);
    editor->makeWindowControllers();
    editor->showWindows();
    return editor;
}

// Validating and performing share this list, so an action shown as disabled is also the one
// swallowed.
bool MyEmbeddedDocument::isRefusedAction(const std::string& selector)
{
    for (const char* refused : {"save:", "saveDocument:", "saveDocumentAs:", "renameDocument:", "moveDocument:",
                                "revertDocumentToSaved:"})
        if (selector == refused)
            return true;
    return false;
}

std::optional<bool> MyEmbeddedDocument::validateMenuAction(const std::string& selector, QAction& item)
{
    if (isRefusedAction(selector))
        return false;
    return MyDocument::validateMenuAction(selector, item);
}

bool MyEmbeddedDocument::performMenuAction(const std::string& selector)
{
    // Taken and dropped: a shortcut must not reach a save further along the chain either.
    if (isRefusedAction(selector))
        return true;
    return MyDocument::performMenuAction(selector);
}

std::string MyEmbeddedDocument::displayName() const
{
    // Only the first placeholder is filled, and a format without one is returned unchanged. A
    // format of "%@ (embedded)" and an embedder named "Poster" give "Poster (embedded)"; without
    // an embedder the name part is empty.
    std::string format = platform::Bundle::named("app")->localizedStringForKey("_EmbeddedDocumentName");
    const std::string embedder = m_embedderOfDocument ? m_embedderOfDocument->displayName() : std::string();
    if (const auto at = format.find("%@"); at != std::string::npos)
        format.replace(at, 2, embedder);
    return format;
}
