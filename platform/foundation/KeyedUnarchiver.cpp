#include "platform/foundation/KeyedUnarchiver.h"

#include "platform/foundation/ArchiveKeyNumbers.h"
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/BinaryPropertyListView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/HugePages.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/Object.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <limits>

namespace platform {

namespace {

using PType = PropertyListObject::Type;

// The standard classes we read, with the class chains used for allowed-class tests (the chain
// an archive records is not trusted for that).
enum class Builtin
{
    String,
    Number,
    Data,
    Array,
    Dictionary,
    Set,
    Null,
    Date,
    GeometryValue,
    Color,
    None
};

struct BuiltinClass
{
    const char* name;
    Builtin kind;
    std::vector<std::string_view> chain;
};

const std::vector<BuiltinClass>& builtinClasses()
{
    namespace C = ArchiveClass;
    static const std::vector<BuiltinClass> table = {
        {C::String, Builtin::String, {C::String, C::Root}},
        {C::MutableString, Builtin::String, {C::MutableString, C::String, C::Root}},
        {C::Number, Builtin::Number, {C::Number, C::GeometryValue, C::Root}},
        {C::Data, Builtin::Data, {C::Data, C::Root}},
        {C::MutableData, Builtin::Data, {C::MutableData, C::Data, C::Root}},
        {C::Array, Builtin::Array, {C::Array, C::Root}},
        {C::MutableArray, Builtin::Array, {C::MutableArray, C::Array, C::Root}},
        {C::Dictionary, Builtin::Dictionary, {C::Dictionary, C::Root}},
        {C::MutableDictionary, Builtin::Dictionary, {C::MutableDictionary, C::Dictionary, C::Root}},
        {C::Set, Builtin::Set, {C::Set, C::Root}},
        {C::MutableSet, Builtin::Set, {C::MutableSet, C::Set, C::Root}},
        {C::Null, Builtin::Null, {C::Null, C::Root}},
        {C::Date, Builtin::Date, {C::Date, C::Root}},
        {C::GeometryValue, Builtin::GeometryValue, {C::GeometryValue, C::Root}},
        {C::Color, Builtin::Color, {C::Color, C::Root}},
    };
    return table;
}

const BuiltinClass* builtinNamed(std::string_view name)
{
    for (const auto& b : builtinClasses())
        if (name == b.name)
            return &b;
    return nullptr;
}

const BuiltinClass* plainBuiltin(Builtin kind)
{
    // Every bare string, number and byte string of an archive asks: found once.
    static const BuiltinClass* const string = builtinNamed(ArchiveClass::String);
    static const BuiltinClass* const number = builtinNamed(ArchiveClass::Number);
    static const BuiltinClass* const data = builtinNamed(ArchiveClass::Data);
    return kind == Builtin::String ? string : kind == Builtin::Number ? number : data;
}

const char* typeName(PType t)
{
    switch (t) {
    case PType::Boolean:
        return "boolean";
    case PType::Integer:
        return "integer";
    case PType::Real32:
    case PType::Real64:
        return "real";
    case PType::Date:
        return "date";
    case PType::Data:
        return "data";
    case PType::String:
        return "string";
    case PType::Uid:
        return "object reference";
    case PType::Array:
        return "array";
    case PType::Dictionary:
        return "dictionary";
    }
    return "value";
}

std::string joined(const KeyedUnarchiver::ClassList& names)
{
    std::string out;
    for (const auto& n : names) {
        if (!out.empty())
            out += ", ";
        out += n;
    }
    return out;
}

// One object of the property list, decoded from the bytes as it is asked for.
struct Node
{
    const BinaryPropertyListView* view = nullptr;
    std::uint32_t index = 0;
    PType type = PType::Boolean;

    bool boolean() const { return view->boolean(index); }
    std::int64_t integer() const { return view->integer(index); }
    bool wideInteger() const { return view->wideInteger(index); }
    double real() const { return view->real(index); }
    std::string text() const { return view->text(index); }
    bool textIs(std::string_view other) const { return view->textEquals(index, other); }
    ValueData data() const
    {
        const std::uint8_t* p = view->dataBytes(index);
        return ValueData(p, p + view->dataLength(index));
    }
    BinaryPropertyListView::References references() const { return view->references(index); }
    std::size_t dictionaryCount() const { return view->dictionaryCount(index); }
};

// Where each key of one dictionary is, by key number (ArchiveKeyNumbers). Usable only when
// every key has a number and no two share one: a key is then at one place only, found in one
// step. Otherwise `numbered` is false and keys are found by comparing their text.
class KeyPositions
{
public:
    using Table = std::vector<std::uint32_t>; // by key number: position + 1, 0 for none

    bool numbered() const { return m_numbered; }
    void reset()
    {
        for (auto number : m_used)
            m_at[number] = 0;
        m_used.clear();
        m_shared = nullptr;
        m_numbered = true;
    }
    void add(std::uint32_t number, std::uint32_t position)
    {
        if (!m_numbered)
            return;
        if (number == ArchiveKeyNumbers::kUnnumbered) {
            m_numbered = false;
            return;
        }
        if (number >= m_at.size())
            m_at.resize(number + 1, 0);
        if (m_at[number] != 0) {
            m_numbered = false;
            return;
        }
        m_at[number] = position + 1;
        m_used.push_back(number);
    }
    // After reset(): the positions of another dictionary with the same keys, which outlive this.
    void share(const Table& table) { m_shared = &table; }
    // The positions added since reset(), in a table of their own.
    Table table() const
    {
        std::uint32_t highest = 0;
        for (auto number : m_used)
            highest = std::max(highest, number);
        Table out(m_used.empty() ? 0 : highest + 1, 0);
        for (auto number : m_used)
            out[number] = m_at[number];
        return out;
    }
    // The position of the key numbered `number`, if the dictionary has it.
    std::optional<std::uint32_t> find(std::uint32_t number) const
    {
        const Table& at = m_shared ? *m_shared : m_at;
        if (number < at.size() && at[number] != 0)
            return at[number] - 1;
        return std::nullopt;
    }

private:
    Table m_at;
    std::vector<std::uint32_t> m_used;
    const Table* m_shared = nullptr;
    bool m_numbered = false;
};

// The key positions of dictionaries, by the bytes of their key references. Objects of one class
// list the same key objects in the same order, so equal bytes are met once per object and
// numbered once per class. Only dictionaries whose keys all have numbers of their own are
// kept: a text's number never changes during a read, so what is kept stays true. What is kept
// stays until the read ends, since frames refer to it; a bound on the dictionaries and on their
// tables' total size bounds the memory, and later kinds of dictionary are numbered each time.
class KeyLayouts
{
public:
    static constexpr std::size_t kMaximumLayouts = 256;
    static constexpr std::size_t kMaximumTableEntries = std::size_t(1) << 18;

    // The positions of keys whose references are `length` bytes at `keys`, if kept.
    const KeyPositions::Table* find(const std::uint8_t* keys, std::size_t length) const
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = slotOf(keys, length);; i = (i + 1) & (kSlots - 1)) {
            const std::int32_t at = m_slots[i];
            if (at < 0)
                return nullptr;
            const Layout& layout = m_layouts[static_cast<std::size_t>(at)];
            if (layout.length == length && (layout.keys == keys || std::memcmp(layout.keys, keys, length) == 0))
                return &layout.positions;
        }
    }
    void keep(const std::uint8_t* keys, std::size_t length, KeyPositions::Table positions)
    {
        if (length == 0 || m_layouts.size() >= kMaximumLayouts ||
            m_tableEntries + positions.size() > kMaximumTableEntries)
            return;
        if (m_slots.empty())
            m_slots.assign(kSlots, -1);
        std::size_t i = slotOf(keys, length);
        while (m_slots[i] >= 0)
            i = (i + 1) & (kSlots - 1);
        m_tableEntries += positions.size();
        m_slots[i] = static_cast<std::int32_t>(m_layouts.size());
        m_layouts.push_back(Layout{keys, length, std::move(positions)});
    }

private:
    // Four times the layouts kept: searches stay short.
    static constexpr std::size_t kSlots = kMaximumLayouts * 4;
    struct Layout
    {
        const std::uint8_t* keys = nullptr; // in the file, which outlives the read
        std::size_t length = 0;
        KeyPositions::Table positions;
    };
    static std::size_t slotOf(const std::uint8_t* keys, std::size_t length)
    {
        // Classes differ in their number of keys, or else mostly in their first or last ones.
        const std::size_t part = std::min<std::size_t>(length, 8);
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, keys, part);
        std::memcpy(&tail, keys + length - part, part);
        const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + length) * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(mixed ^ (mixed >> 29)) & (kSlots - 1);
    }
    std::vector<std::int32_t> m_slots; // index into m_layouts, -1 for none
    std::deque<Layout> m_layouts;      // never moves a layout: frames point into them
    std::size_t m_tableEntries = 0;
};

struct DepthGuard
{
    explicit DepthGuard(std::size_t& depth) : depth(depth) { ++depth; }
    ~DepthGuard() { --depth; }
    std::size_t& depth;
};

} // namespace

class KeyedUnarchiverState
{
public:
    enum class State : std::uint8_t
    {
        New,
        InProgress,
        Done
    };
    struct Entry
    {
        State state = State::New;
        const BuiltinClass* builtin = nullptr;
        const ClassInfo* cls = nullptr;
        Value value;
    };

    KeyedUnarchiverState(KeyedUnarchiver& owner, const std::uint8_t* bytes, std::size_t size) : owner(owner)
    {
        open(bytes, size);
    }
    KeyedUnarchiverState(KeyedUnarchiver& owner, ValueData&& bytes) : owner(owner), ownedBytes(std::move(bytes))
    {
        open(ownedBytes.data(), ownedBytes.size());
    }

    void open(const std::uint8_t* bytes, std::size_t size)
    {
        auto parsed = BinaryPropertyListView::open(bytes, size);
        if (!parsed) {
            fail(keyedArchiveError(KeyedArchiveError::NotAnArchive, "The data is not a keyed archive. " +
                                                                        parsed.error().localizedDescription));
            return;
        }
        view = std::move(parsed.value());
        const Node root = node(view.root());
        auto notArchive = [&](const std::string& why) {
            fail(keyedArchiveError(KeyedArchiveError::NotAnArchive,
                                   "The data is not a keyed archive: " + why + "."));
        };
        if (root.type != PType::Dictionary) {
            notArchive("its top level is not a dictionary");
            return;
        }
        auto archiver = lookup(root, "$archiver");
        if (!archiver || archiver->type != PType::String || !archiver->textIs("NSKeyedArchiver")) {
            notArchive("\"$archiver\" is missing or wrong");
            return;
        }
        auto version = lookup(root, "$version");
        if (version && version->type != PType::Integer) {
            notArchive("\"$version\" is not a number");
            return;
        }
        auto top = lookupIndex(root, "$top");
        auto objects = lookup(root, "$objects");
        if (!top || node(*top).type != PType::Dictionary) {
            notArchive("\"$top\" is missing");
            return;
        }
        if (!objects || objects->type != PType::Array || objects->references().size() == 0) {
            notArchive("\"$objects\" is missing or empty");
            return;
        }
        const auto uids = objects->references();
        reserveWithHugePages(archive, uids.size());
        archive.resize(uids.size());
        for (std::size_t i = 0; i < uids.size(); ++i)
            archive[i] = uids[i];
        reserveWithHugePages(entryOfUid, archive.size());
        entryOfUid.assign(archive.size(), 0);
        seenOnce.assign(archive.size(), false);
        entries.emplace_back();
        pushFrame(*top);
    }

    ~KeyedUnarchiverState()
    {
        // The objects of a failed read belong to nobody; a damaged file may have tied them into
        // strong cycles, which teardown breaks.
        if (!failed())
            return;
        for (auto& e : entries)
            if (e.cls)
                if (auto object = e.value.asObject())
                    object->teardown();
    }

    // --- Property list access ---
    Node node(std::uint32_t index) const { return Node{&view, index, view.type(index)}; }
    // The key positions of the dictionary looked into last are kept: an object's class is
    // looked up more than once, and a standard value asks for its few keys one after another.
    std::optional<std::uint32_t> lookupIndex(const Node& dict, std::string_view key) const
    {
        if (!lookupDict || *lookupDict != dict.index) {
            lookupDict = dict.index;
            lookupRefs = dict.references();
            numberKeys(lookupRefs, lookupRefs.size() / 2, lookupPositions);
        }
        const auto& refs = lookupRefs;
        const std::size_t n = refs.size() / 2;
        if (lookupPositions.numbered()) {
            // A text without a number is no key's text here: every key has one.
            const std::uint32_t wanted = keyNumbers.numberOfText(key);
            if (wanted == ArchiveKeyNumbers::kUnnumbered)
                return std::nullopt;
            if (auto position = lookupPositions.find(wanted))
                return refs[n + *position];
            return std::nullopt;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t k = refs[i];
            if (view.type(k) == PType::String && view.textEquals(k, key))
                return refs[n + i];
        }
        return std::nullopt;
    }
    // Where each of the first `n` keys of `refs` is, by number (see KeyPositions).
    void numberKeys(const BinaryPropertyListView::References& refs, std::size_t n, KeyPositions& positions) const
    {
        positions.reset();
        const std::size_t length = n * static_cast<std::size_t>(refs.width());
        if (n == 0)
            return;
        if (const KeyPositions::Table* kept = keyLayouts.find(refs.bytes(), length)) {
            positions.share(*kept);
            return;
        }
        for (std::size_t i = 0; i < n && positions.numbered(); ++i) {
            const std::uint32_t number = keyNumbers.numberOfObject(view, refs[i]);
            if (number != ArchiveKeyNumbers::kNotText)
                positions.add(number, static_cast<std::uint32_t>(i));
        }
        if (positions.numbered())
            keyLayouts.keep(refs.bytes(), length, positions.table());
    }
    std::optional<Node> lookup(const Node& dict, std::string_view key) const
    {
        auto index = lookupIndex(dict, key);
        return index ? std::optional<Node>(node(*index)) : std::nullopt;
    }
    // The keys of a dictionary being read, taken apart once: an object asks for each of its keys
    // in turn, and searching the dictionary's key objects anew every time cost more than the
    // rest of reading it.
    //
    // Keys are found by their numbers (ArchiveKeyNumbers) when every key of the dictionary has
    // one and no two share one: a key is then at one place only, and the search starts after
    // the key found last, since objects read their keys in about the order they wrote them.
    // Otherwise each key's text is compared, first key first, as the numbers would answer.
    struct FrameKey
    {
        std::string_view text; // plain ASCII keys, straight from the bytes
        std::uint32_t key = 0;
        std::uint32_t value = 0;
        bool plain = false;
        bool isText = true;
    };
    struct Frame
    {
        std::uint32_t dict = 0;
        BinaryPropertyListView::References refs; // the keys, then their values
        std::size_t count = 0;                   // of keys
        std::vector<FrameKey> keys; // every key of the dictionary, in its order, when not numbered
        KeyPositions positions;
    };
    void pushFrame(std::uint32_t dict)
    {
        if (frameCount == frames.size())
            frames.emplace_back();
        Frame& frame = frames[frameCount++];
        frame.dict = dict;
        frame.keys.clear();
        frame.refs = node(dict).references();
        frame.count = frame.refs.size() / 2;
        if (lookupDict && *lookupDict == dict) {
            // An object's class was just looked up in this same dictionary.
            std::swap(frame.positions, lookupPositions);
            lookupDict.reset();
        } else {
            numberKeys(frame.refs, frame.count, frame.positions);
        }
        if (frame.positions.numbered())
            return;
        // Keys found by their text: each one's text is taken apart once, here.
        for (std::size_t i = 0; i < frame.count; ++i) {
            FrameKey entry;
            entry.key = frame.refs[i];
            entry.value = frame.refs[frame.count + i];
            if (auto plain = view.plainText(entry.key)) {
                entry.text = *plain;
                entry.plain = true;
            } else {
                entry.isText = view.type(entry.key) == PType::String;
            }
            frame.keys.push_back(entry);
        }
    }
    void popFrame() { --frameCount; }

    // A key of the object being read (the top-level keys outside any object).
    std::optional<Node> valueForKey(std::string_view key) const
    {
        if (failed() || frameCount == 0)
            return std::nullopt;
        if (!key.empty() && key[0] == '$')
            return valueForStoredKey("$" + std::string(key));
        return valueForStoredKey(key);
    }
    // A key as the file stores it (a caller's key that begins with '$' is stored with one more).
    std::optional<Node> valueForStoredKey(std::string_view key) const
    {
        const Frame& frame = frames[frameCount - 1];
        if (frame.positions.numbered()) {
            // A text without a number is no key's text here: every key has one.
            const std::uint32_t wanted = keyNumbers.numberOfText(key);
            if (wanted == ArchiveKeyNumbers::kUnnumbered)
                return std::nullopt;
            if (auto position = frame.positions.find(wanted))
                return node(frame.refs[frame.count + *position]);
            return std::nullopt;
        }
        for (const FrameKey& entry : frame.keys)
            if (entry.isText && (entry.plain ? entry.text == key : view.textEquals(entry.key, key)))
                return node(entry.value);
        return std::nullopt;
    }

    bool failed() const { return error.has_value(); }
    void fail(Error e)
    {
        if (!error)
            error = std::move(e);
    }
    void damaged(const std::string& why)
    {
        fail(keyedArchiveError(KeyedArchiveError::Damaged, "The archive is damaged: " + why + "."));
    }

    // --- Classes ---
    bool isAllowed(const Entry& e, const KeyedUnarchiver::ClassList* allowed, std::string_view className)
    {
        if (!allowed)
            return true;
        static constexpr std::string_view root = ArchiveClass::Root;
        bool ok = false;
        // Class names are short and many share a length: compared a word at a time.
        for (const auto& name : *allowed) {
            if (ArchiveKeyNumbers::sameText(name, root)) {
                ok = true;
            } else if (e.builtin) {
                for (std::string_view c : e.builtin->chain)
                    ok = ok || ArchiveKeyNumbers::sameText(name, c);
            } else if (e.cls) {
                ok = e.cls->isSubclassOf(name);
            }
            if (ok)
                break;
        }
        if (!ok)
            fail(keyedArchiveError(KeyedArchiveError::ClassNotAllowed,
                                   "The archive contains an object of class " + std::string(className) +
                                       ", which is not among the allowed classes (" + joined(*allowed) +
                                       ")."));
        return ok;
    }
    std::string_view entryClassName(const Entry& e) const
    {
        return e.builtin ? std::string_view(e.builtin->name) : e.cls ? std::string_view(e.cls->name()) : std::string_view("?");
    }

    // Bytes, or a dictionary of a standard class: a value, or a collection whose objects of
    // other classes are kept on their own. Anything it cannot tell is not one (and reports
    // its damage when it is read).
    bool isStandardValue(const Node& o) const
    {
        if (o.type == PType::Data)
            return true;
        auto classRef = lookup(o, "$class");
        if (!classRef || classRef->type != PType::Uid)
            return false;
        const std::int64_t classUid = classRef->integer();
        if (classUid <= 0 || static_cast<std::uint64_t>(classUid) >= archive.size())
            return false;
        return classRecordOf(static_cast<std::uint32_t>(classUid)).builtin != nullptr;
    }

    // The name in a class record and the standard class of that name, read once per record:
    // every object of a class points at the same record.
    struct ClassRecord
    {
        bool named = false;
        std::string name;
        const BuiltinClass* builtin = nullptr;
        // The registered class of that name, once found: a registered class stays for good.
        const ClassInfo* registered = nullptr;
    };
    ClassRecord& classRecordOf(std::uint32_t classUid) const
    {
        // Objects of one class tend to come in runs.
        if (lastClassRecord && lastClassUid == classUid)
            return *lastClassRecord;
        auto [it, added] = classRecords.try_emplace(classUid);
        lastClassUid = classUid;
        lastClassRecord = &it->second;
        if (added) {
            const Node record = node(archive[classUid]);
            const std::optional<Node> nameNode =
                record.type == PType::Dictionary ? lookup(record, "$classname") : std::nullopt;
            if (nameNode && nameNode->type == PType::String) {
                it->second.named = true;
                it->second.name = nameNode->text();
                it->second.builtin = builtinNamed(it->second.name);
            }
        }
        return it->second;
    }

    Value decodeReference(std::uint64_t uid, const KeyedUnarchiver::ClassList* allowed);
    Value decodeClassedObject(Entry& e, std::uint32_t uid, const Node& dict,
                              const KeyedUnarchiver::ClassList* allowed);
    Value decodeBuiltin(Entry& e, std::uint32_t uid, const Node& dict,
                        const KeyedUnarchiver::ClassList* allowed);
    std::optional<BinaryPropertyListView::References> uidArray(const Node& dict, const char* key);
    // The object an element of a checked uidArray refers to.
    std::uint64_t uidAt(const BinaryPropertyListView::References& uids, std::size_t k) const
    {
        return static_cast<std::uint64_t>(view.integer(uids[k]));
    }

    KeyedUnarchiver& owner;
    ValueData ownedBytes; // when the unarchiver was given the bytes to keep
    BinaryPropertyListView view;
    std::vector<std::uint32_t> archive; // uid -> property list object
    std::vector<std::uint32_t> entryOfUid; // uid -> its entry in `entries`, 0 for none yet
    std::deque<Entry> entries;             // what was read; entry 0 is not used
    std::vector<bool> seenOnce;            // standard values read once without an entry
    mutable std::unordered_map<std::uint32_t, ClassRecord> classRecords; // node-based: records stay put
    mutable std::uint32_t lastClassUid = 0;
    mutable ClassRecord* lastClassRecord = nullptr;
    mutable ArchiveKeyNumbers keyNumbers;
    mutable KeyLayouts keyLayouts;
    mutable std::optional<std::uint32_t> lookupDict; // the dictionary lookupPositions describes
    mutable KeyPositions lookupPositions;
    mutable BinaryPropertyListView::References lookupRefs; // of lookupDict
    std::vector<Frame> frames;          // the dictionaries whose keys are being read
    std::size_t frameCount = 0;         // frames in use; the rest keep their memory for reuse
    std::optional<Error> error;
    bool secure = true;
    std::weak_ptr<KeyedUnarchiverDelegate> delegate;
    std::size_t depth = 0;
};

Value KeyedUnarchiverState::decodeReference(std::uint64_t uid, const KeyedUnarchiver::ClassList* allowed)
{
    if (failed() || uid == 0)
        return {};
    if (uid >= archive.size()) {
        damaged("a reference names object " + std::to_string(uid) + " of " + std::to_string(archive.size()));
        return {};
    }
    DepthGuard guard(depth);
    if (depth > KeyedUnarchiver::kMaximumDepth) {
        fail(keyedArchiveError(KeyedArchiveError::TooDeep,
                               "The archive is nested more than " +
                                   std::to_string(KeyedUnarchiver::kMaximumDepth) + " levels deep."));
        return {};
    }
    auto index = static_cast<std::uint32_t>(uid);
    if (const std::uint32_t slot = entryOfUid[index]) {
        Entry& e = entries[slot];
        if (e.state == State::Done)
            return isAllowed(e, allowed, entryClassName(e)) ? e.value : Value();
        if (e.state == State::InProgress) {
            // An object that refers back to one still being read gets that same instance.
            if (e.cls)
                return isAllowed(e, allowed, entryClassName(e)) ? e.value : Value();
            damaged("a collection contains itself (object " + std::to_string(uid) + ")");
            return {};
        }
    }
    const Node o = node(archive[index]);
    // Strings, numbers and booleans are read again from the bytes at every reference rather
    // than kept: most are referred to once, and a kept entry for each took as much memory as
    // the file. Everything else -- objects, collections, bytes -- is kept and shared.
    // Values of the standard classes (dates, geometry, colours, bytes, and collections, whose
    // objects of other classes are kept on their own) are kept from their second reference on,
    // so none is read more than twice. Most are referred to once: a shape's transform
    // dictionary, kept until the end of the read, held more memory than the shape.
    Entry scalar;
    bool kept = o.type == PType::Dictionary || o.type == PType::Data;
    if (kept && !entryOfUid[index] && !seenOnce[index] && isStandardValue(o)) {
        seenOnce[index] = true;
        kept = false;
    }
    if (kept && !entryOfUid[index]) {
        entries.emplace_back();
        entryOfUid[index] = static_cast<std::uint32_t>(entries.size() - 1);
    }
    Entry& e = kept ? entries[entryOfUid[index]] : scalar;
    Value v;
    switch (o.type) {
    case PType::String:
        e.builtin = plainBuiltin(Builtin::String);
        v = Value(o.text());
        break;
    case PType::Boolean:
        e.builtin = plainBuiltin(Builtin::Number);
        v = Value(o.boolean());
        break;
    case PType::Integer: {
        e.builtin = plainBuiltin(Builtin::Number);
        const std::int64_t integer = o.integer();
        bool fits = integer >= std::numeric_limits<std::int32_t>::min() &&
                    integer <= std::numeric_limits<std::int32_t>::max();
        // Int64 values are written 8 bytes wide; only a negative Int32 shares that width.
        if (fits && !(o.wideInteger() && integer >= 0))
            v = Value(static_cast<std::int32_t>(integer));
        else
            v = Value(integer);
        break;
    }
    case PType::Real32:
        e.builtin = plainBuiltin(Builtin::Number);
        v = Value(static_cast<float>(o.real()));
        break;
    case PType::Real64:
        e.builtin = plainBuiltin(Builtin::Number);
        v = Value(o.real());
        break;
    case PType::Data:
        e.builtin = plainBuiltin(Builtin::Data);
        v = Value(o.data());
        break;
    case PType::Dictionary:
        return decodeClassedObject(e, index, o, allowed);
    default:
        damaged("object " + std::to_string(uid) + " is a bare " + typeName(o.type));
        return {};
    }
    if (!isAllowed(e, allowed, e.builtin->name))
        return {};
    if (!kept)
        return v;
    e.value = std::move(v);
    e.state = State::Done;
    return e.value;
}

Value KeyedUnarchiverState::decodeClassedObject(Entry& e, std::uint32_t uid, const Node& dict,
                                                const KeyedUnarchiver::ClassList* allowed)
{
    auto classRef = lookup(dict, "$class");
    const std::int64_t classReference = classRef && classRef->type == PType::Uid ? classRef->integer() : 0;
    if (classReference == 0 || static_cast<std::uint64_t>(classReference) >= archive.size()) {
        damaged("object " + std::to_string(uid) + " has no valid \"$class\"");
        return {};
    }
    const auto classUid = static_cast<std::uint32_t>(classReference);
    ClassRecord& classRecord = classRecordOf(classUid);
    if (!classRecord.named) {
        damaged("the class record of object " + std::to_string(uid) + " has no class name");
        return {};
    }
    const std::string& name = classRecord.name;
    const Node record = node(archive[classUid]);

    e.builtin = classRecord.builtin;
    e.cls = nullptr;
    if (!e.builtin) {
        if (!classRecord.registered)
            classRecord.registered = ClassRegistry::shared().classNamed(name);
        e.cls = classRecord.registered;
        if (!e.cls) {
            std::vector<std::string> chain;
            if (auto classes = lookup(record, "$classes"); classes && classes->type == PType::Array) {
                const auto refs = classes->references();
                for (std::size_t k = 0; k < refs.size(); ++k)
                    if (const Node c = node(refs[k]); c.type == PType::String)
                        chain.push_back(c.text());
            }
            ClassSubstitution answer;
            if (auto d = delegate.lock())
                answer = d->classForUnknownClassName(owner, name, chain);
            if (failed())
                return {};
            if (answer.decodeAsNull)
                e.builtin = builtinNamed(ArchiveClass::Null);
            else
                e.cls = answer.replacement;
            if (!e.builtin && !e.cls) {
                fail(keyedArchiveError(KeyedArchiveError::UnknownClass,
                                       "The archive contains an object of class " + name +
                                           ", which is unknown."));
                return {};
            }
        }
        if (e.cls && e.cls->isAbstract()) {
            fail(keyedArchiveError(KeyedArchiveError::UnknownClass,
                                   "The archive contains an object of class " + e.cls->name() +
                                       ", which cannot be created."));
            return {};
        }
    }
    if (!isAllowed(e, allowed, e.builtin ? std::string_view(name) : std::string_view(e.cls->name())))
        return {};
    if (e.cls && secure && !e.cls->supportsSecureCoding()) {
        fail(keyedArchiveError(KeyedArchiveError::ClassNotAllowed,
                               "The class " + e.cls->name() + " does not support secure coding."));
        return {};
    }
    if (e.builtin)
        return decodeBuiltin(e, uid, dict, allowed);

    auto object = e.cls->create();
    if (!object) {
        fail(keyedArchiveError(KeyedArchiveError::UnknownClass,
                               "The class " + e.cls->name() + " cannot be created."));
        return {};
    }
    e.value = Value(object);
    e.state = State::InProgress;
    pushFrame(archive[uid]);
    try {
        object->initWithCoder(owner);
    } catch (const std::exception& ex) {
        fail(keyedArchiveError(KeyedArchiveError::ObjectFailed,
                               "Reading an object of class " + e.cls->name() + " failed: " + ex.what()));
    } catch (...) {
        fail(keyedArchiveError(KeyedArchiveError::ObjectFailed,
                               "Reading an object of class " + e.cls->name() + " failed."));
    }
    popFrame();
    // entries only grows at its end, which leaves e where it was.
    e.state = State::Done;
    return failed() ? Value() : e.value;
}

// The references of the array under `key` (none when it is missing), each checked to be an
// object reference. They are read in place as the collection is decoded: every collection of a
// file passes here, and a list of them made for each cost an allocation.
std::optional<BinaryPropertyListView::References> KeyedUnarchiverState::uidArray(const Node& dict, const char* key)
{
    auto array = lookup(dict, key);
    if (!array)
        return BinaryPropertyListView::References();
    if (array->type != PType::Array) {
        damaged(std::string("\"") + key + "\" is not an array");
        return std::nullopt;
    }
    const auto refs = array->references();
    for (std::size_t k = 0; k < refs.size(); ++k) {
        const PType type = view.type(refs[k]);
        if (type != PType::Uid) {
            damaged(std::string("\"") + key + "\" holds a " + typeName(type) + " instead of a reference");
            return std::nullopt;
        }
    }
    return refs;
}

Value KeyedUnarchiverState::decodeBuiltin(Entry& e, std::uint32_t uid, const Node& dict,
                                          const KeyedUnarchiver::ClassList* allowed)
{
    auto finish = [&](Value v) {
        if (failed())
            return Value();
        e.value = std::move(v);
        e.state = State::Done;
        return e.value;
    };
    auto number = [&](const char* key) -> std::optional<double> {
        auto n = lookup(dict, key);
        if (n && (n->type == PType::Real32 || n->type == PType::Real64))
            return n->real();
        if (n && n->type == PType::Integer)
            return static_cast<double>(n->integer());
        damaged(std::string("a ") + e.builtin->name + " has no number under \"" + key + "\"");
        return std::nullopt;
    };
    switch (e.builtin->kind) {
    case Builtin::Null:
        return finish(Value());
    case Builtin::Array:
    case Builtin::Set: {
        e.state = State::InProgress;
        auto uids = uidArray(dict, "NS.objects");
        if (!uids)
            return {};
        ValueArray elements;
        elements.reserve(uids->size());
        for (std::size_t k = 0; k < uids->size(); ++k) {
            elements.push_back(decodeReference(uidAt(*uids, k), allowed));
            if (failed())
                return {};
        }
        return finish(Value(std::move(elements)));
    }
    case Builtin::Dictionary: {
        e.state = State::InProgress;
        auto keys = uidArray(dict, "NS.keys");
        auto values = keys ? uidArray(dict, "NS.objects") : std::nullopt;
        if (!keys || !values)
            return {};
        if (keys->size() != values->size()) {
            damaged("a dictionary has " + std::to_string(keys->size()) + " keys but " +
                    std::to_string(values->size()) + " values");
            return {};
        }
        ValueDictionary entriesOut;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            Value key = decodeReference(uidAt(*keys, i), allowed);
            if (failed())
                return {};
            if (!key.asString()) {
                damaged("a dictionary key is not a string");
                return {};
            }
            Value value = decodeReference(uidAt(*values, i), allowed);
            if (failed())
                return {};
            entriesOut.insert_or_assign(*key.asString(), std::move(value));
        }
        return finish(Value(std::move(entriesOut)));
    }
    case Builtin::Date: {
        auto t = number("NS.time");
        return t ? finish(Value::date(*t)) : Value();
    }
    case Builtin::String: {
        auto s = lookup(dict, "NS.string");
        if (!s || s->type != PType::String) {
            damaged("a string object has no text");
            return {};
        }
        return finish(Value(s->text()));
    }
    case Builtin::Data: {
        auto d = lookup(dict, "NS.bytes");
        if (!d || d->type != PType::Data) {
            damaged("a data object has no bytes");
            return {};
        }
        return finish(Value(d->data()));
    }
    case Builtin::GeometryValue: {
        auto special = number("NS.special");
        if (!special)
            return {};
        auto text = [&](const char* key) -> std::string {
            auto s = lookup(dict, key);
            return s && s->type == PType::String ? s->text() : std::string();
        };
        std::optional<Value> v;
        if (*special == 1) {
            if (auto p = ArchiveText::toPoint(text("NS.pointval")))
                v = Value(*p);
        } else if (*special == 2) {
            if (auto s = ArchiveText::toSize(text("NS.sizeval")))
                v = Value(*s);
        } else if (*special == 3) {
            if (auto r = ArchiveText::toRect(text("NS.rectval")))
                v = Value(*r);
        } else if (*special == 12) {
            if (auto t = ArchiveText::toAffineTransform(text("NS.transformval")))
                v = Value(*t);
        }
        if (!v) {
            damaged("a geometry value of kind " + std::to_string(*special) + " cannot be read");
            return {};
        }
        return finish(*v);
    }
    case Builtin::Color: {
        auto space = number("NSColorSpace");
        if (!space)
            return {};
        bool gray = *space == 3 || *space == 4;
        bool rgb = *space == 1 || *space == 2;
        auto bytes = lookup(dict, gray ? "NSWhite" : "NSRGB");
        if ((!gray && !rgb) || !bytes || bytes->type != PType::Data) {
            damaged("a colour has no components it can be read from");
            return {};
        }
        std::vector<double> parts;
        const char* p = reinterpret_cast<const char*>(view.dataBytes(bytes->index));
        const char* end = p + view.dataLength(bytes->index);
        while (p < end && parts.size() < 4) {
            while (p < end && (*p == ' ' || *p == '\0' || *p == '\n'))
                ++p;
            if (p == end)
                break;
            double d = 0;
            auto r = std::from_chars(p, end, d);
            if (r.ec != std::errc() || r.ptr == p)
                break;
            parts.push_back(d);
            p = r.ptr;
        }
        std::size_t need = gray ? 1 : 3;
        if (parts.size() < need) {
            damaged("a colour's components cannot be read");
            return {};
        }
        Color c;
        if (gray) {
            c.space = ColorSpace::Gray;
            c.components = {parts[0], parts.size() > 1 ? parts[1] : 1.0, 0, 0};
        } else {
            c.space = *space == 2 ? ColorSpace::DeviceRGB : ColorSpace::GenericRGB;
            c.components = {parts[0], parts[1], parts[2], parts.size() > 3 ? parts[3] : 1.0};
        }
        return finish(Value(c));
    }
    default:
        break;
    }
    damaged("object " + std::to_string(uid) + " has an unexpected class");
    return {};
}

// --- KeyedUnarchiver --------------------------------------------------------------------

KeyedUnarchiver::KeyedUnarchiver(const ValueData& bytes) : KeyedUnarchiver(bytes.data(), bytes.size()) {}

KeyedUnarchiver::KeyedUnarchiver(ValueData&& bytes) : m_state(std::make_unique<KeyedUnarchiverState>(*this, std::move(bytes)))
{
}

KeyedUnarchiver::KeyedUnarchiver(const std::uint8_t* bytes, std::size_t size)
    : m_state(std::make_unique<KeyedUnarchiverState>(*this, bytes, size))
{
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

Result<Value> KeyedUnarchiver::unarchivedObject(const ValueData& bytes, const ClassList& allowedClasses,
                                                std::weak_ptr<KeyedUnarchiverDelegate> delegate)
{
    KeyedUnarchiver unarchiver(bytes);
    unarchiver.setDelegate(std::move(delegate));
    return unarchiver.decodeTopLevelObjectOfClasses(allowedClasses, kArchiveRootKey);
}

void KeyedUnarchiver::setRequiresSecureCoding(bool yes)
{
    m_state->secure = yes;
}

bool KeyedUnarchiver::requiresSecureCoding() const
{
    return m_state->secure;
}

void KeyedUnarchiver::setDelegate(std::weak_ptr<KeyedUnarchiverDelegate> delegate)
{
    m_state->delegate = std::move(delegate);
}

Result<Value> KeyedUnarchiver::decodeTopLevelObjectOfClasses(const ClassList& allowedClasses,
                                                             std::string_view key)
{
    Value v = decodeObjectOfClasses(allowedClasses, key);
    if (m_state->error)
        return *m_state->error;
    return v;
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const
{
    return m_state->valueForKey(key).has_value();
}

Value KeyedUnarchiver::decodeObject(std::string_view key)
{
    auto& s = *m_state;
    if (s.secure) {
        s.fail(keyedArchiveError(KeyedArchiveError::ClassNotAllowed,
                                 "Secure decoding needs the allowed classes for key \"" + std::string(key) +
                                     "\"."));
        return {};
    }
    auto node = s.valueForKey(key);
    if (!node)
        return {};
    if (node->type != PropertyListObject::Type::Uid) {
        s.damaged("key \"" + std::string(key) + "\" holds a " + typeName(node->type) +
                  " instead of an object");
        return {};
    }
    return s.decodeReference(static_cast<std::uint64_t>(node->integer()), nullptr);
}

Value KeyedUnarchiver::decodeObjectOfClasses(const ClassList& allowedClasses, std::string_view key)
{
    auto& s = *m_state;
    auto node = s.valueForKey(key);
    if (!node)
        return {};
    if (node->type != PropertyListObject::Type::Uid) {
        s.damaged("key \"" + std::string(key) + "\" holds a " + typeName(node->type) +
                  " instead of an object");
        return {};
    }
    return s.decodeReference(static_cast<std::uint64_t>(node->integer()), &allowedClasses);
}

std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key)
{
    static const ClassList kStringClass{ArchiveClass::String};
    Value v = decodeObjectOfClasses(kStringClass, key);
    if (auto s = v.asString())
        return *s;
    return std::nullopt;
}

namespace {

// A numeric key as a double, with its integer when it is one; fails the read otherwise.
struct NumberNode
{
    bool present = false;
    bool isInteger = false;
    std::int64_t integer = 0;
    double real = 0;
};

NumberNode numberForKey(KeyedUnarchiverState& s, std::string_view key)
{
    NumberNode n;
    auto node = s.valueForKey(key);
    if (!node)
        return n;
    switch (node->type) {
    case PType::Integer:
        n.present = n.isInteger = true;
        n.integer = node->integer();
        n.real = static_cast<double>(n.integer);
        return n;
    case PType::Boolean:
        n.present = n.isInteger = true;
        n.integer = node->boolean() ? 1 : 0;
        n.real = static_cast<double>(n.integer);
        return n;
    case PType::Real32:
    case PType::Real64:
        n.present = true;
        n.real = node->real();
        return n;
    default:
        s.damaged("key \"" + std::string(key) + "\" holds a " + typeName(node->type) +
                  " instead of a number");
        return n;
    }
}

template <class I> I integerForKey(KeyedUnarchiverState& s, std::string_view key)
{
    auto n = numberForKey(s, key);
    if (!n.present)
        return 0;
    constexpr auto lo = std::numeric_limits<I>::min();
    constexpr auto hi = std::numeric_limits<I>::max();
    if (n.isInteger) {
        if (n.integer >= lo && n.integer <= hi)
            return static_cast<I>(n.integer);
    } else if (std::isfinite(n.real)) {
        double t = std::trunc(n.real);
        double limit = std::ldexp(1.0, static_cast<int>(sizeof(I) * 8 - 1));
        if (t >= -limit && t < limit)
            return static_cast<I>(t);
    }
    s.damaged("key \"" + std::string(key) + "\" holds a number out of range for a " +
              std::to_string(sizeof(I) * 8) + "-bit integer");
    return 0;
}

template <class G>
G geometryForKey(KeyedUnarchiverState& s, std::string_view key, std::optional<G> (*parse)(std::string_view),
                 const char* what)
{
    auto node = s.valueForKey(key);
    if (!node)
        return G();
    if (node->type == PType::String)
        if (auto g = parse(node->text()))
            return *g;
    s.damaged("key \"" + std::string(key) + "\" does not hold a " + what);
    return G();
}

} // namespace

bool KeyedUnarchiver::decodeBool(std::string_view key)
{
    auto n = numberForKey(*m_state, key);
    return n.present && n.real != 0;
}

std::int32_t KeyedUnarchiver::decodeInt32(std::string_view key)
{
    return integerForKey<std::int32_t>(*m_state, key);
}

std::int64_t KeyedUnarchiver::decodeInt64(std::string_view key)
{
    return integerForKey<std::int64_t>(*m_state, key);
}

float KeyedUnarchiver::decodeFloat(std::string_view key)
{
    return static_cast<float>(numberForKey(*m_state, key).real);
}

double KeyedUnarchiver::decodeDouble(std::string_view key)
{
    return numberForKey(*m_state, key).real;
}

Point KeyedUnarchiver::decodePoint(std::string_view key)
{
    return geometryForKey<Point>(*m_state, key, &ArchiveText::toPoint, "point");
}

Size KeyedUnarchiver::decodeSize(std::string_view key)
{
    return geometryForKey<Size>(*m_state, key, &ArchiveText::toSize, "size");
}

Rect KeyedUnarchiver::decodeRect(std::string_view key)
{
    return geometryForKey<Rect>(*m_state, key, &ArchiveText::toRect, "rectangle");
}

ValueData KeyedUnarchiver::decodeBytes(std::string_view key)
{
    auto& s = *m_state;
    auto node = s.valueForKey(key);
    if (!node)
        return {};
    if (node->type != PType::Data) {
        s.damaged("key \"" + std::string(key) + "\" holds a " + typeName(node->type) + " instead of bytes");
        return {};
    }
    return node->data();
}

void KeyedUnarchiver::failWithError(Error error)
{
    m_state->fail(std::move(error));
}

bool KeyedUnarchiver::hasFailed() const
{
    return m_state->failed();
}

const std::optional<Error>& KeyedUnarchiver::error() const
{
    return m_state->error;
}

} // namespace platform
