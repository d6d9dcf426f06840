/*
 * Supplies the HEIF-specific parts of a bitmap export job: its registration, name, icon and the
 * encoding of a finished picture. The encoder gets the picture and the job's compression, but no
 * dpi.
 */
#include "core/io/MNHEIFExportControllerJob.h"

#include "platform/foundation/LocalizedFormat.h"
#include "core/io/MNExportJobClassSupport.h"
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNHEIFExportControllerJob::classInfo()
{
    // The function-local static registers the class once, on the first call; later calls return
    // the same class info.
    static const platform::ClassInfo& info = registerExportJobClass<MNHEIFExportControllerJob>(
        "MNHEIFExportControllerJob", [](auto& builder) -> auto& { return addBitmapProperties(builder); });
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNHEIFExportControllerJob)

std::shared_ptr<MNHEIFExportControllerJob> MNHEIFExportControllerJob::create()
{
    return newExportJob<MNHEIFExportControllerJob>();
}

std::optional<std::string> MNHEIFExportControllerJob::jobDisplayName() const
{
    return localized("_HEIFExportControllerJob_Name");
}

PlatformImage MNHEIFExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_HEIFIcon");
}

platform::Result<std::vector<std::uint8_t>> MNHEIFExportControllerJob::encodeImage(const platform::Image& image) const
{
    platform::Error error;
    auto data = HVImageHelper::heifDataFromCGImageRefAndCompressionQuality(image, float(compressionForUse()), &error);
    // Empty data is the sign of failure. The encoder's own error is passed on when it carries a
    // description; otherwise a general "Export" 1511 takes its place, so the user never gets an
    // error without text.
    if (data.empty())
        return error.localizedDescription.empty() ? platform::Error{"Export", 1511, platform::localizedString("core", "_MNExportController_HEIFEncodingFailed"), {}} : error;
    return data;
}
