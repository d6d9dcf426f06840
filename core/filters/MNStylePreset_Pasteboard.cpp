#include "core/filters/MNStylePreset.h"

#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"

const char* const MNStylePreset_UserFilterPresetsChangedNotification = "MNStylePreset_UserFilterPresetsChangedNotification";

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
    // The clipboard is outside input: it goes through the document reader's checks, and
    // anything but a preset is ignored.
    auto read = MNDocumentUnarchiver::create()->unarchiveWithDataReportingError(*data);
    if (!read)
        return;
    if (auto preset = std::dynamic_pointer_cast<MNStylePreset>(*read))
        preset->applyToObject(object);
}

bool MNStylePreset::canCreatePresetFromObjectIncludingFiltersAndIncludeObjectProperties(const MNBaseObject& object,
                                                                                      bool includeFilters,
                                                                                      bool includeObjectProperties)
{
    if (includeFilters && object.filterCollection() && !object.filterCollection()->filters().empty())
        return true;
    return includeObjectProperties && object.objectPropertiesDictionaryForStylePresets().has_value();
}

std::string MNStylePreset::urlForUserSavedFilterPresets()
{
    const std::string support =
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName());
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::appendingPathComponent(support, "Filter Presets"), "My Presets");
}

std::optional<std::string> MNStylePreset::saveFilterPresetToUserPresets(const MNStylePreset& preset)
{
    auto data = platform::KeyedArchiver::archivedData(platform::Value(preset.copy()));
    if (!data)
        return std::nullopt;
    const std::string folder = urlForUserSavedFilterPresets();
    if (!platform::FileSystem::createDirectories(folder))
        return std::nullopt;
    const std::string path = platform::FileSystem::appendingPathComponent(
        folder, platform::Identifiers::makeUUIDString() + ".mondrelFilterPreset");
    if (!platform::FileSystem::writeFile(path, *data, false))
        return std::nullopt;
    platform::NotificationCenter::defaultCenter().post(MNStylePreset_UserFilterPresetsChangedNotification, nullptr);
    return path;
}
