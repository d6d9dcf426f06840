#pragma once

// Stand-in until the canvas's snapping solver lands on main: the two container questions the
// rotate handle asks while it is dragged. Both answer "nothing to snap to", so a rotation
// follows the pointer exactly. When the container offers
// snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects and
// snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry, these two
// functions forward to them and this file goes away.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNObjectCollections.h"

#include <memory>
#include <optional>
#include <vector>

class MNBaseSnappingGeometry;
class MNObjectsContainer;

namespace MNRotationSnappingSeam {

using GeometryList = std::vector<std::shared_ptr<MNBaseSnappingGeometry>>;

// The static geometry of the canvas without the excluded objects, drawn from the allowed ones.
GeometryList snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
    const std::shared_ptr<MNObjectsContainer>& container, const MNBaseObjectList& excluded,
    const std::optional<MNBaseObjectList>& allowed);

// The correction in degrees to add to `degrees` so that the rotation snaps (0: no snap) and
// the display geometry to show (none clears the display).
double snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(
    const std::shared_ptr<MNObjectsContainer>& container, double degrees, const GeometryList& staticGeometry,
    const GeometryList& draggingGeometry, std::optional<MNSnappingDisplayGeometryList>* displayGeometry);

} // namespace MNRotationSnappingSeam
