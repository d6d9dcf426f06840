/*
 * Exports one canvas as a folder of numbered PNG files, one for the background colour if there is
 * one and one for each visible plane that draws something. The whole export runs in a single call:
 * it checks the size, renders the compositor, empties and recreates the target folder, then writes
 * the layers in plane order. The first failed write ends the export, and the layers already
 * written stay in the folder. Once the compositor exists, each way out goes through one local
 * function that drops the progress block, reports the result and tears the compositor down.
 */
#include "core/io/MNPNGLayersExportControllerJob.h"

#include "core/io/MNExportJobClassSupport.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::int64_t floorSingle(double value)
{
    const float product = float(value);
    return std::isfinite(product) ? std::int64_t(std::floor(product)) : 0;
}

// A picture of one colour (premultiplied, as every picture of the system).
platform::Image imageFilledWithColor(const platform::Color& color, std::int64_t width, std::int64_t height)
{
    const platform::Color rgb = color.toGenericRGB();
    const double a = std::clamp(rgb.components[3], 0.0, 1.0);
    auto byte = [](double value) { return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); };
    // Bytes are in blue, green, red, alpha order, with the colours multiplied by alpha. Red at
    // half opacity becomes 0, 0, 128, 128.
    const std::uint8_t pixel[4] = {byte(rgb.components[2] * a), byte(rgb.components[1] * a), byte(rgb.components[0] * a), byte(a)};
    // Width and height must not be negative, since the casts would turn them into huge sizes; the
    // caller passes at least 1.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        std::copy(pixel, pixel + 4, bytes.begin() + std::ptrdiff_t(i));
    return platform::Image::createBGRAFromBytes(bytes.data(), int(width), int(height));
}

} // namespace

const platform::ClassInfo& MNPNGLayersExportControllerJob::classInfo()
{
    // The static makes the registration happen once, with the layered set of properties.
    static const platform::ClassInfo& info = registerExportJobClass<MNPNGLayersExportControllerJob>(
        "MNPNGLayersExportControllerJob", [](auto& builder) -> auto& { return addLayeredProperties(builder); });
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPNGLayersExportControllerJob)

std::shared_ptr<MNPNGLayersExportControllerJob> MNPNGLayersExportControllerJob::create()
{
    return newExportJob<MNPNGLayersExportControllerJob>();
}

std::optional<std::string> MNPNGLayersExportControllerJob::jobDisplayName() const
{
    return localized("_PNGLayersExportControllerJob_Name");
}

PlatformImage MNPNGLayersExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_PNGIcon");
}

// Builds names such as "Layer 0003 (Circle)", preferring a non-empty user name over the display
// name. Without an object the parentheses stay empty. Four digits are a minimum, so names sort by
// number up to 9999.
std::string MNPNGLayersExportControllerJob::fileNameForLayerNumberAndObject(std::int64_t number,
                                                                           const std::shared_ptr<MNBaseObject>& object)
{
    std::string name;
    if (object) {
        const auto& user = object->userName();
        name = user && !user->empty() ? *user : object->displayName();
    }
    // Cut on a character boundary.
    if (name.size() > kMaximumNameBytesInFileName) {
        std::size_t cut = kMaximumNameBytesInFileName;
        // In UTF-8 the bytes after a character's first have the form 10xxxxxx. If the first byte
        // to be dropped is one of these, the cut moves back to the character's start; a limit on
        // the third byte of a character moves back two, and the whole character goes.
        while (cut > 0 && (std::uint8_t(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    // Separators and control characters become spaces one for one, so the length stays within the
    // limit. The cast matters: where char is signed, bytes of non-ASCII characters are negative
    // and would pass as below 0x20.
    for (char& c : name)
        if (c == '/' || c == ':' || std::uint8_t(c) < 0x20 || c == 0x7F)
            c = ' ';
    return fmt::format("Layer {:04d} ({})", number, name);
}

// Returns nothing on success and an error otherwise. A slash in the name, or a path whose parent
// is not the folder, is refused before anything is encoded or opened.
std::optional<platform::Error> MNPNGLayersExportControllerJob::savePlatformImageToFolderWithName(const platform::Image& image,
                                                                                               const std::string& folder,
                                                                                               const std::string& name)
{
    const std::string fileName = name + ".png";
    const fs::path path = fs::path(folder) / fileName;
    // The name is always one entry of the folder.
    if (fileName.find('/') != std::string::npos || path.parent_path() != fs::path(folder))
        return writeError(path.string(), "not a file name");
    platform::Error encodeFailure;
    const auto data = HVImageHelper::pngDataFromCGImageRefWithDPIInformation(image, 72, &encodeFailure);
    if (data.empty())
        return encodeError(encodeFailure.localizedDescription.empty() ? std::string("PNG") : encodeFailure.localizedDescription);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return writeError(path.string(), std::error_code(errno, std::generic_category()).message());
    const std::size_t written = std::fwrite(data.data(), 1, data.size(), file);
    // errno is saved now because fclose may overwrite it.
    const int writeErrno = written == data.size() ? 0 : errno;
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // as well, since buffered bytes may reach the disk, and fail, just then.
    if (std::fclose(file) != 0 || written != data.size()) {
        const int code = writeErrno ? writeErrno : (errno ? errno : EIO);
        std::error_code ignored;
        // Removes the incomplete file; a failure to do so is ignored in favour of the original
        // error.
        fs::remove(path, ignored);
        return writeError(path.string(), std::error_code(code, std::generic_category()).message());
    }
    return std::nullopt;
}

void MNPNGLayersExportControllerJob::executeWithDocumentWithProgressBlockWithCompletionBlock(
    const std::shared_ptr<MNDocument>& document, ProgressBlock progress, CompletionBlock completion)
{
    auto complete = [&completion](const std::optional<platform::Error>& error) {
        if (completion)
            completion(error);
    };
    auto canvas = document ? objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true) : nullptr;
    if (!canvas) {
        complete(encodeError(localized("_MNExportController_NothingToExport")));
        return;
    }
    keepProgressBlock(std::move(progress));
    auto compositor = createCompositorForObjectsContainer(canvas);
    prepareCompositorForExecution(*compositor);
    // Captures by reference, so it has to be called before this function returns. From here on, a
    // return without it would leave the progress block stored and the compositor not torn down.
    auto finish = [&](const std::optional<platform::Error>& error) {
        forgetProgressBlock();
        complete(error);
        compositor->teardown();
    };
    const double zoom = zoomFactorForUse();
    const double scale = zoom * additionalContentScaleFactorForUse();
    const platform::Size size = canvas->size();
    // Checked before rendering, with the additional scale included: a side of 1000 at zoom 2 and
    // an additional factor of 2 counts as 4000. A side exactly at the limit passes.
    if (size.width * scale > kMaximumExportSide || size.height * scale > kMaximumExportSide) {
        finish(exportSizeTooLargeError());
        return;
    }
    sendProgress(0.1, localized("_MNExportController_Progress_RenderingObjects"));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    sendProgress(0.6, localized("_MNExportController_Progress_CreatingImage"));

    const std::string& folder = temporaryURLToSaveExecuteWithDocumentResultTo();
    std::error_code error;
    // Clears out layers of an earlier export, which could otherwise mix with the new ones. The
    // error is then reset so that the outcome of creating the folder decides.
    fs::remove_all(folder, error);
    error.clear();
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        std::string text = localized("_MNExportController_NoFolder");
        const std::string reason = error ? error.message() : std::string("not a folder");
        // Fills the first occurrence of each placeholder in the localised text, using the folder's
        // last path component rather than its full path. A text without a placeholder is left as
        // it is.
        for (const auto& [placeholder, value] :
             {std::pair<std::string, std::string>{"%1$@", fs::path(folder).filename().string()}, {"%2$@", reason}})
            if (auto at = text.find(placeholder); at != std::string::npos)
                text.replace(at, placeholder.size(), value);
        finish(platform::Error{"Export", 1510, text, reason});
        return;
    }

    std::int64_t counter = 0;
    if (const auto background = platformBackgroundColorToUseWhenExportingObjectsContainer(*canvas)) {
        // At least one pixel on each side: a width of 0.4 floors to 0 and is raised to 1.
        const std::int64_t width = std::max<std::int64_t>(1, floorSingle(size.width * zoom));
        const std::int64_t height = std::max<std::int64_t>(1, floorSingle(size.height * zoom));
        if (auto failure = savePlatformImageToFolderWithName(imageFilledWithColor(*background, width, height), folder,
                                                             fmt::format("Layer {:04d}", 1))) {
            finish(failure);
            return;
        }
        // The background has taken number 1, so the planes start at 2; without a background they
        // start at 1.
        counter = 1;
    }
    for (const auto& plane : orderedVisiblePlanesOfCompositor(*compositor)) {
        const platform::Image image = imageOfPlaneAloneInCompositor(plane, *compositor, *canvas);
        const auto& representation = plane->objectRepresentation();
        // The counter rises before the empty check. With a background and three planes of which
        // the second draws nothing, the files are numbered 1, 2 and 4.
        const std::string name = fileNameForLayerNumberAndObject(++counter, representation ? representation->object() : nullptr);
        // A plane that draws nothing leaves its number unused.
        if (image.isNull())
            continue;
        if (auto failure = savePlatformImageToFolderWithName(image, folder, name)) {
            finish(failure);
            return;
        }
    }
    // Also reached when there was no plane to write; an export without layers counts as a success.
    finish(std::nullopt);
}
