#include "core/io/MNEPSExportControllerJob.h"

#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNEPSExportControllerJob::classInfo()
{
    static const platform::ClassInfo& info = []() -> const platform::ClassInfo& {
        platform::ClassBuilder<MNEPSExportControllerJob> builder("MNEPSExportControllerJob",
                                                                 MNBaseExportControllerJob::classInfo());
        builder.supportsSecureCoding();
        return addVectorProperties(builder).registerClass();
    }();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNEPSExportControllerJob)

std::shared_ptr<MNEPSExportControllerJob> MNEPSExportControllerJob::create()
{
    auto job = std::make_shared<MNEPSExportControllerJob>();
    job->init();
    return job;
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
    auto canvas = document ? objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true) : nullptr;
    if (!canvas) {
        if (completion)
            completion(encodeError(localized("_MNExportController_NothingToExport")));
        return;
    }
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
