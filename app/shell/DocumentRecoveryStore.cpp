/*
 * Stores each recovery copy as sibling files sharing one identifier and settles who may write or
 * delete them with a per-identifier lock file. The locks this process holds live in one
 * mutex-guarded map, and write, remove and claimAbandonedEntries go through claimLocked before
 * they touch a file. Listing takes no lock, so what it returns is a snapshot that
 * claimAbandonedEntries checks again once it owns an entry. Helpers ending in "Locked" expect the
 * caller to hold the mutex and do not take it themselves.
 */
#include "app/shell/DocumentRecoveryStore.h"

#include "core/model/MNPreferenceController.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"

#include <cerrno>
#include <map>
#include <mutex>

namespace {

constexpr const char* kCopyExtension = "mondrel";
constexpr const char* kOriginExtension = "origin";
constexpr const char* kLockExtension = "lock";
constexpr std::uint64_t kMaximumOriginLength = 16 * 1024;

// Identifiers are made here; anything else found in the folder is not ours to open.
bool isIdentifier(const std::string& name)
{
    // The name becomes part of a path, so only letters, digits and hyphens pass: "ab-12" is
    // accepted, while "../x" and "a.b" are refused because a slash or dot could lead to another
    // file.
    if (name.empty() || name.size() > 64)
        return false;
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

// Identifier "ab-12" with extension "lock" gives "ab-12.lock" in the recovery folder. The
// identifier is not checked here, so callers check it first.
std::string pathFor(const std::string& identifier, const char* extension)
{
    return platform::FileSystem::appendingPathComponent(DocumentRecoveryStore::folder(), identifier + "." + extension);
}

// The copies this process owns, each with the lock that says so.
struct Ownership {
    std::mutex mutex;
    std::map<std::string, platform::FileLock> locks;
};

Ownership& ownership()
{
    // Built on first use, and C++ makes that initialisation thread-safe. Handed out by reference
    // because all callers must share the one mutex and map.
    static Ownership owned;
    return owned;
}

platform::Error ownedElsewhereError()
{
    return {"DocumentRecoveryStore", 2, "The recovery copy belongs to another Mondrel that is still running", ""};
}

// Takes the copy's lock for this process (kept when it is ours already). False when another
// owner holds it.
bool claimLocked(Ownership& owned, const std::string& identifier)
{
    // A lock already in the map counts as success, so repeated writes of one document do not try
    // to acquire it again. A caller that must tell "already ours" from "just claimed" has to look
    // in the map beforehand.
    if (owned.locks.count(identifier))
        return true;
    auto lock = platform::FileLock::acquire(pathFor(identifier, kLockExtension));
    if (!lock)
        return false;
    owned.locks.emplace(identifier, std::move(*lock));
    return true;
}

// Call only after claimLocked succeeded. The lock goes last, so no other process can claim the
// identifier while its copy and origin are still being deleted.
void removeFilesLocked(Ownership& owned, const std::string& identifier)
{
    (void)platform::FileSystem::removeItem(pathFor(identifier, kCopyExtension));
    (void)platform::FileSystem::removeItem(pathFor(identifier, kOriginExtension));
    auto it = owned.locks.find(identifier);
    if (it != owned.locks.end()) {
        it->second.releaseAndRemove();
        owned.locks.erase(it);
    }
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
    // A copy that holds nothing would replace the last one that could be opened.
    if (bytes.empty())
        return platform::Error{"DocumentRecoveryStore", 3, "The document could not be archived for its recovery copy", ""};
    // The folder must exist before the claim, because the lock file is placed in it.
    if (auto made = platform::FileSystem::createPrivateDirectory(folder()); !made)
        return made;
    auto& owned = ownership();
    std::lock_guard guard(owned.mutex);
    if (!claimLocked(owned, identifier))
        return ownedElsewhereError();
    // The copy goes first and the origin is written only if that succeeded. An error from either
    // leaves the identifier claimed, so a retry finds the lock still ours.
    if (auto written = platform::FileSystem::writePrivateFile(pathFor(identifier, kCopyExtension), bytes.data(), bytes.size());
        !written)
        return written;
    return platform::FileSystem::writePrivateFile(pathFor(identifier, kOriginExtension), originalPath.data(),
                                                  originalPath.size());
}

void DocumentRecoveryStore::remove(const std::string& identifier)
{
    if (!isIdentifier(identifier))
        return;
    auto& owned = ownership();
    std::lock_guard guard(owned.mutex);
    if (!claimLocked(owned, identifier))
        return; // another process's live document
    removeFilesLocked(owned, identifier);
}

void DocumentRecoveryStore::release(const std::string& identifier)
{
    auto& owned = ownership();
    std::lock_guard guard(owned.mutex);
    // Erasing the map entry destroys the lock object and deletes neither the copy nor the origin.
    // An identifier not in the map is ignored.
    owned.locks.erase(identifier);
}

bool DocumentRecoveryStore::ownsEntry(const std::string& identifier)
{
    auto& owned = ownership();
    std::lock_guard guard(owned.mutex);
    return owned.locks.count(identifier) != 0;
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
        // A missing or unreadable origin does not drop the entry; its path stays empty, which
        // reads the same as an untitled document.
        if (auto origin = platform::FileSystem::readFile(pathFor(identifier, kOriginExtension), kMaximumOriginLength))
            entry.originalPath.assign(origin->begin(), origin->end());
        result.push_back(std::move(entry));
    }
    return result;
}

std::vector<DocumentRecoveryStore::Entry> DocumentRecoveryStore::claimAbandonedEntries()
{
    std::vector<Entry> result;
    auto& owned = ownership();
    for (auto& entry : entries()) {
        // Taken anew for each entry, after entries() has returned, so other threads can write or
        // release between two entries.
        std::lock_guard guard(owned.mutex);
        // The map is looked at first because claimLocked also returns true for a lock we already
        // hold, which would offer a document that is open here.
        if (owned.locks.count(entry.identifier) || !claimLocked(owned, entry.identifier))
            continue; // ours and open here, or another process's
        // Its owner may have removed it between the listing and the lock.
        if (!platform::FileSystem::fileExists(entry.copyPath)) {
            // Gives up the claim just made and clears an origin left without its copy.
            removeFilesLocked(owned, entry.identifier);
            continue;
        }
        result.push_back(std::move(entry));
    }
    return result;
}
