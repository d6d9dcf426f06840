#include "app/shell/DocumentRecoveryStore.h"

#include "core/model/MNPreferenceController.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"

namespace {

constexpr const char* kCopyExtension = "mondrel";
constexpr const char* kOriginExtension = "origin";
constexpr std::uint64_t kMaximumOriginLength = 16 * 1024;

// Identifiers are made here; anything else found in the folder is not ours to open.
bool isIdentifier(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

std::string pathFor(const std::string& identifier, const char* extension)
{
    return platform::FileSystem::appendingPathComponent(DocumentRecoveryStore::folder(), identifier + "." + extension);
}

} // namespace

std::string DocumentRecoveryStore::folder()
{
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName()), "Recovery");
}

std::string DocumentRecoveryStore::newIdentifier()
{
    return platform::Identifiers::makeUUIDString();
}

platform::Result<void> DocumentRecoveryStore::write(const std::string& identifier, const platform::ValueData& bytes,
                                                    const std::string& originalPath)
{
    if (!isIdentifier(identifier))
        return platform::Error{"DocumentRecoveryStore", 1, "Bad recovery identifier", ""};
    if (auto made = platform::FileSystem::createDirectories(folder()); !made)
        return made;
    if (auto written = platform::FileSystem::writeFile(pathFor(identifier, kCopyExtension), bytes, true); !written)
        return written;
    return platform::FileSystem::writeFile(pathFor(identifier, kOriginExtension), originalPath.data(), originalPath.size(), true);
}

void DocumentRecoveryStore::remove(const std::string& identifier)
{
    if (!isIdentifier(identifier))
        return;
    (void)platform::FileSystem::removeItem(pathFor(identifier, kCopyExtension));
    (void)platform::FileSystem::removeItem(pathFor(identifier, kOriginExtension));
}

std::vector<DocumentRecoveryStore::Entry> DocumentRecoveryStore::entries()
{
    std::vector<Entry> result;
    auto names = platform::FileSystem::contentsOfDirectory(folder());
    if (!names)
        return result;
    for (const auto& name : *names) {
        if (platform::FileSystem::pathExtension(name) != kCopyExtension)
            continue;
        const auto identifier = platform::FileSystem::deletingPathExtension(name);
        if (!isIdentifier(identifier))
            continue;
        Entry entry{identifier, pathFor(identifier, kCopyExtension), {}};
        if (auto origin = platform::FileSystem::readFile(pathFor(identifier, kOriginExtension), kMaximumOriginLength))
            entry.originalPath.assign(origin->begin(), origin->end());
        result.push_back(std::move(entry));
    }
    return result;
}
