/*
 * Runs a PDF export in two stages: the canvases are first turned into pages, then the pages are
 * handed to the shared finishing step, which writes them as PDF on the main queue. Errors found
 * before the hand-over are reported from here; after it, the completion handler belongs to the
 * finishing step.
 */
#include "core/io/MNPDFExportControllerJob.h"

#include "core/io/MNExportJobClassSupport.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNPDFExportControllerJob::classInfo()
{
    // The function-local static registers the class once, on the first call, however often the
    // info is asked for.
    static const platform::ClassInfo& info = registerExportJobClass<MNPDFExportControllerJob>(
        "MNPDFExportControllerJob", [](auto& builder) -> auto& { return addVectorProperties(builder); });
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPDFExportControllerJob)

std::shared_ptr<MNPDFExportControllerJob> MNPDFExportControllerJob::create()
{
    return newExportJob<MNPDFExportControllerJob>();
}

std::optional<std::string> MNPDFExportControllerJob::jobDisplayName() const
{
    return localized("_PDFExportControllerJob_Name");
}

PlatformImage MNPDFExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_PDFIcon");
}

void MNPDFExportControllerJob::prepareCompositorForExecution(MNCompositor& compositor)
{
    // The inherited preparation runs first, so the underlay setting is applied to a compositor
    // that is already set up.
    MNVectorExportControllerJob::prepareCompositorForExecution(compositor);
    turnOnAntiAliasingBitmapUnderlays(compositor);
}

void MNPDFExportControllerJob::executeWithDocumentWithProgressBlockWithCompletionBlock(
    const std::shared_ptr<MNDocument>& document, ProgressBlock progress, CompletionBlock completion)
{
    const CanvasList canvases =
        document ? objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*document, true) : CanvasList();
    // This check comes before the progress block is stored, so there is nothing to forget on this
    // way out.
    if (canvases.empty()) {
        if (completion)
            completion(encodeError(localized("_MNExportController_NothingToExport")));
        return;
    }
    keepProgressBlock(std::move(progress));
    std::vector<Page> pages;
    if (auto error = makePagesForObjectsContainers(canvases, pages)) {
        // The stored progress block is released before the completion handler runs, and the pages
        // made so far are dropped with the local vector.
        forgetProgressBlock();
        if (completion)
            completion(error);
        return;
    }
    // Pages and handler are moved away, so neither may be used after this call.
    finishPagesOnMainQueue(std::move(pages), platform::ContextKind::PDF, document, std::move(completion));
}
