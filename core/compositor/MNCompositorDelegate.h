#pragma once

// The receiver of a compositor's plane changes and rebuild milestones. Every call is optional:
// the defaults do nothing, and the top-level objects question answers "no opinion" (nullopt),
// which makes the compositor render the container's own objects.
//
// Threads: a synchronous rebuild calls the plane and end calls on the thread that asked for
// it; a background rebuild calls them on the main thread. Progress always arrives on the main
// thread; the top-level question is asked on the rebuilding thread.

#include "core/modelbase/MNObjectCollections.h"

#include <cstdint>
#include <memory>
#include <optional>

class MNCompositor;
class MNCompositorObjectRepresentationBasePlane;
class MNObjectsContainer;

class MNCompositorDelegate
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;

    virtual ~MNCompositorDelegate() = default;

    virtual void compositorWillBeginRebuild(MNCompositor& compositor) {}
    // Bottom first; nullopt for the container's objects.
    virtual std::optional<MNBaseObjectList>
    compositorRequestsTopLevelObjectsForRebuildForObjectsContainer(MNCompositor& compositor,
                                                                  MNObjectsContainer& container)
    {
        return std::nullopt;
    }
    virtual void compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
        MNCompositor& compositor, std::int64_t completed, std::int64_t total)
    {
    }
    virtual void compositorWillBeginChangesToPlanes(MNCompositor& compositor) {}
    virtual void compositorDidUpdateContentsOfPlane(MNCompositor& compositor, const PlanePointer& plane) {}
    virtual void compositorDidUpdateGeometryOfPlane(MNCompositor& compositor, const PlanePointer& plane) {}
    virtual void compositorDidRemovePlane(MNCompositor& compositor, const PlanePointer& plane) {}
    virtual void compositorDidAddPlane(MNCompositor& compositor, const PlanePointer& plane) {}
    virtual void compositorDidEndChangesToPlanesOnBackgroundQue(MNCompositor& compositor, bool onBackgroundQueue) {}
    virtual void compositorDidEndRebuild(MNCompositor& compositor) {}
};
