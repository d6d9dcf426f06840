/*
 * Brings pictures, PDFs, SVG drawings and clipart onto the canvas of a document. A selector enters
 * through performPlacementCommand, which opens a file panel or goes straight to addClipart; the
 * panel's callback later passes the chosen path to addImageFromFile or importAndPlaceSVGFromURL.
 * addImageFromFile sorts by extension and hands SVG and PDF files on to their own routines.
 * Pictures, PDFs and clipart end alike: the object joins the active container, becomes the
 * selection and is revealed. Problems with a file are shown as an alert on the main window.
 */
#include "app/shell/MyDocument.h"

#include "app/inspector/LocalizedText.h"
#include "app/mainwindow/MainWindow.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNPDFObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/presets/MNClipartManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <set>

namespace {

// A placed PDF is kept whole in the document; larger files are refused before reading.
constexpr std::uint64_t kMaximumPlacedFileSize = std::uint64_t(1) << 30;

// Looks at the last path component, so a dot in a folder name does not count. "archive.tar.gz"
// gives "gz", a name without a dot gives an empty string, and ".svg" gives "svg".
std::string lowercaseExtension(const std::string& path)
{
    const std::string name = platform::FileSystem::lastPathComponent(path);
    const auto dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // tolower needs a value in the unsigned char range; a plain char can be negative, as with the
    // bytes of a UTF-8 name, and would be undefined behaviour.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// Supplies the user name of a placed object. A leading dot does not start an extension here, so
// ".svg" stays whole rather than becoming empty, while "holiday.2.jpg" gives "holiday.2".
std::string nameWithoutExtension(const std::string& path)
{
    const std::string name = platform::FileSystem::lastPathComponent(path);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool classIsRegistered(const char* name)
{
    return platform::ClassRegistry::shared().classNamed(name) != nullptr;
}

} // namespace

// Tells whether a selector belongs to this group, regardless of whether it can run now. The match
// is exact, colon included: "addImage" is not found.
bool MyDocument::isPlacementCommand(const std::string& selector)
{
    static const std::set<std::string> commands = {"addImage:", "importSVG:", "addClipart:", "addMovie:"};
    return commands.count(selector) != 0;
}

bool MyDocument::isPlacementCommandAvailable(const std::string& selector)
{
    if (selector == "addImage:") {
        // classInfo runs before the lookup so that the class has had its chance to register; a
        // class not used so far could otherwise be reported as absent.
        MNImageObject::classInfo();
        return classIsRegistered("MNImageObject");
    }
    if (selector == "importSVG:")
        return MNSVGImporter::canImportFiles();
    if (selector == "addClipart:") {
        MNPathClipartObject::classInfo();
        return classIsRegistered("MNPathClipartObject");
    }
    // Movies are not part of this build.
    return false;
}

// The result says whether the selector was recognised, not whether something was added: the
// panel's answer is handled in a callback, and a cancelled panel still counts as a handled
// command.
bool MyDocument::performPlacementCommand(const std::string& selector)
{
    if (!isPlacementCommand(selector))
        return false;
    // A known command that cannot run is swallowed without a message. "addMovie:" ends here, as
    // does a command given while there is no active container.
    if (!isPlacementCommandAvailable(selector) || !activeObjectsContainer())
        return true;
    // The callbacks hold the document weakly: a waiting panel does not keep a closed document
    // alive, and an answer that comes too late finds no document and does nothing.
    std::weak_ptr<MyDocument> weak = weak_from_this();
    if (selector == "addImage:") {
        // PDF and EPS files are offered only once their object class is here.
        std::string patterns = "*.png *.jpg *.jpeg *.gif *.tif *.tiff *.webp *.heic *.heif *.svg";
        if (classIsRegistered("MNPDFObject"))
            patterns += " *.pdf";
        const std::string filter = DocumentFileDialogs::nameFilter("_DocumentFileDialogs_Images", patterns);
        DocumentFileDialogs::runPlacementPanel(
            m_mainWindow.get(), DocumentFileDialogs::Kind::AddImage,
            platform::Bundle::named("app")->localizedStringForKey("_AddImage_OpenPanelMessage"), filter,
            [weak](std::optional<std::string> path) {
                if (auto self = weak.lock(); self && path)
                    self->addImageFromFile(*path);
            });
    } else if (selector == "addClipart:") {
        addClipart();
    } else if (selector == "importSVG:") {
        DocumentFileDialogs::runPlacementPanel(m_mainWindow.get(), DocumentFileDialogs::Kind::ImportSVG,
                                               localizedAppString("_MyDocument_ImportSVGTitle"),
                                               DocumentFileDialogs::nameFilter("_DocumentFileDialogs_SVGImages", "*.svg"),
                                               [weak](std::optional<std::string> path) {
                                                   if (auto self = weak.lock(); self && path)
                                                       self->importAndPlaceSVGFromURL(*path);
                                               });
    }
    return true;
}

// Returns the placed object, or null. Null does not prove failure: an SVG goes to the importer,
// and that route hands back no object even when it succeeds.
std::shared_ptr<MNBaseObject> MyDocument::addImageFromFile(const std::string& path)
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container)
        return nullptr;
    // Extensions are compared without regard to case: "Scan.PDF" is a PDF like "scan.pdf".
    const std::string extension = lowercaseExtension(path);
    if (extension == "svg") {
        importAndPlaceSVGFromURL(path);
        return nullptr;
    }
    if (extension == "pdf")
        return addPDFFromFile(path);
    const platform::Image image =
        HVImageHelper::createImageRefFromFileRespectOrientationForcePreloadImage(path, true, true);
    // A file that is no image, or a damaged one, adds nothing and says which file and why.
    if (image.isNull()) {
        // The general reason stands unless a more exact one fits, and a missing file is ruled out
        // before the size is asked. The error_code form of file_size does not throw, and a failed
        // query keeps the general reason instead of passing for an empty file.
        std::string reason = localizedAppString("_MyDocument_NotAPicture");
        if (!platform::FileSystem::fileExists(path))
            reason = localizedAppString("_MyDocument_FileGone");
        else if (std::error_code failed; std::filesystem::file_size(path, failed) == 0 && !failed)
            reason = localizedAppString("_MyDocument_FileIsEmpty");
        ApplicationAlert::runErrorAlert({kMyDocumentErrorDomain, 300,
                                         localizedAppString("_MyDocument_PictureNotAdded", {platform::FileSystem::lastPathComponent(path)}),
                                         reason},
                                        m_mainWindow.get());
        return nullptr;
    }
    auto object = std::make_shared<MNImageObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    // The picture is set before the object is added, so the container and the view receive an
    // object that already has its content.
    object->setImageRef(image);
    container->addNewlyCreatedObjectWithDocumentCanvasView(object, view);
    view->setSelectedObjects({object});
    revealObject(object);
    object->setUserName(nameWithoutExtension(path));
    return object;
}

// Fills the PDF object first and ties it to the container only after its data has loaded, so a
// damaged file leaves no half-made object in the document. The reason string doubles as the
// failure flag: while it is empty, placement goes ahead.
std::shared_ptr<MNBaseObject> MyDocument::addPDFFromFile(const std::string& path)
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container)
        return nullptr;
    auto object = std::make_shared<MNPDFObject>();
    std::string reason;
    // Reading is capped at 1 << 30 bytes, which is 1,073,741,824. If the read fails although the
    // file exists, the alert carries the read error's own description.
    if (auto bytes = platform::FileSystem::readFile(path, kMaximumPlacedFileSize); !bytes) {
        reason = platform::FileSystem::fileExists(path) ? bytes.error().description() : localizedAppString("_MyDocument_FileGone");
    } else if (bytes->empty()) {
        reason = localizedAppString("_MyDocument_FileIsEmpty");
    } else {
        // The bytes are moved, not copied, since a placed PDF can be large; they must not be used
        // after this. The loading error is meaningful only once the data has been set.
        object->setPdfData(std::move(*bytes));
        if (object->pdfLoadingError())
            reason = localizedAppString("_MyDocument_NotAPDF");
    }
    // A file that cannot be shown adds nothing and says which file and why.
    if (!reason.empty()) {
        // The object was never added to a container, so it is torn down here before it is dropped.
        object->teardown();
        ApplicationAlert::runErrorAlert({kMyDocumentErrorDomain, 300,
                                         localizedAppString("_MyDocument_PictureNotAdded", {platform::FileSystem::lastPathComponent(path)}),
                                         reason},
                                        m_mainWindow.get());
        return nullptr;
    }
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    container->addNewlyCreatedObjectWithDocumentCanvasView(object, view);
    view->setSelectedObjects({object});
    revealObject(object);
    object->setUserName(nameWithoutExtension(path));
    return object;
}

// Needs a container but no view, because the importer works on the container directly. Read errors
// and import errors meet in one optional, so both reach the same alert.
void MyDocument::importAndPlaceSVGFromURL(const std::string& path)
{
    auto container = activeObjectsContainer();
    if (!container)
        return;
    auto data = platform::FileSystem::readFile(path, MNBaseImporter::kMaximumFileSize);
    std::optional<platform::Error> error;
    if (!data) {
        error = data.error();
    } else {
        auto importer = MNSVGImporter::importerWithDataAndObjectsContainer(std::move(*data), container, path);
        error = importer->import();
        // Teardown follows the import whether or not it failed. The error was taken out beforehand
        // and outlives the importer.
        importer->teardown();
    }
    if (error)
        ApplicationAlert::runErrorAlert(*error, m_mainWindow.get());
}

std::shared_ptr<MNBaseObject> MyDocument::addClipart()
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container)
        return nullptr;
    // The category the user chose last in the clipart tools; without one, or when it is gone,
    // a random category.
    const auto category =
        MNPreferenceController::userDefaults().stringForKey(MondrelPreference_LastSelectedClipartCategory);
    std::shared_ptr<MNBaseObject> clipart = MNClipartManager::randomClipartMNObjectInCategoryWithNameKey(category);
    // An empty library (or category) gives nothing to add.
    if (!clipart)
        return nullptr;
    placeClipart(clipart);
    return clipart;
}

// Checks view, container and clipart itself, so it does not depend on addClipart having done so
// and can place clipart obtained in another way.
void MyDocument::placeClipart(const std::shared_ptr<MNBaseObject>& clipart)
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container || !clipart)
        return;
    container->addNewlyCreatedObjectWithDocumentCanvasView(clipart, view);
    view->setSelectedObjects(MNBaseObjectList{clipart});
    revealObject(clipart);
    // New clipart is meant to be shaped at once: open it in its own tools when it has them.
    if (auto tools = std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(clipart))
        view->enterSingleObjectToolModeForObject(tools);
}
