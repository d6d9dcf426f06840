/*
 * Works in two passes over the archive's list: the first reads names, kinds and declared sizes and
 * can refuse on those alone, the second writes the bytes. The second pass pairs each entry with
 * what the first one noted by position, so both must walk the list in the same order. Two guard
 * objects tidy up on early returns: one closes the archive, the other removes the temporary folder
 * unless it was marked to be kept. Refusals come back as errors of one domain, with a code and a
 * short text.
 */
#include "platform/zip/ZipUnpacker.h"

#include <minizip/unzip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace platform::zip {

namespace fs = std::filesystem;

namespace {

Error zipError(ZipErrorCode code, const std::string& text)
{
    return Error {kZipErrorDomain, std::int64_t(code), text, {}};
}

// Closes the archive on the way out of unpack, early returns included. A null handle, left by a
// failed open, is passed over.
struct ArchiveHandle {
    unzFile file = nullptr;
    ~ArchiveHandle()
    {
        if (file)
            unzClose(file);
    }
};

// What the first pass keeps of an entry. A folder's name is stored without its trailing slash:
// "Scenes/" becomes "Scenes" with isFolder set.
struct EntryInfo {
    std::string name;
    bool isFolder = false;
};

// Zip archives written on Unix keep the file's mode in the upper half of the external attributes.
bool isSymbolicLink(const unz_file_info64& info)
{
    // The high byte of version names the system that made the entry. The mode bits are read for
    // Unix alone, so an entry from another host counts as no link.
    const unsigned host = unsigned(info.version >> 8);
    if (host != 3)  // Unix
        return false;
    // A link with mode 0120777 has external_fa 0xA1FF0000: shifted down it is 0xA1FF, and masked
    // with S_IFMT it is 0xA000, which is S_IFLNK.
    const unsigned mode = unsigned(info.external_fa >> 16);
    return (mode & S_IFMT) == S_IFLNK;
}

// Makes the folder in the destination's own parent, so the closing rename need not cross file
// systems. create_directory makes a single level, so that parent must exist. It returns false for
// a name already taken as well as on an error, and then another number is tried; after 16 tries
// the result is the empty string.
std::string temporarySibling(const fs::path& destination)
{
    std::random_device device;
    std::mt19937_64 generator(device());
    const fs::path parent = destination.parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path candidate = parent / ("." + destination.filename().string() + ".unpacking-" + std::to_string(generator() % 1000000000));
        std::error_code error;
        if (fs::create_directory(candidate, error))
            return candidate.string();
    }
    return {};
}

// Removes the temporary folder on every way out but success.
struct TemporaryFolder {
    std::string path;
    bool keep = false;
    ~TemporaryFolder()
    {
        if (!keep && !path.empty()) {
            std::error_code error;
            fs::remove_all(path, error);
        }
    }
};

} // namespace

bool ZipUnpacker::isSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':')  // a drive letter
        return false;
    // For "a/b/" the parts are "a", "b" and a last empty one that ends at the name's size; that
    // one is let through because folder entries end in a slash. ".." is compared as a whole part,
    // so "a..b" passes.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part == "..")
            return false;
        if (part.empty() && end != name.size())  // "a//b" leaves a doubtful empty step
            return false;
        start = end + 1;
    }
    return true;
}

Result<UnpackedArchive> ZipUnpacker::unpack(const std::string& archivePath, const std::string& destinationFolder,
                                            const ZipLimits& limits)
{
    std::error_code fsError;
    const fs::path destination = fs::path(destinationFolder).lexically_normal();
    if (fs::exists(destination, fsError))
        return zipError(ZipErrorCode::DestinationExists, "The folder to unpack into already exists.");

    ArchiveHandle archive {unzOpen64(archivePath.c_str())};
    if (!archive.file)
        return zipError(ZipErrorCode::CannotOpen, "The file is not a zip archive.");

    // First pass: names, kinds, count and declared sizes, before a single byte is written.
    std::vector<EntryInfo> entries;
    std::uint64_t declaredBytes = 0;
    int status = unzGoToFirstFile(archive.file);
    while (status == UNZ_OK) {
        // Tested before the entry is added, so exactly maximumEntries are accepted. Folder entries
        // count too.
        if (entries.size() >= limits.maximumEntries)
            return zipError(ZipErrorCode::TooManyEntries, "The archive holds too many files.");
        unz_file_info64 info {};
        char nameBuffer[1024];
        // The longest name taken is 1023 bytes. A longer one would be cut to the buffer, and the
        // checks below would look at a different name from the archive's.
        if (unzGetCurrentFileInfo64(archive.file, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof nameBuffer)
            return zipError(ZipErrorCode::CorruptEntry, "An entry of the archive cannot be read.");
        // Built from the stored length rather than up to a terminator, so a zero byte inside the
        // name reaches isSafeEntryName.
        std::string name(nameBuffer, info.size_filename);
        if (!isSafeEntryName(name))
            return zipError(ZipErrorCode::UnsafeEntryName, "The archive holds a file outside its folder.");
        if (isSymbolicLink(info))
            return zipError(ZipErrorCode::SymbolicLink, "The archive holds a symbolic link.");
        declaredBytes += info.uncompressed_size;
        if (declaredBytes > limits.maximumTotalBytes)
            return zipError(ZipErrorCode::TooLarge, "The archive is larger than allowed.");
        const bool isFolder = name.back() == '/';
        if (isFolder)
            name.pop_back();
        entries.push_back({name, isFolder});
        status = unzGoToNextFile(archive.file);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return zipError(ZipErrorCode::CorruptEntry, "The archive's list of files is damaged.");
    // Names must match exactly, and a folder of the same name does not count. At this point
    // nothing has been written that would need removing.
    for (const std::string& required : limits.requiredEntries) {
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const EntryInfo& entry) { return !entry.isFolder && entry.name == required; }))
            return zipError(ZipErrorCode::MissingRequiredEntry, "The archive does not hold \"" + required + "\".");
    }

    TemporaryFolder temporary {temporarySibling(destination)};
    if (temporary.path.empty())
        return zipError(ZipErrorCode::WriteFailed, "No folder could be made to unpack into.");
    const fs::path root(temporary.path);

    // Second pass: the bytes, counted as they come, since declared sizes are the archive's word.
    UnpackedArchive result;
    std::vector<char> buffer(1 << 16);
    std::size_t index = 0;
    status = unzGoToFirstFile(archive.file);
    while (status == UNZ_OK && index < entries.size()) {
        const EntryInfo& entry = entries[index++];
        const fs::path target = root / entry.name;
        if (entry.isFolder) {
            fs::create_directories(target, fsError);
            if (fsError)
                return zipError(ZipErrorCode::WriteFailed, "A folder of the archive cannot be made.");
            status = unzGoToNextFile(archive.file);
            continue;
        }
        // An archive may list "Scenes/a.txt" without an entry for "Scenes/", so the parents are
        // made here as well. A target that already exists means two entries share one path; the
        // second is refused instead of overwriting the first.
        fs::create_directories(target.parent_path(), fsError);
        if (fsError || fs::exists(target, fsError))
            return zipError(ZipErrorCode::WriteFailed, "A file of the archive cannot be written.");
        if (unzOpenCurrentFile(archive.file) != UNZ_OK)
            return zipError(ZipErrorCode::CorruptEntry, "An entry of the archive cannot be read.");
        std::ofstream out(target, std::ios::binary);
        bool failed = !out;
        int read = 0;
        while (!failed && (read = unzReadCurrentFile(archive.file, buffer.data(), unsigned(buffer.size()))) > 0) {
            // Counted before the write, so a block that passes the limit is not written. A total
            // equal to the limit is still accepted.
            result.totalBytes += std::uint64_t(read);
            if (result.totalBytes > limits.maximumTotalBytes) {
                unzCloseCurrentFile(archive.file);
                return zipError(ZipErrorCode::TooLarge, "The archive is larger than allowed.");
            }
            out.write(buffer.data(), read);
            failed = !out;
        }
        // minizip compares the checksum when a fully read entry is closed, so this result matters
        // as much as a negative read.
        const int closed = unzCloseCurrentFile(archive.file);
        if (failed)
            return zipError(ZipErrorCode::WriteFailed, "A file of the archive cannot be written.");
        if (read < 0 || closed != UNZ_OK)
            return zipError(ZipErrorCode::CorruptEntry, "An entry of the archive is damaged.");
        result.files.push_back(entry.name);
        status = unzGoToNextFile(archive.file);
    }
    if (status != UNZ_OK && status != UNZ_END_OF_LIST_OF_FILE)
        return zipError(ZipErrorCode::CorruptEntry, "The archive's list of files is damaged.");

    // The destination may have appeared while the entries were being written, and a POSIX rename
    // can replace an empty folder without an error.
    if (fs::exists(destination, fsError))
        return zipError(ZipErrorCode::DestinationExists, "The folder to unpack into already exists.");
    fs::rename(root, destination, fsError);
    if (fsError)
        return zipError(ZipErrorCode::WriteFailed, "The unpacked folder cannot be moved into place.");
    // Set after the rename has succeeded: until then a failed return must let the destructor
    // remove the folder.
    temporary.keep = true;
    result.folder = destination.string();
    return result;
}

} // namespace platform::zip
