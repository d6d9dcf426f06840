// Drops onto the canvas and pasting: each kind of content makes one kind of object in the
// active canvas, applies a copied style to the selection, or inserts copied objects. A drop
// reads only the drag's own data, never the clipboard. Every payload is outside input: the
// archives go through the reader's class allow-list, payloads have a size cap, and a payload
// that cannot be read inserts nothing and answers false. Object kinds this build does not
// have (their class is not registered) are refused, never replaced by something else.

#include "core/canvas/MNDocumentCanvasView.h"

#include "platform/foundation/LocalizedFormat.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/filters/MNStylePreset.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <cctype>

namespace {

// Code 1 means a kind of content or a text that could not be made into an object, 2 copied objects
// or a copied style that could not be read, and 3 a document that is incomplete.
constexpr const char* kErrorDomain = "MNDocumentCanvasViewDrop";

// The constant exists for the side effect of its initializer, which fills the clipboard's type
// table when this file's statics are initialized. Nothing reads the value, hence the maybe_unused.
[[maybe_unused]] const bool kMimeTypesRegistered = [] {
    platform::Clipboard::registerMimeTypeForType(MNDocumentCanvasView::kStylePresetPasteboardType,
                                                 "application/x-mondrel-style-preset");
    platform::Clipboard::registerMimeTypeForType(MNDocumentCanvasView::kFileNamesPasteboardType,
                                                 "text/uri-list");
    platform::Clipboard::registerMimeTypeForType(MNDocumentCanvasView::kPDFPasteboardType, "application/pdf");
    platform::Clipboard::registerMimeTypeForType(MNDocumentCanvasView::kImagePasteboardType, "image/png");
    platform::Clipboard::registerMimeTypeForType(MNDocumentCanvasView::kStringPasteboardType, "text/plain");
    return true;
}();

bool holdsType(const std::vector<std::string>& types, const char* type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Taking each character as unsigned char matters: std::tolower is undefined for negative values,
// and bytes of a UTF-8 name above 127 are negative where char is signed.
std::string lowercased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// "a/b/Name.PNG" -> ("Name", "png").
std::pair<std::string, std::string> stemAndLowercaseExtension(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A leading dot is part of the name, not the start of an extension: ".png" gives (".png", "").
    // Only the last dot splits, so "a.tar.gz" gives ("a.tar", "gz").
    if (dot == std::string::npos || dot == 0)
        return {name, std::string()};
    return {name.substr(0, dot), lowercased(name.substr(dot + 1))};
}

// Answers -1 for anything that is not a hex digit, so a caller can test both digits of an escape
// before combining them.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The payload of a type, or none when absent or above the size cap.
std::optional<platform::ValueData> payload(const platform::Clipboard& pasteboard, const char* type)
{
    // A payload of exactly the cap still passes. Callers get the same empty answer for an absent
    // payload and an oversized one, and treat both as unreadable.
    auto data = pasteboard.dataForType(type);
    if (data && data->size() > MNDocumentCanvasView::kMaximumPasteboardPayloadSize)
        return std::nullopt;
    return data;
}

} // namespace

// Entries are lower case and without the dot, the form stemAndLowercaseExtension produces. The
// drop code does not consult this list: it branches on pdf, mondrel and svg itself and hands every
// other file to the image decoder, so a new kind of file needs a branch there as well.
const std::vector<std::string>& MNDocumentCanvasView::acceptedDropFileExtensions()
{
    static const std::vector<std::string> extensions = {"tiff", "tif", "psd",  "pdf", "eps",  "svg",
                                                        "png",  "jpg", "jpeg", "gif", "heic", "mondrel"};
    return extensions;
}

std::vector<std::string> MNDocumentCanvasView::pathsFromFileURLList(const std::vector<std::uint8_t>& uriList)
{
    std::vector<std::string> paths;
    std::string line;
    auto finishLine = [&] {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // Only local files: "file:///path" or "file://localhost/path"; comments and other
        // schemes are skipped.
        std::string rest;
        if (line.rfind("file:///", 0) == 0)
            rest = line.substr(7);
        else if (line.rfind("file://localhost/", 0) == 0)
            rest = line.substr(16);
        // Cleared before any of the returns below, because a skipped line would otherwise stay in
        // the buffer and be glued to the front of the next one.
        line.clear();
        // A URI carries no raw control bytes; such a line is damaged, not a file name.
        if (rest.empty() || std::any_of(rest.begin(), rest.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            return;
        std::string path;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            // An escape counts only when two hex digits follow it inside the string. A stray or
            // cut-off one, such as "50%" or "a%2", is kept literally.
            if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 &&
                hexValue(rest[i + 2]) >= 0) {
                // For "%20" this is 2 * 16 + 0 = 32, a space. Decoding works byte by byte, so
                // "%C3%A9" yields the two bytes of one UTF-8 character.
                const char decoded = char(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
                if (decoded == '\0')
                    return; // a NUL inside a path name is not a file name
                path.push_back(decoded);
                i += 2;
            } else {
                path.push_back(rest[i]);
            }
        }
        paths.push_back(path);
    };
    for (const auto byte : uriList) {
        if (byte == '\n')
            finishLine();
        else
            line.push_back(char(byte));
    }
    // The last line need not end in a newline. When it did, the buffer is empty here and the call
    // adds nothing.
    finishLine();
    return paths;
}

MNDocumentCanvasView::DragOperation MNDocumentCanvasView::draggingEntered(const platform::Clipboard&) const
{
    // Whatever the drag holds, an editable canvas takes it and sorts it out at the drop: a file
    // list is not examined here. Promised files do not exist on this desktop.
    return prepareForDragOperation() ? DragOperation::Copy : DragOperation::None;
}

// The one gate for hovering, dropping, pasting and the question whether pasting is possible. It is
// asked again at the drop because the canvas can change between the drag's entry and its release.
bool MNDocumentCanvasView::prepareForDragOperation() const
{
    const auto container = activeObjectsContainer();
    return isUserEditable() && container && container->enabled();
}

// The serial is taken before anything is inserted, so the name "Drop" goes to a step recorded by
// this call and not to an earlier one. Code that calls addObjectsFromPasteboard directly has to
// name its own undo step.
bool MNDocumentCanvasView::performDragOperation(const platform::Clipboard& pasteboard)
{
    if (!prepareForDragOperation())
        return false;
    const auto undoManager = document() ? document()->undoManager() : nullptr;
    const auto serial = HVUndoManagerHelper::registrationSerialOf(undoManager);
    const bool added = addObjectsFromPasteboard(pasteboard);
    HVUndoManagerHelper::nameUndoStepRecordedSince(undoManager, serial, "Drop");
    return added;
}

// Looks at the type names only and reads no payload. A true answer therefore means that a known
// type is offered, while addObjectsFromPasteboard can still fail on its content.
bool MNDocumentCanvasView::canAddObjectsFromPasteboard(const platform::Clipboard& pasteboard) const
{
    if (!prepareForDragOperation())
        return false;
    const auto types = pasteboard.types();
    for (const char* type : {MNBaseObjectsPasteboardType, kStylePresetPasteboardType, kImagePasteboardType,
                             kPDFPasteboardType, kFileNamesPasteboardType, kStringPasteboardType})
        if (holdsType(types, type))
            return true;
    return false;
}

// The answer is always false, so a failing branch can record its error and leave in one return
// statement. The presenter has to run before the error is moved into the member, since the move
// may empty the description.
bool MNDocumentCanvasView::failPasteboard(platform::Error error, bool show)
{
    if (show && m_errorPresenter)
        m_errorPresenter(error.localizedDescription);
    m_lastPasteboardError = std::move(error);
    return false;
}

// Looks the class up by name, so this code needs no header for the object kind. The result is
// initialized for the active container, but inserting it is left to the caller. Null means an
// error has been recorded, either because the class is not registered or because there is no
// active container.
std::shared_ptr<MNBaseObject> MNDocumentCanvasView::makeObjectOfRegisteredClass(const char* className)
{
    const auto container = activeObjectsContainer();
    auto object =
        std::dynamic_pointer_cast<MNBaseObject>(platform::ClassRegistry::shared().createObject(className));
    if (!object || !container) {
        failPasteboard(
            platform::Error{
                kErrorDomain, 1, std::string("This kind of content is not supported: ") + className, {}},
            false);
        return nullptr;
    }
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    return object;
}

// Inserts an object that already carries its content, then makes it the whole selection. The four
// flags follow the order of the long method name: not into the selection's super object, standard
// size, centered in the visible part, no properties copied from a similar object. The answer is
// always true, so callers can return it directly.
bool MNDocumentCanvasView::addNewObjectOfClassFromPasteboard(const std::shared_ptr<MNBaseObject>& object)
{
    const auto container = activeObjectsContainer();
    container
        ->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
            object, this, false, true, true, false);
    setSelectedObjects({object});
    return true;
}

// The order of the branches is the priority. The first type that is present decides alone, and
// when its payload fails there is no fallback to a later one: a pasteboard offering both an image
// and a string gives an image object or a failure, never a text.
bool MNDocumentCanvasView::addObjectsFromPasteboard(const platform::Clipboard& pasteboard)
{
    // Forgets the previous call's error, so that what is stored afterwards belongs to this call. A
    // false answer can come without an error, for instance for a canvas that is not editable or an
    // empty PDF payload.
    m_lastPasteboardError.reset();
    if (!prepareForDragOperation())
        return false;
    const auto container = activeObjectsContainer();
    const auto types = pasteboard.types();

    if (holdsType(types, MNBaseObjectsPasteboardType)) {
        const auto data = payload(pasteboard, MNBaseObjectsPasteboardType);
        const auto inserted =
            container->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, this);
        if (!inserted || inserted->empty())
            return failPasteboard(
                platform::Error{kErrorDomain, 2, platform::localizedString("core", "_MNDocumentCanvasView_CopiedObjectsUnreadable"), {}}, false);
        setSelectedObjects(*inserted);
        return true;
    }
    if (holdsType(types, kStylePresetPasteboardType)) {
        const MNBaseObjectList selection = selectedObjects();
        // With nothing selected the style has no target. This counts as handled, and the payload
        // is not even read, so a damaged style goes unreported here.
        if (selection.empty())
            return true;
        const auto data = payload(pasteboard, kStylePresetPasteboardType);
        // A missing payload is turned into an error result, so the single preset test below covers
        // all three failures: no data, an unreadable archive, and an archive that holds something
        // other than a style preset.
        auto read = data ? MNDocument::readDocumentWithData(*data)
                         : platform::Result<std::shared_ptr<platform::Object>>(
                               platform::Error{kErrorDomain, 2, platform::localizedString("core", "_MNDocumentCanvasView_CopiedStyleUnreadable"), {}});
        const auto preset = read ? std::dynamic_pointer_cast<MNStylePreset>(*read) : nullptr;
        if (!preset)
            return failPasteboard(platform::Error{kErrorDomain, 2, platform::localizedString("core", "_MNDocumentCanvasView_CopiedStyleUnreadable"), {}},
                                  false);
        for (const auto& object : selection)
            if (object)
                preset->applyToObject(object);
        return true;
    }
    if (holdsType(types, kFileNamesPasteboardType)) {
        const auto data = payload(pasteboard, kFileNamesPasteboardType);
        const auto paths = data ? pathsFromFileURLList(*data) : std::vector<std::string>();
        return !paths.empty() && addObjectsFromPasteboardFileNames(paths);
    }
    if (holdsType(types, kPDFPasteboardType)) {
        auto data = payload(pasteboard, kPDFPasteboardType);
        if (!data || data->empty())
            return false;
        // The PDF class is known only by name, so its data is handed over through a key, after
        // asking whether the object answers to that key. The bytes are moved out of data, which
        // must not be used afterwards.
        auto pdf = makeObjectOfRegisteredClass("MNPDFObject");
        if (!pdf || !pdf->respondsToKey("pdfData") ||
            !pdf->setValueForKey(platform::Value(std::move(*data)), "pdfData"))
            return false;
        return addNewObjectOfClassFromPasteboard(pdf);
    }
    if (holdsType(types, kImagePasteboardType)) {
        const auto data = payload(pasteboard, kImagePasteboardType);
        if (!data || data->empty())
            return false;
        platform::Error error;
        // Decoding comes before the object is made, so a broken image leaves nothing behind that
        // would need removing.
        const platform::Image image = HVImageHelper::createImageRefFromData(*data, &error);
        if (image.isNull())
            return failPasteboard(error, false);
        auto object = std::make_shared<MNImageObject>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        object->setImageRef(image);
        return addNewObjectOfClassFromPasteboard(object);
    }
    if (holdsType(types, kStringPasteboardType)) {
        const auto data = payload(pasteboard, kStringPasteboardType);
        // Only a missing payload is refused. Unlike the PDF and image branches, an empty one is
        // accepted and gives a text object with an empty string.
        if (!data)
            return false;
        auto text = makeObjectOfRegisteredClass("MNTextObject");
        if (!text)
            return false;
        const platform::Value string(std::string(data->begin(), data->end()));
        // A text object may offer its string directly or through its text container. The key path
        // is tried only when the direct key is not there.
        const bool set = text->respondsToKey("text") ? text->setValueForKey(string, "text")
                                                     : text->setValueForKeyPath(string, "textContainer.text");
        if (!set) {
            // The object has been initialized but never inserted, so it is torn down here before
            // the last reference goes.
            text->teardown();
            return failPasteboard(
                platform::Error{kErrorDomain, 1, platform::localizedString("core", "_MNDocumentCanvasView_TextNotAdded"), {}}, false);
        }
        return addNewObjectOfClassFromPasteboard(text);
    }
    return false;
}

// Handles the files in order and stops at the first failure; what was inserted before it stays. If
// the second of three files cannot be read, the first remains on the canvas, the third is never
// tried, and the answer is false. Each PDF, document or image replaces the selection, so the last
// one inserted ends up selected.
bool MNDocumentCanvasView::addObjectsFromPasteboardFileNames(const std::vector<std::string>& paths)
{
    const auto container = activeObjectsContainer();
    if (!container)
        return false;
    for (const auto& path : paths) {
        const auto [stem, extension] = stemAndLowercaseExtension(path);
        if (extension == "pdf") {
            auto bytes = platform::FileSystem::readFile(path, kMaximumPasteboardPayloadSize);
            if (!bytes)
                return failPasteboard(bytes.error(), false);
            auto pdf = makeObjectOfRegisteredClass("MNPDFObject");
            if (!pdf || !pdf->respondsToKey("pdfData") ||
                !pdf->setValueForKey(platform::Value(std::move(*bytes)), "pdfData"))
                return false;
            container->addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSize(pdf, this, true);
            setSelectedObjects({pdf});
            pdf->setUserName(stem);
        } else if (extension == "mondrel") {
            // The same checks as opening: a newer version is refused (error 100) and a document
            // that was read only part-way is not embedded as if it were whole.
            auto read = MNDocument::readDocumentFromPath(path);
            if (!read)
                return failPasteboard(read.error(), false);
            auto document = std::dynamic_pointer_cast<MNDocument>(*read);
            if (!document || document->isDamaged()) {
                // From here until the embedding has succeeded no object holds the document, so
                // each early exit tears it down first. A new exit added in between has to do the
                // same.
                if (document)
                    document->teardown();
                return failPasteboard(
                    platform::Error{kErrorDomain, 3, platform::localizedString("core", "_MNDocumentCanvasView_DocumentIncomplete"), {}},
                    false);
            }
            // Nested deeper than a file can hold, it could be shown but never saved.
            if (auto tooDeep = MNDocument::errorForEmbeddingDocumentInline(document)) {
                document->teardown();
                // Shown to the user, as the SVG errors below are. The other failures in this
                // method are only recorded as the last error.
                return failPasteboard(*tooDeep, true);
            }
            auto embedded = makeObjectOfRegisteredClass("MNEmbeddedDocumentObject");
            if (!embedded || !embedded->respondsToKey("embeddedDocument") ||
                !embedded->setValueForKey(platform::Value(document), "embeddedDocument")) {
                document->teardown();
                return false;
            }
            addNewObjectOfClassFromPasteboard(embedded);
        } else if (extension == "svg") {
            // SVG files are measured against the importer's own size limit, not the pasteboard's.
            auto bytes = platform::FileSystem::readFile(path, MNBaseImporter::kMaximumFileSize);
            if (!bytes)
                return failPasteboard(bytes.error(), true);
            // The importer receives the container and fills it itself. That is why this branch
            // neither inserts nor selects anything.
            auto importer = MNSVGImporter::importerWithDataAndObjectsContainer(std::move(*bytes), container, path);
            // The error is kept in a local before the teardown, so it can still be reported once
            // the importer is finished with.
            const auto error = importer->import();
            importer->teardown();
            if (error)
                return failPasteboard(*error, true);
        } else {
            // Everything else lands here, files without an extension included. The decoder decides
            // from the file whether it is an image, and a file it cannot read ends the loop with
            // its error.
            platform::Error error;
            const platform::Image image = HVImageHelper::createImageRefFromFile(path, &error);
            if (image.isNull())
                return failPasteboard(error, false);
            auto object = std::make_shared<MNImageObject>();
            object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
            object->setImageRef(image);
            addNewObjectOfClassFromPasteboard(object);
            object->setUserName(stem);
        }
    }
    return true;
}
