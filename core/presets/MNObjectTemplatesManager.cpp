#include "core/presets/MNObjectTemplatesManager.h"

#include "core/presets/MNObjectTemplate.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>

MNObjectTemplatesManager& MNObjectTemplatesManager::sharedObjectsTemplatesManager()
{
    static MNObjectTemplatesManager* const shared = new MNObjectTemplatesManager();
    return *shared;
}

std::string MNObjectTemplatesManager::bundleFolderNameForType(const std::string& type)
{
    if (type == kObjectTemplates)
        return "PredefinedObjectTemplates";
    if (type == kFillAndBorderObjectTemplates)
        return "PredefinedFillAndBorderObjectTemplates";
    return {};
}

std::string MNObjectTemplatesManager::folderForType(const std::string& type) const
{
    if (auto it = m_folderOverrides.find(type); it != m_folderOverrides.end())
        return it->second;
    auto bundle = platform::Bundle::named("core");
    const std::string name = bundleFolderNameForType(type);
    if (!bundle || name.empty())
        return {};
    return platform::FileSystem::appendingPathComponent(bundle->bundlePath(), name);
}

void MNObjectTemplatesManager::setPredefinedTemplatesFolderForType(const std::string& type, const std::string& folder)
{
    std::lock_guard lock(m_lock);
    if (folder.empty())
        m_folderOverrides.erase(type);
    else
        m_folderOverrides[type] = folder;
    m_templates.erase(type);
}

MNObjectTemplatesManager::TemplateList MNObjectTemplatesManager::predefinedObjectTemplatesForType(const std::string& type)
{
    if (bundleFolderNameForType(type).empty())
        return {};
    std::lock_guard lock(m_lock);
    if (auto it = m_templates.find(type); it != m_templates.end())
        return it->second;
    TemplateList templates;
    const std::string folder = folderForType(type);
    // A folder that cannot be listed counts as empty.
    if (auto names = platform::FileSystem::contentsOfDirectory(folder); !folder.empty() && names.ok()) {
        std::vector<std::string> sorted = *names;
        std::sort(sorted.begin(), sorted.end());
        for (const std::string& name : sorted) {
            if (name.empty() || name.front() == '.' || platform::FileSystem::pathExtension(name) != kTemplateFileExtension)
                continue;
            const std::string path = platform::FileSystem::appendingPathComponent(folder, name);
            if (platform::FileSystem::isDirectory(path))
                continue;
            templates.push_back(MNObjectTemplate::create(path));
        }
    }
    m_templates[type] = templates;
    return templates;
}
