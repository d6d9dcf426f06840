#include "core/filters/MNStylePreset.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNLogging.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"

const char* const MNStylePreset_UserFilterPresetsChangedNotification = "MNStylePreset_UserFilterPresetsChangedNotification";

namespace {

void postUserFilterPresetsChanged()
{
    platform::NotificationCenter::defaultCenter().post(MNStylePreset_UserFilterPresetsChangedNotification, nullptr);
}

// A name that stays inside the folder it is joined to.
bool isBareFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

bool MNStylePreset::canApplyFiltersFromPasteboard()
{
    return platform::Clipboard::general()->dataForType(kPasteboardType).has_value();
}

void MNStylePreset::copyFilterPresetToPasteboardFromObject(const MNBaseObject& object)
{
    const auto preset = presetFromObjectIncludingFiltersAndIncludeObjectProperties(object, true, true);
    auto data = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(preset)));
    if (data)
        platform::Clipboard::general()->setDataForType(*data, kPasteboardType);
}

void MNStylePreset::applyFilterPresetFromPasteboardFromObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return;
    const auto data = platform::Clipboard::general()->dataForType(kPasteboardType);
    if (!data)
        return;
    // Any program may have put these bytes there: they go through the document reader's checks
    // and the preset's allowed classes, and anything but a preset is ignored.
    if (auto preset = presetFromData(*data))
        preset->applyToObject(object);
    else
        MNLogging::logFromObjectTypeMessage("MNStylePreset", 0, "The clipboard holds no readable style preset");
}

std::string MNStylePreset::urlForUserSavedFilterPresets()
{
    const std::string support =
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName());
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::appendingPathComponent(support, "Filter Presets"), kUserFolderName);
}

std::optional<std::string> MNStylePreset::saveFilterPresetToUserPresets(const MNStylePreset& preset)
{
    auto data = platform::KeyedArchiver::archivedData(platform::Value(preset.copy()));
    if (!data)
        return std::nullopt;
    const std::string folder = urlForUserSavedFilterPresets();
    std::optional<std::string> written;
    if (platform::FileSystem::createDirectories(folder)) {
        const std::string path = platform::FileSystem::appendingPathComponent(
            folder, platform::Identifiers::makeUUIDString() + "." + kFileExtension);
        if (platform::FileSystem::writeFile(path, *data, false))
            written = path;
    }
    // Told also when the write failed: observers list what is there, which is what they show.
    postUserFilterPresetsChanged();
    return written;
}

void MNStylePreset::deleteUserPreset(const MNStylePreset& preset)
{
    const auto& name = preset.fileIdentifier();
    if (!name)
        return;
    // The identifier names a file of the person's folder; one that would reach outside it (a
    // path, "..") names nothing there.
    if (!isBareFileName(*name))
        return;
    const std::string path = platform::FileSystem::appendingPathComponent(urlForUserSavedFilterPresets(), *name);
    if (!platform::FileSystem::isDirectory(path))
        (void)platform::FileSystem::removeItem(path);
    removeAllCachedFilterPresetsForFolder(kUserFolderName);
    postUserFilterPresetsChanged();
}
