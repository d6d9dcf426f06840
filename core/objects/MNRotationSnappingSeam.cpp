/*
 * Answers both questions without touching the container or the geometry passed in, so the results
 * are the same for any input.
 */
#include "core/objects/MNRotationSnappingSeam.h"

namespace MNRotationSnappingSeam {

GeometryList snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
    const std::shared_ptr<MNObjectsContainer>&, const MNBaseObjectList&, const std::optional<MNBaseObjectList>&)
{
    return {};
}

double snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(
    const std::shared_ptr<MNObjectsContainer>&, double, const GeometryList&, const GeometryList&,
    std::optional<MNSnappingDisplayGeometryList>* displayGeometry)
{
    // The out parameter may be null; otherwise a value left from an earlier call is cleared.
    if (displayGeometry)
        displayGeometry->reset();
    return 0.0;
}

} // namespace MNRotationSnappingSeam
