// What becomes of a result: placing it on a canvas, exporting it and copying it.

#include "core/ml/controller/MNMLContentGenerationController.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/io/MNExportController.h"
#include "core/io/MNJPGExportControllerJob.h"
#include "core/io/MNPDFExportControllerJob.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNSVGExportControllerJob.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"

#include <filesystem>

// Turns a result into an object on a canvas, exported bytes or clipboard content. Placing works on
// a copy of the front object in the preview's primary container, shrunk if needed to fit the
// visible area and centred there. Exporting maps a type number to a job, runs it into a temporary
// file and reads the bytes back, while type 0 archives the document without a job. The clipboard
// method takes the same type numbers, so exportJobForType and pasteboardTypeForExportType must
// agree on what each number means.
void MNMLContentGenerationController::addPreviewDocumentToCanvasView(const std::shared_ptr<MNDocument>& document,
                                                                     MNDocumentCanvasView* view)
{
    if (!document || !view)
        return;
    auto source = document->primaryObjectsContainer();
    if (!source || source->objects().empty())
        return;
    auto object = std::dynamic_pointer_cast<MNBaseObject>(source->objects().front()->copy());
    auto container = view->activeObjectsContainer();
    if (!object || !container)
        return;
    auto layer = view->objectsContainerLayerForObjectsContainer(container);
    const platform::Rect visible = layer ? layer->visibleRectInObjectSpace() : platform::Rect();
    // Without a usable visible rect the object is left unscaled and unmoved here; an empty one
    // would also drive the scale below to 0.
    if (!visible.isNull() && visible.size.width > 0 && visible.size.height > 0) {
        platform::Rect r = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        double scale = 1;
        // Width is fitted first, then height at that scale, so the tighter limit wins and
        // proportions hold. With 1000 x 500 visible and an object of 1800 x 1200, the width gives
        // 0.5; the height would still be 600 against a limit of 450, so the scale becomes 450 /
        // 1200 = 0.375. An object within both limits keeps scale 1 and is not enlarged.
        if (r.size.width > 0.9 * visible.size.width)
            scale = 0.9 * visible.size.width / r.size.width;
        if (r.size.height > 0 && scale * r.size.height > 0.9 * visible.size.height)
            scale = 0.9 * visible.size.height / r.size.height;
        if (scale != 1) {
            object->scaleByDelta(scale, scale);
            // Centring needs the rect as it stands after scaling; the earlier measurement no
            // longer fits.
            r = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        }
        object->moveByDelta(visible.origin.x + visible.size.width / 2 - (r.origin.x + r.size.width / 2),
                            visible.origin.y + visible.size.height / 2 - (r.origin.y + r.size.height / 2));
    }
    container->addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSizeAndCenterInCanvasVisibleRect(object, view, false, true);
}

std::shared_ptr<MNBaseExportControllerJob> MNMLContentGenerationController::exportJobForType(std::int32_t type)
{
    std::shared_ptr<MNBaseExportControllerJob> job;
    switch (type) {
    case 1: job = MNExportController::newJobOfClass(MNPNGExportControllerJob::classInfo()); break;
    case 2: job = MNExportController::newJobOfClass(MNJPGExportControllerJob::classInfo()); break;
    case 3: job = MNExportController::newJobOfClass(MNPDFExportControllerJob::classInfo()); break;
    case 4: job = MNExportController::newJobOfClass(MNSVGExportControllerJob::classInfo()); break;
    default: return nullptr;
    }
    // The cast gives null for the other job classes, so only a JPG job gets this setting.
    if (auto jpg = std::dynamic_pointer_cast<MNJPGExportControllerJob>(job))
        jpg->setCompression(0.9);
    return job;
}

// Reports through completion: before returning if there is no preview, no job for the type, or an
// archive was asked for, otherwise from the job's completion block.
void MNMLContentGenerationController::exportCurrentPreviewDocumentWithType(
    std::int32_t type, std::function<void(std::optional<platform::ValueData>)> completion)
{
    auto document = m_latestPostProcessedPreviewDocument;
    if (!document) {
        completion(std::nullopt);
        return;
    }
    if (type == 0) {
        completion(MNDocument::archiveDocument(document));
        return;
    }
    auto job = exportJobForType(type);
    if (!job) {
        completion(std::nullopt);
        return;
    }
    // A fresh UUID in the name keeps overlapping exports from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              (platform::Identifiers::makeUUIDString() + "." + job->resultPathExtension().value_or("bin")))
                                 .string();
    job->setUrlToFinallySaveTo(path);
    auto controller = MNExportController::create(document, MNExportController::kModePDF);
    // The block captures the controller by value, which keeps it alive until the export has ended
    // and teardown has run.
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {job}, true, [](std::int64_t, std::int64_t, const std::optional<std::string>&, double) {},
        [controller, path, completion](const std::optional<platform::Error>& error) {
            std::optional<platform::ValueData> data;
            // A failed job, an unreadable file and an empty file all leave data without a value,
            // so the caller has one failure case to handle.
            if (!error) {
                auto bytes = platform::FileSystem::readFile(path);
                if (bytes && !bytes->empty())
                    data = platform::ValueData(bytes->begin(), bytes->end());
            }
            // The bytes are already in memory. The error_code form reports a failed removal
            // without throwing, so teardown and completion still follow.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            controller->teardown();
            completion(data);
        });
}

std::string MNMLContentGenerationController::pasteboardTypeForExportType(std::int32_t type)
{
    return type == 3 ? MNDocumentCanvasView::kPDFPasteboardType : MNDocumentCanvasView::kImagePasteboardType;
}

bool MNMLContentGenerationController::copyExportDataToClipboard(const std::optional<platform::ValueData>& data, std::int32_t type)
{
    // A failed export must not wipe what the user had on the clipboard.
    if (!data || data->empty())
        return false;
    auto clipboard = platform::Clipboard::general();
    return clipboard && clipboard->setDataForType(*data, pasteboardTypeForExportType(type));
}
