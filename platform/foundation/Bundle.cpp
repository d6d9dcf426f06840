/*
 * Maps a bundle name to a folder under a resources root and answers lookups there for files,
 * images and translated strings. named() settles the root and keeps one shared Bundle per name
 * until setResourcesRoot() empties the registry. Image lookups build on pathForResource(), which
 * tries the plain folder before the language folders, while string lookups load tables on demand
 * into a cache held by the bundle. A process-wide mutex guards the registry and the root override;
 * a second one in each Bundle guards its tables.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Allocated once and never deleted, as are the root and the registry below, so all three stay
// usable while other static objects are being destroyed at exit.
std::mutex& registryMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::string& overriddenRoot()
{
    static std::string* root = new std::string;
    return *root;
}

std::map<std::string, std::shared_ptr<Bundle>, std::less<>>& registry()
{
    static auto* bundles = new std::map<std::string, std::shared_ptr<Bundle>, std::less<>>;
    return *bundles;
}

// Walks up from the executable's folder, checking both candidates at each level. For
// /opt/x/bin/app it tries /opt/x/bin first, then /opt/x, and so on, for at most 16 levels; an
// empty result means nothing was found.
std::string searchedRoot()
{
    std::error_code code;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", code).parent_path();
    if (code)
        return {};
    for (int depth = 0; depth < 16 && !folder.empty(); ++depth) {
        for (const char* candidate : {"resources", "share/mondrel/resources"}) {
            const auto path = folder / candidate;
            if (std::filesystem::is_directory(path, code))
                return path.string();
        }
        // The parent of the root folder is the root itself, so without this stop the remaining
        // rounds would repeat the same checks.
        if (folder == folder.root_path())
            break;
        folder = folder.parent_path();
    }
    return {};
}

// Accepts relative paths, slashes included, and the empty string. Only a whole ".." component is
// refused: "a/../b" fails, while "a..b" passes.
bool isSafeComponent(std::string_view text)
{
    if (text.empty())
        return true;
    if (text.front() == '/')
        return false;
    // Refuse any ".." path component.
    std::size_t start = 0;
    // The last component has no slash after it, so end becomes text.size() and start moves one
    // past it, which ends the loop.
    while (start <= text.size()) {
        const auto end = std::min(text.find('/', start), text.size());
        if (text.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool isRegularFile(const std::string& path)
{
    std::error_code code;
    return std::filesystem::is_regular_file(path, code);
}

std::string languageFromEnvironment()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string text(value);
        text = text.substr(0, text.find(':'));          // LANGUAGE lists several
        text = text.substr(0, text.find_first_of(".@")); // de_DE.UTF-8@euro -> de_DE
        text = text.substr(0, text.find('_'));           // de_DE -> de
        // "C.UTF-8" has been cut to "C" by now; such a value names no language, so the next
        // variable gets its turn.
        if (text.empty() || text == "C" || text == "POSIX")
            continue;
        return text;
    }
    return {};
}

} // namespace

std::shared_ptr<Bundle> Bundle::named(std::string_view name)
{
    std::lock_guard lock(registryMutex());
    // The lock is held from the lookup to the insertion, so two threads asking for the same new
    // name get the same Bundle.
    auto& bundles = registry();
    if (auto it = bundles.find(name); it != bundles.end())
        return it->second;
    // Repeats the steps of resourcesRoot() instead of calling it, because that method locks the
    // same non-recursive mutex.
    std::string root = overriddenRoot();
    if (root.empty()) {
        const char* environment = std::getenv("MONDREL_RESOURCES_DIR");
        root = environment && *environment ? std::string(environment) : searchedRoot();
    }
    // A refused name still yields a Bundle, but with an empty path: exists() is then false and the
    // resource lookups find nothing.
    const std::string path = isSafeComponent(name) ? FileSystem::appendingPathComponent(root, name) : std::string();
    auto bundle = std::make_shared<Bundle>(std::string(name), path);
    bundles.emplace(std::string(name), bundle);
    return bundle;
}

std::string Bundle::resourcesRoot()
{
    {
        std::lock_guard lock(registryMutex());
        if (!overriddenRoot().empty())
            return overriddenRoot();
    }
    const char* environment = std::getenv("MONDREL_RESOURCES_DIR");
    return environment && *environment ? std::string(environment) : searchedRoot();
}

void Bundle::setResourcesRoot(std::string root)
{
    std::lock_guard lock(registryMutex());
    overriddenRoot() = std::move(root);
    // Registered bundles carry paths built from the previous root. Dropping them makes the next
    // named() build a new one, while callers holding the old shared_ptr keep it alive.
    registry().clear();
}

Bundle::Bundle(std::string name, std::string bundlePath) : m_name(std::move(name)), m_path(std::move(bundlePath)) {}

bool Bundle::exists() const
{
    return !m_path.empty() && FileSystem::isDirectory(m_path);
}

std::vector<std::string> Bundle::preferredLocalizations() const
{
    std::vector<std::string> localizations;
    const std::string language = languageFromEnvironment();
    // The language comes from the environment and becomes part of a folder name, so it must be a
    // single path component. With "de" the list is de, en, Base; with "en" it is en, Base, without
    // a repeat.
    if (!language.empty() && isSafeComponent(language) && language.find('/') == std::string::npos)
        localizations.push_back(language);
    for (const char* fallback : {"en", "Base"})
        if (std::find(localizations.begin(), localizations.end(), fallback) == localizations.end())
            localizations.emplace_back(fallback);
    return localizations;
}

std::string Bundle::pathForResource(std::string_view name, std::string_view extension,
                                    std::string_view subdirectory) const
{
    // The name and subdirectory may contain slashes, but the extension may not, since it is only a
    // suffix of the file name.
    if (m_path.empty() || name.empty() || !isSafeComponent(name) || !isSafeComponent(extension)
        || !isSafeComponent(subdirectory) || extension.find('/') != std::string_view::npos)
        return {};
    std::string fileName(name);
    if (!extension.empty()) {
        fileName += '.';
        fileName += extension;
    }
    std::vector<std::string> folders;
    // The unlocalised folder goes first, so a file there hides a translated one of the same name.
    folders.push_back(FileSystem::appendingPathComponent(m_path, subdirectory));
    for (const auto& localization : preferredLocalizations())
        folders.push_back(FileSystem::appendingPathComponent(
            FileSystem::appendingPathComponent(m_path, localization + ".lproj"), subdirectory));
    for (const auto& folder : folders) {
        const std::string path = FileSystem::appendingPathComponent(folder, fileName);
        if (isRegularFile(path))
            return path;
    }
    return {};
}

std::vector<std::string> Bundle::pathsForResourcesOfType(std::string_view extension,
                                                         std::string_view subdirectory) const
{
    std::vector<std::string> paths;
    if (m_path.empty() || !isSafeComponent(subdirectory))
        return paths;
    const std::string folder = FileSystem::appendingPathComponent(m_path, subdirectory);
    auto names = FileSystem::contentsOfDirectory(folder);
    if (!names)
        return paths;
    for (const auto& name : *names) {
        // An empty extension lets every name through; subfolders are still dropped by the
        // regular-file check below.
        if (!extension.empty() && FileSystem::pathExtension(name) != extension)
            continue;
        const std::string path = FileSystem::appendingPathComponent(folder, name);
        if (isRegularFile(path))
            paths.push_back(path);
    }
    return paths;
}

const StringTable* Bundle::tableForLocalization(const std::string& localization, std::string_view table) const
{
    const std::string cacheKey = localization + "/" + std::string(table);
    // Held while the file loads too, so concurrent callers read each table once. The returned
    // pointer stays valid for the life of the Bundle, because entries are never removed or
    // replaced.
    std::lock_guard lock(m_mutex);
    if (auto it = m_tables.find(cacheKey); it != m_tables.end())
        return it->second.get();
    std::unique_ptr<StringTable> loaded;
    if (!m_path.empty() && isSafeComponent(table) && table.find('/') == std::string_view::npos) {
        const std::string path = FileSystem::appendingPathComponent(
            FileSystem::appendingPathComponent(m_path, localization + ".lproj"), std::string(table) + ".strings");
        if (isRegularFile(path)) {
            auto result = StringTable::load(path);
            if (result)
                loaded = std::make_unique<StringTable>(std::move(result.value()));
            else if (std::getenv("MONDREL_PLATFORM_DIAGNOSTICS"))
                std::fprintf(stderr, "Bundle %s: %s\n", m_name.c_str(), result.error().description().c_str());
        }
    }
    // Taken before the move, which leaves loaded empty. A null result is stored as well, so a file
    // that appears later is not noticed by this Bundle.
    const StringTable* pointer = loaded.get();
    m_tables.emplace(cacheKey, std::move(loaded));
    return pointer;
}

std::string Bundle::localizedStringForKey(std::string_view key, std::string_view value, std::string_view table) const
{
    if (table.empty())
        table = "Localizable";
    // The fallback works per key, not per table: a key absent from the German table is still
    // looked up in the English one.
    for (const auto& localization : preferredLocalizations()) {
        if (const StringTable* strings = tableForLocalization(localization, table))
            if (const std::string* text = strings->find(key))
                return *text;
    }
    return std::string(value.empty() ? key : value);
}

std::string Bundle::pathForImageResource(std::string_view name, bool preferHighResolution) const
{
    std::string base(name);
    std::string extension = FileSystem::pathExtension(base);
    if (extension.empty()) {
        extension = "png";
    } else {
        base = FileSystem::deletingPathExtension(base);
    }
    // "photo.jpg" with high resolution preferred gives "photo@2x" and then "photo", both with
    // extension "jpg"; without the preference the order is reversed, so either file can stand in
    // for the other.
    std::vector<std::string> candidates;
    if (preferHighResolution)
        candidates.push_back(base + "@2x");
    candidates.push_back(base);
    if (!preferHighResolution)
        candidates.push_back(base + "@2x");
    // The candidate is the outer loop, so the preferred resolution found in "Images" wins over the
    // other resolution in the bundle folder.
    for (const auto& candidate : candidates) {
        for (std::string_view folder : {std::string_view(), std::string_view("Images")}) {
            std::string path = pathForResource(candidate, extension, folder);
            if (!path.empty())
                return path;
        }
    }
    return {};
}

Result<std::vector<std::uint8_t>> Bundle::imageDataNamed(std::string_view name, bool preferHighResolution) const
{
    const std::string path = pathForImageResource(name, preferHighResolution);
    // Code 2 is ENOENT, so a missing image reports the same POSIX code as a missing file.
    if (path.empty())
        return Error {kPOSIXErrorDomain, 2, "no image named " + std::string(name) + " in bundle " + m_name, {}};
    return FileSystem::readFile(path, std::uint64_t(256) << 20);
}

} // namespace platform
