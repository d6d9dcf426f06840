#pragma once

// An object templates library of the test's own: while alive, the shared templates manager keeps
// its four folders under `folder` and its copy flags in a store of their own there, and its lists
// start empty; with `fillFromShippedSet` the predefined folders are filled from the shipped sets
// as a first launch fills them.

#include "core/presets/MNObjectTemplatesManager.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"

#include <memory>
#include <string>

namespace templatetest {

class TemplateLibraryOfItsOwn {
public:
    TemplateLibraryOfItsOwn(const std::string& folder, bool fillFromShippedSet)
        : m_defaults(std::make_unique<platform::UserDefaults>(platform::FileSystem::appendingPathComponent(folder, "defaults.plist")))
    {
        auto& manager = MNObjectTemplatesManager::sharedObjectsTemplatesManager();
        manager.forgetTemplateLists();
        manager.setLibraryFolder(platform::FileSystem::appendingPathComponent(folder, "Library"));
        manager.setUserDefaults(m_defaults.get());
        manager.createDirectoriesIfNecessary();
        if (fillFromShippedSet)
            manager.copyPredefinedObjectTemplatesIfNecessary();
    }
    ~TemplateLibraryOfItsOwn()
    {
        auto& manager = MNObjectTemplatesManager::sharedObjectsTemplatesManager();
        manager.forgetTemplateLists();
        manager.setLibraryFolder("");
        manager.setUserDefaults(nullptr);
    }
    TemplateLibraryOfItsOwn(const TemplateLibraryOfItsOwn&) = delete;
    TemplateLibraryOfItsOwn& operator=(const TemplateLibraryOfItsOwn&) = delete;

    platform::UserDefaults& defaults() { return *m_defaults; }

private:
    std::unique_ptr<platform::UserDefaults> m_defaults;
};

} // namespace templatetest
