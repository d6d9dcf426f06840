// The work of the inspector's buttons: linked and embedded documents, the sheets of brushes,
// line dashes and images, saving an image's contents, and entering a tools mode.

#include "app/panels/InspectorContentView.h"

#include "app/inspector/LocalizedText.h"
#include "app/panels/ObjectsOptionsMenuBuilder.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewButtonSender.h"
#include "app/inspector/BaseValueEditor.h"
#include "app/panels/ContainerView.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/ApplicationDocuments.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/canvas/qt/HVBaseSheet.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNEmbeddedDocumentObject.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// A linked document opens only when it is a local file of our document type: a path or a
// "file:" address, leading (links followed) to a regular file whose name ends in the
// document extension. Anything else a document may hold (another scheme, a folder, a device)
// is refused. The resolved path, or none.
std::optional<std::string> localDocumentFilePath(const std::string& link)
{
    std::string path = link;
    const std::string scheme = "file://";
    if (path.rfind(scheme, 0) == 0)
        path = path.substr(scheme.size());
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    std::error_code error;
    // canonical() needs an existing path and follows links, so the checks below judge the target:
    // a link named like a document but leading to a file of another type is refused. Passing the
    // error code turns a failure into a refusal instead of an exception.
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(resolved, error) || error)
        return std::nullopt;
    std::string extension = resolved.extension().string();
    // Only the file's side is lowered, so the constant has to be lower case and without its dot.
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative numbers, which
    // is undefined behaviour.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != std::string(".") + MNEmbeddedDocumentObject::kDocumentExtension)
        return std::nullopt;
    return resolved.string();
}

} // namespace

QWidget* InspectorContentView::windowForSheets() const
{
    // Without a container the panel's own top-level window carries the sheets.
    ContainerView* container = containerView();
    return container ? container->windowToDisplaySheets() : window();
}

void InspectorContentView::openSheetOfClass(const char* className, const SheetRequest& request)
{
    // When the registry yields no sheet, nothing opens and the caller is not told.
    if (auto sheet = SheetFactoryRegistry::makeSheetOfClass(className, request))
        sheet->openAsSheetModalForWindow(windowForSheets());
}

void InspectorContentView::selectNewFileForEmbeddedDocument()
{
    const auto object = representativeSelectedObject();
    if (!std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object))
        return;
    // The callback holds both the object and the window weakly, since either may be gone when a
    // path arrives. A vanished object or an empty path ends it without a change; a vanished window
    // just leaves the alert with a null one.
    std::weak_ptr<MNBaseObject> weak = object;
    QPointer<QWidget> window = windowForSheets();
    DocumentFileDialogs::runPlacementPanel(
        window, DocumentFileDialogs::Kind::EmbeddedDocument, localizedAppString("_InspectorContentView_ChooseDocument"),
        DocumentFileDialogs::mondrelDocumentsFilter(), [weak, window](std::optional<std::string> path) {
            auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(weak.lock());
            if (!embedded || !path)
                return;
            // The same test that editEmbeddedDocument() applies on opening, so a path it would
            // refuse at this moment is not stored.
            if (!localDocumentFilePath(*path)) {
                AlertRequest request;
                request.messageText = localizedAppString("_InspectorContentView_CannotLink");
                request.informativeText = localizedAppString("_MyDocument_OnlyLocalDocumentsLink");
                request.window = window;
                ApplicationAlert::runAlert(std::move(request));
                return;
            }
            // The path is stored as chosen, not as resolved, so links in it are followed afresh on
            // each opening.
            embedded->setFileURL(*path);
        });
}

void InspectorContentView::editEmbeddedDocument()
{
    const auto selection = selectedObjects();
    // With none or several objects selected nothing happens, not even the beep at the end.
    if (selection.size() != 1)
        return;
    auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(selection.front());
    // A file link goes before a held copy: once there is a link, the method ends in this branch,
    // and a refused one shows the alert without falling back to the embedded document.
    if (embedded && embedded->fileURL()) {
        // Tested again because the file may have been moved, replaced or deleted since the link
        // was set. The resolved path is the one that gets opened.
        const auto path = localDocumentFilePath(*embedded->fileURL());
        if (!path) {
            AlertRequest request;
            request.messageText = localizedAppString("_InspectorContentView_CannotOpenLink");
            request.informativeText = localizedAppString("_InspectorContentView_OnlyLocalDocumentsOpen");
            request.window = windowForSheets();
            ApplicationAlert::runAlert(std::move(request));
            return;
        }
        ApplicationDocuments::shared().openDocumentAtPath(*path, {});
        return;
    }
    // A copy held in the document opens in the editor the shell registers; without a document
    // (or an editor) there is nothing to open.
    StylesContentViewFilterSubViewOpenRequest request;
    // A selected object of another class leaves embedded null, so the subject is null too and the
    // method ends in the beep.
    request.subject = embedded ? std::static_pointer_cast<platform::Object>(embedded->embeddedDocument()) : nullptr;
    request.object = embedded;
    request.document = document();
    request.documentCanvasView = documentCanvasView();
    request.windowForSheets = windowForSheets();
    // The subject is tested first, so the opener is called only when there is something to open; a
    // false result from it beeps as well.
    if (!request.subject ||
        !StylesContentViewFilterSubViewOpeners::open(StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor, request))
        QApplication::beep();
}

void InspectorContentView::editBrush()
{
    const auto selection = selectedObjects();
    if (selection.empty())
        return;
    SheetRequest request;
    request.object = selection.front();
    // With A, B and C selected, A becomes the object and B and C the others; with A alone the
    // range is empty. The check for an empty selection above keeps front() and begin() + 1 valid.
    request.objects.assign(selection.begin() + 1, selection.end());
    request.documentCanvasView = documentCanvasView();
    openSheetOfClass(SheetFactoryRegistry::kSelectBrushSheet, request);
}

void InspectorContentView::editLineDash()
{
    const auto selection = selectedObjects();
    if (selection.empty())
        return;
    SheetRequest request;
    // Unlike editBrush(), which splits off the first object, this passes the whole selection as
    // one list.
    request.objects = selection;
    request.documentCanvasView = documentCanvasView();
    openSheetOfClass(SheetFactoryRegistry::kEditLineDashSheet, request);
}

// The image sheets work on one picture: the last object selected.
void InspectorContentView::openSheetOfClassForLastSelectedObject(const char* className)
{
    const auto selection = selectedObjects();
    if (selection.empty())
        return;
    SheetRequest request;
    // Takes the back of the selection, where editBrush() takes the front; the other selected
    // objects are not passed on.
    request.object = selection.back();
    request.documentCanvasView = documentCanvasView();
    openSheetOfClass(className, request);
}

void InspectorContentView::editImageMask()
{
    openSheetOfClassForLastSelectedObject(SheetFactoryRegistry::kImageMaskingSheet);
}

void InspectorContentView::vectorize()
{
    openSheetOfClassForLastSelectedObject(SheetFactoryRegistry::kVectoriziationSheet);
}

void InspectorContentView::enhanceImage()
{
    openSheetOfClassForLastSelectedObject(SheetFactoryRegistry::kImageEnhanceSheet);
}

void InspectorContentView::saveImage()
{
    const auto selection = selectedObjects();
    if (selection.empty())
        return;
    const auto object = selection.back();
    const auto suffix = object->fileSuffixForExportContents();
    // An object that gives no suffix gets no panel. The suffix is needed both for the proposed
    // file name and for the panel itself.
    if (!suffix)
        return;
    // The callback shares ownership of the object, unlike the weak hold in
    // selectNewFileForEmbeddedDocument(), so the export still has its object if the selection
    // changes or the document drops it before a path arrives. No path means nothing is written.
    DocumentFileDialogs::runExportPanel(windowForSheets(), ObjectsOptionsMenuBuilder::proposedExportFileName(*object, *suffix),
                                        *suffix, [object](std::optional<std::string> path) {
                                            if (path)
                                                object->exportContentsToURL(*path);
                                        });
}

void InspectorContentView::selectMovie()
{
    // What a chosen movie should do is open: the choice is not used.
    DocumentFileDialogs::runPlacementPanel(windowForSheets(), DocumentFileDialogs::Kind::Movie,
                                           localizedAppString("_InspectorContentView_ChooseMovie"),
                                           DocumentFileDialogs::nameFilter("_DocumentFileDialogs_Movies", "*.mov *.m4v *.mp4"),
                                           [](std::optional<std::string>) {});
}

void InspectorContentView::enterSingleObjectMode(const platform::Value& sender)
{
    // The object is found from the sender through its value editor to that editor's description,
    // not from the selection, so the mode starts for the object the button was made for.
    const auto button = sender.objectAs<PropertyEditorViewButtonSender>();
    BaseValueEditor* editor = button ? button->associatedValueEditor() : nullptr;
    const auto view = documentCanvasView();
    if (!editor || !view)
        return;
    // An object that does not implement the tools-mode protocol casts to null, and the canvas
    // stays in its present mode.
    const auto object = std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(
        PropertyDescription::value(editor->valueDescription(), MNPropertyDescriptionKeys::kObjectForToolsMode).asObject());
    if (object)
        view->enterSingleObjectToolModeForObject(object);
}
