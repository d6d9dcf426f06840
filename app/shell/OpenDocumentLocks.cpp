/*
 * Turns a document path into the path of a lock file and takes, or asks about, the lock on it.
 * lock and isLocked derive the name the same way, so they speak of the same lock for the same
 * file.
 */
#include "app/shell/OpenDocumentLocks.h"

#include "app/inspector/LocalizedText.h"
#include "app/shell/MyDocument.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/FileSystem.h"

#include <QByteArray>
#include <QCryptographicHash>

std::string OpenDocumentLocks::folder()
{
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName()), "Open Documents");
}

std::string OpenDocumentLocks::lockPathFor(const std::string& path)
{
    // Resolved before hashing, since two spellings of one file would otherwise give two digests
    // and two independent locks.
    const std::string canonical = platform::FileSystem::canonicalPath(path);
    // The hex digest is 64 characters long and has no slash, so a path of any length or content
    // makes one valid file name.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(canonical), QCryptographicHash::Sha256).toHex();
    return platform::FileSystem::appendingPathComponent(folder(), digest.toStdString() + ".lock");
}

platform::Result<platform::FileLock> OpenDocumentLocks::lock(const std::string& path)
{
    // The folder has to exist before a lock file can be made in it; if it can't be created, that
    // error is the answer.
    if (auto made = platform::FileSystem::createPrivateDirectory(folder()); !made)
        return made.error();
    return platform::FileLock::acquire(lockPathFor(path));
}

bool OpenDocumentLocks::isLocked(const std::string& path)
{
    // True only for the moment of asking: another process can take the lock right afterwards, so
    // opening a file has to depend on the result of lock.
    return platform::FileLock::isHeld(lockPathFor(path));
}

platform::Error OpenDocumentLocks::openElsewhereError(const std::string& path)
{
    return {kMyDocumentErrorDomain, 300,
            localizedAppString("_OpenDocumentLocks_OpenElsewhere", {platform::FileSystem::lastPathComponent(path)}),
            localizedAppString("_OpenDocumentLocks_OpenElsewhereInformative")};
}
