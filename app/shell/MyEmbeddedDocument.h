#pragma once

// The editor window of a document embedded in another one. It edits the very core document the
// embedding object (or filter) holds, so every edit shows in the embedding canvas at once and
// marks the embedding document edited; the editor itself is never edited, cannot be saved,
// renamed, moved or reverted, and never writes recovery copies: the embedded copy is stored
// when the embedding document is saved. Closing the editor leaves the shared document intact.
// The editor keeps its embedder alive while it is open.

#include "app/shell/MyDocument.h"

#include <memory>

class MNDocument;

class MyEmbeddedDocument : public MyDocument {
public:
    // Shows the editor of `embedded`, bringing an open one to the front; the document showing it.
    static std::shared_ptr<MyDocument> openEmbeddedDocumentForEmbedderDocumentWithDocument(
        const std::shared_ptr<MyDocument>& embedder, const std::shared_ptr<MNDocument>& embedded);
    static std::shared_ptr<MyEmbeddedDocument> initWithDocumentAndIsEmbeddedDocumentFromOtherDocument(
        const std::shared_ptr<MNDocument>& embedded, const std::shared_ptr<MyDocument>& embedder);

    const std::shared_ptr<MyDocument>& embedderOfDocument() const { return m_embedderOfDocument; }

    bool isDocumentEdited() const override { return false; }
    void updateChangeCount(ChangeType) override {}
    std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) override;
    bool performMenuAction(const std::string& selector) override;
    // "_EmbeddedDocumentName" with the embedder's name.
    std::string displayName() const override;
    static bool autosavesInPlace() { return false; }
    static bool autosavesDrafts() { return false; }

private:
    MyEmbeddedDocument() = default;
    static bool isRefusedAction(const std::string& selector);

    std::shared_ptr<MyDocument> m_embedderOfDocument;
};
