/*
 * Builds known geometry for a snapping test, feeds it to the container's solver and keeps what a
 * view is told to display. The maker functions fill single points, lines and circles, and SnapBox
 * calls the same makers to turn its current rectangle into a named set that carries the box as
 * owner. A test passes such sets to solve as the dragged and the static side and reads back the
 * corrected delta. SnapView covers the other route, where canvas code queries a view: its public
 * fields are set beforehand, and the feedback piles up in call order.
 */
#pragma once

// Shared pieces of the snapping tests: geometry makers, a box object that hands out the usual
// edges, corners and centre lines, and a canvas view that records the feedback it is given.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNBaseSnappingDisplayGeometry.h"
#include "core/model/MNCircleSnappingGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPointSnappingGeometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace snaptest {

// Owner and identifier are handed over at creation, the position and priority are set afterwards.
// With the defaults the point has no owner and priority 1, the same priority that line gives.
inline std::shared_ptr<MNPointSnappingGeometry> point(double x, double y,
                                                      std::shared_ptr<platform::Object> owner = nullptr,
                                                      std::string identifier = "P", float priority = 1.0f)
{
    auto g = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(std::move(owner),
                                                                                        std::move(identifier));
    g->setPoint({x, y});
    g->setPriority(priority);
    return g;
}

inline std::shared_ptr<MNLineSnappingGeometry> line(double x0, double y0, double x1, double y1,
                                                    std::shared_ptr<platform::Object> owner = nullptr,
                                                    std::string identifier = "L", float priority = 1.0f)
{
    auto g = MNBaseSnappingGeometry::createWithRepresentedObject<MNLineSnappingGeometry>(std::move(owner),
                                                                                       std::move(identifier));
    g->setStartAndEndPoint({x0, y0}, {x1, y1});
    g->setPriority(priority);
    return g;
}

// Takes no owner and no priority, so a circle represents no object and keeps whatever priority a
// new geometry starts with. The radius is single precision while the centre is double.
inline std::shared_ptr<MNCircleSnappingGeometry> circle(double cx, double cy, float r)
{
    auto g = MNBaseSnappingGeometry::createWithRepresentedObject<MNCircleSnappingGeometry>(nullptr, "C");
    g->setCenter({cx, cy});
    g->setRadius(r);
    return g;
}

// An axis-aligned box that snaps like a group frame: four edges, four corners, two centre
// lines and the centre.
class SnapBox : public MNBaseObject {
public:
    // Does not call addObject, so a test that needs the box among the container's objects has to
    // add it itself.
    static std::shared_ptr<SnapBox> make(const std::shared_ptr<MNObjectsContainer>& container, platform::Rect rect)
    {
        auto box = std::make_shared<SnapBox>();
        // Assigned before the initialiser runs, so any geometry query made during that call
        // already sees the final rectangle.
        box->rect = rect;
        box->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        return box;
    }

    platform::Rect rect;
    // Only the four edges (for tests that count lines).
    bool edgesOnly = false;

    // The additional transform is ignored: the answer is the plain rectangle, whatever space the
    // caller asks for.
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const override
    {
        return rect;
    }
    bool objectIsValid(std::string*) const override { return true; }
    // Walks round the box from the minimum corner, so neighbouring entries share an edge. A
    // rectangle at (10, 20) sized 100 by 50 gives (10,20), (110,20), (110,70), (10,70).
    std::optional<std::vector<platform::Point>> boundingPointsToUseForGroupScaling() const override
    {
        const double x0 = platform::rectMinX(rect), x1 = platform::rectMaxX(rect);
        const double y0 = platform::rectMinY(rect), y1 = platform::rectMaxY(rect);
        return std::vector<platform::Point>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    void transformUsingAffineTransform(const platform::AffineTransform& t) override
    {
        // The result is stored as a Rect again, so the box stays axis-aligned whatever the
        // transform holds.
        rect = platform::rectApplyTransform(rect, t);
        // Has to follow the assignment, so that whatever is worked out again after the mark starts
        // from the new rectangle.
        markGeometryAsDirty();
    }
    // Built afresh from rect on each call, so a moved box reports its new place at once. For a
    // rectangle at (10, 20) sized 100 by 50, Right runs from (110,20) to (110,70) and Mid lies at
    // (60,45).
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override
    {
        // In a const method shared_from_this gives a pointer to const, while the makers want a
        // mutable owner, hence the cast. The box must already be held by a shared_ptr, as make
        // ensures.
        auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
        const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
        std::vector<std::shared_ptr<MNBaseSnappingGeometry>> g{
            line(x, y, x + w, y, self, "Top"),
            line(x + w, y, x + w, y + h, self, "Right"),
            line(x + w, y + h, x, y + h, self, "Bottom"),
            line(x, y + h, x, y, self, "Left"),
        };
        // Leaves four lines and no points. Without the flag the list holds eleven pieces: six
        // lines and five points.
        if (edgesOnly)
            return g;
        // Priorities come in three steps: edges keep 1, centre lines get 1.25, corners and the
        // centre get 1.5.
        g.push_back(point(x, y, self, "TopLeft", 1.5f));
        g.push_back(point(x + w, y, self, "TopRight", 1.5f));
        g.push_back(point(x, y + h, self, "BottomLeft", 1.5f));
        g.push_back(point(x + w, y + h, self, "BottomRight", 1.5f));
        g.push_back(line(x + w / 2, y, x + w / 2, y + h, self, "MidX", 1.25f));
        g.push_back(line(x, y + h / 2, x + w, y + h / 2, self, "MidY", 1.25f));
        g.push_back(point(x + w / 2, y + h / 2, self, "Mid", 1.5f));
        return g;
    }
};

// Answers zoom, the active canvas and its presented objects; records the feedback shown.
class SnapView : public MNDocumentCanvasView {
public:
    double zoom = 1;
    bool singleObjectToolMode = false;
    std::shared_ptr<MNObjectsContainer> container;
    MNBaseObjectList presented;
    // Grows by one entry per display call. A call without geometry is stored as an empty optional,
    // so it can be told apart from no call at all.
    std::vector<std::optional<MNSnappingDisplayGeometryList>> shown;

    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    objectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>&) const override
    {
        return nullptr;
    }
    bool isInFocusMode() const override { return false; }
    MNBaseObjectList rootLevelObjectsForFocusMode() const override { return {}; }
    MNBaseObjectList selectedObjects() const override { return {}; }
    platform::Point currentMousePositionOutsideOfEventStream() const override { return {}; }
    double zoomFactor() const override { return zoom; }
    bool isInSingleObjectToolMode() const override { return singleObjectToolMode; }
    std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const override { return container; }
    MNBaseObjectList presentedObjectsFromActiveObjectsContainer() const override { return presented; }
    // The container argument is dropped, so feedback for different containers lands in the same
    // list.
    void displaySnappingGeometryInObjectsContainer(const std::optional<MNSnappingDisplayGeometryList>& geometry,
                                                  const std::shared_ptr<MNObjectsContainer>&) override
    {
        shown.push_back(geometry);
    }
};

// The solver with the flags the canvas's object drag passes.
inline platform::Point solve(MNObjectsContainer& canvas, const MNSnappingGeometryList& dragging, platform::Point delta,
                             const MNSnappingGeometryList* staticSet, float zoom = 1,
                             MNSnappingDisplayGeometryList* display = nullptr)
{
    // The trailing false values are, in the order of the method's name, single object mode and the
    // forced switching off of canvas borders, ruler guides and grid. None of those three is
    // therefore forced off here.
    return canvas
        .deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
            dragging, delta, staticSet, zoom, display, false, false, false, false);
}

} // namespace snaptest
