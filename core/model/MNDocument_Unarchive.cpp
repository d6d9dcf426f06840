// Reading and writing document files, and the temporary folder of this process.

#include "core/model/MNDocument.h"

#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unistd.h>

namespace {

// A document file is read whole; anything larger is refused before it is read.
constexpr std::uint64_t kMaximumDocumentFileSize = std::uint64_t(1) << 31;

std::shared_ptr<MNDocumentUnarchiver> readerForCurrentThread()
{
    if (auto reader = MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable())
        return reader;
    return MNDocumentUnarchiver::create();
}

} // namespace

platform::Result<std::shared_ptr<platform::Object>> MNDocument::readDocumentWithData(const platform::ValueData& bytes)
{
    auto read = readerForCurrentThread()->unarchiveWithDataReportingError(bytes);
    if (read)
        if (auto document = std::dynamic_pointer_cast<MNDocument>(*read);
            document && document->documentVersion() > currentDocumentVersion) {
            document->teardown();
            return newerVersionError();
        }
    return read;
}

platform::Error MNDocument::newerVersionError()
{
    return platform::Error{"MondrelDocument", 100,
                           "This Mondrel Document has been created with a newer version. "
                           "Please download the latest version of Mondrel to open it.",
                           ""};
}

std::shared_ptr<platform::Object> MNDocument::unarchiveDocumentWithData(const platform::ValueData& bytes)
{
    return readerForCurrentThread()->unarchiveWithData(bytes);
}

platform::Result<std::shared_ptr<platform::Object>> MNDocument::readDocumentFromPath(const std::string& path)
{
    // A save of this document that was killed half-way left its temporary beside it.
    platform::AtomicFileWriter::removeStaleTemporaries(path);
    auto bytes = platform::FileSystem::readFile(path, kMaximumDocumentFileSize);
    if (!bytes)
        return bytes.error();
    return readDocumentWithData(*bytes);
}

std::shared_ptr<platform::Object> MNDocument::unarchiveDocumentFromPath(const std::string& path)
{
    auto result = readDocumentFromPath(path);
    return result ? *result : nullptr;
}

platform::Result<void> MNDocument::writeDocumentToPath(const std::shared_ptr<MNDocument>& document, const std::string& path,
                                                       bool overwriteWhenDamaged, platform::ValueData* written)
{
    if (!document)
        return platform::Error{"MNDocument", 1, "No document to save", ""};
    if (document->isDamaged() && !overwriteWhenDamaged && platform::FileSystem::fileExists(path))
        return platform::Error{"MNDocument", 2, "The document was read with damage and is not saved over an existing file",
                               "Save it under another name."};
    auto bytes = archiveDocumentReportingError(document);
    if (!bytes)
        return bytes.error();
    auto saved = platform::FileSystem::writeFile(path, *bytes, true);
    if (saved && written)
        *written = std::move(*bytes);
    return saved;
}

// --- The temporary folder ---
// Each running process has a folder of its own inside "Temporary Files", so quitting one
// instance never removes the files of another. The process holds a lock beside its folder for
// as long as it runs; a folder whose lock nobody holds belongs to a process that ended without
// removing it (a crash, a kill), and the next process to start removes it. Process ids come
// back, so the lock, not the id, says whether the owner still runs.

namespace {

constexpr const char* kProcessFolderPrefix = "process-";

std::mutex& temporaryFolderLock()
{
    static std::mutex m;
    return m;
}

// What initTempPath made: removed by teardownTempPath even if the application's name changes
// in between.
std::string& createdTemporaryFolder()
{
    static std::string folder;
    return folder;
}

platform::FileLock& temporaryFolderOwnership()
{
    static platform::FileLock lock;
    return lock;
}

std::string sharedTemporaryFolder()
{
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName()), "Temporary Files");
}

bool isProcessFolderName(const std::string& name)
{
    const std::string prefix = kProcessFolderPrefix;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the folders of processes that are gone, each under its own lock so that two starting
// processes never remove a folder the other is making.
void removeTemporaryFoldersOfEndedProcesses(const std::string& shared, const std::string& own)
{
    auto names = platform::FileSystem::contentsOfDirectory(shared);
    if (!names)
        return;
    for (const auto& name : *names) {
        if (!isProcessFolderName(name))
            continue;
        const std::string folder = platform::FileSystem::appendingPathComponent(shared, name);
        if (folder + "/" == own)
            continue;
        auto lock = platform::FileLock::acquire(folder + ".lock");
        if (!lock)
            continue; // its process runs
        (void)platform::FileSystem::removeItem(folder);
        lock->releaseAndRemove();
    }
}

} // namespace

std::string MNDocument::urlToTemporaryDirectory()
{
    std::lock_guard guard(temporaryFolderLock());
    if (!createdTemporaryFolder().empty())
        return createdTemporaryFolder();
    return platform::FileSystem::appendingPathComponent(sharedTemporaryFolder(),
                                                        kProcessFolderPrefix + std::to_string(::getpid())) + "/";
}

void MNDocument::initTempPath()
{
    const std::string shared = sharedTemporaryFolder();
    const std::string folder =
        platform::FileSystem::appendingPathComponent(shared, kProcessFolderPrefix + std::to_string(::getpid())) + "/";
    std::lock_guard guard(temporaryFolderLock());
    if (!createdTemporaryFolder().empty())
        return;
    // Temporary files are copies of the user's documents and pictures: private folders.
    if (!platform::FileSystem::createPrivateDirectory(shared))
        return;
    // Taken before the folder exists, so nobody sees the folder without its owner. Waiting:
    // another process may hold it for a moment while it removes an ended process's folder of
    // the same number.
    auto lock = platform::FileLock::acquire(folder.substr(0, folder.size() - 1) + ".lock", true);
    if (!lock)
        return;
    // A folder of this number left by an ended process of the same id starts empty for us.
    (void)platform::FileSystem::removeItem(folder);
    if (!platform::FileSystem::createPrivateDirectory(folder.substr(0, folder.size() - 1)))
        return;
    temporaryFolderOwnership() = std::move(*lock);
    createdTemporaryFolder() = folder;
    removeTemporaryFoldersOfEndedProcesses(shared, folder);
}

void MNDocument::teardownTempPath()
{
    std::lock_guard guard(temporaryFolderLock());
    const std::string folder = createdTemporaryFolder().empty()
                                   ? platform::FileSystem::appendingPathComponent(sharedTemporaryFolder(),
                                                                                  kProcessFolderPrefix + std::to_string(::getpid())) + "/"
                                   : createdTemporaryFolder();
    (void)platform::FileSystem::removeItem(folder);
    if (temporaryFolderOwnership().isLocked())
        temporaryFolderOwnership().releaseAndRemove();
    createdTemporaryFolder().clear();
}
