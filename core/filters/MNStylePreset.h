#pragma once

// A style preset: a saved look that goes on any object. It holds filters in style order and, for
// object classes that keep properties of their own (a lens flare's streaks), the properties that
// class produced. Presets come with the framework in category folders ("FilterPresets/Glow-3/"
// holds the category Glow, sorted third) and the person saves their own into "My Presets".
//
// The two libraries are listed through one process-wide cache: a built-in folder is read once per
// process, the person's folder is looked at again at every listing (files already read are not
// read again until that folder's cache is dropped, which deleting a preset does). Presets handed
// out by a listing are shared: later listings answer the same objects.
//
// Preset files and the clipboard's preset data are outside input: they are read through the
// document reader with only filters in the filter list and only dictionaries, data and strings in
// the class map; an unreadable file, one of another kind, or one of more than kMaximumFilterCount
// filters is skipped. Listing and the cache run on the main thread; thumbnails on any thread.

#include "core/model/MNDocumentFileRoot.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNBaseFilter;
class MNBaseObject;
class MNStylePreset;

extern const char* const MNStylePreset_UserFilterPresetsChangedNotification;

// One category as a listing answers it. The all category has only a name and its presets.
struct MNStylePresetCategory {
    // The localised name, shown in pop-ups and compared to find a category again.
    std::string name;
    // The folder's key ("Glow", "My Presets"); none for the all category.
    std::optional<std::string> categoryKey;
    std::optional<std::string> localizedCategoryName;
    std::optional<std::int64_t> sortingOrder;
    std::vector<std::shared_ptr<MNStylePreset>> filterPresets;
};
using MNStylePresetCategoryList = std::vector<std::shared_ptr<MNStylePresetCategory>>;

class MNStylePreset : public platform::Object, public MNDocumentFileRoot {
public:
    static constexpr const char* kFileExtension = "mondrelFilterPreset";
    static constexpr const char* kUserFolderName = "My Presets";
    static constexpr const char* kBuiltInFolderName = "FilterPresets";
    // A file with more filters is no preset of ours and is not read.
    static constexpr std::size_t kMaximumFilterCount = 1000;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Empty, version 2.
    static std::shared_ptr<MNStylePreset> create();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // The filters copied; the file identifier, category and user flag kept.
    std::shared_ptr<platform::Object> copy() const override;

    // --- Fields
    std::vector<std::shared_ptr<MNBaseFilter>>& filters() { return m_filters; }
    const std::vector<std::shared_ptr<MNBaseFilter>>& filters() const { return m_filters; }
    const platform::ValueDictionary& objectClassNameToObjectPropertiesDictionaryMap() const
    {
        return m_objectClassNameToObjectPropertiesDictionaryMap;
    }
    void setObjectClassNameToObjectPropertiesDictionaryMap(platform::ValueDictionary map)
    {
        m_objectClassNameToObjectPropertiesDictionaryMap = std::move(map);
    }
    // The file's name (with extension) once read from a library.
    const std::optional<std::string>& fileIdentifier() const { return m_fileIdentifier; }
    void setFileIdentifier(std::optional<std::string> identifier) { m_fileIdentifier = std::move(identifier); }
    // The key of the category it was read from.
    const std::optional<std::string>& categoryName() const { return m_categoryName; }
    void setCategoryName(std::optional<std::string> name) { m_categoryName = std::move(name); }
    const std::optional<std::string>& localizedCategoryName() const { return m_localizedCategoryName; }
    void setLocalizedCategoryName(std::optional<std::string> name) { m_localizedCategoryName = std::move(name); }
    bool isUserPreset() const { return m_isUserPreset; }
    void setIsUserPreset(bool flag) { m_isUserPreset = flag; }
    // 2 for every preset made here; files of earlier versions read 0 or 1.
    std::int64_t filterPresetVersion() const { return m_filterPresetVersion; }
    void setFilterPresetVersion(std::int64_t version) { m_filterPresetVersion = version; }

    // --- Applying
    // Replaces the object's filters with copies of the preset's that suit it (version 0 and 1
    // presets regrouped by filter type: path, fill, over, behind, colour), then gives it the
    // properties kept for its class.
    void applyToObject(const std::shared_ptr<MNBaseObject>& object) const;
    // The order applyToObject adds the filters in.
    std::vector<std::shared_ptr<MNBaseFilter>> filtersInApplicationOrder() const;

    // --- Making presets
    static std::shared_ptr<MNStylePreset> presetFromObjectIncludingFiltersAndIncludeObjectProperties(
        const MNBaseObject& object, bool includeFilters, bool includeObjectProperties);
    static bool canCreatePresetFromObjectIncludingFiltersAndIncludeObjectProperties(const MNBaseObject& object,
                                                                                  bool includeFilters,
                                                                                  bool includeObjectProperties);

    // --- Thumbnails (MNStylePreset_Thumbnails.cpp); any thread. The null image when nothing
    // could be drawn. The object is changed: pass a copy of your own.
    platform::Image thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(
        const std::shared_ptr<MNBaseObject>& object, double contentsScale, platform::Size maximumSize,
        const std::optional<std::string>& colorSpace) const;
    // The same on a fresh sample: "Aa" at 100 points, a 100-point circle or square, the sample image.
    platform::Image lettersThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
        double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const;
    platform::Image circleThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
        double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const;
    platform::Image rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
        double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const;
    platform::Image sampleImageThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
        double contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const;
    enum class SampleObject { Letters, Circle, Rect, SampleImage };
    // A new sample object of the kind, on no canvas; none when its class is not in this program.
    static std::shared_ptr<MNBaseObject> newSampleObject(SampleObject kind);

    // --- Pasteboard and the user's presets (MNStylePreset_Pasteboard.cpp)
    // The general clipboard holds a style as the archive of one preset under this type.
    static constexpr const char* kPasteboardType = "MNStylePresetData";
    static bool canApplyFiltersFromPasteboard();
    static void copyFilterPresetToPasteboardFromObject(const MNBaseObject& object);
    // Nothing without data, or with data that is not a preset.
    static void applyFilterPresetFromPasteboardFromObject(const std::shared_ptr<MNBaseObject>& object);
    // "Filter Presets/My Presets/" in the application's support folder.
    static std::string urlForUserSavedFilterPresets();
    // Writes the preset there under a new unique name and tells observers; the file's path, or
    // none when it could not be written.
    static std::optional<std::string> saveFilterPresetToUserPresets(const MNStylePreset& preset);
    // Removes the preset's file from the person's folder, forgets that folder's cache and tells
    // observers. Nothing for a preset without file identifier, or one that is not a bare file
    // name of that folder.
    static void deleteUserPreset(const MNStylePreset& preset);

    // --- Libraries (MNStylePreset_Library.cpp); main thread
    // The built-in preset named (extension added when missing) in the category's folder, read
    // afresh; none when there is no such file or it is no preset.
    static std::shared_ptr<MNStylePreset> presetWithFileNameAndCategoryName(std::string_view fileName,
                                                                           std::string_view categoryKey);
    // The categories whose presets suit every object (all presets for no objects), built-in
    // folders by name, then the person's; with the all category in front when asked for and
    // there are at least two categories.
    static MNStylePresetCategoryList allFilterPresetsValidForObjectsWithAllCategory(
        const std::vector<std::shared_ptr<MNBaseObject>>& objects, bool withAllCategory);
    static MNStylePresetCategoryList allFilterPresetsWithAllCategory(bool withAllCategory)
    {
        return allFilterPresetsValidForObjectsWithAllCategory({}, withAllCategory);
    }
    static MNStylePresetCategoryList allFilterPresets() { return allFilterPresetsWithAllCategory(true); }
    static bool isFilterPresetCategoryNameCompatibleToObjects(std::string_view categoryKey,
                                                             const std::vector<std::shared_ptr<MNBaseObject>>& objects);
    // The key and sorting order a category folder's name gives: "Glow-3" is Glow, 3; a name
    // without "-", or without a number after it, sorts 0.
    struct FolderKey {
        std::string key;
        std::int64_t sortingOrder = 0;
    };
    static FolderKey categoryKeyAndSortingOrderForFolderName(std::string_view folderName);
    static std::string localizedNameForCategoryKey(std::string_view categoryKey);
    // The built-in "FilterPresets" folder among the framework's resources.
    static std::string urlForBuiltInFilterPresets();

    // --- The cache (by folder name, such as "Glow-3" or "My Presets")
    static void addFilterPresetToCacheWithFolder(const std::shared_ptr<MNStylePreset>& preset, const std::string& folder);
    static std::optional<std::vector<std::shared_ptr<MNStylePreset>>> cachedFilterPresetsForFolder(const std::string& folder);
    static void removeAllCachedFilterPresetsForFolder(const std::string& folder);
    // Preset files read by listings in this process, for the tests of the cache.
    static std::int64_t numberOfPresetFilesReadByListings();
    // Another built-in folder (none: the framework's own), and every cache dropped: for tests and
    // the program that writes the built-in presets.
    static void setBuiltInFilterPresetsFolderForTesting(std::optional<std::string> folder);

    // --- Reading
    // A preset from a file's bytes through the document reader (retired class names mapped,
    // post-processed); none for bytes that are no preset.
    static std::shared_ptr<MNStylePreset> presetFromData(const platform::ValueData& bytes);

    // Run by the document reader once the preset is read: passes the call to every filter.
    void postProcessAfterLoadingFromFile() override;
    bool hasBeenPostProcessed() const { return m_hasBeenPostProcessed; }

private:
    platform::ValueDictionary m_objectClassNameToObjectPropertiesDictionaryMap;
    std::vector<std::shared_ptr<MNBaseFilter>> m_filters;
    std::optional<std::string> m_fileIdentifier;
    std::optional<std::string> m_categoryName;
    std::optional<std::string> m_localizedCategoryName;
    bool m_isUserPreset = false;
    std::int64_t m_filterPresetVersion = 2;
    bool m_hasBeenPostProcessed = false;
};
