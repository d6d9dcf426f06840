/*
 * Exports a single canvas as an EPS file. The execute method picks the canvas, has the inherited
 * code make its page, and hands that page to the main queue to be finished; failures before that
 * point go straight to the completion block.
 */
#include "core/io/MNEPSExportControllerJob.h"

#include "core/io/MNExportJobClassSupport.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNEPSExportControllerJob::classInfo()
{
    // The registry knows the job by this name, and MNExportController looks it up by the same
    // string, so both must change together.
    static const platform::ClassInfo& info = registerExportJobClass<MNEPSExportControllerJob>(
        "MNEPSExportControllerJob", [](auto& builder) -> auto& { return addVectorProperties(builder); });
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNEPSExportControllerJob)

std::shared_ptr<MNEPSExportControllerJob> MNEPSExportControllerJob::create()
{
    return newExportJob<MNEPSExportControllerJob>();
}

std::optional<std::string> MNEPSExportControllerJob::jobDisplayName() const
{
    return localized("_EPSExportControllerJob_Name");
}

PlatformImage MNEPSExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_EPSIcon");
}

void MNEPSExportControllerJob::executeWithDocumentWithProgressBlockWithCompletionBlock(
    const std::shared_ptr<MNDocument>& document, ProgressBlock progress, CompletionBlock completion)
{
    // A null document ends the same way as one without a canvas to export: with the error below.
    auto canvas = document ? objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true) : nullptr;
    if (!canvas) {
        if (completion)
            completion(encodeError(localized("_MNExportController_NothingToExport")));
        return;
    }
    // Kept before the pages are made; the failure path below has to let go of it again, as
    // finishPagesOnMainQueue is not reached there.
    keepProgressBlock(std::move(progress));
    std::vector<Page> pages;
    if (auto error = makePagesForObjectsContainers({canvas}, pages)) {
        forgetProgressBlock();
        if (completion)
            completion(error);
        return;
    }
    finishPagesOnMainQueue(std::move(pages), platform::ContextKind::EPS, document, std::move(completion));
}
