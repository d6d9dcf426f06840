#pragma once

// A live copy of another object of the same canvas, its root: it shows the root's current
// content at its own place, with its own style on top. The root lists its instances (inverse
// links) so that deleting it releases them; instances find their root again by its unique
// identifier after loading and pasting, and an instance pasted where its root is missing turns
// into a copy of the root it carried along.
//
// Roots may form chains and, in files, cycles: every walk along roots keeps a visited set, and
// linking that would close a cycle is refused.

#include "core/objects/MNBaseInstanceObject.h"

#include <optional>
#include <string>
#include <unordered_set>

class MNInstanceObject : public MNBaseInstanceObject {
public:
    static constexpr const char* kNoRootReason = "No Root Object!!!!";
    static constexpr const char* kInvalidRootReason = "Root Object Invalid!!!!";
    static constexpr const char* kRecursiveReason = "Recursive Instance!!!!";

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    const std::shared_ptr<MNBaseObject>& rootObjectOfInstance() const { return m_rootObjectOfInstance; }
    // Refused (answers NO, changes nothing) when the link would make the instance show itself.
    bool setRootObjectOfInstance(const std::shared_ptr<MNBaseObject>& root);
    bool setRootObjectOfInstanceAlsoAddToRootObjectAsInverse(const std::shared_ptr<MNBaseObject>& root, bool addAsInverse);
    const std::optional<std::string>& uniqueIdentifierOfRootObjectOfInstance() const
    {
        return m_uniqueIdentifierOfRootObjectOfInstance;
    }
    void setUniqueIdentifierOfRootObjectOfInstance(std::optional<std::string> identifier);
    const std::shared_ptr<MNBaseObject>& copiedRootObjectDuringCopy() const { return m_copiedRootObjectDuringCopy; }
    void setCopiedRootObjectDuringCopy(std::shared_ptr<MNBaseObject> copied) { m_copiedRootObjectDuringCopy = std::move(copied); }

    // Whether linking to `root` would make this instance show itself (root's tree holds it, or
    // the chain of roots comes back to it).
    bool wouldBeRecursiveWithRoot(const std::shared_ptr<MNBaseObject>& root) const;
    // The placement of the root's (or carried copy's) geometry at this instance; none when
    // either local rectangle is empty.
    std::optional<platform::AffineTransform> placementTransformForObject(const MNBaseObject& source) const;

    bool objectIsValid(std::string* reason) const override;
    bool canBeIncludedAsSubObjectInGroup(const std::shared_ptr<MNGroupObject>& group) const override;
    bool supportsPathDescriptor() const override;
    bool hasAnyContentToPreview() const override;
    bool hasFiltersDependingOnCompositorImages() const override;
    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override;
    // A new instance shows its root at the root's own size, unturned, centred in the bounds.
    void setStandardSizeOfObjectForContainerWithPreferredBounds(const std::shared_ptr<MNObjectsContainer>& container,
                                                                const platform::Rect& preferredBounds) override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;
    static bool isRootObjectValidForInstanceObject(const std::shared_ptr<MNBaseObject>&) { return true; }

private:
    // Chain test: X (a group searched in order, or an instance followed to its root) leads back
    // to this instance. `seen` holds the instances and groups already passed.
    bool chainLeadsBack(const std::shared_ptr<MNBaseObject>& x, std::unordered_set<const MNBaseObject*>& seen) const;

    std::shared_ptr<MNBaseObject> m_rootObjectOfInstance;
    std::optional<std::string> m_uniqueIdentifierOfRootObjectOfInstance;
    std::shared_ptr<MNBaseObject> m_copiedRootObjectDuringCopy;
};
