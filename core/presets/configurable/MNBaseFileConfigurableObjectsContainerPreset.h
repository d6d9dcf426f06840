#pragma once

// The superclass of every shipped preset: its document is a file of the core framework's folder
// "ConfigurableObjectsContainerPresets", read the first time the document is asked for (with the
// document reader's version check; a damaged read is no document). An untouched copy is kept, so
// the document can be put back as it came from the file.
//
// A member that answers a table (MNConfigurablePresetTable.h) from presetTable() is complete with
// it: category, document name, editors in order, and its picture and clipart slots with their
// points, buttons and actions. Register such a class with MN_DEFINE_TABLE_CONFIGURABLE_PRESET
// (MNConfigurablePresetClassRegistration.h).
//
// Failure: a missing folder or name, an unreadable file or bytes that do not decode leave the
// preset without a document, and the file is not tried again by the same preset; only an
// unreadable file writes "ERROR LOADING CONFIGURABLE PRESET <name>" to the system log.

#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "core/presets/configurable/MNConfigurablePresetTable.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MNBaseFileConfigurableObjectsContainerPreset : public MNBaseConfigurableObjectsContainerPreset {
public:
    static constexpr const char* kPresetDocumentsFolderName = "ConfigurableObjectsContainerPresets";
    static constexpr const char* kDocumentFileExtension = "mondrel";
    // Shipped documents are small; anything far beyond is not a preset document.
    static constexpr std::size_t kMaximumDocumentFileSize = 64u << 20;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The file's name without extension (the table's), or none.
    virtual std::optional<std::string> documentFileNameForPreset() const;
    // Called once, right after the document was read, before anything changes it.
    virtual void objectsContainerHasBeenLoadedFromFile() {}
    // Puts a fresh copy of the untouched document in place of the current one; registers
    // nothing again.
    void resetObjectsContainer();
    const std::shared_ptr<MNDocument>& originalDocumentFromFile() const { return m_originalDocumentFromFile; }
    // The folder the documents are read from: the core framework's.
    static std::string bundlePresetDocumentsFolder();
    // The path a document name is read from in the folder: ".mondrel" added to a name without
    // extension.
    static std::string documentPathForNameInFolder(const std::string& name, const std::string& folder);

    // How many document files presets of this process have read (listing presets reads none).
    static std::int64_t numberOfDocumentFilesRead() { return s_documentFilesRead.load(); }

    // --- The table (none: the base class's behaviour)
    virtual const MNConfigurablePresetTable* presetTable() const { return nullptr; }
    std::string categoryIdentifier() const override;
    std::string categoryName() const override;
    std::string subCategoryName() const override;
    PointOfInterestList pointsOfInterest() override;
    platform::ValueArray propertyEditDictionariesForPointOfInterest(const PointOfInterestPointer& point) override;
    // The action of the table's slot: its object, resolved afresh, goes to the file panel
    // (pictures) or the delegate's clipart chooser (cliparts).
    void performSlotAction(std::size_t slotIndex);
    // The object of a slot, resolved afresh (slot objects are never cached).
    std::shared_ptr<MNBaseObject> objectOfSlot(const MNConfigurablePresetSlot& slot);
    // A picture for the first picture slot whose object this is (decoded without applying the
    // orientation, read whole first); a file that gives no image changes nothing. The document is
    // not regenerated: later regenerations leave the picture in place.
    void didSelectFileAtPathForObject(const std::string& path, const std::shared_ptr<MNBaseObject>& object) override;
    // The outline for the first clipart slot whose object this is.
    void didSelectClipartForObject(const platform::Path& clipartPath, const std::shared_ptr<MNBaseObject>& object) override;

    // What the document lacks for the table: an object a key path names that is missing, an
    // object that cannot carry its editor (no text, no such filter), a slot object of the wrong
    // kind. Empty when the document serves every editor and slot (builds the document).
    std::vector<std::string> problemsOfDocumentForTable();

protected:
    void createDocumentIfNecessary() override;
    // The base's editors, then the table's in order.
    void addStandardEditors() override;
    // Where the documents lie; tests answer a folder of their own.
    virtual std::string presetDocumentsFolder() const { return bundlePresetDocumentsFolder(); }

private:
    std::shared_ptr<MNDocument> m_originalDocumentFromFile;
    bool m_documentFileFailed = false;
    inline static std::atomic<std::int64_t> s_documentFilesRead{0};
};

// A preset class that is its table (defined with MN_DEFINE_TABLE_CONFIGURABLE_PRESET).
#define MN_DECLARE_TABLE_CONFIGURABLE_PRESET(ClassName)                                                          \
    class ClassName final : public MNBaseFileConfigurableObjectsContainerPreset {                                \
    public:                                                                                                      \
        static const platform::ClassInfo& classInfo();                                                           \
        const platform::ClassInfo& objectClass() const override { return classInfo(); }                          \
        static const MNConfigurablePresetTable& table();                                                         \
        const MNConfigurablePresetTable* presetTable() const override { return &table(); }                       \
    };
