#pragma once

// Reads document files (and style presets) on any thread. Each thread has its own reader
// while a read is in progress, so objects being decoded can leave values for objects read
// later from the same file (the decoding store), and a document read inside the decoding of
// another (an embedded document) shares the outer read's reader and store.
//
// Class names of older files are mapped by the retired class table; a name that is neither
// registered nor in the table fails the whole read, except an export job or a generated
// pattern of a kind this build lacks, which reads as nothing in its place. A mapped class that is not registered in
// this build fails the read the same way: nothing is read into a placeholder that would lose
// its data on the next save.
//
// After decoding, the object tree of every canvas is checked: each object once, no cycles,
// nesting within the archive's depth limit. A read that breaks part-way (an exception from
// an object's decoding or post-processing) returns the root as far as it got only when the
// root was complete, marked damaged; so is a document an object of which could not read all
// of itself (an embedded document nested past the limit).

#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/KeyedUnarchiverDelegate.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNDocument;

namespace platform {
class Object;
}

class MNDocumentUnarchiver : public platform::KeyedUnarchiverDelegate,
                             public std::enable_shared_from_this<MNDocumentUnarchiver> {
public:
    // Documents embedded in documents are read nested on one thread; deeper nesting than this
    // fails the inner read.
    static constexpr std::int64_t kMaximumNestedReads = 16;

    static std::shared_ptr<MNDocumentUnarchiver> create();

    // The root: a document, a style preset, or none (a bare canvas comes wrapped in a document
    // of version 0).
    std::shared_ptr<platform::Object> unarchiveWithData(const platform::ValueData& bytes);
    platform::Result<std::shared_ptr<platform::Object>> unarchiveWithDataReportingError(const platform::ValueData& bytes);
    // A root list of canvas objects (the clipboard's form), read with this reader's class
    // table and tree check; nothing is post-processed.
    platform::Result<MNBaseObjectList> unarchiveObjectListWithData(const platform::ValueData& bytes);

    platform::ClassSubstitution classForUnknownClassName(platform::KeyedUnarchiver& unarchiver, const std::string& className,
                                                         const std::vector<std::string>& classChain) override;

    const std::optional<std::string>& lastReplacedClassNameDuringDecode() const { return m_lastReplacedClassNameDuringDecode; }
    const std::optional<platform::ValueDictionary>& informationStoreDictionary() const { return m_informationStoreDuringDecode; }
    std::int64_t usageCount() const { return m_usageCount; }

    // The class that reads a retired name today ("" for the null marker), or none.
    static std::optional<std::string> replacementClassNameForRetiredClassName(std::string_view className);

    // --- The reader of the current thread (none when no read is in progress here) ---
    static std::shared_ptr<MNDocumentUnarchiver> unarchiverForCurrentThreadIfAvailable();
    static std::optional<std::string> lastReplacedClassNameDuringDecodeOnCurentThread();
    // An object being decoded could not read all of itself: the document of the read in
    // progress (not of an outer read) comes out marked damaged.
    static void noteDamageOnCurrentThreadDuringDecode();
    static void storeInformationOnCurentThreadDuringDecodeForKey(const platform::Value& value, const std::string& key);
    static platform::Value informationStoredDuringDecodeOnCurentThreadForKey(const std::string& key);
    static void pushInfoOnCurentThreadDuringDecodeForKey(const platform::Value& value, const std::string& stackName);
    static void popInfoOnCurentThreadDuringDecodeForKey(const std::string& stackName);
    static std::optional<platform::ValueArray> stackInfoOnCurrentThreadDuringDecodeForKey(const std::string& stackName);

    // Each object of the forest once, no cycles, no deeper than the archive depth limit.
    static bool objectTreeIsSound(const MNBaseObjectList& roots, std::string* reason);
    // The documents held inside `document` (shown inline by its objects or drawn by their
    // filters, at any depth) each have a sound object tree, and none shown inline holds a
    // document it lies in, itself included: a file can say so with one reference back, and
    // every copy, preview and search of such a document would never end. (A filter may draw
    // copies of the design it lies in: those end at the nesting limit by design.) `reached` gets the documents held
    // inside that the check came to, so that a refused read can tear them down.
    static bool heldDocumentsAreSound(const std::shared_ptr<MNDocument>& document, std::string* reason,
                                      std::vector<std::shared_ptr<MNDocument>>* reached = nullptr);

    // Errors of the reader: kErrorDomain with these codes say the file is ours but damaged.
    static constexpr const char* kErrorDomain = "MNDocumentUnarchiver";
    static constexpr std::int64_t kObjectsNotATreeError = 5;
    static constexpr std::int64_t kDocumentHoldsItselfError = 8;

private:
    bool beginRead();
    void endRead();
    platform::Result<platform::Value> decodeRoot(const platform::ValueData& bytes, const std::vector<std::string>& classes);

    std::optional<std::string> m_lastReplacedClassNameDuringDecode;
    std::optional<platform::ValueDictionary> m_informationStoreDuringDecode;
    std::int64_t m_usageCount = 0;
    // One flag per read in progress, innermost last: whether it came across damage.
    std::vector<bool> m_damagedReads;
};
