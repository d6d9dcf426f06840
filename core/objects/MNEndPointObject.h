#pragma once

// What the objects kept as two end points (the line and the arrow) share: the two points with
// their undoable, reported setters, placing, moving and transforming them, the whole-object drag
// and the two end-point handles. The kinds differ in their undo labels and in whether a handle
// move honours the snapping-disabled modifier, which they pass in.
//
// This class registers no class of its own: archives and key-value coding see each kind directly
// under the base object.

#include "core/model/MNBaseObject.h"

#include "platform/foundation/UndoManager.h"

class MNEndPointObject : public MNBaseObject
{
public:
    // Each of these runs the base object's step first, then handles the two points; a kind
    // calls it in place of the base object's and goes on with its own keys.
    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container,
        std::optional<std::string> uniqueIdentifier) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Stored without the setters' dirty marks, which would stamp a new change date on every
    // object read; a point that is not finite reads as the origin.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    platform::Point fromPoint() const { return m_fromPoint; }
    void setFromPoint(platform::Point point);
    platform::Point toPoint() const { return m_toPoint; }
    void setToPoint(platform::Point point);

    // The end points on the diagonal of the bounds, with change recording disabled.
    void setStandardSizeOfObjectForContainerWithPreferredBounds(
        const std::shared_ptr<MNObjectsContainer>& container, const platform::Rect& preferredBounds) override;

    std::optional<std::vector<platform::Point>> boundingPointsToUseForGroupScaling() const override;
    void transformUsingAffineTransform(const platform::AffineTransform& transform) override;
    void moveByDelta(double dx, double dy) override;

    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta,
        bool proportionalModifier, bool secondaryProportionalModifier,
        bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;

protected:
    struct Behaviour
    {
        const char* handleDragUndoLabel;
        // When false, a moved end point snaps to the other's axes whatever the modifier says.
        bool handlesHonourSnappingDisabledModifier;
    };
    explicit MNEndPointObject(Behaviour behaviour) : m_behaviour(behaviour) {}

    // Through the setters, inside the copy's begin/end bracket the kind opens.
    void copyEndPointsTo(MNEndPointObject& made) const;

    // "fromPoint" and "toPoint" point editors, edited by deltas, into the "GeneralGroup"; with
    // `asPositions` they also carry the "Position" usage.
    void appendEndPointRowsToGeneralGroup(platform::ValueArray& list, bool asPositions) const;

private:
    Behaviour m_behaviour;
    platform::Point m_fromPoint;
    platform::Point m_toPoint;
};
