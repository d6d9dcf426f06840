/*
 * Keeps the lists of template files in step with the folders on disk, and turns templates into
 * canvas objects and back. Each list request first rescans the folders, matches files to known
 * templates by path, adds new ones and tears down those whose file is gone. Saving and removing
 * work on the file first and then run that same rescan with notification, so the lists are not
 * edited by hand. Shipped templates take a separate route: they are cached per set behind a mutex,
 * and their files are copied into the predefined folders once per set, recorded by a flag in the
 * user defaults.
 */
#include "core/presets/MNObjectTemplatesManager.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/presets/MNObjectTemplate.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <set>

#include <sys/stat.h>

const char* const MNObjectTemplatesManager_TemplatesDidChangeNotificationName =
    "MNObjectTemplatesManager_TemplatesDidChangeNotificationName";

namespace {

using platform::FileSystem;

// The order here is the order in which sets are scanned and folders are compared. A further set
// would also need its branch in isTemplateType and in the folder lookups, which test the names
// separately.
const std::vector<std::string>& templateTypes()
{
    static const std::vector<std::string> types{MNObjectTemplatesManager::kObjectTemplates,
                                                MNObjectTemplatesManager::kFillAndBorderObjectTemplates};
    return types;
}

bool isTemplateType(const std::string& type)
{
    return type == MNObjectTemplatesManager::kObjectTemplates || type == MNObjectTemplatesManager::kFillAndBorderObjectTemplates;
}

// Full paths of the visible entries of a folder, sorted by file name; a folder that cannot be
// listed counts as empty.
std::vector<std::string> sortedVisibleEntries(const std::string& folder)
{
    std::vector<std::string> paths;
    if (folder.empty())
        return paths;
    auto names = FileSystem::visibleContentsOfDirectory(folder);
    if (!names)
        return paths;
    for (const auto& name : *names)
        paths.push_back(FileSystem::appendingPathComponent(folder, name));
    return paths;
}

// A folder whose name carries the template extension is refused, so it is neither listed nor
// opened as a document.
bool isTemplateFile(const std::string& path)
{
    return FileSystem::pathExtension(path) == MNObjectTemplatesManager::kTemplateFileExtension && !FileSystem::isDirectory(path);
}

// The same folder however it is written: resolved, without a trailing separator.
std::string canonicalFolder(const std::string& folder)
{
    std::string path = FileSystem::canonicalPath(folder);
    // Stops at one character so that the root "/" does not become an empty string; "/a/b//" ends
    // as "/a/b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// --- The shared manager and its places ---------------------------------------------------------

MNObjectTemplatesManager::MNObjectTemplatesManager()
{
    createDirectoriesIfNecessary();
}

// Allocated once and not deleted, so no destructor runs at program exit while other static objects
// may still use the manager. Initialising the local static is thread-safe; the lists themselves
// are not.
MNObjectTemplatesManager& MNObjectTemplatesManager::sharedObjectsTemplatesManager()
{
    static MNObjectTemplatesManager* const shared = new MNObjectTemplatesManager();
    return *shared;
}

// The four folder paths all start here, so one override moves all of them together.
std::string MNObjectTemplatesManager::libraryFolder() const
{
    if (!m_libraryFolder.empty())
        return m_libraryFolder;
    return FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName());
}

std::string MNObjectTemplatesManager::userObjectTemplatesDirectoryURL() const
{
    return FileSystem::appendingPathComponent(libraryFolder(), "Object Templates/My Object Templates");
}

std::string MNObjectTemplatesManager::predefinedObjectTemplatesDirectoryURL() const
{
    return FileSystem::appendingPathComponent(libraryFolder(), "Object Templates/Predefined Object Templates");
}

std::string MNObjectTemplatesManager::userFillAndBorderObjectTemplatesDirectoryURL() const
{
    return FileSystem::appendingPathComponent(libraryFolder(), "Fill And Border Object Templates/My Object Templates");
}

std::string MNObjectTemplatesManager::predefinedFillAndBorderObjectTemplatesDirectoryURL() const
{
    return FileSystem::appendingPathComponent(libraryFolder(), "Fill And Border Object Templates/Predefined Object Templates");
}

// The empty answer for an unknown type is what callers test: saving stops on it, and listing
// treats it as a folder without entries.
std::string MNObjectTemplatesManager::userFolderForType(const std::string& type) const
{
    if (type == kObjectTemplates)
        return userObjectTemplatesDirectoryURL();
    if (type == kFillAndBorderObjectTemplates)
        return userFillAndBorderObjectTemplatesDirectoryURL();
    return {};
}

std::string MNObjectTemplatesManager::predefinedFolderForType(const std::string& type) const
{
    if (type == kObjectTemplates)
        return predefinedObjectTemplatesDirectoryURL();
    if (type == kFillAndBorderObjectTemplates)
        return predefinedFillAndBorderObjectTemplatesDirectoryURL();
    return {};
}

void MNObjectTemplatesManager::createDirectoriesIfNecessary() const
{
    for (const std::string& folder : {userObjectTemplatesDirectoryURL(), predefinedObjectTemplatesDirectoryURL(),
                                      userFillAndBorderObjectTemplatesDirectoryURL(),
                                      predefinedFillAndBorderObjectTemplatesDirectoryURL()})
        (void)FileSystem::createDirectories(folder);
}

platform::UserDefaults& MNObjectTemplatesManager::userDefaults() const
{
    return m_userDefaults ? *m_userDefaults : platform::UserDefaults::standard();
}

// Only the path changes. Folders are not created here, and lists already built stay until the next
// refresh, which drops the templates whose paths no longer turn up.
void MNObjectTemplatesManager::setLibraryFolder(const std::string& folder)
{
    m_libraryFolder = folder;
}

void MNObjectTemplatesManager::setUserDefaults(platform::UserDefaults* defaults)
{
    m_userDefaults = defaults;
}

void MNObjectTemplatesManager::forgetTemplateLists()
{
    // The lists are moved out before any teardown, so the member is already empty while templates
    // go down, and the local keeps them alive until the loop ends. The clear() is needed because a
    // moved-from map has no guaranteed content.
    const auto lists = std::move(m_templateTypeToTemplates);
    m_templateTypeToTemplates.clear();
    for (const auto& [type, list] : lists)
        for (const auto& entry : list)
            entry->teardown();
}

// --- The shipped set ---------------------------------------------------------------------------

std::string MNObjectTemplatesManager::bundleFolderNameForType(const std::string& type)
{
    if (type == kObjectTemplates)
        return "PredefinedObjectTemplates";
    if (type == kFillAndBorderObjectTemplates)
        return "PredefinedFillAndBorderObjectTemplates";
    return {};
}

std::string MNObjectTemplatesManager::bundleFolderForType(const std::string& type) const
{
    {
        // The lock covers only the override lookup and is released before the bundle is searched.
        // An override wins even if its folder does not exist, in which case the set is simply
        // empty.
        std::lock_guard lock(m_bundledLock);
        if (auto it = m_bundledFolderOverrides.find(type); it != m_bundledFolderOverrides.end())
            return it->second;
    }
    auto bundle = platform::Bundle::named("core");
    const std::string name = bundleFolderNameForType(type);
    if (!bundle || name.empty())
        return {};
    return FileSystem::appendingPathComponent(bundle->bundlePath(), name);
}

void MNObjectTemplatesManager::setBundledTemplatesFolderForType(const std::string& type, const std::string& folder)
{
    std::lock_guard lock(m_bundledLock);
    if (folder.empty())
        m_bundledFolderOverrides.erase(type);
    else
        m_bundledFolderOverrides[type] = folder;
    // Drops the cached list so that the next request reads the new folder. Lists handed out
    // earlier are copies and keep their templates, which are not torn down here.
    m_bundledTemplates.erase(type);
}

// Read once and then cached: unlike the user and predefined lists, later changes in the folder are
// not noticed until setBundledTemplatesFolderForType clears the entry. Callers get a copy of the
// list but share the template objects.
MNObjectTemplatesManager::TemplateList MNObjectTemplatesManager::bundledObjectTemplatesForType(const std::string& type)
{
    if (!isTemplateType(type))
        return {};
    // Resolved before locking, because bundleFolderForType takes the same non-recursive mutex and
    // would deadlock if called below.
    const std::string folder = bundleFolderForType(type);
    std::lock_guard lock(m_bundledLock);
    if (auto it = m_bundledTemplates.find(type); it != m_bundledTemplates.end())
        return it->second;
    TemplateList templates;
    // Making a template only stores its path, so no document is read while the lock is held.
    for (const std::string& path : sortedVisibleEntries(folder))
        if (isTemplateFile(path))
            templates.push_back(MNObjectTemplate::create(path));
    m_bundledTemplates[type] = templates;
    return templates;
}

// Each set has its own flag, so one set can be filled while the other is skipped.
void MNObjectTemplatesManager::copyPredefinedObjectTemplatesIfNecessary()
{
    auto& defaults = userDefaults();
    for (const auto& [type, flag] : std::vector<std::pair<std::string, const char*>>{
             {kObjectTemplates, kDidCopyPredefinedObjectTemplatesFlag},
             {kFillAndBorderObjectTemplates, kDidCopyPredefinedFillAndBorderObjectTemplatesFlag}}) {
        if (defaults.boolForKey(flag))
            continue;
        const std::string source = bundleFolderForType(type);
        const std::string destination = predefinedFolderForType(type);
        (void)FileSystem::createDirectories(destination);
        // The paths found are relative to the source folder, which is why they are joined to it
        // again for the copy. A source that cannot be listed adds no files.
        if (auto subpaths = FileSystem::subpathsOfDirectory(source))
            for (const std::string& subpath : *subpaths) {
                if (FileSystem::pathExtension(subpath) != kTemplateFileExtension)
                    continue;
                // Files of sub-folders land side by side in the predefined folder.
                const std::string target = FileSystem::appendingPathComponent(destination, FileSystem::lastPathComponent(subpath));
                // Also settles equal names from different sub-folders: with "a/star.mondrel" and
                // "b/star.mondrel", whichever is listed first is copied and the other is skipped.
                if (FileSystem::fileExists(target))
                    continue;
                (void)FileSystem::copyRegularFileWithoutOverwriting(FileSystem::appendingPathComponent(source, subpath), target);
            }
        // Set after the pass over the set, so from then on the predefined folder belongs to the
        // user and later launches leave it alone.
        defaults.setBoolForKey(true, flag);
    }
}

// --- The lists ---------------------------------------------------------------------------------

void MNObjectTemplatesManager::updateTemplatesForChangedFilesAndSendChangeNotification(bool notify)
{
    bool changed = false;
    std::map<std::string, std::vector<std::string>> urlsByType;
    std::set<std::string> userURLs;
    for (const std::string& type : templateTypes()) {
        std::vector<std::string> urls = sortedVisibleEntries(userFolderForType(type));
        // The user paths are collected before the predefined ones are appended, as this is the
        // only record of which folder a path came from.
        userURLs.insert(urls.begin(), urls.end());
        const auto predefined = sortedVisibleEntries(predefinedFolderForType(type));
        urls.insert(urls.end(), predefined.begin(), predefined.end());
        urlsByType[type] = std::move(urls);
    }
    std::set<const MNObjectTemplate*> seen;
    for (const std::string& type : templateTypes()) {
        TemplateList& list = m_templateTypeToTemplates[type];
        for (const std::string& url : urlsByType[type]) {
            if (!isTemplateFile(url))
                continue;
            // Matching by path keeps the template object, and with it a document already read,
            // across refreshes. A renamed file therefore counts as one template dropped and
            // another added.
            auto known = templateForURL(url);
            if (!known) {
                known = MNObjectTemplate::create(url);
                // Decided once, when the template is made; later refreshes leave the flag as it
                // is.
                known->setIsUserTemplate(userURLs.count(url) != 0);
                // New templates go to the end of the list. With known user file "b" and predefined
                // file "p", a new user file "a" gives b, p, a; a fresh list would give a, b, p.
                list.push_back(known);
                changed = true;
            }
            // Raw pointers are enough as keys, since the lists hold every template seen until the
            // next pass is over.
            seen.insert(known.get());
        }
    }
    for (auto& [type, list] : m_templateTypeToTemplates) {
        TemplateList kept;
        for (const auto& entry : list) {
            if (seen.count(entry.get())) {
                kept.push_back(entry);
            } else {
                // The template is torn down as well as dropped, so a caller still holding it loses
                // the document it had read.
                entry->teardown();
                changed = true;
            }
        }
        list = std::move(kept);
    }
    if (notify && changed)
        platform::NotificationCenter::defaultCenter().post(MNObjectTemplatesManager_TemplatesDidChangeNotificationName);
}

MNObjectTemplatesManager::TemplateList MNObjectTemplatesManager::allObjectTemplatesForType(const std::string& type)
{
    if (!isTemplateType(type))
        return {};
    // Refreshes silently, so an observer that answers the change notification by asking for a list
    // does not set off another one. The type is checked first because the lookup below would
    // otherwise create an entry for an unknown name.
    updateTemplatesForChangedFilesAndSendChangeNotification(false);
    return m_templateTypeToTemplates[type];
}

// Filters the refreshed list by the flag set when each template was made, so the order within the
// list is kept. The predefined variant does the same with the test reversed.
MNObjectTemplatesManager::TemplateList MNObjectTemplatesManager::userObjectTemplatesForType(const std::string& type)
{
    TemplateList user;
    for (const auto& entry : allObjectTemplatesForType(type))
        if (entry->isUserTemplate())
            user.push_back(entry);
    return user;
}

MNObjectTemplatesManager::TemplateList MNObjectTemplatesManager::predefinedObjectTemplatesForType(const std::string& type)
{
    TemplateList predefined;
    for (const auto& entry : allObjectTemplatesForType(type))
        if (!entry->isUserTemplate())
            predefined.push_back(entry);
    return predefined;
}

// Compares path strings exactly, without resolving links or different spellings; paths have to be
// built from the folder functions, as the refresh and the saving code do.
std::shared_ptr<MNObjectTemplate> MNObjectTemplatesManager::templateForURL(const std::string& path) const
{
    for (const auto& [type, list] : m_templateTypeToTemplates)
        for (const auto& entry : list)
            if (entry->url() == path)
                return entry;
    return nullptr;
}

// --- Making, using and removing templates ------------------------------------------------------

std::shared_ptr<MNObjectTemplate> MNObjectTemplatesManager::createUserTemplateForDocumentForType(
    const std::shared_ptr<MNDocument>& document, const std::string& type)
{
    const std::string folder = userFolderForType(type);
    if (folder.empty() || !document)
        return nullptr;
    // Archived before anything is written, so a document that cannot be archived leaves no folder
    // or file behind.
    const auto data = MNDocument::archiveDocument(document);
    if (!data)
        return nullptr;
    (void)FileSystem::createDirectories(folder);
    // A fresh identifier as the name keeps one saved template from replacing another.
    const std::string path =
        FileSystem::appendingPathComponent(folder, platform::Identifiers::makeUUIDString() + "." + kTemplateFileExtension);
    if (!FileSystem::writeFile(path, *data, false))
        return nullptr;
    // The refresh finds the new file in the folder and makes its template; the lookup then fetches
    // it by the same path. Observers have been notified by the time the caller gets the result.
    updateTemplatesForChangedFiles();
    return templateForURL(path);
}

std::shared_ptr<MNObjectTemplate> MNObjectTemplatesManager::createUserTemplateForObjectsForType(const MNBaseObjectList& objects,
                                                                                              const std::string& type)
{
    if (!isTemplateType(type))
        return nullptr;
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    // Copies go onto the temporary canvas, so the caller's objects stay where they are. Null
    // entries and objects that cannot be copied are left out.
    for (const auto& object : MNObjectsContainer::rootObjectsOfObjects(objects))
        if (auto copy = object ? platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object)) : nullptr)
            canvas->addObject(copy);
    // Has to come after the objects are added, as their extent gives the canvas its size.
    canvas->sizeToFit();
    auto made = createUserTemplateForDocumentForType(document, type);
    // The saved template knows only its file and reads its own document from there, so the
    // temporary one can go whether or not saving worked.
    document->teardown();
    return made;
}

// Everything that can fail is settled before the undo group is opened: a missing canvas, an
// unreadable template or a design without objects returns early and leaves no group open and the
// canvas unchanged.
std::shared_ptr<MNBaseObject> MNObjectTemplatesManager::addTemplateToDocumentCanvasView(
    const std::shared_ptr<MNObjectTemplate>& objectTemplate, MNDocumentCanvasView& view)
{
    const auto target = view.activeObjectsContainer();
    if (!objectTemplate || !target)
        return nullptr;
    const auto source = objectTemplate->copyOfObjectsContainer();
    if (!source)
        return nullptr;
    MNBaseObjectList copies;
    // Each object is copied once more, out of the copied canvas, so that the objects to be added
    // do not belong to the container torn down just below.
    for (const auto& object : source->objects())
        if (auto copy = object ? platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object)) : nullptr)
            copies.push_back(copy);
    source->teardown();
    if (copies.empty())
        return nullptr;

    const auto undoManager = target->undoManager();
    static constexpr const char* kUndoLabel = "Add Object Template";
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager, kUndoLabel);
    std::shared_ptr<MNBaseObject> added;
    // Several objects are grouped so that the scaling and centring below act on one object and
    // keep their positions relative to each other.
    if (copies.size() > 1) {
        auto group = MNGroupObject::create(target);
        group->setSubObjects(copies);
        target->addNewlyCreatedObjectWithDocumentCanvasView(group, &view);
        added = group;
    } else {
        target->addObject(copies.front());
        added = copies.front();
    }
    // Fit into 90 % of the canvas (never enlarged), then centre on it.
    const platform::Size canvas = target->size();
    platform::Rect rect = added->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Starts at 1 and can only shrink. On a 1000 by 500 canvas the limits are about 900 and 450: a
    // 1000 by 1000 design gets 0.9 from its width, its height would still be 900, so the second
    // test lowers the factor to 0.45.
    float factor = 1;
    if (rect.size.width > kFitShareOfCanvas * canvas.width)
        factor = float(kFitShareOfCanvas * canvas.width / rect.size.width);
    if (rect.size.height * factor > kFitShareOfCanvas * canvas.height)
        factor = float(kFitShareOfCanvas * canvas.height / rect.size.height);
    if (factor != 1)
        added->transformUsingAffineTransform(platform::transformMakeScale(factor, factor));
    // Measured again because scaling moves the origin as well as changing the size. A 450 by 450
    // result at (20, 10) on a 1000 by 500 canvas is moved by (1000 - 450) / 2 - 20 = 255 and (500
    // - 450) / 2 - 10 = 15.
    rect = added->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    added->transformUsingAffineTransform(platform::transformMakeTranslation((canvas.width - rect.size.width) / 2 - rect.origin.x,
                                                                            (canvas.height - rect.size.height) / 2 - rect.origin.y));
    // The step is named while its group is still open; adding, scaling and centring all lie inside
    // it, so one undo takes back all three.
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undoManager, kUndoLabel);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kUndoLabel);
    return added;
}

// Guards deletion: the path must end in a real entry name, be a regular file or a link, and have
// one of the four folders as its direct parent. A file in a sub-folder of a template folder is
// refused, since its parent is then the sub-folder.
bool MNObjectTemplatesManager::isRemovableTemplateFile(const std::string& path) const
{
    if (path.empty())
        return false;
    const std::string name = FileSystem::lastPathComponent(path);
    if (name.empty() || name == "." || name == "..")
        return false;
    struct stat info {};
    // The entry itself, not what a link points at: removing a link removes only the link.
    if (::lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
        return false;
    // Only the folder part is resolved. Resolving the whole path would follow a link to its target
    // and judge the target's folder instead of the one the link lies in.
    const std::string parent = canonicalFolder(FileSystem::deletingLastPathComponent(path));
    for (const std::string& type : templateTypes())
        for (const std::string& folder : {userFolderForType(type), predefinedFolderForType(type)})
            if (FileSystem::isDirectory(folder) && canonicalFolder(folder) == parent)
                return true;
    return false;
}

// The list is not changed directly: once the file is gone, the refresh no longer meets its path,
// drops the template and tears it down. If the file was refused or could not be deleted, its
// template stays listed as long as the file is found.
void MNObjectTemplatesManager::removeTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate)
{
    if (!objectTemplate)
        return;
    if (isRemovableTemplateFile(objectTemplate->url()))
        (void)FileSystem::removeItem(objectTemplate->url());
    updateTemplatesForChangedFiles();
}
