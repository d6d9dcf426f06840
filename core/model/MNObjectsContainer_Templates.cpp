// User templates: canvases saved alone into the user's template folder.

#include "core/model/MNObjectsContainer.h"

#include "core/model/MNLogging.h"
#include "core/model/MNPreferenceController.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"

// Stores a canvas as a keyed archive in one folder under the home folder's Library, and deletes
// such files again by name. Saving and removing both build their path from the folder computed
// here, so changing a component puts files saved earlier out of reach. Saving hands back the full
// path, while removal takes a bare file name. Both post the same notification, which carries no
// path.
std::string MNObjectsContainer::urlForUserTemplates()
{
    std::string folder = platform::FileSystem::appendingPathComponent(platform::FileSystem::homeFolder(), "Library");
    for (const std::string& component :
         {std::string("Application Support"), MNPreferenceController::applicationBundleName(), std::string("Tempates"),
          std::string("User Defined")})
        folder = platform::FileSystem::appendingPathComponent(folder, component);
    return folder + "/";
}

std::optional<std::string> MNObjectsContainer::saveObjectsConaintainerToUserTemplates(
    const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!container)
        return std::nullopt;
    // Archiving comes before the folder is created, so a canvas that fails to archive leaves
    // nothing on disk.
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(container)));
    if (!bytes) {
        MNLogging::logFromObjectTypeMessage("MNObjectsContainer", 0, "Template not archived: " + bytes.error().description());
        return std::nullopt;
    }
    const std::string folder = urlForUserTemplates();
    if (!platform::FileSystem::createDirectories(folder))
        return std::nullopt;
    // A fresh unique name for each save means that saving the same canvas twice gives two
    // templates instead of overwriting the first.
    const std::string path = platform::FileSystem::appendingPathComponent(
        folder, platform::Identifiers::globallyUniqueString() + ".mondrel");
    if (!platform::FileSystem::writeFile(path, *bytes))
        return std::nullopt;
    platform::NotificationCenter::defaultCenter().post(kUserTemplatesChangedNotification);
    return path;
}

bool MNObjectsContainer::removeUserTemplateWithFileName(const std::string& fileName)
{
    // A name from elsewhere (a preset, a document) must not reach outside the folder.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
        fileName.find('\0') != std::string::npos)
        return false;
    const std::string path = platform::FileSystem::appendingPathComponent(urlForUserTemplates(), fileName);
    const bool removed = bool(platform::FileSystem::removeItem(path));
    // Posted even when the removal failed; only the return value tells the outcome.
    platform::NotificationCenter::defaultCenter().post(kUserTemplatesChangedNotification);
    return removed;
}
