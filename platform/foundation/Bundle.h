#pragma once

// The resources of one deliverable: resources/<name>/ with its string tables in
// <language>.lproj/<table>.strings and its images and other files.
//
// The resources root is $MONDREL_RESOURCES_DIR when set; otherwise the first "resources"
// folder (or "share/mondrel/resources") found walking up from the executable's folder, which
// finds the source tree's resources from a build folder and the installed ones next to the
// binaries.

#include "platform/foundation/Error.h"
#include "platform/foundation/StringTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bundle {
public:
    // The bundle of a deliverable by name ("core", "app", ...), made once and shared.
    static std::shared_ptr<Bundle> named(std::string_view name);
    static std::string resourcesRoot();
    // Overrides the root (tests, the application after start-up); empty restores the search.
    // Bundles handed out before keep their folders.
    static void setResourcesRoot(std::string root);

    Bundle(std::string name, std::string bundlePath);

    const std::string& name() const { return m_name; }
    const std::string& bundlePath() const { return m_path; }
    bool exists() const;

    // Localisations tried in order: the user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
    // then "en", then "Base".
    std::vector<std::string> preferredLocalizations() const;

    // Path of <name>[.<extension>] in the bundle folder (or subdirectory), then in the
    // localisation folders; empty when there is none. Names containing ".." or starting with
    // '/' are refused.
    std::string pathForResource(std::string_view name, std::string_view extension,
                                std::string_view subdirectory = {}) const;
    // Every file with the extension in the folder, sorted by name.
    std::vector<std::string> pathsForResourcesOfType(std::string_view extension,
                                                     std::string_view subdirectory = {}) const;

    // The text for key in the table (default "Localizable"): the first localisation that has
    // it; else value when not empty; else the key, so a missing text shows its key.
    std::string localizedStringForKey(std::string_view key, std::string_view value = {},
                                      std::string_view table = "Localizable") const;

    // A named image: <name>.png (or the extension given), also tried in "Images/" and the
    // localisation folders; with preferHighResolution the "@2x" file comes first. Images are
    // handed out as files and bytes; decoding belongs to the image layer.
    std::string pathForImageResource(std::string_view name, bool preferHighResolution = false) const;
    Result<std::vector<std::uint8_t>> imageDataNamed(std::string_view name, bool preferHighResolution = false) const;

private:
    const StringTable* tableForLocalization(const std::string& localization, std::string_view table) const;

    std::string m_name;
    std::string m_path;
    mutable std::mutex m_mutex;
    // Loaded tables by "<localization>/<table>"; a missing or broken file caches as null.
    mutable std::map<std::string, std::unique_ptr<StringTable>, std::less<>> m_tables;
};

} // namespace platform
