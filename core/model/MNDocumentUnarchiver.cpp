#include "core/model/MNDocumentUnarchiver.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNDocumentFileRoot.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLogging.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr const char* kErrorDomain = MNDocumentUnarchiver::kErrorDomain;

// A set of objects by address in open addressing. The tree check fills three of these with
// every object of the document; node-based sets allocated and chased a node per object.
class ObjectAddressSet {
public:
    // Answers whether the object was new.
    bool insert(const MNBaseObject* object)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        std::size_t i = slotFor(object);
        if (m_slots[i] == object)
            return false;
        m_slots[i] = object;
        ++m_count;
        return true;
    }
    bool contains(const MNBaseObject* object) const { return !m_slots.empty() && m_slots[slotFor(object)] == object; }
    std::size_t size() const { return m_count; }

private:
    std::size_t slotFor(const MNBaseObject* object) const
    {
        auto v = reinterpret_cast<std::uintptr_t>(object);
        v ^= v >> 29;
        v *= 0xBF58476D1CE4E5B9ull;
        std::size_t i = static_cast<std::size_t>(v ^ (v >> 32)) & (m_slots.size() - 1);
        while (m_slots[i] && m_slots[i] != object)
            i = (i + 1) & (m_slots.size() - 1);
        return i;
    }
    void grow()
    {
        std::vector<const MNBaseObject*> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(64, old.size() * 2), nullptr);
        for (const MNBaseObject* object : old)
            if (object)
                m_slots[slotFor(object)] = object;
    }
    std::vector<const MNBaseObject*> m_slots;
    std::size_t m_count = 0;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<std::thread::id, std::shared_ptr<MNDocumentUnarchiver>> readers;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Old class name -> the class that reads it now; "" reads the object as the null marker.
constexpr std::pair<const char*, const char*> kRetiredClasses[] = {
    {"MNFilterPreset", "MNStylePreset"},
    {"MNCombineObject", "MNGroupObject"},
    {"MNStrokedPathObject", "MNPathObject"},
    {"MNMoveToPathElement", "MNPathObjectPathElement"},
    {"MNLineToPathElement", "MNPathObjectPathElement"},
    {"MNCurveToPathElement", "MNPathObjectPathElement"},
    {"MNQuadCurveToPathElement", "MNPathObjectPathElement"},
    {"MNBlurMaskFilter", ""},
    {"MNFlipFilter", ""},
    {"MNZoomBlurFilter", "MNDistortZoomBlurFilter"},
    {"MNBevelFilter", "MNInnerBevelFilter"},
    {"MNDottedMaskFilter", "MNRegularHolesPathGeneratorFilter"},
    {"MNRectsMaskFilter", "MNRegularRectHolesPathGeneratorFilter"},
    {"MNScanlineMaskFilter", "MNScanlinePathGeneratorFilter"},
    {"MNBarrelDistorter", "MNBarrelPathDistorterFilter"},
    {"MNBridgeDistorter", "MNBridgePathDistorterFilter"},
    {"MNCircleDistorter", "MNCirclePathDistorterFilter"},
    {"MNDiamondDistorter", "MNDiamondPathDistorterFilter"},
    {"MNEdgePinchDistorter", "MNEdgePinchPathDistorterFilter"},
    {"MNOffsetDistorter", "MNOffsetPathDistorterFilter"},
    {"MNPinchDistorter", "MNPinchPathDistorterFilter"},
    {"MNRoofDistorter", "MNRoofPathDistorterFilter"},
    {"MNSheerDistorter", "MNSheerPathDistorterFilter"},
    {"MNSideBarrelDistorter", "MNSideBarrelPathDistorterFilter"},
    {"MNWaveDistorter", "MNWavePathDistorterFilter"},
    {"MNInvertedRoofDistorter", ""},
};

std::string stackKey(const std::string& name)
{
    return "STACK_" + name;
}

void logError(const platform::Error& error)
{
    MNLogging::logFromObjectTypeMessage("MNDocumentUnarchiver", 1, error.description());
}

platform::Error makeError(std::int64_t code, std::string text)
{
    return platform::Error{kErrorDomain, code, std::move(text), ""};
}

// A group's own list, read in place: the tree check runs over every object of the document,
// and a copy of each list cost an allocation and a count change per object. Groups are told
// apart by asking, not by a cast, which climbed all of a shape's classes to answer no.
const MNBaseObjectList& subObjectsOf(const MNBaseObject* object)
{
    static const MNBaseObjectList none;
    if (const MNGroupObject* group = object->asGroupObject())
        return group->subObjects();
    return none;
}

} // namespace

std::shared_ptr<MNDocumentUnarchiver> MNDocumentUnarchiver::create()
{
    return std::make_shared<MNDocumentUnarchiver>();
}

std::optional<std::string> MNDocumentUnarchiver::replacementClassNameForRetiredClassName(std::string_view className)
{
    for (const auto& [retired, current] : kRetiredClasses)
        if (className == retired)
            return std::string(current);
    return std::nullopt;
}

platform::ClassSubstitution MNDocumentUnarchiver::classForUnknownClassName(platform::KeyedUnarchiver&, const std::string& className,
                                                                           const std::vector<std::string>& classChain)
{
    m_lastReplacedClassNameDuringDecode = className;
    const auto replacement = replacementClassNameForRetiredClassName(className);
    // An export job of a format this build does not have (a newer build's file) reads as
    // nothing: the job container leaves it out and the document still opens. Only the null
    // marker is made, so the untrusted class chain cannot steer anything else.
    if (!replacement && std::find(classChain.begin(), classChain.end(), "MNBaseExportControllerJob") != classChain.end())
        return platform::ClassSubstitution::nullMarker();
    // So does a generated pattern of a kind this build lacks: its fill paints nothing.
    if (!replacement && std::find(classChain.begin(), classChain.end(), "MNBaseGeneratedPattern") != classChain.end())
        return platform::ClassSubstitution::nullMarker();
    if (!replacement)
        return platform::ClassSubstitution::none();
    if (replacement->empty())
        return platform::ClassSubstitution::nullMarker();
    // Only registered classes read documents; a replacement this build lacks fails the read.
    if (const platform::ClassInfo* cls = platform::ClassRegistry::shared().classNamed(*replacement))
        return platform::ClassSubstitution::with(*cls);
    return platform::ClassSubstitution::none();
}

// --- Reads ---

bool MNDocumentUnarchiver::beginRead()
{
    if (m_usageCount >= kMaximumNestedReads)
        return false;
    if (m_usageCount == 0) {
        {
            auto& r = registry();
            std::lock_guard guard(r.lock);
            r.readers[std::this_thread::get_id()] = shared_from_this();
        }
        m_informationStoreDuringDecode = platform::ValueDictionary();
    }
    ++m_usageCount;
    m_damagedReads.push_back(false);
    return true;
}

void MNDocumentUnarchiver::endRead()
{
    if (!m_damagedReads.empty())
        m_damagedReads.pop_back();
    if (m_usageCount == 1) {
        m_informationStoreDuringDecode.reset();
        auto& r = registry();
        std::shared_ptr<MNDocumentUnarchiver> keep; // released after the lock
        std::lock_guard guard(r.lock);
        auto it = r.readers.find(std::this_thread::get_id());
        if (it != r.readers.end() && it->second.get() == this) {
            keep = std::move(it->second);
            r.readers.erase(it);
        }
    }
    --m_usageCount;
}

platform::Result<platform::Value> MNDocumentUnarchiver::decodeRoot(const platform::ValueData& bytes,
                                                                   const std::vector<std::string>& classes)
{
    platform::KeyedUnarchiver unarchiver(bytes);
    unarchiver.setDelegate(weak_from_this());
    unarchiver.setRequiresSecureCoding(true);
    return unarchiver.decodeTopLevelObjectOfClasses(classes, platform::kArchiveRootKey);
}

platform::Result<std::shared_ptr<platform::Object>> MNDocumentUnarchiver::unarchiveWithDataReportingError(const platform::ValueData& bytes)
{
    if (!beginRead()) {
        auto error = makeError(2, "Documents are nested too deeply");
        logError(error);
        return error;
    }
    struct EndRead {
        MNDocumentUnarchiver* reader;
        ~EndRead() { reader->endRead(); }
    } endRead{this};

    std::shared_ptr<platform::Object> root;
    try {
        auto decoded = decodeRoot(bytes, {"MNStylePreset", MNDocument::classInfo().name(),
                                          MNObjectsContainer::classInfo().name()});
        if (!decoded) {
            logError(decoded.error());
            return decoded.error();
        }
        root = decoded->asObject();
    } catch (const std::exception& exception) {
        auto error = makeError(3, std::string("The document could not be read: ") + exception.what());
        logError(error);
        return error;
    }
    if (!root) {
        auto error = makeError(4, "The document is empty");
        logError(error);
        return error;
    }

    std::shared_ptr<MNDocument> document = std::dynamic_pointer_cast<MNDocument>(root);
    if (!document)
        if (auto container = std::dynamic_pointer_cast<MNObjectsContainer>(root)) {
            document = MNDocument::configuredDocumentWithObjectsContainer(container);
            document->setDocumentVersion(0);
            root = document;
        }

    if (document) {
        MNBaseObjectList roots;
        for (const auto& container : document->objectsContainers())
            roots.insert(roots.end(), container->objects().begin(), container->objects().end());
        std::string reason;
        if (!objectTreeIsSound(roots, &reason)) {
            document->teardown();
            auto error = makeError(kObjectsNotATreeError, "The document's objects do not form a tree: " + reason);
            logError(error);
            return error;
        }
        std::vector<std::shared_ptr<MNDocument>> held;
        if (!heldDocumentsAreSound(document, &reason, &held)) {
            document->teardown();
            for (const auto& inner : held)
                inner->teardown();
            auto error = makeError(reason.empty() ? kDocumentHoldsItselfError : kObjectsNotATreeError,
                                   reason.empty() ? "The document shows itself inside an embedded document"
                                                  : "The objects of an embedded document do not form a tree: " + reason);
            logError(error);
            return error;
        }
    }

    try {
        if (document) {
            for (const auto& container : MNDocument::ObjectsContainerList(document->objectsContainers()))
                container->postProcessAfterLoadingFromFile();
        } else if (auto other = std::dynamic_pointer_cast<MNDocumentFileRoot>(root)) {
            other->postProcessAfterLoadingFromFile();
        }
    } catch (const std::exception& exception) {
        // The root is complete; what it holds may not be. The caller gets it, marked.
        logError(makeError(6, std::string("Post-processing the document failed: ") + exception.what()));
        if (document)
            document->setIsDamaged(true);
    }
    // An object left part of itself unread: saving this over its file would lose that part.
    if (document && !m_damagedReads.empty() && m_damagedReads.back())
        document->setIsDamaged(true);
    return root;
}

std::shared_ptr<platform::Object> MNDocumentUnarchiver::unarchiveWithData(const platform::ValueData& bytes)
{
    auto result = unarchiveWithDataReportingError(bytes);
    return result ? *result : nullptr;
}

platform::Result<MNBaseObjectList> MNDocumentUnarchiver::unarchiveObjectListWithData(const platform::ValueData& bytes)
{
    if (!beginRead())
        return makeError(2, "Archives are nested too deeply");
    struct EndRead {
        MNDocumentUnarchiver* reader;
        ~EndRead() { reader->endRead(); }
    } endRead{this};

    MNBaseObjectList objects;
    try {
        auto decoded = decodeRoot(bytes, {platform::ArchiveClass::Array, MNBaseObject::classInfo().name()});
        if (!decoded)
            return decoded.error();
        const platform::ValueArray* list = decoded->asArray();
        if (!list)
            return makeError(7, "The archive holds no list of objects");
        std::unordered_set<MNBaseObject*> seen;
        for (const auto& element : *list)
            if (auto object = element.objectAs<MNBaseObject>())
                if (seen.insert(object.get()).second)
                    objects.push_back(std::move(object));
    } catch (const std::exception& exception) {
        return makeError(3, std::string("The objects could not be read: ") + exception.what());
    }
    std::string reason;
    if (!objectTreeIsSound(objects, &reason)) {
        for (const auto& object : objects)
            object->teardown();
        return makeError(5, "The objects do not form a tree: " + reason);
    }
    return objects;
}

// --- Tree check ---

bool MNDocumentUnarchiver::objectTreeIsSound(const MNBaseObjectList& roots, std::string* reason)
{
    const auto fail = [&](const char* text) {
        if (reason)
            *reason = text;
        return false;
    };
    // Everything reachable, and which objects some group lists (roots listed by a group as
    // well are an older layout that post-processing folds into the group).
    ObjectAddressSet reachable;
    ObjectAddressSet listedByGroups;
    // The roots and their groups keep every object alive while this runs, and nothing changes
    // them meanwhile, so the walks go by address.
    std::vector<const MNBaseObject*> pending;
    pending.reserve(roots.size());
    for (const auto& root : roots)
        pending.push_back(root.get());
    while (!pending.empty()) {
        const MNBaseObject* object = pending.back();
        pending.pop_back();
        if (!object || !reachable.insert(object))
            continue;
        for (const auto& sub : subObjectsOf(object)) {
            if (!sub)
                return fail("a group lists an empty entry");
            listedByGroups.insert(sub.get());
            pending.push_back(sub.get());
        }
    }

    ObjectAddressSet placed;
    std::vector<std::pair<const MNBaseObject*, std::size_t>> walk;
    for (const auto& root : roots)
        if (root && !listedByGroups.contains(root.get()))
            walk.emplace_back(root.get(), 1);
    while (!walk.empty()) {
        const auto [object, depth] = walk.back();
        walk.pop_back();
        if (depth > platform::KeyedUnarchiver::kMaximumDepth)
            return fail("groups are nested too deeply");
        if (!placed.insert(object))
            return fail("an object is listed twice");
        for (const auto& sub : subObjectsOf(object))
            walk.emplace_back(sub.get(), depth + 1);
    }
    if (placed.size() != reachable.size())
        return fail("groups contain each other");
    return true;
}

// --- Documents held inside a document ---

namespace {

// A document held inside another: shown inline by an embedded document object, or drawn by a
// filter (a design may fill its own shapes with copies of itself: those copies end at the
// nesting limit by design, so only a document shown inline may not hold its own document).
struct HeldDocument {
    std::shared_ptr<MNDocument> document;
    bool shownInline = false;
};

// The documents the objects of `document` hold, each once, in the order first met (shown
// inline wins over drawn by a filter). The document's tree is sound.
std::vector<HeldDocument> documentsHeldDirectlyBy(const MNDocument& document)
{
    std::vector<HeldDocument> held;
    std::unordered_map<const MNDocument*, std::size_t> seen;
    const auto note = [&](const std::shared_ptr<MNDocument>& inner, bool shownInline) {
        if (!inner)
            return;
        const auto [at, added] = seen.emplace(inner.get(), held.size());
        if (added)
            held.push_back({inner, shownInline});
        else if (shownInline)
            held[at->second].shownInline = true;
    };
    std::vector<const MNBaseObject*> pending;
    for (const auto& container : document.objectsContainers())
        if (container)
            for (const auto& root : container->objects())
                pending.push_back(root.get());
    while (!pending.empty()) {
        const MNBaseObject* object = pending.back();
        pending.pop_back();
        if (!object)
            continue;
        note(object->inlineDocument(), true);
        if (const auto& style = object->filterCollection())
            for (const auto& filter : style->filters())
                if (filter)
                    note(filter->documentShownByFilter(), false);
        for (const auto& sub : subObjectsOf(object))
            pending.push_back(sub.get());
    }
    return held;
}

} // namespace

bool MNDocumentUnarchiver::heldDocumentsAreSound(const std::shared_ptr<MNDocument>& document, std::string* reason,
                                                 std::vector<std::shared_ptr<MNDocument>>* reached)
{
    if (reason)
        reason->clear();
    if (!document)
        return true;
    // A walk in depth over the documents held inside one another: meeting a document that is
    // still open on the way down means it holds itself. Each document is looked at once, so
    // documents shared by many objects cost nothing more.
    struct Visit {
        std::shared_ptr<MNDocument> document;
        std::vector<HeldDocument> held;
        std::size_t next = 0;
    };
    std::unordered_set<const MNDocument*> onTheWay{document.get()};
    std::unordered_set<const MNDocument*> finished;
    std::vector<Visit> way;
    way.push_back({document, documentsHeldDirectlyBy(*document)});
    bool sound = true;
    while (!way.empty() && sound) {
        Visit& visit = way.back();
        if (visit.next == visit.held.size()) {
            onTheWay.erase(visit.document.get());
            finished.insert(visit.document.get());
            way.pop_back();
            continue;
        }
        const HeldDocument held = visit.held[visit.next++];
        const std::shared_ptr<MNDocument>& inner = held.document;
        if (onTheWay.count(inner.get())) {
            if (!held.shownInline)
                continue;
            sound = false; // reason stays empty: the document holds itself
            break;
        }
        if (finished.count(inner.get()))
            continue;
        if (reached)
            reached->push_back(inner);
        MNBaseObjectList roots;
        for (const auto& container : inner->objectsContainers())
            if (container)
                roots.insert(roots.end(), container->objects().begin(), container->objects().end());
        std::string treeReason;
        if (!objectTreeIsSound(roots, &treeReason)) {
            if (reason)
                *reason = treeReason;
            sound = false;
            break;
        }
        onTheWay.insert(inner.get());
        way.push_back({inner, documentsHeldDirectlyBy(*inner)});
    }
    return sound;
}

// --- The reader of the current thread ---

std::shared_ptr<MNDocumentUnarchiver> MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable()
{
    auto& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.readers.find(std::this_thread::get_id());
    return it != r.readers.end() ? it->second : nullptr;
}

void MNDocumentUnarchiver::noteDamageOnCurrentThreadDuringDecode()
{
    auto reader = unarchiverForCurrentThreadIfAvailable();
    if (reader && !reader->m_damagedReads.empty())
        reader->m_damagedReads.back() = true;
}

std::optional<std::string> MNDocumentUnarchiver::lastReplacedClassNameDuringDecodeOnCurentThread()
{
    auto reader = unarchiverForCurrentThreadIfAvailable();
    return reader ? reader->m_lastReplacedClassNameDuringDecode : std::nullopt;
}

void MNDocumentUnarchiver::storeInformationOnCurentThreadDuringDecodeForKey(const platform::Value& value, const std::string& key)
{
    auto reader = unarchiverForCurrentThreadIfAvailable();
    if (reader && reader->m_informationStoreDuringDecode)
        (*reader->m_informationStoreDuringDecode)[key] = value;
}

platform::Value MNDocumentUnarchiver::informationStoredDuringDecodeOnCurentThreadForKey(const std::string& key)
{
    auto reader = unarchiverForCurrentThreadIfAvailable();
    if (!reader || !reader->m_informationStoreDuringDecode)
        return {};
    auto it = reader->m_informationStoreDuringDecode->find(key);
    return it != reader->m_informationStoreDuringDecode->end() ? it->second : platform::Value();
}

void MNDocumentUnarchiver::pushInfoOnCurentThreadDuringDecodeForKey(const platform::Value& value, const std::string& stackName)
{
    auto reader = unarchiverForCurrentThreadIfAvailable();
    if (!reader || !reader->m_informationStoreDuringDecode)
        return;
    platform::Value& slot = (*reader->m_informationStoreDuringDecode)[stackKey(stackName)];
    platform::ValueArray stack = slot.asArray() ? *slot.asArray() : platform::ValueArray();
    stack.push_back(value);
    slot = platform::Value(std::move(stack));
}

void MNDocumentUnarchiver::popInfoOnCurentThreadDuringDecodeForKey(const std::string& stackName)
{
    auto reader = unarchiverForCurrentThreadIfAvailable();
    if (!reader || !reader->m_informationStoreDuringDecode)
        return;
    platform::Value& slot = (*reader->m_informationStoreDuringDecode)[stackKey(stackName)];
    platform::ValueArray stack = slot.asArray() ? *slot.asArray() : platform::ValueArray();
    if (!stack.empty())
        stack.pop_back();
    slot = platform::Value(std::move(stack));
}

std::optional<platform::ValueArray> MNDocumentUnarchiver::stackInfoOnCurrentThreadDuringDecodeForKey(const std::string& stackName)
{
    const platform::Value value = informationStoredDuringDecodeOnCurentThreadForKey(stackKey(stackName));
    if (const platform::ValueArray* stack = value.asArray())
        return *stack;
    return std::nullopt;
}
