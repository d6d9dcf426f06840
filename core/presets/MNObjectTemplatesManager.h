#pragma once

// The object templates the application ships: small document files holding ready-made designs,
// one list per template set, read from the set's folder among the core bundle's resources.
//
// Minimal form: the predefined lists only, each the bundle folder listed directly and sorted by
// file name. The user's own templates, copying the predefined ones into the user's folders,
// creating templates and dropping them on a canvas come with the presets library.
//
// Main thread; the lists are guarded all the same, as documents may be opened off it.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MNObjectTemplate;

class MNObjectTemplatesManager {
public:
    using TemplateList = std::vector<std::shared_ptr<MNObjectTemplate>>;

    static constexpr const char* kObjectTemplates = "ObjectTemplates";
    static constexpr const char* kFillAndBorderObjectTemplates = "FillAndBorderObjectTemplates";
    static constexpr const char* kTemplateFileExtension = "mondrel";

    static MNObjectTemplatesManager& sharedObjectsTemplatesManager();

    // The set's predefined templates in file-name order; none for a type that is not a set.
    TemplateList predefinedObjectTemplatesForType(const std::string& type);

    // The bundle folder a set is read from: "PredefinedObjectTemplates",
    // "PredefinedFillAndBorderObjectTemplates"; empty for any other type.
    static std::string bundleFolderNameForType(const std::string& type);
    // Reads the set from another folder from now on (an empty path: the bundle's again).
    void setPredefinedTemplatesFolderForType(const std::string& type, const std::string& folder);

private:
    MNObjectTemplatesManager() = default;
    std::string folderForType(const std::string& type) const;

    std::mutex m_lock;
    std::map<std::string, TemplateList> m_templates;
    std::map<std::string, std::string> m_folderOverrides;
};
