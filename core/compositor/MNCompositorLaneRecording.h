#pragma once

// While one lives, the plane changes the current thread records for its compositor (planes
// added, removed, changed in contents or in geometry) gather in it, and go into the
// compositor's shared sets in one step, under their lock once, when it ends. Representations
// rendered side by side in lanes record a few changes for every plane they make; through the
// one lock, every change of every lane waited for the others' (a thousand copies of a design
// rendered slower on all workers than on one). Recordings nest: a change goes to the nearest
// open recording of its compositor on this thread, and without one it takes the lock at once.

#include <array>
#include <memory>
#include <vector>

class MNCompositor;
class MNCompositorObjectRepresentationBasePlane;

class MNCompositorLaneRecording {
public:
    enum Kind { kContentsChanged, kGeometryChanged, kAdded, kRemoved, kKinds };

    explicit MNCompositorLaneRecording(MNCompositor& compositor);
    ~MNCompositorLaneRecording();
    MNCompositorLaneRecording(const MNCompositorLaneRecording&) = delete;
    MNCompositorLaneRecording& operator=(const MNCompositorLaneRecording&) = delete;

    // Records the change of `plane` for `compositor`: in this thread's recording for it, or
    // straight into the compositor's set under its lock.
    static void record(MNCompositor& compositor, Kind kind,
                       const std::shared_ptr<MNCompositorObjectRepresentationBasePlane>& plane);

private:
    MNCompositor& m_compositor;
    MNCompositorLaneRecording* m_outer;
    std::array<std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>, kKinds> m_planes;
};
