// A downloaded archive from arbitrary bytes: unpacking must neither crash nor hang, must write
// nothing outside its destination, and must leave either the whole destination or nothing.
//
//   build-fuzz/fuzz/fuzz_zip_archive -max_total_time=600 corpus/ tests/fixtures/zip/seeds

#include "platform/zip/ZipUnpacker.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-zip-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    const fs::path archive = folder / "input.zip";
    const fs::path destination = folder / "unpacked";
    std::ofstream(archive, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    platform::zip::ZipLimits limits;
    limits.maximumTotalBytes = 1 << 20;
    limits.maximumEntries = 64;
    auto result = platform::zip::ZipUnpacker::unpack(archive.string(), destination.string(), limits);
    std::size_t items = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        (void)item;
        ++items;
    }
    // The archive, plus the destination only when it was accepted: no stray temporary folder.
    if (items != (result.ok() ? 2u : 1u))
        std::abort();
    fs::remove_all(destination);
    return 0;
}
