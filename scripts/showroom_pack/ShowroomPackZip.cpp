/*
 * Packs a folder tree into a zip and writes the digest beside it. Paths are collected and sorted
 * first, then added one by one with fixed metadata; the digest comes last, from the closed file.
 */
#include "scripts/showroom_pack/ShowroomPackZip.h"

#include "platform/net/DownloadTask.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace showroompack {

namespace fs = std::filesystem;
using platform::Error;

platform::Result<void> writePackZip(const std::string& packRoot, const std::string& zipPath)
{
    const fs::path root(packRoot);
    // Folders get entries of their own, so an empty one (a pack without scenes yet) unpacks too.
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file() || item.is_directory())
            files.push_back(item.path());
    // Directory iteration has no defined order. Sorting fixes it and puts a folder before its
    // contents.
    std::sort(files.begin(), files.end());
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return Error{"MondrelShowroomPack", 4, "cannot write " + zipPath, {}};
    bool ok = true;
    for (const auto& file : files) {
        const bool folder = fs::is_directory(file);
        // Gives names such as "ShowroomResources_1/scenes/"; the final slash marks a folder.
        // `packRoot` must not end in a slash, or filename() is empty.
        const std::string name = (root.filename() / fs::relative(file, root)).generic_string() + (folder ? "/" : "");
        std::string bytes;
        if (!folder) {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        zip_fileinfo info{};
        // The month counts from 0.
        info.tmz_date = {0, 0, 12, 1, 0, 2026};
        // Unix type and permissions belong in the upper 16 bits; the 3 in the version value below
        // marks them as Unix.
        info.external_fa = uLong(folder ? (S_IFDIR | 0755) : (S_IFREG | 0644)) << 16;
        // After a failure `ok` skips the remaining zip calls.
        ok = ok && zipOpenNewFileInZip4(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0, -MAX_WBITS,
                                        DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose comes first in the condition so that it runs even after a failure.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        return Error{"MondrelShowroomPack", 4, "cannot write " + zipPath, {}};
    // Closing writes the zip's directory, so hashing must wait until then.
    std::ofstream(zipPath + ".sha256") << platform::net::DownloadTask::sha256OfFile(zipPath) << "  "
                                        << fs::path(zipPath).filename().string() << "\n";
    return {};
}

} // namespace showroompack
