#pragma once

// One anchor of an editable path together with the segment that arrives at it, in the path
// object's local space. A subpath ("run") starts at the first element of the list and at every
// element of a start type; the start's type also says how the run is closed.
//
// The element has no undo or change manager of its own: it borrows its path object's, and
// without a path object its setters just store.

#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class MNPathObject;
class MNBaseSnappingGeometry;
class MNDocumentCanvasViewServices;
class MNDocumentCanvasViewHandle;

class MNPathObjectPathElement : public MNTimelineAnimateableObject {
public:
    enum Type : std::int32_t {
        TypeStart = 0,
        TypeLine = 1,
        TypeCubic = 2,
        TypeQuad = 3,
        TypeStartClosedByLine = 10,
        TypeStartClosedByCubic = 11,
        TypeStartClosedByQuad = 12,
    };
    static bool isRunStartType(std::int32_t type) { return type == 0 || type == 10 || type == 11 || type == 12; }
    static bool usesControlPoint1(std::int32_t type) { return type == 2 || type == 3 || type == 11 || type == 12; }
    static bool usesControlPoint2(std::int32_t type) { return type == 2 || type == 11; }
    // A control point at exactly the origin counts as not set.
    static bool isSet(platform::Point p) { return p.x != 0 || p.y != 0; }

    using ElementSet = std::unordered_set<const MNPathObjectPathElement*>;
    using HandleList = std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>>;

    MNPathObjectPathElement();
    ~MNPathObjectPathElement() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // make_shared + initWithPathObject (a fresh identifier when none is given).
    static std::shared_ptr<MNPathObjectPathElement> create(const std::shared_ptr<MNPathObject>& pathObject,
                                                           std::optional<std::string> identifier = std::nullopt);
    void initWithPathObjectAndIdentifier(const std::shared_ptr<MNPathObject>& pathObject, std::string identifier);
    void initWithPathObject(const std::shared_ptr<MNPathObject>& pathObject);

    // Same identifier, no path object; points and type copied through the setters.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Points that are not finite fail the read; a missing "type" is taken from the retired
    // element class the document reader replaced.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // --- Fields
    std::int32_t type() const { return m_type; }
    void setType(std::int32_t type);
    const std::string& identifier() const { return m_identifier; }
    std::int64_t pathRun() const { return m_pathRun; }
    void setPathRun(std::int64_t run) { m_pathRun = run; }
    platform::Point relativePosition() const { return m_relativePosition; }
    void setRelativePosition(platform::Point point);
    platform::Point controlPoint1() const { return m_controlPoint1; }
    void setControlPoint1(platform::Point point);
    platform::Point controlPoint2() const { return m_controlPoint2; }
    void setControlPoint2(platform::Point point);
    std::shared_ptr<MNPathObject> pathObject() const { return m_pathObject.lock(); }
    void setPathObject(const std::shared_ptr<MNPathObject>& pathObject) { m_pathObject = pathObject; }
    // The run-time number that names this element in handle and snapping identifiers.
    std::int64_t elementNumber() const { return m_elementNumber; }

    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;

    // --- Canvas space (the path object's mask transform; "flipped" measures y from the top of
    // the canvas)
    platform::Point globalRelativePointIncludingControlPoints() const;
    void setGlobalRelativePointIncludingControlPoints(platform::Point point);
    platform::Point globalFlippedRelativePointIncludingControlPoints() const;
    void setGlobalFlippedRelativePointIncludingControlPoints(platform::Point point);
    platform::Point globalControlPoint1() const;
    void setGlobalControlPoint1(platform::Point point);
    platform::Point globalFlippedControlPoint1() const;
    void setGlobalFlippedControlPoint1(platform::Point point);
    platform::Point globalControlPoint2() const;
    void setGlobalControlPoint2(platform::Point point);
    platform::Point globalFlippedControlPoint2() const;
    void setGlobalFlippedControlPoint2(platform::Point point);

    // Moves the anchor to a local point and carries the two control points next to it.
    void moveAnchorToLocalPoint(platform::Point local);

    // --- Operations
    // New elements drawing the run (E0 ... Em, E0 its start) the other way round.
    static std::vector<std::shared_ptr<MNPathObjectPathElement>>
    reversePathElementsInArrayWithPathObject(const std::vector<std::shared_ptr<MNPathObjectPathElement>>& run,
                                             const std::shared_ptr<MNPathObject>& pathObject);
    void calculateControlPointsIfNecessary();

    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas);
    std::shared_ptr<MNDocumentCanvasViewHandle> handleForSelectionInCanvas(MNDocumentCanvasViewServices& canvas);
    void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier);
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>>
    snappingGeometryWithElementsToIgnoreIncludingControlPointsWithPriorityFactor(const ElementSet& ignore,
                                                                                 bool includingControlPoints,
                                                                                 double priorityFactor) const;

    // --- Building platform paths
    // The element's own segment (a move for the start types).
    void appendToPath(platform::MutablePath& path) const;
    // The closing segment of a run start.
    void closePathWithPath(platform::MutablePath& path) const;
    // A move to the previous anchor and the segment ending here; none without a previous one.
    std::optional<platform::Path> pathWithPathElementSegment() const;

    void teardown() override;

private:
    void changePoint(platform::Point& field, platform::Point value, const char* key,
                     void (MNPathObjectPathElement::*setter)(platform::Point));
    void tellPathObjectOfChange() const;
    platform::AffineTransform pathTransform() const;
    double containerHeight() const;

    std::int32_t m_type = 0;
    std::string m_identifier;
    std::int64_t m_pathRun = 0;
    platform::Point m_relativePosition;
    std::weak_ptr<MNPathObject> m_pathObject;
    platform::Point m_controlPoint1;
    platform::Point m_controlPoint2;
    std::int64_t m_elementNumber = 0;
};
