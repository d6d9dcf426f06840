#pragma once

// Minimal form until the presets work lands.
// A style preset as a document reader meets it: a root class of preset files, with the map
// from object class names to the object properties the preset stores.

#include "core/model/MNDocumentFileRoot.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseFilter;
class MNBaseObject;

extern const char* const MNStylePreset_UserFilterPresetsChangedNotification;

class MNStylePreset : public platform::Object, public MNDocumentFileRoot {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNStylePreset> create();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

    const platform::ValueDictionary& objectClassNameToObjectPropertiesDictionaryMap() const
    {
        return m_objectClassNameToObjectPropertiesDictionaryMap;
    }
    void setObjectClassNameToObjectPropertiesDictionaryMap(platform::ValueDictionary map)
    {
        m_objectClassNameToObjectPropertiesDictionaryMap = std::move(map);
    }

    // A preset holding copies of the object's filters (when asked) and its object properties
    // (when asked and the object offers them).
    static std::shared_ptr<MNStylePreset> presetFromObjectIncludingFiltersAndIncludeObjectProperties(
        const MNBaseObject& object, bool includeFilters, bool includeObjectProperties);
    std::vector<std::shared_ptr<MNBaseFilter>>& filters() { return m_filters; }
    // Gives the object copies of the filters and the object properties kept for its class.
    void applyToObject(const std::shared_ptr<MNBaseObject>& object) const;

    std::int64_t filterPresetVersion() const { return m_filterPresetVersion; }

    // --- Pasteboard and user presets (MNStylePreset_Pasteboard.cpp)
    // The general clipboard holds a style as the archive of one preset under this type.
    static constexpr const char* kPasteboardType = "MNStylePresetData";
    static bool canApplyFiltersFromPasteboard();
    static void copyFilterPresetToPasteboardFromObject(const MNBaseObject& object);
    // Nothing without data, or with data that is not a preset.
    static void applyFilterPresetFromPasteboardFromObject(const std::shared_ptr<MNBaseObject>& object);
    static bool canCreatePresetFromObjectIncludingFiltersAndIncludeObjectProperties(const MNBaseObject& object,
                                                                                  bool includeFilters,
                                                                                  bool includeObjectProperties);
    // The user's own presets: "Filter Presets/My Presets/" in the application's support folder.
    static std::string urlForUserSavedFilterPresets();
    // Writes the preset there under a new unique name and tells observers; the file's path, or
    // none when it could not be written.
    static std::optional<std::string> saveFilterPresetToUserPresets(const MNStylePreset& preset);

    // Run by the document reader once the preset is read.
    void postProcessAfterLoadingFromFile() override { m_hasBeenPostProcessed = true; }
    bool hasBeenPostProcessed() const { return m_hasBeenPostProcessed; }

private:
    platform::ValueDictionary m_objectClassNameToObjectPropertiesDictionaryMap;
    std::vector<std::shared_ptr<MNBaseFilter>> m_filters;
    std::int64_t m_filterPresetVersion = 2;
    bool m_hasBeenPostProcessed = false;
};
