/*
 * Lets one object stand in for another, its root, by holding a shared link plus the root's
 * identifier. Linking goes through one setter that refuses cycles, records undo and keeps the
 * identifier in step with the link. Questions forwarded to the root first test for a cycle,
 * because a link read from an archive is stored unchecked. A copy is given the identifier and a
 * private copy of the root instead of the link. Post-processing in a container then either links
 * to the object with that identifier or replaces the instance with a real object made from the
 * carried copy.
 */
#include "core/objects/MNInstanceObject.h"

#include "core/model/MNBaseFilter.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "platform/graphics/Path.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

namespace {
namespace Keys = MNPropertyDescriptionKeys;
using namespace MNPropertyDescriptionBuilder;

std::shared_ptr<MNInstanceObject> asInstance(const std::shared_ptr<MNBaseObject>& object)
{
    return std::dynamic_pointer_cast<MNInstanceObject>(object);
}

bool positive(const platform::Rect& r)
{
    // Zero and negative sides both fail, so a caller may divide by either side afterwards.
    return r.size.width > 0 && r.size.height > 0;
}
} // namespace

const platform::ClassInfo& MNInstanceObject::classInfo()
{
    using O = MNInstanceObject;
    // Built on the first call and shared by later ones; the function-local static makes that first
    // call thread-safe.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNInstanceObject", MNBaseInstanceObject::classInfo())
            .supportsSecureCoding()
            .property("rootObjectOfInstance",
                      [](const O& o) {
                          return o.m_rootObjectOfInstance
                                     ? platform::Value(std::static_pointer_cast<platform::Object>(o.m_rootObjectOfInstance))
                                     : platform::Value();
                      },
                      [](O& o, const platform::Value& v) {
                          // A root that would close a cycle is refused by the setter, and the
                          // property then keeps its former value.
                          o.setRootObjectOfInstance(v.objectAs<MNBaseObject>());
                      })
            .property("uniqueIdentifierOfRootObjectOfInstance",
                      [](const O& o) {
                          return o.m_uniqueIdentifierOfRootObjectOfInstance ? platform::Value(*o.m_uniqueIdentifierOfRootObjectOfInstance)
                                                                            : platform::Value();
                      },
                      [](O& o, const platform::Value& v) {
                          const std::string* text = v.asString();
                          // A value that is not a string clears the identifier.
                          o.setUniqueIdentifierOfRootObjectOfInstance(text ? std::optional<std::string>(*text) : std::nullopt);
                      })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInstanceObject)

void MNInstanceObject::teardown()
{
    // The root's inverse list is the root's own business here.
    m_rootObjectOfInstance.reset();
    m_copiedRootObjectDuringCopy.reset();
    MNBaseInstanceObject::teardown();
}

// --- Linking -------------------------------------------------------------------------------------------

bool MNInstanceObject::setRootObjectOfInstance(const std::shared_ptr<MNBaseObject>& root)
{
    return setRootObjectOfInstanceAlsoAddToRootObjectAsInverse(root, true);
}

// Answers false only when the new root would close a cycle, and then nothing has changed. A null
// root unlinks and clears the identifier.
bool MNInstanceObject::setRootObjectOfInstanceAlsoAddToRootObjectAsInverse(const std::shared_ptr<MNBaseObject>& root,
                                                                           bool addAsInverse)
{
    // Setting null on an instance that has no root ends here too, so an identifier still waiting
    // to be resolved is not cleared by it.
    if (root == m_rootObjectOfInstance)
        return true;
    // A link that closes a cycle would make every walk along roots endless.
    if (root && wouldBeRecursiveWithRoot(root))
        return false;
    // Holds the old root past the assignment below; the undo step captures it as well and keeps it
    // alive as long as the step exists.
    std::shared_ptr<MNBaseObject> old = m_rootObjectOfInstance;
    // Undoing runs this same setter, which registers the opposite step and so provides redo.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNInstanceObject& o) { o.setRootObjectOfInstanceAlsoAddToRootObjectAsInverse(old, false); });
    auto self = sharedBaseObject();
    if (addAsInverse && old)
        old->removeReferencingInstanceObject(self);
    {
        // The inner block ends the announcement right after the assignment, before the new root
        // and the identifier are updated.
        platform::ChangeAnnouncement announce(this, "rootObjectOfInstance");
        m_rootObjectOfInstance = root;
    }
    if (addAsInverse && root)
        root->addReferencingInstanceObject(self);
    // The identifier is what finds the root again after a copy, when the pointer is missing.
    setUniqueIdentifierOfRootObjectOfInstance(root ? std::optional<std::string>(root->uniqueIdentifier()) : std::nullopt);
    markContentAsDirty();
    return true;
}

void MNInstanceObject::setUniqueIdentifierOfRootObjectOfInstance(std::optional<std::string> identifier)
{
    // Marks nothing dirty by itself; the linking setter calls markContentAsDirty() once for the
    // link and identifier together.
    changeValue(m_uniqueIdentifierOfRootObjectOfInstance, std::move(identifier),
                "uniqueIdentifierOfRootObjectOfInstance",
                &MNInstanceObject::setUniqueIdentifierOfRootObjectOfInstance, Unreported{},
                MarksDirty::Nothing);
}

void MNInstanceObject::willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseInstanceObject::willBeRemovedFromObjectsContainer(container);
    auto undo = undoManager();
    // During undo or redo the link stays as it is, since the recorded steps set it themselves.
    // Unlinking here would register a further step in the middle of that run.
    if (undo && (undo->isUndoing() || undo->isRedoing()))
        return;
    // Takes this instance off the root's inverse list and records an undo step that brings the
    // root back.
    setRootObjectOfInstance(nullptr);
}

// --- Validity and cycles -------------------------------------------------------------------------------

bool MNInstanceObject::chainLeadsBack(const std::shared_ptr<MNBaseObject>& x,
                                      std::unordered_set<const MNBaseObject*>& seen) const
{
    // Depth-first walk from x through group members and instances' roots, looking for this object
    // by pointer. Example: this is A, and group G holds instance B whose root is A. Asked about G,
    // the walk goes G, B, A and answers true, so A cannot take G as its root.
    if (!x)
        return false;
    if (x.get() == this)
        return true;
    // An object met again has been searched or is being searched further up the call stack, so it
    // adds nothing. This also ends the walk on a cycle that does not pass through this object.
    if (!seen.insert(x.get()).second)
        return false;
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(x)) {
        for (const auto& sub : group->subObjects())
            if (chainLeadsBack(sub, seen))
                return true;
        return false;
    }
    if (auto instance = asInstance(x))
        return chainLeadsBack(instance->rootObjectOfInstance(), seen);
    // An object that is neither group nor instance ends its branch.
    return false;
}

bool MNInstanceObject::wouldBeRecursiveWithRoot(const std::shared_ptr<MNBaseObject>& root) const
{
    std::unordered_set<const MNBaseObject*> seen;
    // Passing this object itself answers true at once, so an instance cannot be its own root.
    return chainLeadsBack(root, seen);
}

bool MNInstanceObject::objectIsValid(std::string* reason) const
{
    // The reason is optional, and callers that only want the answer pass null.
    auto fail = [reason](const char* text) {
        if (reason)
            *reason = text;
        return false;
    };
    if (!m_rootObjectOfInstance)
        return fail(kNoRootReason);
    // A cycle read from a file is found before the root is asked, which would walk it again.
    if (wouldBeRecursiveWithRoot(m_rootObjectOfInstance))
        return fail(kRecursiveReason);
    // The root's own reason is not requested; the caller gets the text saying that the root is
    // invalid.
    if (!m_rootObjectOfInstance->objectIsValid(nullptr))
        return fail(kInvalidRootReason);
    return MNBaseInstanceObject::objectIsValid(reason);
}

bool MNInstanceObject::canBeIncludedAsSubObjectInGroup(const std::shared_ptr<MNGroupObject>& group) const
{
    // With no root there is no cycle to look for, and the base class decides alone.
    if (!group || !m_rootObjectOfInstance)
        return MNBaseInstanceObject::canBeIncludedAsSubObjectInGroup(group);
    // Upward: the group, or a group or root above it, is this instance's root.
    std::unordered_set<const MNBaseObject*> seen;
    // The insert in the loop condition stops the climb when an object comes round a second time.
    for (std::shared_ptr<MNBaseObject> x = group; x && seen.insert(x.get()).second;) {
        // Identifiers are compared, not pointers, so a different object carrying the root's
        // identifier is refused too.
        if (x->uniqueIdentifier() == m_rootObjectOfInstance->uniqueIdentifier())
            return false;
        // From an instance the climb continues at its root, not at the group enclosing it.
        if (auto instance = asInstance(x))
            x = instance->rootObjectOfInstance();
        else
            x = x->enclosingGroupObject();
    }
    // Downward: the root's tree (through instances' roots) holds the group.
    seen.clear();
    // Finds what the climb cannot. Example: root R holds an instance J of group G, and an instance
    // of R is to go into G. Climbing from G does not meet R, but walking down R, J, G meets the
    // group. An explicit stack replaces recursion, and visiting order does not affect the answer.
    std::vector<std::shared_ptr<MNBaseObject>> pending{m_rootObjectOfInstance};
    while (!pending.empty()) {
        auto x = pending.back();
        pending.pop_back();
        if (!x || !seen.insert(x.get()).second)
            continue;
        if (x->uniqueIdentifier() == group->uniqueIdentifier())
            return false;
        if (auto instance = asInstance(x))
            pending.push_back(instance->rootObjectOfInstance());
        else if (auto sub = std::dynamic_pointer_cast<MNGroupObject>(x))
            pending.insert(pending.end(), sub->subObjects().begin(), sub->subObjects().end());
    }
    return MNBaseInstanceObject::canBeIncludedAsSubObjectInGroup(group);
}

bool MNInstanceObject::supportsPathDescriptor() const
{
    // The cycle test must come before the root is asked. Two instances that are each other's root
    // would otherwise pass the question back and forth without end.
    return m_rootObjectOfInstance && !wouldBeRecursiveWithRoot(m_rootObjectOfInstance) &&
           m_rootObjectOfInstance->supportsPathDescriptor();
}

bool MNInstanceObject::hasAnyContentToPreview() const
{
    // Without a root, or with one that leads back here, there is nothing to preview.
    return m_rootObjectOfInstance && !wouldBeRecursiveWithRoot(m_rootObjectOfInstance) &&
           m_rootObjectOfInstance->hasAnyContentToPreview();
}

bool MNInstanceObject::hasFiltersDependingOnCompositorImages() const
{
    // The instance's own filters are enough for a yes; the root is asked only when they give none.
    if (MNBaseInstanceObject::hasFiltersDependingOnCompositorImages())
        return true;
    return m_rootObjectOfInstance && !wouldBeRecursiveWithRoot(m_rootObjectOfInstance) &&
           m_rootObjectOfInstance->hasFiltersDependingOnCompositorImages();
}

// Computes the transform that moves the source from its own placement to this instance's
// placement.
std::optional<platform::AffineTransform> MNInstanceObject::placementTransformForObject(const MNBaseObject& source) const
{
    const platform::Rect u = source.untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const platform::Rect own = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // An empty source rectangle would divide by zero below. The caller leaves the object where it
    // is when there is no result.
    if (!positive(u) || !positive(own))
        return std::nullopt;
    // Steps apply in the order they are concatenated: undo the source's placement, move its
    // rectangle to the origin, shrink it to the unit square, then apply this instance's placement.
    // With a source rectangle at (10, 20) sized 200 by 100, local point (110, 70) becomes (100,
    // 50), then (0.5, 0.5), the centre of the unit square.
    platform::AffineTransform p = platform::transformInvert(source.maskTransform());
    p = platform::transformConcat(p, platform::transformMakeTranslation(-u.origin.x, -u.origin.y));
    p = platform::transformConcat(p, platform::transformMakeScale(1 / u.size.width, 1 / u.size.height));
    return platform::transformConcat(p, maskTransform());
}

// --- Relinking after paste and load --------------------------------------------------------------------

std::optional<MNIdentifierReplacementMap>
MNInstanceObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers()
{
    auto map = MNBaseInstanceObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    auto container = objectsContainer();
    // Already linked, nothing to look up, or no container. This return leaves the carried root in
    // place, so a later call can still use it.
    if (m_rootObjectOfInstance || !m_uniqueIdentifierOfRootObjectOfInstance ||
        m_uniqueIdentifierOfRootObjectOfInstance->empty() || !container)
        return map;
    // Exchanging objects below may drop the container's reference to this instance, while members
    // are still used afterwards.
    auto keepAlive = sharedBaseObject();
    if (auto found = container->objectWithUniqueIdentifier(*m_uniqueIdentifierOfRootObjectOfInstance)) {
        // The ordinary setter also enters this instance in the root's inverse list.
        setRootObjectOfInstance(found);
    } else if (m_copiedRootObjectDuringCopy) {
        // The root is not in this container, so a real object made from the carried copy takes the
        // instance's place.
        auto replacement = std::dynamic_pointer_cast<MNBaseObject>(m_copiedRootObjectDuringCopy->copy());
        if (replacement) {
            // The base class may have returned no map. The entry tells the caller which identifier
            // now stands for this instance's.
            if (!map)
                map.emplace();
            (*map)[uniqueIdentifier()] = {replacement->uniqueIdentifier()};
            // Placed before the exchange, so the replacement enters the container already where
            // the instance was.
            if (auto p = placementTransformForObject(*replacement))
                replacement->transformUsingAffineTransform(*p);
            // Filters are copied one by one, so the instance and its replacement do not share
            // filter objects.
            if (filterCollection() && replacement->filterCollection())
                for (const auto& filter : filterCollection()->filters())
                    if (auto copied = std::dynamic_pointer_cast<MNBaseFilter>(filter->copy()))
                        replacement->filterCollection()->addFilterWithoutAssigningNewDefaultValues(copied);
            // The carried copy may come from a disabled root, and the replacement has to be
            // enabled regardless.
            if (!replacement->enabled())
                replacement->setEnabled(true);
            // Read while the instance is still in its group, and set on the replacement once that
            // has taken its place.
            const std::int32_t combineMode = enclosingGroupObjectCombineMode();
            container->exchangeObjectWithObject(keepAlive, replacement);
            replacement->setEnclosingGroupObjectCombineMode(combineMode);
        }
    }
    // Dropped after either outcome, as the carried root serves a single relinking.
    m_copiedRootObjectDuringCopy.reset();
    return map;
}

// --- Copy and archive ----------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNInstanceObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNInstanceObject>(MNBaseInstanceObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    // Identifier set and root unset is the state in which post-processing relinks.
    made->setUniqueIdentifierOfRootObjectOfInstance(m_uniqueIdentifierOfRootObjectOfInstance);
    // A copy that has not been relinked yet has no root but still carries one, and copying it
    // again passes that on.
    const auto& carried = m_copiedRootObjectDuringCopy ? m_copiedRootObjectDuringCopy : m_rootObjectOfInstance;
    // A root that leads back to this instance is not copied: the copy would never end.
    if (carried && !wouldBeRecursiveWithRoot(carried))
        made->setCopiedRootObjectDuringCopy(std::dynamic_pointer_cast<MNBaseObject>(carried->copy()));
    made->endCopyWithZone();
    return made;
}

void MNInstanceObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseInstanceObject::encodeWithCoder(coder);
    // The three keys are written even when empty. The carried root is among them, so an archived
    // copy that was not yet relinked can still become a real object after reading.
    coder.encodeObject(m_rootObjectOfInstance ? platform::Value(std::static_pointer_cast<platform::Object>(m_rootObjectOfInstance))
                                              : platform::Value(),
                       "rootObjectOfInstance");
    coder.encodeObject(m_uniqueIdentifierOfRootObjectOfInstance ? platform::Value(*m_uniqueIdentifierOfRootObjectOfInstance)
                                                                : platform::Value(),
                       "uniqueIdentifierOfRootObjectOfInstance");
    coder.encodeObject(m_copiedRootObjectDuringCopy
                           ? platform::Value(std::static_pointer_cast<platform::Object>(m_copiedRootObjectDuringCopy))
                           : platform::Value(),
                       "copiedRootObjectDuringCopy");
}

void MNInstanceObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseInstanceObject::initWithCoder(coder);
    // Stored directly: the root reads its own inverse list.
    m_rootObjectOfInstance = coder.decodeObjectOfClass<MNBaseObject>("rootObjectOfInstance");
    // A missing key or a value of another type leaves the identifier unset.
    if (coder.containsValueForKey("uniqueIdentifierOfRootObjectOfInstance")) {
        const platform::Value value =
            coder.decodeObjectOfClasses({platform::ArchiveClass::String}, "uniqueIdentifierOfRootObjectOfInstance");
        if (const std::string* text = value.asString())
            m_uniqueIdentifierOfRootObjectOfInstance = *text;
    }
    // Data in this key has no meaning here and is dropped.
    m_copiedRootObjectDuringCopy = coder.decodeObjectOfClass<MNBaseObject>("copiedRootObjectDuringCopy");
}

// --- Standard size -------------------------------------------------------------------------------------

void MNInstanceObject::setStandardSizeOfObjectForContainerWithPreferredBounds(const std::shared_ptr<MNObjectsContainer>& container,
                                                                             const platform::Rect& bounds)
{
    // Without a measurable root there is no size to take over, so the base class picks one.
    if (!m_rootObjectOfInstance || !m_rootObjectOfInstance->hasValidMaskRect())
        return MNBaseInstanceObject::setStandardSizeOfObjectForContainerWithPreferredBounds(container, bounds);
    auto manager = changeManager();
    // Recording must be switched on again below, so no return may be added between the two calls.
    if (manager)
        manager->disableRecordingChanges();
    const platform::AffineTransform m = m_rootObjectOfInstance->maskTransform();
    const double degrees = HVGeometryHelper::rotationDegreesFromTransform(m);
    // Turns the root's placement back by its own angle; the factor is pi / 180, degrees to
    // radians.
    const platform::AffineTransform unturned =
        platform::transformConcat(m, platform::transformMakeRotation(-degrees * 0.017453292519943295));
    const platform::Rect local = m_rootObjectOfInstance->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // Measured without the rotation, the box has the root's real size. A 200 by 100 root turned by
    // 30 degrees gives 200 by 100 here, where its turned box would be about 223 by 187.
    const platform::Size size = platform::Path::fromRect(local, &unturned).pathBoundingBox().size;
    // Scales the unit square to that size and centres it in the bounds. In bounds (0, 0, 800, 600)
    // a 200 by 100 root is moved by (300, 250). The size is not fitted, so a root larger than the
    // bounds extends past them evenly on both sides.
    platform::AffineTransform t = platform::transformMakeScale(size.width, size.height);
    t = platform::transformConcat(t, platform::transformMakeTranslation(bounds.origin.x + (bounds.size.width - size.width) / 2,
                                                                        bounds.origin.y + (bounds.size.height - size.height) / 2));
    setMaskTransform(t);
    if (manager)
        manager->enableRecordingChanges();
}

// --- Inspector -----------------------------------------------------------------------------------------

platform::ValueArray MNInstanceObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseInstanceObject::customPropertyEditDictionaries();
    // The row edits the root through its registered property, and so through the setter that
    // refuses cycles.
    platform::ValueArray rows{platform::Value(editor("ObjectRelationValueEditor", "rootObjectOfInstance", "_ReferencedObjectOfInstance"))};
    list.emplace_back(group("_InstanceHeadline", "Instance", -100, std::move(rows)));
    return list;
}

std::string MNInstanceObject::displayName() const
{
    return localized("_InstanceDisplayName");
}
