#include "core/io/MNPNGExportControllerJob.h"

#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNPNGExportControllerJob::classInfo()
{
    static const platform::ClassInfo& info = [] () -> const platform::ClassInfo& {
        platform::ClassBuilder<MNPNGExportControllerJob> builder("MNPNGExportControllerJob", MNBaseExportControllerJob::classInfo());
        builder.supportsSecureCoding();
        return addBitmapProperties(builder).registerClass();
    }();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPNGExportControllerJob)

std::shared_ptr<MNPNGExportControllerJob> MNPNGExportControllerJob::create()
{
    auto job = std::make_shared<MNPNGExportControllerJob>();
    job->init();
    return job;
}

std::optional<std::string> MNPNGExportControllerJob::jobDisplayName() const
{
    return localized("_PNGExportControllerJob_Name");
}

PlatformImage MNPNGExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_PNGIcon");
}

platform::Result<std::vector<std::uint8_t>> MNPNGExportControllerJob::encodeImage(const platform::Image& image) const
{
    platform::Error error;
    auto data = HVImageHelper::pngDataFromCGImageRefWithDPIInformation(image, 72, &error);
    if (data.empty())
        return error.localizedDescription.empty() ? platform::Error{"Export", 1511, "PNG encoding failed", {}} : error;
    return data;
}
