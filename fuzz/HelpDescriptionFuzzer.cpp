// A server's help.json and a manual's info.json from arbitrary bytes: reading must neither crash
// nor hang, and whatever it accepts must only ever name safe folder parts and versions in range.
//
//   build-fuzz/fuzz/fuzz_help_description -max_total_time=600 corpus/ tests/fixtures/help/seeds

#include "help/HelpCache.h"
#include "help/HelpDescription.h"
#include "help/ManualSections.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto description = help::HelpDescription::parse(text)) {
        const help::HelpCache cache("/nonexistent-root");
        for (const auto& [major, entry] : description->versions) {
            if (!help::isSafeNamePart(major) || entry.helpVersion < -1 || entry.helpVersion > help::kMaximumHelpVersion)
                std::abort();
            for (const std::string& language : entry.languages) {
                if (!help::isSafeNamePart(language))
                    std::abort();
                const auto folder = cache.folderFor(entry.helpVersion, major, language);
                if (folder && folder->rfind("/nonexistent-root/", 0) != 0)
                    std::abort();
            }
        }
    }
    if (const auto info = help::ManualInfo::parse(text)) {
        help::OutlineItem outline;
        outline.children = {{"Chapter 3 Colours", 0, 0, 0, {}}};
        for (const auto& [identifier, prefix] : info->identifierToSectionPrefix)
            (void)help::findSectionForPrefix(prefix, outline);
    }
    const auto context = help::trimSearchContext(text, text);
    if (context.before.find('\n') != std::string::npos)
        std::abort();
    return 0;
}
