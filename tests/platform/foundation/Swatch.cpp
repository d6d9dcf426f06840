/*
 * Implements a model object whose fields can be observed, undone and archived. A property setter
 * ignores an equal value, registers the inverse call with the undo manager, changes the field
 * while an announcement is alive, and then raises the parent's change counter. Undo runs the same
 * setters, so it announces and counts like a first change and registers its own opposite. Children
 * and the link are held strongly and the parent weakly, so a cycle through links lasts until
 * teardown() cuts it. Decoding writes the fields without going through the setters.
 */
#include "Swatch.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>

namespace foundationtest {

namespace {

// Everything a payload may hold.
const platform::KeyedUnarchiver::ClassList& payloadClasses()
{
    namespace C = platform::ArchiveClass;
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // last entry is the string that classInfo() registers; it lets a payload hold swatches.
    static const platform::KeyedUnarchiver::ClassList classes{
        C::Array, C::Dictionary, C::Set,   C::String, C::Number, C::Data,
        C::Date,  C::Null,       C::Color, C::GeometryValue,     "Swatch"};
    return classes;
}

} // namespace

// The name goes straight into the field, so creation neither registers undo nor announces. Being
// owned by a shared_ptr from the start is what lets addChild() call shared_from_this().
std::shared_ptr<Swatch> Swatch::create(std::string name)
{
    auto swatch = std::make_shared<Swatch>();
    swatch->m_name = std::move(name);
    return swatch;
}

// The static makes registration run once, on the first call. "parent" is given a getter alone,
// because the link is set by addChild() and by decoding.
const platform::ClassInfo& Swatch::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<Swatch>("Swatch", Object::classInfo())
                                                 .supportsSecureCoding()
                                                 .property("name", &Swatch::name, &Swatch::setName)
                                                 .property("opacity", &Swatch::opacity, &Swatch::setOpacity)
                                                 .property("origin", &Swatch::origin, &Swatch::setOrigin)
                                                 .property("payload", &Swatch::payload, &Swatch::setPayload)
                                                 .property("parent", &Swatch::parent)
                                                 .action("resetOpacity", &Swatch::resetOpacity)
                                                 .registerClass();
    return info;
}

void Swatch::setOpacity(float opacity)
{
    // A plain != would let NaN through, since NaN differs even from itself, and each such call
    // would then register one more undo step.
    if (!(opacity < m_opacity || opacity > m_opacity)) // equal, or a NaN on either side
        return;
    // Must run before the assignment, while m_opacity is still the old value. Going from 1.0 to
    // 0.5 registers setOpacity(1.0); when undo runs that, the field holds 0.5, so setOpacity(0.5)
    // is registered in turn and becomes the redo.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_opacity](Swatch& s) { s.setOpacity(old); });
    {
        // The inner block ends the announcement right after the assignment, before the parent's
        // counter goes up.
        platform::ChangeAnnouncement announce(this, "opacity");
        m_opacity = opacity;
    }
    markContentAsDirty();
}

void Swatch::setName(const std::string& name)
{
    if (name == m_name)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_name](Swatch& s) { s.setName(old); });
    {
        platform::ChangeAnnouncement announce(this, "name");
        m_name = name;
    }
    markContentAsDirty();
}

void Swatch::setOrigin(platform::Point origin)
{
    if (origin == m_origin)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_origin](Swatch& s) { s.setOrigin(old); });
    {
        platform::ChangeAnnouncement announce(this, "origin");
        m_origin = origin;
    }
    markContentAsDirty();
}

void Swatch::setPayload(platform::Value payload)
{
    if (payload.sameKindAndValue(m_payload))
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_payload](Swatch& s) { s.setPayload(old); });
    {
        platform::ChangeAnnouncement announce(this, "payload");
        // The parameter belongs to this call, so it can be moved from, but only after the
        // comparison at the top has read it.
        m_payload = std::move(payload);
    }
    markContentAsDirty();
}

// Sets both directions of the relation: a strong pointer down and a weak one up. A null child is
// ignored, and the change is neither undoable nor announced.
void Swatch::addChild(const std::shared_ptr<Swatch>& child)
{
    if (!child)
        return;
    child->m_parent = std::static_pointer_cast<Swatch>(shared_from_this());
    m_children.push_back(child);
}

// Reaches the direct parent only; a grandparent's counter does not move. lock() gives null for a
// swatch without a parent or one whose parent is gone, and then nothing happens.
void Swatch::markContentAsDirty()
{
    if (auto owner = m_parent.lock())
        ++owner->m_childChangeCount;
}

void Swatch::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    Object::encodeWithCoder(coder);
    coder.encodeString(m_name, "name");
    coder.encodeFloat(m_opacity, "opacity");
    coder.encodePoint(m_origin, "origin");
    coder.encodeObject(m_payload, "payload");
    coder.encodeObjects(m_children, "children");
    coder.encodeObject(m_parent.lock(), "parent");
    // The key is left out when there is no link, whereas "parent" is written even when lock()
    // gives null.
    if (m_linked)
        coder.encodeObject(m_linked, "linked");
}

void Swatch::initWithCoder(platform::KeyedUnarchiver& coder)
{
    Object::initWithCoder(coder);
    // Decoding stores fields directly: no undo registration, no announcements.
    if (auto name = coder.decodeString("name"))
        m_name = *name;
    // The check keeps a missing key apart from a stored 0: without the key the field stays at its
    // initial 1.0f.
    if (coder.containsValueForKey("opacity"))
        m_opacity = coder.decodeFloat("opacity");
    m_origin = coder.decodePoint("origin");
    m_payload = coder.decodeObjectOfClasses(payloadClasses(), "payload");
    // Assigned directly and not through addChild(), so a child's way back comes from its own
    // "parent" key.
    m_children = coder.decodeObjectsOfClass<Swatch>("children");
    // Stored as a weak pointer, so decoding a child does not by itself keep its parent alive.
    m_parent = coder.decodeObjectOfClass<Swatch>("parent");
    m_linked = coder.decodeObjectOfClass<Swatch>("linked");
}

std::shared_ptr<platform::Object> Swatch::copy() const
{
    // A copy is a new swatch with copies of the children; the parent, the link and the undo
    // manager belong to the original's place in a document and are not copied.
    auto copy = Swatch::create(m_name);
    copy->m_opacity = m_opacity;
    copy->m_origin = m_origin;
    copy->m_payload = m_payload;
    // addChild() points the copied child at the new swatch, so the copied tree does not refer back
    // to the original parent.
    for (const auto& child : m_children)
        copy->addChild(platform::copyAs<Swatch>(child));
    return copy;
}

void Swatch::teardown()
{
    // Links go first, so that a child reaching back here (even through a damaged file's
    // cycle) finds nothing left to tear down.
    auto children = std::move(m_children);
    // A moved-from vector is valid but its content is unspecified; clear() makes it surely empty.
    m_children.clear();
    m_parent.reset();
    m_linked.reset();
    m_payload = platform::Value(); // may hold objects too
    m_undoManager.reset();
    // The local vector keeps the children alive during the loop. The linked swatch was only
    // released above, not torn down, because others may share it.
    for (const auto& child : children)
        child->teardown();
    Object::teardown();
}

void tearDownReachable(const platform::Value& value)
{
    // Swatches are collected first and torn down afterwards, because teardown() clears the very
    // children, links and payloads that the walk follows. The strong pointers here keep them alive
    // until the last one is done.
    std::vector<std::shared_ptr<Swatch>> found;
    std::vector<platform::Value> pending{value};
    while (!pending.empty()) {
        platform::Value v = std::move(pending.back());
        pending.pop_back();
        if (auto array = v.asArray())
            pending.insert(pending.end(), array->begin(), array->end());
        else if (auto dictionary = v.asDictionary())
            for (const auto& entry : *dictionary)
                pending.push_back(entry.second);
        else if (auto swatch = v.objectAs<Swatch>()) {
            // This test ends the walk on cycles: a child leads to its parent, which leads back to
            // the child, already in the list.
            if (std::find(found.begin(), found.end(), swatch) != found.end())
                continue;
            found.push_back(swatch);
            pending.push_back(swatch->payload());
            pending.emplace_back(swatch->linked());
            pending.emplace_back(swatch->parent());
            for (const auto& child : swatch->children())
                pending.emplace_back(child);
        }
    }
    for (const auto& swatch : found)
        swatch->teardown();
}

} // namespace foundationtest
