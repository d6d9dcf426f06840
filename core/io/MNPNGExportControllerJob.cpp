/*
 * Supplies the PNG-specific parts of a bitmap export: its registration, name, icon and the
 * encoding of the finished image. Choosing and rendering the canvas is left to the base class,
 * which gets either the encoded bytes or an error back from encodeImage.
 */
#include "core/io/MNPNGExportControllerJob.h"

#include "platform/foundation/LocalizedFormat.h"
#include "core/io/MNExportJobClassSupport.h"
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNPNGExportControllerJob::classInfo()
{
    // Registration happens once, when the static is first initialised; later calls return the same
    // reference.
    static const platform::ClassInfo& info = registerExportJobClass<MNPNGExportControllerJob>(
        "MNPNGExportControllerJob", [](auto& builder) -> auto& { return addBitmapProperties(builder); });
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPNGExportControllerJob)

std::shared_ptr<MNPNGExportControllerJob> MNPNGExportControllerJob::create()
{
    return newExportJob<MNPNGExportControllerJob>();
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
    // Empty data is the sign of failure. The encoder's own error is passed on if it has a
    // description; otherwise a general one with code 1511 takes its place, so the user does not
    // get a blank message.
    if (data.empty())
        return error.localizedDescription.empty() ? platform::Error{"Export", 1511, platform::localizedString("core", "_MNExportController_PNGEncodingFailed"), {}} : error;
    return data;
}
