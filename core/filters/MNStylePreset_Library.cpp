/*
 * Lists presets from the built-in category folders and the person's folder, and keeps what was
 * read in one process-wide cache. A listing collects the folders, drops categories the objects do
 * not accept, takes each remaining folder's presets from the cache or the disk, and keeps those
 * that suit all the objects. One mutex guards the shared state. It is not recursive, so it is held
 * only for short lookups and changes, and released before files are read or another method that
 * locks it is called.
 */
#include "core/filters/MNStylePreset.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

namespace {

// A preset file is a few kilobytes; anything near this is no preset of ours.
constexpr std::uint64_t kMaximumPresetFileBytes = std::uint64_t(64) << 20;

// The mutex guards the two containers and builtInFolder. A key in folders means the folder has
// been cached, even if its list is empty. loadedFiles has to change together with folders: a file
// named there is skipped by listings, so a key left behind without its preset would hide that
// file.
struct Library {
    std::mutex mutex;
    // Folder name ("Glow-3", "My Presets") to the presets read from it.
    std::map<std::string, std::vector<std::shared_ptr<MNStylePreset>>> folders;
    // "<folder>+<file identifier>" of every cached preset.
    std::set<std::string> loadedFiles;
    // Unset means the framework's own folder.
    std::optional<std::string> builtInFolder;
    // Atomic because it is counted up outside the lock; it only counts and orders no other data,
    // so relaxed access is enough.
    std::atomic<std::int64_t> filesRead{0};
};

// The object is created at first use and never destroyed, so code that runs during program exit
// can still reach the mutex and the cache.
Library& library()
{
    static Library* const shared = new Library;
    return *shared;
}

// The folder is part of the key because two folders may hold files of the same name: "Glow-3" and
// "a.mondrelFilterPreset" give "Glow-3+a.mondrelFilterPreset".
std::string loadedFileKey(const std::string& folder, const std::string& file)
{
    return folder + "+" + file;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr shortens the count to what is there, so a text shorter than the prefix compares
    // unequal instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

std::shared_ptr<MNStylePreset> readPresetFile(const std::string& path)
{
    auto bytes = platform::FileSystem::readFile(path, kMaximumPresetFileBytes);
    // An unreadable file and one that is no preset both end as null, and callers treat them alike.
    if (!bytes)
        return nullptr;
    return MNStylePreset::presetFromData(*bytes);
}

struct Folder {
    std::string name;
    std::string path;
    bool isUserFolder = false;
};

std::vector<Folder> libraryFolders()
{
    std::vector<Folder> folders;
    const std::string builtIn = MNStylePreset::urlForBuiltInFilterPresets();
    // Sorted by name: the order of a folder listing is arbitrary here.
    for (const std::string& entry : platform::FileSystem::contentsOfDirectory(builtIn).valueOr({})) {
        // Skips hidden entries; the directory test below also drops loose files lying beside the
        // category folders.
        if (entry.empty() || entry.front() == '.')
            continue;
        const std::string path = platform::FileSystem::appendingPathComponent(builtIn, entry);
        if (platform::FileSystem::isDirectory(path))
            folders.push_back({entry, path, false});
    }
    // Added last and without a test that it exists: a missing folder just lists no entries later,
    // so the person's category is still offered to the caller.
    folders.push_back({MNStylePreset::kUserFolderName, MNStylePreset::urlForUserSavedFilterPresets(), true});
    return folders;
}

// The folder's presets: its cached list, and for the person's folder (or one not yet cached)
// the files not read before.
std::vector<std::shared_ptr<MNStylePreset>> presetsOfFolder(const Folder& folder, const MNStylePreset::FolderKey& key,
                                                           const std::string& localizedName)
{
    auto cached = MNStylePreset::cachedFilterPresetsForFolder(folder.name);
    // An empty cached list also returns here, so a built-in folder without usable files is not
    // searched again.
    if (cached && !folder.isUserFolder)
        return *cached;
    // This is a copy of the cached list, so the erasing below affects this listing and not the
    // cache.
    std::vector<std::shared_ptr<MNStylePreset>> presets = cached.value_or(std::vector<std::shared_ptr<MNStylePreset>>{});
    const std::string userFolder = MNStylePreset::urlForUserSavedFilterPresets();
    const std::vector<std::string> entries = platform::FileSystem::contentsOfDirectory(folder.path).valueOr({});
    // A file the person removed by hand is no longer offered, though its preset stays cached.
    std::erase_if(presets, [&entries](const std::shared_ptr<MNStylePreset>& preset) {
        // A cached preset without a file identifier cannot be matched to a file and is dropped
        // from the listing too. The binary search depends on the entries being in ascending order.
        return !preset->fileIdentifier() ||
               !std::binary_search(entries.begin(), entries.end(), *preset->fileIdentifier());
    });
    for (const std::string& entry : entries) {
        if (platform::FileSystem::pathExtension(entry) != MNStylePreset::kFileExtension)
            continue;
        {
            Library& shared = library();
            // The lock ends with this block, because addFilterPresetToCacheWithFolder further down
            // takes the same mutex and would otherwise deadlock.
            std::lock_guard lock(shared.mutex);
            if (shared.loadedFiles.count(loadedFileKey(folder.name, entry)))
                continue;
        }
        const std::string path = platform::FileSystem::appendingPathComponent(folder.path, entry);
        if (platform::FileSystem::isDirectory(path))
            continue;
        // Counts attempts, not successes. A file in the person's folder that fails to read never
        // enters loadedFiles, so it is tried and counted again at each listing.
        library().filesRead.fetch_add(1, std::memory_order_relaxed);
        auto preset = readPresetFile(path);
        if (!preset)
            continue;
        // The identifier has to be set before the preset is cached, since the cache builds the
        // loadedFiles key from it. Set afterwards, the file would not be recognised at the next
        // listing and would be read a second time.
        preset->setFileIdentifier(entry);
        preset->setCategoryName(key.key);
        preset->setLocalizedCategoryName(localizedName);
        preset->setIsUserPreset(startsWith(path, userFolder));
        presets.push_back(preset);
        MNStylePreset::addFilterPresetToCacheWithFolder(preset, folder.name);
    }
    if (!folder.isUserFolder) {
        // A built-in folder is read once, also when none of its files could be read.
        Library& shared = library();
        std::lock_guard lock(shared.mutex);
        // try_emplace leaves a list filled by the loop alone and adds an empty one only where
        // nothing was cached.
        shared.folders.try_emplace(folder.name);
    }
    return presets;
}

// allPaths and allGuess sum up the objects once per listing, so filters are not tested against
// each object in turn. One filter whose need is not met rules out the whole preset. With no
// objects the caller passes true for both and the second loop does not run, so the preset suits.
bool presetSuitsObjects(const MNStylePreset& preset, const std::vector<std::shared_ptr<MNBaseObject>>& objects,
                        bool allPaths, bool allGuess)
{
    for (const auto& filter : preset.filters()) {
        if (!filter)
            continue;
        if (!allPaths && filter->filterRequiresPathPlanesOnly())
            return false;
        if (!allGuess && filter->filterRequiresEducatedGuessAboutFinalOutlineOfObject())
            return false;
    }
    for (const auto& object : objects)
        if (object && !object->isCompatibleToStylePreset(preset.objectClassNameToObjectPropertiesDictionaryMap()))
            return false;
    return true;
}

} // namespace

// --- Folders and names ---------------------------------------------------------------------------

std::string MNStylePreset::urlForBuiltInFilterPresets()
{
    {
        Library& shared = library();
        std::lock_guard lock(shared.mutex);
        // The path is copied while the lock is held, so a change of folder on another thread
        // cannot touch the string being returned.
        if (shared.builtInFolder)
            return *shared.builtInFolder;
    }
    const auto bundle = platform::Bundle::named("core");
    return platform::FileSystem::appendingPathComponent(bundle ? bundle->bundlePath() : std::string(), kBuiltInFolderName);
}

MNStylePreset::FolderKey MNStylePreset::categoryKeyAndSortingOrderForFolderName(std::string_view folderName)
{
    // The first dash splits the name: "Soft-Light-2" gives key "Soft" and, as "Light-2" does not
    // begin with a number, order 0. "Glow--3" gives "Glow" and -3, and "Glow-12b" gives "Glow" and
    // 12.
    const std::size_t dash = folderName.find('-');
    if (dash == std::string_view::npos)
        return {std::string(folderName), 0};
    FolderKey result{std::string(folderName.substr(0, dash)), 0};
    // The number the rest begins with, as a number field reads it; anything else sorts 0.
    std::string_view rest = folderName.substr(dash + 1);
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // bytes outside ASCII.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            break;
        // Stops before the next step could overflow. The largest value let through is
        // 922337203685477579, which with a final 9 becomes 9223372036854775799, still below
        // INT64_MAX. Further digits are ignored, and negating the result fits as well.
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (c - '0');
    }
    result.sortingOrder = negative ? -value : value;
    return result;
}

std::string MNStylePreset::localizedNameForCategoryKey(std::string_view categoryKey)
{
    const auto bundle = platform::Bundle::named("core");
    const std::string key = "_FilterPresetCategory_" + std::string(categoryKey);
    // A category without a text of its own shows its key rather than the text's name.
    return bundle ? bundle->localizedStringForKey(key, categoryKey) : std::string(categoryKey);
}

bool MNStylePreset::isFilterPresetCategoryNameCompatibleToObjects(std::string_view categoryKey,
                                                                 const std::vector<std::shared_ptr<MNBaseObject>>& objects)
{
    // Without objects the question goes to the base class. With objects, each must accept the
    // category both by its class and by its own state, and a null entry makes the answer false.
    if (objects.empty())
        return MNBaseObject::classIsCompatibleToFilterPresetCategory(categoryKey);
    for (const auto& object : objects)
        if (!object || !object->objectClassIsCompatibleToFilterPresetCategory(categoryKey) ||
            !object->isCompatibleToFilterPresetCategory(categoryKey))
            return false;
    return true;
}

// --- Listing -------------------------------------------------------------------------------------

MNStylePresetCategoryList
MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory(const std::vector<std::shared_ptr<MNBaseObject>>& objects,
                                                             bool withAllCategory)
{
    bool allPaths = true;
    bool allGuess = true;
    for (const auto& object : objects) {
        if (!object)
            continue;
        const bool paths = object->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(false, {});
        allPaths = allPaths && paths;
        // Only objects that end in paths are asked for the guess. One path object that can guess
        // next to one object that gives no paths yields allPaths false and allGuess true, so only
        // presets with path-only filters are ruled out by the filter test.
        if (paths && !object->canMakeEducatedGuessAboutFinalOutlineOfObject())
            allGuess = false;
    }

    MNStylePresetCategoryList result;
    for (const Folder& folder : libraryFolders()) {
        const FolderKey key = folder.isUserFolder ? FolderKey{kUserFolderName, 0} : categoryKeyAndSortingOrderForFolderName(folder.name);
        if (!isFilterPresetCategoryNameCompatibleToObjects(key.key, objects))
            continue;
        auto category = std::make_shared<MNStylePresetCategory>();
        category->name = localizedNameForCategoryKey(key.key);
        category->categoryKey = key.key;
        category->localizedCategoryName = category->name;
        category->sortingOrder = key.sortingOrder;
        for (const auto& preset : presetsOfFolder(folder, key, category->name))
            if (preset && presetSuitsObjects(*preset, objects, allPaths, allGuess))
                category->filterPresets.push_back(preset);
        // The category is added even when no preset in it suited, and it then still counts towards
        // the two needed for the all category.
        result.push_back(category);
    }

    if (withAllCategory && result.size() >= 2) {
        // Sorting works on a copy, so the returned categories stay in folder order. With Blur-2,
        // Glow-1 and My Presets (0), the result keeps that order while the all category holds the
        // presets of My Presets, then Glow, then Blur. The stable sort leaves categories of equal
        // order as they were.
        MNStylePresetCategoryList bySortingOrder = result;
        std::stable_sort(bySortingOrder.begin(), bySortingOrder.end(), [](const auto& a, const auto& b) {
            return a->sortingOrder.value_or(0) < b->sortingOrder.value_or(0);
        });
        auto all = std::make_shared<MNStylePresetCategory>();
        const auto bundle = platform::Bundle::named("core");
        all->name = bundle ? bundle->localizedStringForKey("_FilterPresetCategory_All") : "All";
        for (const auto& category : bySortingOrder)
            all->filterPresets.insert(all->filterPresets.end(), category->filterPresets.begin(), category->filterPresets.end());
        result.insert(result.begin(), all);
    }
    return result;
}

std::shared_ptr<MNStylePreset> MNStylePreset::presetWithFileNameAndCategoryName(std::string_view fileName,
                                                                               std::string_view categoryKey)
{
    std::string name(fileName);
    // kFileExtension has no dot, so it is added here: "Soft" becomes "Soft.mondrelFilterPreset".
    if (platform::FileSystem::pathExtension(name) != kFileExtension)
        name += std::string(".") + kFileExtension;
    const auto isBare = [](std::string_view part) {
        return !part.empty() && part != "." && part != ".." && part.find('/') == std::string_view::npos;
    };
    // Both parts are joined into a path, so an empty part, a dot name or one with a slash is
    // turned away before the disk is read; the lookup stays inside the built-in folder.
    if (!isBare(name) || !isBare(categoryKey))
        return nullptr;
    const std::string builtIn = urlForBuiltInFilterPresets();
    const auto entries = platform::FileSystem::contentsOfDirectory(builtIn).valueOr({});
    // The folder of exactly that key; failing that the first whose name begins with it.
    std::string folder(categoryKey);
    // "Glow" finds "Glow-3" here but not "Glowing-1", whose key differs. A full folder name such
    // as "Glow-3" equals no key, since keys end at the dash, and is found by the prefix search
    // instead. If both fail, the given key itself is used as the folder name.
    const auto exact = std::find_if(entries.begin(), entries.end(), [&](const std::string& entry) {
        return categoryKeyAndSortingOrderForFolderName(entry).key == categoryKey;
    });
    if (exact != entries.end()) {
        folder = *exact;
    } else {
        const auto prefixed =
            std::find_if(entries.begin(), entries.end(), [&](const std::string& entry) { return startsWith(entry, categoryKey); });
        if (prefixed != entries.end())
            folder = *prefixed;
    }
    // Goes past the cache in both directions: the preset is a new object at each call and carries
    // no file identifier, category or user flag.
    return readPresetFile(
        platform::FileSystem::appendingPathComponent(platform::FileSystem::appendingPathComponent(builtIn, folder), name));
}

// --- The cache -----------------------------------------------------------------------------------

void MNStylePreset::addFilterPresetToCacheWithFolder(const std::shared_ptr<MNStylePreset>& preset, const std::string& folder)
{
    if (!preset)
        return;
    Library& shared = library();
    std::lock_guard lock(shared.mutex);
    // Creates the folder's entry when there is none. For a built-in folder that entry alone makes
    // later listings answer from the cache.
    auto& list = shared.folders[folder];
    // Compares pointers, not file names: the same object is not added twice, but two objects read
    // from one file both would be.
    if (std::find(list.begin(), list.end(), preset) != list.end())
        return;
    list.push_back(preset);
    shared.loadedFiles.insert(loadedFileKey(folder, preset->fileIdentifier().value_or(std::string())));
}

std::optional<std::vector<std::shared_ptr<MNStylePreset>>> MNStylePreset::cachedFilterPresetsForFolder(const std::string& folder)
{
    Library& shared = library();
    std::lock_guard lock(shared.mutex);
    const auto found = shared.folders.find(folder);
    if (found == shared.folders.end())
        return std::nullopt;
    // The list is copied under the lock, so callers can go through it while others add to the
    // cache. The presets themselves are shared, not cloned.
    return found->second;
}

void MNStylePreset::removeAllCachedFilterPresetsForFolder(const std::string& folder)
{
    Library& shared = library();
    std::lock_guard lock(shared.mutex);
    const auto found = shared.folders.find(folder);
    if (found == shared.folders.end())
        return;
    // Keys are rebuilt from the current identifiers, so a preset's identifier must not change
    // while it is cached, or its old key stays behind. This has to run before the erase, which
    // destroys the list being walked.
    for (const auto& preset : found->second)
        shared.loadedFiles.erase(loadedFileKey(folder, preset->fileIdentifier().value_or(std::string())));
    shared.folders.erase(found);
}

std::int64_t MNStylePreset::numberOfPresetFilesReadByListings()
{
    // The count runs for the life of the process; dropping caches does not reset it, so compare
    // the values before and after a listing.
    return library().filesRead.load(std::memory_order_relaxed);
}

void MNStylePreset::setBuiltInFilterPresetsFolderForTesting(std::optional<std::string> folder)
{
    Library& shared = library();
    std::lock_guard lock(shared.mutex);
    shared.builtInFolder = std::move(folder);
    // Cache keys hold folder names, not paths, so an old "Glow-3" would otherwise answer for the
    // "Glow-3" of the new folder. The person's presets are forgotten as well and are read again at
    // the next listing.
    shared.folders.clear();
    shared.loadedFiles.clear();
}
