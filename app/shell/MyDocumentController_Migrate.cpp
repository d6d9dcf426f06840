// The one-time copy of the filter presets and object templates that major versions 2, 3 and 4
// kept in their own containers under the user's home folder. Each version is tried once: its
// flag is set before anything is copied, so a copy that fails or crashes is not tried again.
// Copies never overwrite, take only regular files with the exact extension, and create the
// destination only when there is something to copy. No older version ever ran here, so a real
// launch finds nothing and only sets the flags.

#include "app/shell/MyDocumentController.h"

#include "core/filters/MNStylePreset.h"
#include "core/presets/MNObjectTemplatesManager.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"

namespace {

using platform::FileSystem;

std::string containerSupportFolder(const std::string& home, int version)
{
    const std::string number = std::to_string(version);
    return FileSystem::appendingPathComponent(home, "/Library/Containers/com.quillonsoftware.mondrel" + number +
                                                        "/Data/Library/Application Support/Mondrel " + number);
}

// Copies every listed item of `source` with the extension into the destination under its own
// name; `makeDestination` runs first, and only when the folder lists anything.
void copyFiles(const std::string& source, const std::string& destination, const std::string& extension,
               const std::function<void()>& makeDestination)
{
    if (source.empty() || destination.empty())
        return;
    const auto names = FileSystem::contentsOfDirectory(source);
    if (!names || names->empty())
        return;
    makeDestination();
    for (const std::string& name : *names) {
        if (FileSystem::pathExtension(name) != extension)
            continue;
        // An existing file of that name stays; links and folders are not copied.
        (void)FileSystem::copyRegularFileWithoutOverwriting(FileSystem::appendingPathComponent(source, name),
                                                            FileSystem::appendingPathComponent(destination, name));
    }
}

} // namespace

std::string MyDocumentController::migrationFlagForVersion(int version)
{
    return "didMigrateMondrel" + std::to_string(version) + "PresetsAndTemplates";
}

std::string MyDocumentController::olderVersionFilterPresetsFolder(const std::string& home, int version)
{
    return FileSystem::appendingPathComponent(containerSupportFolder(home, version), "Filter Presets/My Presets/");
}

std::string MyDocumentController::olderVersionObjectTemplatesFolder(const std::string& home, int version)
{
    return FileSystem::appendingPathComponent(containerSupportFolder(home, version), "Object Templates/My Object Templates/");
}

void MyDocumentController::migrateFilterPresetsFromMondrelVersion(int version, const std::string& home)
{
    const std::string destination = MNStylePreset::urlForUserSavedFilterPresets();
    copyFiles(olderVersionFilterPresetsFolder(home, version), destination, "mondrelFilterPreset",
              [&destination] { (void)FileSystem::createDirectories(destination); });
}

void MyDocumentController::migrateObjectTemplatesFromMondrelVersion(int version, const std::string& home)
{
    auto& templates = MNObjectTemplatesManager::sharedObjectsTemplatesManager();
    copyFiles(olderVersionObjectTemplatesFolder(home, version), templates.userObjectTemplatesDirectoryURL(),
              MNObjectTemplatesManager::kTemplateFileExtension, [&templates] { templates.createDirectoriesIfNecessary(); });
}

void MyDocumentController::migrateDataFromMondrel2And3And4IfNecessary(const std::string& home, platform::UserDefaults& defaults)
{
    for (int version : {2, 3, 4}) {
        const std::string flag = migrationFlagForVersion(version);
        if (defaults.boolForKey(flag))
            continue;
        defaults.setBoolForKey(true, flag);
        migrateFilterPresetsFromMondrelVersion(version, home);
        migrateObjectTemplatesFromMondrelVersion(version, home);
    }
}

void MyDocumentController::migrateDataFromMondrel2And3And4IfNecessary()
{
    migrateDataFromMondrel2And3And4IfNecessary(pathToRealHomeFolder(), platform::UserDefaults::standard());
}
