/*
 * Supplies the JPEG-specific parts of a bitmap export job: its registration, name, icon and the
 * encoding of a finished picture with dpi and quality.
 */
#include "core/io/MNJPGExportControllerJob.h"

#include "platform/foundation/LocalizedFormat.h"
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNJPGExportControllerJob::classInfo()
{
    // The class info's parent is the job base, not the bitmap class this job derives from in C++;
    // the bitmap properties are therefore added to its own builder.
    static const platform::ClassInfo& info = [] () -> const platform::ClassInfo& {
        platform::ClassBuilder<MNJPGExportControllerJob> builder("MNJPGExportControllerJob", MNBaseExportControllerJob::classInfo());
        builder.supportsSecureCoding();
        return addBitmapProperties(builder).registerClass();
    }();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNJPGExportControllerJob)

std::shared_ptr<MNJPGExportControllerJob> MNJPGExportControllerJob::create()
{
    auto job = std::make_shared<MNJPGExportControllerJob>();
    // init runs only after make_shared, since making the temporary location needs the job to be
    // owned by a shared pointer already.
    job->init();
    return job;
}

std::optional<std::string> MNJPGExportControllerJob::jobDisplayName() const
{
    return localized("_JPGExportControllerJob_Name");
}

PlatformImage MNJPGExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_JPGIcon");
}

platform::Result<std::vector<std::uint8_t>> MNJPGExportControllerJob::encodeImage(const platform::Image& image) const
{
    platform::Error error;
    // The cast drops the fraction of the dpi, so 299.9 is written as 299.
    auto data = HVImageHelper::jpegDataFromCGImageRefWithDPIInformationAndCompressionQuality(
        image, std::int64_t(dpiForUse()), float(compressionForUse()), &error);
    // Success is judged by the data, not by the error object; an encoder error without a
    // description is replaced by the general 1511 error.
    if (data.empty())
        return error.localizedDescription.empty() ? platform::Error{"Export", 1511, platform::localizedString("core", "_MNExportController_JPEGEncodingFailed"), {}} : error;
    return data;
}
