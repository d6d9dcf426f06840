// Feeds bytes to the object templates library as a template file found in a template folder:
// read through the document reader's checks and the template's own (object count), its design
// copied as a drop copies it, and its thumbnail drawn as the templates widget draws it. Seeds
// are the shipped templates in resources/core/PredefinedObjectTemplates.
//
//   build-fuzz/fuzz/fuzz_object_template -max_total_time=600 corpus/ resources/core/PredefinedObjectTemplates

#include "core/model/MNObjectsContainer.h"
#include "core/presets/MNObjectTemplate.h"
#include "platform/foundation/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One file of this process's own, written over for every input.
    static const std::string path = [] {
        char pattern[] = "/tmp/mondrel-fuzz-template-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        return std::string(folder ? folder : "/tmp") + "/Fuzzed.mondrel";
    }();
    if (!platform::FileSystem::writeFile(path, data, size))
        return 0;
    auto entry = MNObjectTemplate::create(path);
    if (auto copy = entry->copyOfObjectsContainer())
        copy->teardown();
    (void)entry->createThumbnailWithMaximumSizeAndContentsScaleFactorAndColorSpace(platform::Size(101, 62), 1, std::nullopt);
    entry->teardown();
    return 0;
}
