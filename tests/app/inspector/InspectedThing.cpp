/*
 * Implements a model object whose table-driven properties share one string-keyed map, so that a
 * single pair of get and set serves them. A write arriving through a registered property is first
 * converted to that property's kind, then handed to set, which counts it, drops it if nothing
 * changes, records an undo step and stores it inside an announcement. The two colour handles live
 * in members of their own, outside the map, its undo steps and its write counts. Objects are meant
 * to come from create, which fills the map and makes the object the delegate of both handles;
 * teardown releases them again.
 */
#include "tests/app/inspector/InspectedThing.h"

#include "core/helpers/HVNormalValue.h"
#include "core/helpers/HVVectorValue.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

namespace inspectortest {

using platform::Value;
using Kind = platform::Value::Kind;

namespace {

// The value converted to the property's kind, as a typed setter would receive it; nothing when
// it cannot be.
std::optional<Value> converted(const Value& value, std::optional<Kind> kind)
{
    // A property without a kind takes the value as it came, whatever its kind; "choice" and
    // "anything" are declared that way.
    if (!kind)
        return value;
    switch (*kind) {
    // The four scalar kinds convert instead of insisting on a match, so a double 0.4 written to
    // "opacity" is stored as the float 0.4f. A failed conversion gives nothing, which the setter
    // turns into a refusal.
    case Kind::Float:
        if (auto f = value.toFloat())
            return Value(*f);
        return std::nullopt;
    case Kind::Double:
        if (auto d = value.toDouble())
            return Value(*d);
        return std::nullopt;
    case Kind::Int64:
        if (auto i = value.toInt64())
            return Value(*i);
        return std::nullopt;
    case Kind::Bool:
        if (auto b = value.toBool())
            return Value(*b);
        return std::nullopt;
    default:
        // The remaining kinds are never converted: a string offered to "tint" is refused, a colour
        // passes, and so does null, which is how such a property is cleared.
        if (value.kind() == *kind || value.isNull())
            return value;
        return std::nullopt;
    }
}

struct PropertyRow {
    const char* name;
    std::optional<Kind> kind;
};

// A new row here is enough to register a property, but its starting value comes from the map in
// create. A key left out there reads as a null Value until the first write.
const PropertyRow kProperties[] = {
    {"opacity", Kind::Float},   {"amount", Kind::Double},   {"count", Kind::Int64},  {"position", Kind::Point},
    {"frame", Kind::Rect},      {"vector", Kind::Object},   {"normal", Kind::Object}, {"time", Kind::Float},
    {"name", Kind::String},     {"notes", Kind::String},    {"flag", Kind::Bool},    {"isEditable", Kind::Bool},
    {"choice", std::nullopt},   {"tint", Kind::Color},      {"anything", std::nullopt},
};

bool sameValue(const Value& a, const Value& b)
{
    // Objects are equal when they are the same instance or when isEqual says so. If one side
    // yields no object, the && chain ends in false before a null pointer is dereferenced; if
    // neither does, the pointer comparison already gives true.
    if (a.kind() == Kind::Object || b.kind() == Kind::Object) {
        if (a.asObject() == b.asObject())
            return true;
        return a.asObject() && b.asObject() && a.asObject()->isEqual(*b.asObject());
    }
    return a.sameKindAndValue(b);
}

} // namespace

const platform::ClassInfo& InspectedThing::classInfo()
{
    // The static initialiser runs once, on the first call. std::cref keeps the lambda's deduced
    // return type from decaying to a copy, so the reference binds to the object registerClass
    // handed back and not to a temporary.
    static const platform::ClassInfo& info = [] {
        platform::ClassBuilder<InspectedThing> builder("InspectorTestInspectedThing", platform::Object::classInfo());
        for (const PropertyRow& row : kProperties) {
            // Name and kind are captured by value because the accessors live on in the registered
            // class after this loop has ended.
            const std::string name = row.name;
            const std::optional<Kind> kind = row.kind;
            builder.valueProperty(
                name, kind, [name](const InspectedThing& t) { return t.get(name); },
                [name, kind](InspectedThing& t, const Value& v) {
                    // The && stops an unconvertible value before set is reached, so a refused
                    // write is neither counted nor stored, and the setter reports false.
                    auto value = converted(v, kind);
                    return value && t.set(name, *value);
                });
        }
        // Registered with a getter alone: the handles are replaced through setColorHandles, not
        // through the property.
        builder.valueProperty("colorHandle", Kind::Object,
                              [](const InspectedThing& t) { return Value(t.colorHandle()); });
        builder.valueProperty("secondaryColorHandle", Kind::Object,
                              [](const InspectedThing& t) { return Value(t.secondaryColorHandle()); });
        builder.action("doSomething:", [](InspectedThing& t, const Value& argument) {
            ++t.m_actionCalls;
            t.m_lastActionArgument = argument;
        });
        builder.action("rememberSender:", [](InspectedThing& t, const Value& sender) {
            ++t.m_actionCalls;
            t.m_lastActionArgument = sender;
        });
        return std::cref(builder.registerClass());
    }();
    return info;
}

std::shared_ptr<InspectedThing> InspectedThing::create(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                       const std::shared_ptr<MNColorsContainer>& palette)
{
    classInfo();
    auto thing = std::make_shared<InspectedThing>();
    // Assigned directly and not through set, so a fresh object has zero writes and nothing to
    // undo.
    thing->m_values = {
        {"opacity", Value(0.5f)},
        {"amount", Value(3.0)},
        {"count", Value(std::int64_t(2))},
        {"position", Value(platform::Point(10, 20))},
        {"frame", Value(platform::Rect(1, 2, 3, 4))},
        {"vector", Value(HVVectorValue::create(1, 2, 3))},
        {"normal", Value(HVNormalValue::create(1, 2, 3))},
        {"time", Value(0.0f)},
        {"name", Value("Thing")},
        {"notes", Value("")},
        {"flag", Value(false)},
        {"isEditable", Value(true)},
        {"choice", Value(std::int64_t(0))},
        {"tint", Value(platform::Color::rgb(1, 0, 0))},
        {"anything", Value()},
    };
    thing->m_undoManager = undoManager;
    // The handles take a shared pointer to their delegate, which exists only after make_shared has
    // returned, so they are built here and not in a constructor.
    const std::shared_ptr<MNColorHandleDelegate> delegate = thing;
    thing->m_colorHandle = MNColorHandle::createWithColor(palette, delegate, platform::Color::rgb(0, 0, 1));
    thing->m_secondaryColorHandle = MNColorHandle::createWithColor(palette, delegate, platform::Color::rgb(0, 1, 0));
    return thing;
}

void InspectedThing::teardown()
{
    // Iterating over pointers to the members makes reset act on the members themselves and not on
    // copies. A handle may be null, and after a reset a second teardown passes over it.
    for (auto* handle : {&m_colorHandle, &m_secondaryColorHandle}) {
        if (*handle)
            (*handle)->teardown();
        handle->reset();
    }
    m_values.clear();
    m_undoManager.reset();
    platform::Object::teardown();
}

void InspectedThing::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    ++m_colorChanges;
}

void InspectedThing::setColorHandles(std::shared_ptr<MNColorHandle> first, std::shared_ptr<MNColorHandle> second)
{
    // Both announcements open before either member changes and close in reverse order at the end
    // of the scope, when both new handles are in place. No undo step is registered, and the
    // handles being replaced are not torn down here.
    platform::ChangeAnnouncement a(this, "colorHandle");
    platform::ChangeAnnouncement b(this, "secondaryColorHandle");
    m_colorHandle = std::move(first);
    m_secondaryColorHandle = std::move(second);
}

Value InspectedThing::get(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? Value() : found->second;
}

bool InspectedThing::set(const std::string& key, const Value& value)
{
    // Copied before the store below, since the undo step needs the value that is about to be
    // overwritten.
    const Value old = get(key);
    // Counted ahead of the equality test, so writing an equal value still adds one. Tests can
    // therefore notice an editor that writes more often than it should; undo and redo count too,
    // as they come back through set.
    ++m_writes[key];
    // The extra kind test matters for an object value holding a null pointer against a plain null:
    // sameValue calls them equal, yet the new kind must still be stored.
    if (sameValue(old, value) && old.kind() == value.kind())
        return true;
    // The step calls set again, so undoing registers the opposite change, and that is what a redo
    // replays.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [key, old](InspectedThing& t) { t.set(key, old); });
    // Stays alive across the assignment and ends when the function returns, so the announcement
    // brackets the change.
    platform::ChangeAnnouncement announce(this, key);
    m_values[key] = value;
    return true;
}

int InspectedThing::writes(const std::string& key) const
{
    const auto found = m_writes.find(key);
    return found == m_writes.end() ? 0 : found->second;
}

int InspectedThing::totalWrites() const
{
    int total = 0;
    for (const auto& [key, count] : m_writes)
        total += count;
    return total;
}

} // namespace inspectortest
