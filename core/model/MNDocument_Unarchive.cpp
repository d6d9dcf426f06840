// Reading and writing document files, and the temporary folder of this process.

#include "core/model/MNDocument.h"

#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/FileSystem.h"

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
                                                       bool overwriteWhenDamaged)
{
    if (!document)
        return platform::Error{"MNDocument", 1, "No document to save", ""};
    if (document->isDamaged() && !overwriteWhenDamaged && platform::FileSystem::fileExists(path))
        return platform::Error{"MNDocument", 2, "The document was read with damage and is not saved over an existing file",
                               "Save it under another name."};
    auto bytes = archiveDocumentReportingError(document);
    if (!bytes)
        return bytes.error();
    return platform::FileSystem::writeFile(path, *bytes, true);
}

// --- The temporary folder ---
// Each running process has a folder of its own inside "Temporary Files", so quitting one
// instance never removes the files of another.

std::string MNDocument::urlToTemporaryDirectory()
{
    static std::once_flag once;
    static std::string folder;
    std::call_once(once, [] {
        const std::string shared = platform::FileSystem::appendingPathComponent(
            platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName()), "Temporary Files");
        folder = platform::FileSystem::appendingPathComponent(shared, "process-" + std::to_string(::getpid())) + "/";
    });
    return folder;
}

void MNDocument::initTempPath()
{
    (void)platform::FileSystem::createDirectories(urlToTemporaryDirectory());
}

void MNDocument::teardownTempPath()
{
    (void)platform::FileSystem::removeItem(urlToTemporaryDirectory());
}
