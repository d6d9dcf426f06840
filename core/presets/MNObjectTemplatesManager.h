#pragma once

// The object templates library: small document files holding ready-made designs, in two sets,
// "ObjectTemplates" (dropped on a canvas) and "FillAndBorderObjectTemplates" (the designs the
// embedded-document fill and border scatter). Each set has two folders in the application's
// support folder: a user folder the user saves new templates to, and a predefined folder filled
// once from the core bundle at the first launch (a predefined file the user deletes stays gone).
//
//   <application support>/Object Templates/My Object Templates/
//   <application support>/Object Templates/Predefined Object Templates/
//   <application support>/Fill And Border Object Templates/My Object Templates/
//   <application support>/Fill And Border Object Templates/Predefined Object Templates/
//
// The shared manager keeps one list per set, refreshed from the folders when asked: user
// templates first, then predefined ones, each part sorted by file name for the templates a
// refresh finds; templates already known keep their place and object. A refresh that adds or
// drops templates posts MNObjectTemplatesManager_TemplatesDidChangeNotificationName when asked.
//
// The shipped set itself (the bundle folder, read directly) is what new embedded-document
// filters take their default design from: it is the same on every machine and needs no copy.
//
// Template files are outside input: a file that does not read shows no design and adds nothing
// (MNObjectTemplate), and removal deletes only a file that lies in one of the four folders.
//
// Threads: the set lists and user templates are the main thread's. The shipped set is guarded,
// as filters may be made on workers.

#include "core/modelbase/MNObjectCollections.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

class MNBaseObject;
class MNDocument;
class MNDocumentCanvasView;
class MNObjectTemplate;

extern const char* const MNObjectTemplatesManager_TemplatesDidChangeNotificationName;

class MNObjectTemplatesManager {
public:
    using TemplateList = std::vector<std::shared_ptr<MNObjectTemplate>>;

    static constexpr const char* kObjectTemplates = "ObjectTemplates";
    static constexpr const char* kFillAndBorderObjectTemplates = "FillAndBorderObjectTemplates";
    static constexpr const char* kTemplateFileExtension = "mondrel";
    static constexpr const char* kDidCopyPredefinedObjectTemplatesFlag =
        "MNObjectTemplatesManager_DidCopyPredefinedObjectTemplatesFlag";
    static constexpr const char* kDidCopyPredefinedFillAndBorderObjectTemplatesFlag =
        "MNObjectTemplatesManager_DidCopyPredefinedFillAndBorderObjectTemplatesFlag";
    // A dropped template is scaled down to fit this share of the canvas in both directions.
    static constexpr float kFitShareOfCanvas = 0.9f;

    // Made on first use; making it creates the four folders.
    static MNObjectTemplatesManager& sharedObjectsTemplatesManager();

    // --- Folders
    std::string userObjectTemplatesDirectoryURL() const;
    std::string predefinedObjectTemplatesDirectoryURL() const;
    std::string userFillAndBorderObjectTemplatesDirectoryURL() const;
    std::string predefinedFillAndBorderObjectTemplatesDirectoryURL() const;
    // The user and predefined folder of a set; empty for any other type.
    std::string userFolderForType(const std::string& type) const;
    std::string predefinedFolderForType(const std::string& type) const;
    // Creates the four folders (user objects, predefined objects, user fill-and-border,
    // predefined fill-and-border) with their parents; errors are ignored.
    void createDirectoriesIfNecessary() const;
    // At start-up: for each set whose copy flag is not set, copies every "mondrel" file below
    // the bundle folder (at any depth) that its predefined folder lacks, then sets the flag.
    // Never overwrites; failed copies are ignored.
    void copyPredefinedObjectTemplatesIfNecessary();

    // --- The lists. Each refreshes without notification first; none for a type that is not
    // a set (and no list is made for it).
    TemplateList allObjectTemplatesForType(const std::string& type);
    TemplateList userObjectTemplatesForType(const std::string& type);
    TemplateList predefinedObjectTemplatesForType(const std::string& type);
    void updateTemplatesForChangedFiles() { updateTemplatesForChangedFilesAndSendChangeNotification(true); }
    void updateTemplatesForChangedFilesAndSendChangeNotification(bool notify);
    // The template of any set with this file, or none (no refresh).
    std::shared_ptr<MNObjectTemplate> templateForURL(const std::string& path) const;

    // --- Making, using and removing templates
    // Writes the document into the set's user folder as "<new identifier>.mondrel", refreshes
    // with notification and answers the new template; none for another type or a failed write.
    std::shared_ptr<MNObjectTemplate> createUserTemplateForDocumentForType(const std::shared_ptr<MNDocument>& document,
                                                                         const std::string& type);
    // A new document whose only canvas holds copies of the objects (sub-objects of groups in the
    // list left out, as their groups bring them), fitted to them, saved as above.
    std::shared_ptr<MNObjectTemplate> createUserTemplateForObjectsForType(const MNBaseObjectList& objects,
                                                                        const std::string& type);
    // Copies of the template's objects on the view's active canvas: one object as itself,
    // several as one new group; scaled down to fit 90 % of the canvas and centred on it; one
    // undo step. Answers the added object, none for a template without objects.
    std::shared_ptr<MNBaseObject> addTemplateToDocumentCanvasView(const std::shared_ptr<MNObjectTemplate>& objectTemplate,
                                                                 MNDocumentCanvasView& view);
    // Deletes the template's file when it lies directly in one of the four folders (links
    // resolved; never a folder), then refreshes with notification.
    void removeTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate);
    // Whether `path` names an entry directly inside one of the four folders (links in the folder
    // part resolved) that is a file or a link, not a folder.
    bool isRemovableTemplateFile(const std::string& path) const;

    // --- The shipped set, read straight from the bundle folder and sorted by file name; none
    // for another type.
    TemplateList bundledObjectTemplatesForType(const std::string& type);
    // "PredefinedObjectTemplates", "PredefinedFillAndBorderObjectTemplates"; empty otherwise.
    static std::string bundleFolderNameForType(const std::string& type);
    std::string bundleFolderForType(const std::string& type) const;

    // --- Where things are, for tests and the tools that write templates. An empty value goes
    // back to the normal place.
    // The shipped set of a type read from another folder.
    void setBundledTemplatesFolderForType(const std::string& type, const std::string& folder);
    // The four folders under another folder than the application's support folder.
    void setLibraryFolder(const std::string& folder);
    // The copy flags in another store than the standard user defaults (not owned; null: standard).
    void setUserDefaults(platform::UserDefaults* defaults);
    // Forgets the lists (not the shipped sets), tearing their templates down.
    void forgetTemplateLists();

private:
    MNObjectTemplatesManager();
    platform::UserDefaults& userDefaults() const;
    std::string libraryFolder() const;

    std::map<std::string, TemplateList> m_templateTypeToTemplates;
    std::string m_libraryFolder;
    platform::UserDefaults* m_userDefaults = nullptr;

    mutable std::mutex m_bundledLock;
    std::map<std::string, TemplateList> m_bundledTemplates;
    std::map<std::string, std::string> m_bundledFolderOverrides;
};
