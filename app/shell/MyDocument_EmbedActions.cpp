// The tools palette's embed menu: a copy of a document file, a link to one, or a new empty
// document shown on the active canvas by an embedded-document object.

#include "app/shell/MyDocument.h"

#include "app/inspector/LocalizedText.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/mainwindow/MainWindow.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "platform/foundation/FileSystem.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {

// As for opening: no document is anywhere near this size.
constexpr std::uint64_t kMaximumEmbeddedFileSize = std::uint64_t(1) << 31;

constexpr const char* kEmbedCommands[] = {"embedAsCopy:", "embedAsFileLink:", "embedNewEmpty:"};

platform::Error cannotEmbedError(const std::string& path, const std::string& reason)
{
    return {kMyDocumentErrorDomain, 200,
            localizedAppString("_MyDocument_CannotEmbed", {platform::FileSystem::lastPathComponent(path)}), reason};
}

// The regular file a chosen path leads to (links followed) when it is a document of ours by
// its name; none for anything else.
std::optional<std::string> documentFileAtPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(resolved, error) || error)
        return std::nullopt;
    std::string extension = resolved.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != std::string(".") + MNEmbeddedDocumentObject::kDocumentExtension)
        return std::nullopt;
    return resolved.string();
}

// Runs the panel that chooses a document file to embed (its title and the refusal are keys of
// the application's table). A chosen path that leads to no document of ours is refused with
// `notADocument`; otherwise `chosen` gets the file it leads to.
void chooseDocumentFile(MyDocument& document, const char* message, const char* notADocument,
                        std::function<void(MyDocument&, const std::string& file)> chosen)
{
    std::weak_ptr<MyDocument> weak = document.weak_from_this();
    DocumentFileDialogs::runPlacementPanel(
        document.mainWindow(), DocumentFileDialogs::Kind::EmbeddedDocument, localizedAppString(message),
        DocumentFileDialogs::mondrelDocumentsFilter(),
        [weak, notADocument, chosen = std::move(chosen)](std::optional<std::string> path) {
            auto self = weak.lock();
            if (!self || !path)
                return;
            const auto file = documentFileAtPath(*path);
            if (!file) {
                ApplicationAlert::runErrorAlert(cannotEmbedError(*path, localizedAppString(notADocument)), self->mainWindow());
                return;
            }
            chosen(*self, *file);
        });
}

} // namespace

bool MyDocument::isEmbedCommand(const std::string& selector)
{
    return std::any_of(std::begin(kEmbedCommands), std::end(kEmbedCommands),
                       [&](const char* command) { return selector == command; });
}

std::optional<bool> MyDocument::validateEmbedCommand(const std::string& selector) const
{
    if (!isEmbedCommand(selector))
        return std::nullopt;
    return m_document && activeObjectsContainer() && !isInViewingMode();
}

bool MyDocument::performEmbedCommand(const std::string& selector)
{
    if (selector == "embedAsCopy:")
        embedAsCopy();
    else if (selector == "embedAsFileLink:")
        embedAsFileLink();
    else if (selector == "embedNewEmpty:")
        embedNewEmpty();
    else
        return false;
    return true;
}

std::shared_ptr<MNBaseObject> MyDocument::addEmbeddedDocumentObject(const std::shared_ptr<MNDocument>& embedded,
                                                                   const std::optional<std::string>& link)
{
    auto* view = documentCanvasView();
    auto canvas = activeObjectsContainer();
    if (!view || !canvas)
        return nullptr;
    auto object = std::make_shared<MNEmbeddedDocumentObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    if (link)
        object->setFileURL(*link);
    else
        object->setEmbeddedDocument(embedded);
    canvas
        ->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
            object, view, true, true, true, false);
    view->setSelectedObjects({object});
    revealObject(object);
    return object;
}

void MyDocument::embedAsCopy()
{
    chooseDocumentFile(
        *this, "_MyDocument_EmbedPanelTitle", "_MyDocument_OnlyDocumentsEmbed",
        [](MyDocument& self, const std::string& file) {
            // Read as every document is opened: a newer version is refused (error 100), and so is a
            // file that reads only in part.
            auto bytes = platform::FileSystem::readFile(file, kMaximumEmbeddedFileSize);
            auto read = bytes ? MNDocument::readDocumentWithData(*bytes)
                              : platform::Result<std::shared_ptr<platform::Object>>(bytes.error());
            auto embedded = read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
            std::optional<platform::Error> refusal;
            const auto newer = MNDocument::newerVersionError();
            if (!read && read.error().domain == newer.domain && read.error().code == newer.code)
                refusal = read.error();
            else if (!embedded || embedded->isDamaged())
                refusal = cannotEmbedError(file, localizedAppString(embedded ? "_MyDocument_PartsUnreadable"
                                                                             : "_MyDocument_NotAReadableDocument"));
            if (refusal) {
                if (embedded)
                    embedded->teardown();
                ApplicationAlert::runErrorAlert(*refusal, self.mainWindow());
                return;
            }
            self.addEmbeddedDocumentObject(embedded, std::nullopt);
        });
}

void MyDocument::embedAsFileLink()
{
    chooseDocumentFile(
        *this, "_MyDocument_LinkPanelTitle", "_MyDocument_OnlyLocalDocumentsLink",
        [](MyDocument& self, const std::string& file) {
            if (self.fileURL() && platform::FileSystem::canonicalPath(*self.fileURL()) == file) {
                ApplicationAlert::runErrorAlert(cannotEmbedError(file, localizedAppString("_MyDocument_CannotShowItself")),
                                                self.mainWindow());
                return;
            }
            self.addEmbeddedDocumentObject(nullptr, file);
        });
}

void MyDocument::embedNewEmpty()
{
    addEmbeddedDocumentObject(MNDocument::configuredDocumentWithEmptyObjectsContainer(), std::nullopt);
}
