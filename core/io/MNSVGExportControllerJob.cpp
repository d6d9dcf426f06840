/*
 * Registers the SVG export job and runs it from start to end within one call. The canvas is chosen
 * first, then a compositor is made and prepared, the size is checked, and the SVG text is
 * generated and written as bytes. Each way out reports through the completion block, if there is
 * one, with an error or with the result of the writing.
 */
#include "core/io/MNSVGExportControllerJob.h"

#include "core/io/MNExportJobClassSupport.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNSVGExportControllerJob::classInfo()
{
    static const platform::ClassInfo& info = registerExportJobClass<MNSVGExportControllerJob>(
        "MNSVGExportControllerJob", [](auto& builder) -> auto& { return addVectorProperties(builder); });
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSVGExportControllerJob)

std::shared_ptr<MNSVGExportControllerJob> MNSVGExportControllerJob::create()
{
    return newExportJob<MNSVGExportControllerJob>();
}

std::optional<std::string> MNSVGExportControllerJob::jobDisplayName() const
{
    return localized("_SVGExportControllerJob_Name");
}

PlatformImage MNSVGExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_SVGIcon");
}

void MNSVGExportControllerJob::prepareCompositorForExecution(MNCompositor& compositor)
{
    MNVectorExportControllerJob::prepareCompositorForExecution(compositor);
    turnOnAntiAliasingBitmapUnderlays(compositor);
}

void MNSVGExportControllerJob::executeWithDocumentWithProgressBlockWithCompletionBlock(
    const std::shared_ptr<MNDocument>& document, ProgressBlock progress, CompletionBlock completion)
{
    auto complete = [&completion](const std::optional<platform::Error>& error) {
        if (completion)
            completion(error);
    };
    // A missing document ends the same way as a document without a canvas to export. No compositor
    // or kept progress block exists yet, so `complete` alone is enough here.
    auto canvas = document ? objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true) : nullptr;
    if (!canvas) {
        complete(encodeError(localized("_MNExportController_NothingToExport")));
        return;
    }
    keepProgressBlock(std::move(progress));
    auto compositor = createCompositorForObjectsContainer(canvas);
    prepareCompositorForExecution(*compositor);
    // From here on each exit has to go through `finish`, which drops the progress block, reports,
    // and only then tears the compositor down. It captures locals by reference and must not
    // outlive this call.
    auto finish = [&](const std::optional<platform::Error>& error) {
        forgetProgressBlock();
        complete(error);
        compositor->teardown();
    };
    if (exceedsExportSizeLimit(*canvas)) {
        finish(exportSizeTooLargeError());
        return;
    }
    sendProgress(0.1, localized("_MNExportController_Progress_CreatingImage"));
    const auto background = platformBackgroundColorToUseWhenExportingObjectsContainer(*canvas);
    // The image scale reaches the embedded pictures through the compositor's contents scale.
    const std::string text = compositor->generateSVGStringAndUseBackgroundColorAndIncludeBackgroundObjectsWithZoomFactor(
        background, showBackgroundObjects(), zoomFactorForUse());
    if (text.empty()) {
        finish(encodeError(localized("_MNExportController_NoResult")));
        return;
    }
    // The argument is evaluated first, so the writing is over before the completion block runs.
    finish(writeResultData(std::vector<std::uint8_t>(text.begin(), text.end())));
}
