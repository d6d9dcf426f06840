/*
 * Gives a preset its document by reading a file on first demand, and drives the preset's editors,
 * points and buttons from the table that presetTable() answers. The file is decoded into a working
 * document and a second, untouched copy, from which resetObjectsContainer() can restore the first.
 * A slot button travels from propertyEditDictionariesForPointOfInterest() through
 * performSlotAction() to a chooser, and the choice comes back through one of the didSelect
 * methods. Slots and editors name their objects by user name, and these are looked up in the
 * current document at each use. Without a table, the overrides fall back to the base class or do
 * nothing.
 */
#include "core/presets/configurable/MNBaseFileConfigurableObjectsContainerPreset.h"

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNImageObject.h"
#include "core/paths_text/MNPathClipartObject.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileSystem.h"

using FilePreset = MNBaseFileConfigurableObjectsContainerPreset;
using platform::Value;
using platform::ValueDictionary;

const platform::ClassInfo& FilePreset::classInfo()
{
    // Asking for the parent's class info here makes the parent register before this class,
    // whatever the order of the load-time registrations.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<FilePreset>("MNBaseFileConfigurableObjectsContainerPreset",
                                           MNBaseConfigurableObjectsContainerPreset::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseFileConfigurableObjectsContainerPreset)

// --- The file -------------------------------------------------------------------------------------

std::optional<std::string> FilePreset::documentFileNameForPreset() const
{
    // No table means no name, which createDocumentIfNecessary() takes as nothing to read.
    if (const auto* table = presetTable())
        return std::string(table->documentFileName);
    return std::nullopt;
}

std::string FilePreset::bundlePresetDocumentsFolder()
{
    return platform::FileSystem::appendingPathComponent(platform::Bundle::named("core")->bundlePath(),
                                                        kPresetDocumentsFolderName);
}

std::string FilePreset::documentPathForNameInFolder(const std::string& name, const std::string& folder)
{
    std::string path = platform::FileSystem::appendingPathComponent(folder, name);
    // Only the name is tested, so a dot in the folder's path has no effect: "Circle Clipart Logo"
    // becomes "Circle Clipart Logo.mondrel".
    if (platform::FileSystem::pathExtension(name).empty())
        path += std::string(".") + kDocumentFileExtension;
    return path;
}

void FilePreset::createDocumentIfNecessary()
{
    const auto name = documentFileNameForPreset();
    // These early returns come before the failure flag is set, so a preset that had no name or
    // folder at one request looks again at the next. Only an attempted read counts as the one try.
    if (currentDocument() || m_documentFileFailed || !name || name->empty())
        return;
    const std::string folder = presetDocumentsFolder();
    if (folder.empty() || !platform::FileSystem::isDirectory(folder))
        return;
    // Tried once: a preset without a document stays so, and its thumbnail requests and key
    // paths do not read (and log) the same broken file again.
    m_documentFileFailed = true;
    const std::string path = documentPathForNameInFolder(*name, folder);
    // Counted before the read, so files that fail to open or decode are included.
    s_documentFilesRead.fetch_add(1);
    // The size limit passed here is 64 << 20 = 67,108,864 bytes.
    const auto bytes = platform::FileSystem::readFile(path, kMaximumDocumentFileSize);
    if (!bytes) {
        HelperLog::systemLog("ERROR LOADING CONFIGURABLE PRESET " + *name);
        return;
    }
    // The reader of this thread, with the version check of every document read; a file read
    // only part-way is no preset.
    const auto read = MNDocument::readDocumentWithData(*bytes);
    // The cast gives null when the decoded root is some other kind of object, and `read` itself
    // may hold a null pointer; both end in the rejection below.
    auto document = read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
    if (!document || document->isDamaged() || document->objectsContainers().empty()) {
        // Teardown goes through `read` and not `document`, because a decoded root that is not an
        // MNDocument leaves `document` null but still has to be torn down.
        if (read && *read)
            (*read)->teardown();
        return;
    }
    m_documentFileFailed = false;
    // The copy is taken before the document is installed and before the hook runs, so nothing a
    // subclass or editor changes can reach it.
    m_originalDocumentFromFile = platform::copyAs<MNDocument>(document);
    setDocument(std::move(document));
    // Runs last because overrides read from the installed document, as the circle logo does to
    // pick up its text.
    objectsContainerHasBeenLoadedFromFile();
}

void FilePreset::resetObjectsContainer()
{
    // If no file was read there is nothing to restore, and the current document stays in place.
    if (!m_originalDocumentFromFile)
        return;
    if (auto previous = takeDocument())
        previous->teardown();
    // Installs a copy, never the kept original, so that a later reset still finds it untouched.
    // The load hook is not called here, so fields a subclass filled at load keep their present
    // values.
    setDocument(platform::copyAs<MNDocument>(m_originalDocumentFromFile));
}

// --- The table ------------------------------------------------------------------------------------

std::string FilePreset::categoryIdentifier() const
{
    const auto* table = presetTable();
    return table ? table->category.identifier : MNBaseConfigurableObjectsContainerPreset::categoryIdentifier();
}

std::string FilePreset::categoryName() const
{
    const auto* table = presetTable();
    // The table holds a localization key, not the words to show; the identifier above is returned
    // as it stands.
    return table ? localizedPresetString(table->category.nameKey) : MNBaseConfigurableObjectsContainerPreset::categoryName();
}

std::string FilePreset::subCategoryName() const
{
    const auto* table = presetTable();
    return table ? localizedPresetString(table->subCategoryNameKey) : MNBaseConfigurableObjectsContainerPreset::subCategoryName();
}

void FilePreset::addStandardEditors()
{
    MNBaseConfigurableObjectsContainerPreset::addStandardEditors();
    if (const auto* table = presetTable())
        for (const auto& editor : table->editors)
            addStandardEditorWithTypeForComplexKeyPathWithAnchorPointOnObject(editor.type,
                                                                              keyPathForObjectWithUserName(editor.userName),
                                                                              editor.anchor);
}

std::shared_ptr<MNBaseObject> FilePreset::objectOfSlot(const MNConfigurablePresetSlot& slot)
{
    return objectForComplexKeyPath(keyPathForObjectWithUserName(slot.userName));
}

FilePreset::PointOfInterestList FilePreset::pointsOfInterest()
{
    // Only slots with a point of their own add one here. The others put their button on a point
    // that already exists for the same object.
    PointOfInterestList points = MNBaseConfigurableObjectsContainerPreset::pointsOfInterest();
    if (const auto* table = presetTable())
        for (const auto& slot : table->slotEntries)
            if (slot.hasOwnPoint)
                points.push_back(PointOfInterest::pointOfInterestWithPointOnObjectWithAnchorPointOnObjectAndIdentifier(
                    objectOfSlot(slot), slot.ownPointAnchor, slot.userName));
    return points;
}

platform::ValueArray FilePreset::propertyEditDictionariesForPointOfInterest(const PointOfInterestPointer& point)
{
    platform::ValueArray descriptions = MNBaseConfigurableObjectsContainerPreset::propertyEditDictionariesForPointOfInterest(point);
    const auto* table = presetTable();
    if (!table || !point)
        return descriptions;
    // The first slot that belongs to the point supplies the button and ends the search, so a point
    // gets at most one slot button.
    for (const auto& slot : table->slotEntries) {
        bool belongs = false;
        // An own point carries the slot's user name as its identifier, as set in
        // pointsOfInterest(). For an editor point the identifier is compared with the object's
        // unique identifier, which needs the object to be found first.
        if (slot.hasOwnPoint) {
            belongs = point->identifier() == slot.userName;
        } else {
            const auto object = objectOfSlot(slot);
            belongs = object && object->uniqueIdentifier() == point->identifier();
        }
        if (!belongs)
            continue;
        const bool picture = slot.kind == MNConfigurablePresetSlot::Kind::Picture;
        namespace Keys = MNPropertyDescriptionKeys;
        // The target is this preset, so it must be owned by a shared_ptr. The action is sent by
        // name and has to match one registered in the class info of the concrete preset.
        descriptions.push_back(Value(ValueDictionary{
            {Keys::kPropertyEditorClassName, Value(MNPropertyEditorClassNames::kButtonValueEditor)},
            {Keys::kTarget, Value(shared_from_this())},
            {Keys::kAction, Value(slot.action)},
            {Keys::kTitle, Value(localizedPresetString(picture ? kSelectPictureButtonTitleKey : kSelectClipartButtonTitleKey))},
            {Keys::kIsFullSizeButton, Value(true)},
        }));
        break;
    }
    return descriptions;
}

void FilePreset::performSlotAction(std::size_t slotIndex)
{
    // The index is the slot's position in slotEntries, fixed when the action was registered, so
    // action names and indices must come from the same table. An index past the end is ignored.
    const auto* table = presetTable();
    if (!table || slotIndex >= table->slotEntries.size())
        return;
    const auto& slot = table->slotEntries[slotIndex];
    const auto object = objectOfSlot(slot);
    if (slot.kind == MNConfigurablePresetSlot::Kind::Picture)
        selectFileForObject(object);
    else
        selectClipartForObject(object);
}

void FilePreset::didSelectFileAtPathForObject(const std::string& path, const std::shared_ptr<MNBaseObject>& object)
{
    const auto* table = presetTable();
    if (!table || !object)
        return;
    // The choice comes back with an object and no slot index, so the slot is found by comparing
    // pointers. If the document was replaced while the chooser was open, the old object matches no
    // slot and nothing changes.
    for (const auto& slot : table->slotEntries) {
        if (slot.kind != MNConfigurablePresetSlot::Kind::Picture || objectOfSlot(slot) != object)
            continue;
        const auto image = std::dynamic_pointer_cast<MNImageObject>(objectOfSlot(slot));
        if (!image)
            return;
        // Any file may have been chosen: only a picture the decoders accept goes in.
        const platform::Image decoded = HVImageHelper::createImageRefFromFileRespectOrientationForcePreloadImage(path, false, true);
        // Checked before either object is touched, so a failed decode leaves both the picture and
        // its mirror as they were.
        if (decoded.isNull())
            return;
        if (slot.mirrorUserName)
            if (const auto mirror = std::dynamic_pointer_cast<MNImageObject>(
                    objectForComplexKeyPath(keyPathForObjectWithUserName(slot.mirrorUserName))))
                mirror->setImageRef(decoded);
        image->setImageRef(decoded);
        return;
    }
}

void FilePreset::didSelectClipartForObject(const platform::Path& clipartPath, const std::shared_ptr<MNBaseObject>& object)
{
    const auto* table = presetTable();
    if (!table || !object)
        return;
    for (const auto& slot : table->slotEntries) {
        if (slot.kind != MNConfigurablePresetSlot::Kind::Clipart || objectOfSlot(slot) != object)
            continue;
        // A slot object of another type is skipped without returning, so the mirror below can
        // still receive the outline; the picture method returns in that case.
        if (const auto clipart = std::dynamic_pointer_cast<MNPathClipartObject>(objectOfSlot(slot)))
            clipart->setPathRef(clipartPath);
        if (slot.mirrorUserName)
            if (const auto mirror = std::dynamic_pointer_cast<MNPathClipartObject>(
                    objectForComplexKeyPath(keyPathForObjectWithUserName(slot.mirrorUserName))))
                mirror->setPathRef(clipartPath);
        return;
    }
}

std::vector<std::string> FilePreset::problemsOfDocumentForTable()
{
    std::vector<std::string> problems;
    const auto* table = presetTable();
    if (!table)
        return problems;
    // Reported alone, since without a document every lookup below would add a problem with the
    // same cause.
    if (!document())
        return {std::string("no document \"") + table->documentFileName + "\""};
    for (const auto& editor : table->editors) {
        const auto object = objectForComplexKeyPath(keyPathForObjectWithUserName(editor.userName));
        if (!object) {
            problems.push_back(std::string("no object \"") + editor.userName + "\"");
            continue;
        }
        // The type check needs a real object, hence the `continue` above for a missing one.
        if (const auto problem = problemOfObjectForStandardEditorType(*object, editor.type))
            problems.push_back(std::string("\"") + editor.userName + "\" (editor type " + std::to_string(editor.type) +
                               "): " + *problem);
    }
    for (const auto& slot : table->slotEntries) {
        const auto object = objectOfSlot(slot);
        const bool picture = slot.kind == MNConfigurablePresetSlot::Kind::Picture;
        // Casting a null pointer gives null, so a missing object and one of the wrong type produce
        // the same message.
        const bool fits = picture ? bool(std::dynamic_pointer_cast<MNImageObject>(object))
                                  : bool(std::dynamic_pointer_cast<MNPathClipartObject>(object));
        if (!fits)
            problems.push_back(std::string("slot ") + slot.action + ": \"" + slot.userName + "\" is no " +
                               (picture ? "image object" : "path clipart object"));
        // A missing mirror is listed here although placing a choice merely skips it. With the
        // circle logo's table and no "SubClipart", the entry reads: slot selectClipart::
        // "SubClipart" is no path clipart object.
        if (slot.mirrorUserName) {
            const auto mirror = objectForComplexKeyPath(keyPathForObjectWithUserName(slot.mirrorUserName));
            const bool mirrorFits = picture ? bool(std::dynamic_pointer_cast<MNImageObject>(mirror))
                                            : bool(std::dynamic_pointer_cast<MNPathClipartObject>(mirror));
            if (!mirrorFits)
                problems.push_back(std::string("slot ") + slot.action + ": \"" + slot.mirrorUserName + "\" is no " +
                                   (picture ? "image object" : "path clipart object"));
        }
    }
    return problems;
}
