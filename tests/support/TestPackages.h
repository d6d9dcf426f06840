#pragma once

// Model packages as a download server offers them: the bytes of a zip of the given entries
// (written with minizip, Unix file modes), and a file's SHA-256 as the catalogue lists it.

#include "platform/net/DownloadTask.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testpackages {

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `scratch` is a folder of the test's own, used for the archive while it is written.
inline std::string zipBytes(const std::filesystem::path& scratch, const std::vector<std::pair<std::string, std::string>>& entries)
{
    const std::string path = (scratch / "package.zip").string();
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return {};
    for (const auto& [name, content] : entries) {
        zip_fileinfo info {};
        info.external_fa = uLong(S_IFREG | 0644) << 16;
        zipOpenNewFileInZip4(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0,
            -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0);
        zipWriteInFileInZip(zip, content.data(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    const std::string bytes = readAll(path);
    std::filesystem::remove(path);
    return bytes;
}

// Every file below `folder`, by its name relative to it.
inline std::vector<std::pair<std::string, std::string>> entriesOfFolder(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            entries.emplace_back(std::filesystem::relative(item.path(), folder).string(), readAll(item.path()));
    return entries;
}

inline std::string sha256Of(const std::filesystem::path& scratch, const std::string& bytes)
{
    const std::filesystem::path file = scratch / "hash.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string digest = platform::net::DownloadTask::sha256OfFile(file.string());
    std::filesystem::remove(file);
    return digest;
}

} // namespace testpackages
