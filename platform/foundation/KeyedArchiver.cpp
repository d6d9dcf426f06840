#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/ArchiveKeyNumbers.h"
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/BinaryPropertyListWriter.h"
#include "platform/foundation/ClassInfo.h"
#include "platform/foundation/HugePages.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/Object.h"

#include <charconv>
#include <algorithm>
#include <functional>
#include <unordered_map>

namespace platform {

namespace {

using PType = PropertyListObject::Type;

std::string escapedKey(std::string_view key)
{
    // Keys of our own that begin with "$" would collide with the layout's keys.
    std::string k;
    if (!key.empty() && key[0] == '$')
        k += '$';
    k += key;
    return k;
}

ValueData colorComponentsText(const Color& c, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        char buffer[32];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, c.components[i]);
        text.append(buffer, r.ptr);
    }
    ValueData bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Uids by content or by address, in open addressing: a node-based map allocated an entry per
// string and object and chased pointers on every look-up, which at a hundred thousand objects
// cost more than writing them.
//
// An ASCII string's text is compared where the writer wrote it rather than kept a second time:
// at a hundred thousand objects that copy grew to megabytes of fresh memory on every save.
// Only other text, which the writer turns into UTF-16, is kept here.
class StringUids
{
public:
    std::uint32_t find(std::string_view text, const BinaryPropertyListWriter& writer) const
    {
        if (m_slots.empty())
            return 0;
        const std::uint64_t hash = std::hash<std::string_view>()(text);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.uid == 0)
                return 0;
            if (slot.tag == tag) {
                const Text& stored = m_strings[slot.string];
                if (stored.length == text.size() && storedText(stored, writer) == text)
                    return slot.uid;
            }
        }
    }
    // `writtenAt` is where the writer began the string's object.
    void insert(std::string_view text, std::uint32_t uid, const BinaryPropertyListWriter& writer, std::size_t writtenAt)
    {
        if ((m_strings.size() + 1) * 2 > m_slots.size())
            grow();
        const std::uint64_t hash = std::hash<std::string_view>()(text);
        place(hash, Slot{static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(m_strings.size()), uid});
        reserveOneMoreWithHugePages(m_strings);
        if (const auto payload = writer.asciiStringTextAt(writtenAt)) {
            m_strings.push_back(Text{*payload, text.size(), hash});
        } else {
            m_strings.push_back(Text{m_text.size() | kKeptHere, text.size(), hash});
            m_text.append(text);
        }
    }

private:
    // Slots stay small, so that more of them stay in the cache: a look-up misses it once at
    // most, and a hundred thousand objects bring several hundred thousand strings.
    struct Slot
    {
        std::uint32_t tag = 0;    // the high half of the text's hash
        std::uint32_t string = 0; // in m_strings
        std::uint32_t uid = 0;    // 0: empty (uid 0 is the null marker, never a string)
    };
    // Marks an offset into m_text; any other offset is into the writer's bytes.
    static constexpr std::size_t kKeptHere = std::size_t(1) << 63;
    struct Text
    {
        std::size_t offset = 0;
        std::size_t length = 0;
        std::uint64_t hash = 0;
    };
    std::string_view storedText(const Text& stored, const BinaryPropertyListWriter& writer) const
    {
        if (stored.offset & kKeptHere)
            return std::string_view(m_text).substr(stored.offset & ~kKeptHere, stored.length);
        return writer.writtenText(stored.offset, stored.length);
    }
    void place(std::uint64_t hash, const Slot& slot)
    {
        std::size_t i = hash & (m_slots.size() - 1);
        while (m_slots[i].uid != 0)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = slot;
    }
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots = {};
        const std::size_t size = std::max<std::size_t>(64, old.size() * 2);
        reserveWithHugePages(m_slots, size);
        m_slots.assign(size, Slot{});
        for (const Slot& slot : old)
            if (slot.uid != 0)
                place(m_strings[slot.string].hash, slot);
    }
    std::vector<Slot> m_slots;
    std::vector<Text> m_strings; // in the order they were inserted
    std::string m_text;          // text that is not ASCII, one after the other
};

class ObjectUids
{
public:
    std::uint32_t find(const Object* object) const
    {
        if (m_slots.empty())
            return 0;
        for (std::size_t i = hashOf(object) & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i].object == object)
                return m_slots[i].uid;
            if (!m_slots[i].object)
                return 0;
        }
    }
    void insert(const Object* object, std::uint32_t uid)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        place({object, uid});
        ++m_count;
    }

private:
    struct Slot
    {
        const Object* object = nullptr;
        std::uint32_t uid = 0;
    };
    static std::size_t hashOf(const Object* object)
    {
        auto v = reinterpret_cast<std::uintptr_t>(object);
        v ^= v >> 29;
        v *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(v ^ (v >> 32));
    }
    void place(const Slot& slot)
    {
        std::size_t i = hashOf(slot.object) & (m_slots.size() - 1);
        while (m_slots[i].object)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = slot;
    }
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots = {};
        const std::size_t size = std::max<std::size_t>(64, old.size() * 2);
        reserveWithHugePages(m_slots, size);
        m_slots.assign(size, Slot{});
        for (const Slot& slot : old)
            if (slot.object)
                place(slot);
    }
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace

class KeyedArchiverState
{
public:
    struct Frame
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries; // key id -> property list object
        std::vector<std::uint64_t> held;                               // a bit per key id in entries

        bool holds(std::uint32_t id) const
        {
            const std::size_t word = id >> 6;
            return word < held.size() && (held[word] >> (id & 63)) & 1;
        }
        void add(std::uint32_t id, std::uint32_t node)
        {
            const std::size_t word = id >> 6;
            if (word >= held.size())
                held.resize(word + 1, 0);
            held[word] |= std::uint64_t(1) << (id & 63);
            entries.emplace_back(id, node);
        }
        void clear()
        {
            entries.clear();
            std::fill(held.begin(), held.end(), 0);
        }
    };

    KeyedArchiverState(KeyedArchiver& owner, bool secure) : owner(owner), secure(secure)
    {
        archive.push_back(stringNode("$null"));
        frames.emplace_back();
        frameCount = 1;
        keyPlaces.resize(256);
    }

    // Each node goes straight into the container's encoding; the answer is its index there.
    std::uint32_t stringNode(std::string_view text) { return writer.addString(text); }
    std::uint32_t integerNode(std::int64_t v, bool wide = false) { return writer.addInteger(v, wide); }
    std::uint32_t realNode(double v, PType type)
    {
        return type == PType::Real32 ? writer.addReal32(v) : writer.addReal64(v);
    }
    std::uint32_t dataNode(const ValueData& bytes) { return writer.addData(bytes); }
    std::uint32_t booleanNode(bool v) { return writer.addBoolean(v); }

    // Keys are numbered as they are first used, so frames compare and keep numbers rather than
    // strings; a key's string object is still written when a dictionary first needs it.
    //
    // Keys are nearly always literals, so the answer is remembered by where the key's text
    // lies as well; a remembered place is only trusted when the text there is still the key's.
    std::uint32_t keyId(std::string_view key)
    {
        KeyPlace& place = keyPlaces[placeHash(key.data()) & (keyPlaces.size() - 1)];
        if (place.data == key.data() && place.size == key.size() && ArchiveKeyNumbers::sameText(keyNames[place.id], key))
            return place.id;
        std::uint32_t id = 0;
        auto it = keyIds.find(key);
        if (it != keyIds.end()) {
            id = it->second;
        } else {
            id = static_cast<std::uint32_t>(keyNames.size());
            keyNames.emplace_back(key);
            keyNodes.push_back(kNoNode);
            keyIds.emplace(keyNames.back(), id);
        }
        place = KeyPlace{key.data(), key.size(), id};
        return id;
    }
    static std::size_t placeHash(const char* data)
    {
        auto v = reinterpret_cast<std::uintptr_t>(data);
        v *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(v >> 40);
    }
    std::uint32_t keyString(std::uint32_t id)
    {
        if (keyNodes[id] == kNoNode)
            keyNodes[id] = stringNode(keyNames[id]);
        return keyNodes[id];
    }
    std::uint32_t uidNode(std::uint32_t uid)
    {
        if (uid >= uidNodes.size()) {
            const std::size_t size = std::max<std::size_t>(uid + 1, uidNodes.size() * 2);
            reserveWithHugePages(uidNodes, size);
            uidNodes.resize(size, kNoNode);
        }
        if (uidNodes[uid] == kNoNode)
            uidNodes[uid] = writer.addUid(uid);
        return uidNodes[uid];
    }
    std::uint32_t reserveUid()
    {
        reserveOneMoreWithHugePages(archive);
        archive.push_back(0);
        return static_cast<std::uint32_t>(archive.size() - 1);
    }
    // A uid for the node that `make` writes.
    template <class Make> std::uint32_t newUid(Make make)
    {
        auto uid = reserveUid();
        archive[uid] = make();
        return uid;
    }

    // A key written twice keeps its first place and its last value. A frame marks the keys it
    // holds, so only a key written again is looked for.
    void setEntry(Frame& frame, std::string_view key, std::uint32_t node)
    {
        const auto id = keyId(key);
        if (frame.holds(id)) {
            for (auto& entry : frame.entries)
                if (entry.first == id) {
                    entry.second = node;
                    return;
                }
        }
        frame.add(id, node);
    }
    void setEntry(std::string_view key, std::uint32_t node)
    {
        if (error || finished)
            return;
        if (!key.empty() && key[0] == '$')
            setEntry(frames[frameCount - 1], escapedKey(key), node);
        else
            setEntry(frames[frameCount - 1], key, node);
    }
    void put(Frame& frame, std::string_view key, std::uint32_t node) { frame.add(keyId(key), node); }

    // Object frames are reused from one object to the next rather than made anew.
    std::size_t pushFrame()
    {
        if (frameCount == frames.size())
            frames.emplace_back();
        frames[frameCount].clear();
        return frameCount++;
    }

    std::uint32_t dictionaryNode(const Frame& frame)
    {
        references.clear();
        for (const auto& entry : frame.entries)
            references.push_back(keyString(entry.first));
        for (const auto& entry : frame.entries)
            references.push_back(entry.second);
        return writer.addDictionary(references.data(), frame.entries.size());
    }
    std::uint32_t uidArrayNode(const std::vector<std::uint32_t>& uids)
    {
        arrayNodes.clear();
        for (auto uid : uids)
            arrayNodes.push_back(uidNode(uid));
        return writer.addArray(arrayNodes);
    }

    // Frames and lists of uids for values are taken from spares and given back, so that
    // writing a date, a transform or an empty list does not allocate.
    struct SpareFrame
    {
        explicit SpareFrame(KeyedArchiverState& state) : state(state)
        {
            if (!state.spareFrames.empty()) {
                frame = std::move(state.spareFrames.back());
                state.spareFrames.pop_back();
                frame.clear();
            }
        }
        ~SpareFrame() { state.spareFrames.push_back(std::move(frame)); }
        KeyedArchiverState& state;
        Frame frame;
    };
    struct SpareList
    {
        explicit SpareList(KeyedArchiverState& state) : state(state)
        {
            if (!state.spareLists.empty()) {
                list = std::move(state.spareLists.back());
                state.spareLists.pop_back();
                list.clear();
            }
        }
        ~SpareList() { state.spareLists.push_back(std::move(list)); }
        KeyedArchiverState& state;
        std::vector<std::uint32_t> list;
    };

    // A class record, written once per class name.
    std::uint32_t classRecord(const std::string& name, const std::vector<std::string>& chain)
    {
        auto it = classUids.find(name);
        if (it != classUids.end())
            return it->second;
        auto uid = reserveUid();
        classUids.emplace(name, uid);
        std::vector<std::uint32_t> classes;
        for (const auto& c : chain)
            classes.push_back(stringNode(c));
        Frame record;
        put(record, "$classes", writer.addArray(classes));
        put(record, "$classname", stringNode(name));
        archive[uid] = dictionaryNode(record);
        return uid;
    }
    std::uint32_t standardClass(const char* name, const char* superclass = nullptr)
    {
        // Asked for with the same few constants every time.
        for (const auto& known : standardClassUids)
            if (known.name == name && known.superclass == superclass)
                return known.uid;
        std::vector<std::string> chain{name};
        if (superclass)
            chain.emplace_back(superclass);
        chain.emplace_back(ArchiveClass::Root);
        const auto uid = classRecord(name, chain);
        standardClassUids.push_back({name, superclass, uid});
        return uid;
    }
    // The class record of a model class, by its class.
    std::uint32_t modelClassRecord(const ClassInfo& cls)
    {
        for (const auto& known : modelClassUids)
            if (known.first == &cls)
                return known.second;
        std::vector<std::string> chain;
        for (const ClassInfo* c = &cls; c; c = c->superclass())
            chain.push_back(c->superclass() ? c->name() : std::string(ArchiveClass::Root));
        const auto uid = classRecord(cls.name(), chain);
        modelClassUids.emplace_back(&cls, uid);
        return uid;
    }

    // Writes a dictionary object of a standard class under a reserved uid.
    void finishStandardObject(std::uint32_t uid, Frame& frame, std::uint32_t classUid)
    {
        setEntry(frame, "$class", uidNode(classUid));
        archive[uid] = dictionaryNode(frame);
    }

    void fail(Error e)
    {
        if (!error)
            error = std::move(e);
    }

    std::uint32_t encodeValue(const Value& v);
    std::uint32_t encodeObject(const std::shared_ptr<Object>& object);
    std::uint32_t encodeCollection(const ValueArray& elements, const char* className);

    KeyedArchiver& owner;
    bool secure;
    bool finished = false;
    std::optional<Error> error;
    BinaryPropertyListWriter writer;
    std::vector<std::uint32_t> references; // scratch for dictionaryNode
    std::vector<std::uint32_t> archive;    // uid -> property list object
    static constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    ObjectUids objectUids;
    std::vector<std::shared_ptr<Object>> retained; // keeps addresses in objectUids unique
    StringUids stringUids;
    std::unordered_map<std::string, std::uint32_t> classUids;
    struct StandardClassUid
    {
        const char* name;
        const char* superclass;
        std::uint32_t uid;
    };
    std::vector<StandardClassUid> standardClassUids;
    std::vector<std::pair<const ClassInfo*, std::uint32_t>> modelClassUids;
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> keyIds;
    std::vector<std::string> keyNames;  // by key id
    std::vector<std::uint32_t> arrayNodes; // scratch for uidArrayNode
    std::vector<Frame> spareFrames;
    std::vector<std::vector<std::uint32_t>> spareLists;
    std::vector<std::uint32_t> keyNodes; // by key id: the key's string object, once written
    struct KeyPlace
    {
        const char* data = nullptr;
        std::size_t size = 0;
        std::uint32_t id = 0;
    };
    std::vector<KeyPlace> keyPlaces; // by a hash of where a key's text lies
    std::vector<std::uint32_t> uidNodes; // by uid: the UID object referring to it, once written
    std::optional<std::uint32_t> nullMarkerUid;
    std::vector<Frame> frames; // frames[0] holds the top-level keys
    std::size_t frameCount = 0;
    std::size_t depth = 0;
};

namespace {

struct DepthGuard
{
    explicit DepthGuard(std::size_t& depth) : depth(depth) { ++depth; }
    ~DepthGuard() { --depth; }
    std::size_t& depth;
};

} // namespace

std::uint32_t KeyedArchiverState::encodeValue(const Value& v)
{
    if (error)
        return 0;
    DepthGuard guard(depth);
    if (depth > KeyedArchiver::kMaximumDepth) {
        fail(keyedArchiveError(KeyedArchiveError::TooDeep, "The object graph is nested more than " +
                                                               std::to_string(KeyedArchiver::kMaximumDepth) +
                                                               " levels deep."));
        return 0;
    }
    using K = Value::Kind;
    switch (v.kind()) {
    case K::Null:
        return 0;
    case K::Bool:
        return newUid([&] { return booleanNode(*v.asBool()); });
    case K::Int32:
        return newUid([&] { return integerNode(*v.asInt32()); });
    case K::Int64:
        return newUid([&] { return integerNode(*v.asInt64(), true); });
    case K::Float:
        return newUid([&] { return realNode(*v.asFloat(), PType::Real32); });
    case K::Double:
        return newUid([&] { return realNode(*v.asDouble(), PType::Real64); });
    case K::String: {
        if (const auto known = stringUids.find(*v.asString(), writer))
            return known;
        const std::size_t writtenAt = writer.size();
        auto uid = newUid([&] { return stringNode(*v.asString()); });
        stringUids.insert(*v.asString(), uid, writer, writtenAt);
        return uid;
    }
    case K::Data:
        return newUid([&] { return dataNode(*v.asData()); });
    case K::Date: {
        auto uid = reserveUid();
        SpareFrame spare(*this);
        Frame& f = spare.frame;
        put(f, "NS.time", realNode(*v.asDate(), PType::Real64));
        finishStandardObject(uid, f, standardClass(ArchiveClass::Date));
        return uid;
    }
    case K::Point:
    case K::Size:
    case K::Rect:
    case K::AffineTransform: {
        auto uid = reserveUid();
        SpareFrame spare(*this);
        Frame& f = spare.frame;
        int special = 0;
        if (auto p = v.asPoint()) {
            special = 1;
            put(f, "NS.pointval", stringNode(ArchiveText::fromPoint(*p)));
        } else if (auto s = v.asSize()) {
            special = 2;
            put(f, "NS.sizeval", stringNode(ArchiveText::fromSize(*s)));
        } else if (auto r = v.asRect()) {
            special = 3;
            put(f, "NS.rectval", stringNode(ArchiveText::fromRect(*r)));
        } else {
            special = 12;
            put(f, "NS.transformval", stringNode(ArchiveText::fromAffineTransform(*v.asAffineTransform())));
        }
        const auto specialNode = integerNode(special);
        f.add(keyId("NS.special"), specialNode);
        std::rotate(f.entries.begin(), f.entries.end() - 1, f.entries.end()); // "NS.special" comes first
        finishStandardObject(uid, f, standardClass(ArchiveClass::GeometryValue));
        return uid;
    }
    case K::Color: {
        const Color& c = *v.asColor();
        auto uid = reserveUid();
        SpareFrame spare(*this);
        Frame& f = spare.frame;
        bool gray = c.space == ColorSpace::Gray;
        int space = gray ? 3 : c.space == ColorSpace::DeviceRGB ? 2 : 1;
        put(f, "NSColorSpace", integerNode(space));
        if (gray)
            put(f, "NSWhite", dataNode(colorComponentsText(Color{c.space, {c.components[0], c.components[1], 0, 0}}, 2)));
        else
            put(f, "NSRGB", dataNode(colorComponentsText(c, 4)));
        finishStandardObject(uid, f, standardClass(ArchiveClass::Color));
        return uid;
    }
    case K::Array:
        return encodeCollection(*v.asArray(), ArchiveClass::Array);
    case K::Dictionary: {
        auto uid = reserveUid();
        SpareList keyList(*this), valueList(*this);
        std::vector<std::uint32_t>& keys = keyList.list;
        std::vector<std::uint32_t>& values = valueList.list;
        for (const auto& [key, value] : *v.asDictionary()) {
            keys.push_back(encodeValue(Value(key)));
            values.push_back(encodeValue(value.isNull() ? Value() : value));
        }
        // A null entry is the null marker, never a missing value.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == 0)
                values[i] = encodeObject(nullptr);
        SpareFrame spare(*this);
        Frame& f = spare.frame;
        put(f, "NS.keys", uidArrayNode(keys));
        put(f, "NS.objects", uidArrayNode(values));
        finishStandardObject(uid, f, standardClass(ArchiveClass::Dictionary));
        return uid;
    }
    case K::Object:
        return encodeObject(v.asObject());
    }
    return 0;
}

std::uint32_t KeyedArchiverState::encodeCollection(const ValueArray& elements, const char* className)
{
    auto uid = reserveUid();
    SpareList uidList(*this);
    std::vector<std::uint32_t>& uids = uidList.list;
    for (const auto& element : elements) {
        auto elementUid = encodeValue(element);
        uids.push_back(elementUid == 0 ? encodeObject(nullptr) : elementUid);
    }
    SpareFrame spare(*this);
    Frame& f = spare.frame;
    put(f, "NS.objects", uidArrayNode(uids));
    finishStandardObject(uid, f, standardClass(className));
    return uid;
}

// A null object pointer writes the null marker object (used inside collections).
std::uint32_t KeyedArchiverState::encodeObject(const std::shared_ptr<Object>& object)
{
    if (error)
        return 0;
    if (!object) {
        if (nullMarkerUid)
            return *nullMarkerUid;
        auto uid = reserveUid();
        SpareFrame spare(*this);
        finishStandardObject(uid, spare.frame, standardClass(ArchiveClass::Null));
        nullMarkerUid = uid;
        return uid;
    }
    if (const auto known = objectUids.find(object.get()))
        return known;
    const ClassInfo& cls = object->objectClass();
    if (secure && !cls.supportsSecureCoding()) {
        fail(keyedArchiveError(KeyedArchiveError::ClassNotAllowed,
                               "The class " + cls.name() + " does not support secure coding."));
        return 0;
    }
    // The uid is known before the object's keys are written, so back references to it from
    // inside its own keys resolve to it.
    auto uid = reserveUid();
    objectUids.insert(object.get(), uid);
    reserveOneMoreWithHugePages(retained);
    retained.push_back(object);

    const auto classUid = modelClassRecord(cls);

    const std::size_t level = pushFrame();
    try {
        object->encodeWithCoder(owner);
    } catch (const std::exception& e) {
        fail(keyedArchiveError(KeyedArchiveError::ObjectFailed,
                               "Writing an object of class " + cls.name() + " failed: " + e.what()));
    }
    // Nested objects used deeper frames, and they are done: this one is on top again.
    frameCount = level;
    Frame& frame = frames[level];
    setEntry(frame, "$class", uidNode(classUid));
    archive[uid] = dictionaryNode(frame);
    return uid;
}

KeyedArchiver::KeyedArchiver(bool requiresSecureCoding)
    : m_state(std::make_unique<KeyedArchiverState>(*this, requiresSecureCoding))
{
}

KeyedArchiver::~KeyedArchiver() = default;

Result<ValueData> KeyedArchiver::archivedData(const Value& root, bool requiresSecureCoding)
{
    KeyedArchiver archiver(requiresSecureCoding);
    archiver.encodeObject(root, kArchiveRootKey);
    return archiver.finishEncoding();
}

bool KeyedArchiver::requiresSecureCoding() const
{
    return m_state->secure;
}

void KeyedArchiver::encodeObject(const Value& value, std::string_view key)
{
    auto& s = *m_state;
    if (s.error || s.finished)
        return;
    auto uid = s.encodeValue(value);
    s.setEntry(key, s.uidNode(uid));
}

void KeyedArchiver::encodeSet(const ValueArray& elements, std::string_view key)
{
    auto& s = *m_state;
    if (s.error || s.finished)
        return;
    DepthGuard guard(s.depth);
    auto uid = s.encodeCollection(elements, ArchiveClass::Set);
    s.setEntry(key, s.uidNode(uid));
}

void KeyedArchiver::encodeBool(bool value, std::string_view key)
{
    m_state->setEntry(key, m_state->booleanNode(value));
}

void KeyedArchiver::encodeInt32(std::int32_t value, std::string_view key)
{
    m_state->setEntry(key, m_state->integerNode(value));
}

void KeyedArchiver::encodeInt64(std::int64_t value, std::string_view key)
{
    m_state->setEntry(key, m_state->integerNode(value, true));
}

void KeyedArchiver::encodeFloat(float value, std::string_view key)
{
    m_state->setEntry(key, m_state->realNode(value, PType::Real32));
}

void KeyedArchiver::encodeDouble(double value, std::string_view key)
{
    m_state->setEntry(key, m_state->realNode(value, PType::Real64));
}

void KeyedArchiver::encodePoint(Point value, std::string_view key)
{
    m_state->setEntry(key, m_state->stringNode(ArchiveText::fromPoint(value)));
}

void KeyedArchiver::encodeSize(Size value, std::string_view key)
{
    m_state->setEntry(key, m_state->stringNode(ArchiveText::fromSize(value)));
}

void KeyedArchiver::encodeRect(const Rect& value, std::string_view key)
{
    m_state->setEntry(key, m_state->stringNode(ArchiveText::fromRect(value)));
}

void KeyedArchiver::encodeBytes(const ValueData& bytes, std::string_view key)
{
    m_state->setEntry(key, m_state->dataNode(bytes));
}

void KeyedArchiver::encodeBytes(const void* bytes, std::size_t length, std::string_view key)
{
    auto p = static_cast<const std::uint8_t*>(bytes);
    encodeBytes(p ? ValueData(p, p + length) : ValueData(), key);
}

void KeyedArchiver::failWithError(Error error)
{
    m_state->fail(std::move(error));
}

const std::optional<Error>& KeyedArchiver::error() const
{
    return m_state->error;
}

Result<ValueData> KeyedArchiver::finishEncoding()
{
    auto& s = *m_state;
    if (s.error)
        return *s.error;
    if (s.finished)
        return keyedArchiveError(KeyedArchiveError::ObjectFailed, "The archive was already finished.");
    s.finished = true;
    KeyedArchiverState::Frame top;
    s.put(top, "$version", s.integerNode(100000));
    s.put(top, "$archiver", s.stringNode("NSKeyedArchiver"));
    s.put(top, "$top", s.dictionaryNode(s.frames.front()));
    s.put(top, "$objects", s.writer.addArray(s.archive));
    const auto root = s.dictionaryNode(top);
    return s.writer.finish(root);
}

} // namespace platform
