#include "core/compositor/MNCompositorLaneRecording.h"

#include "core/compositor/MNCompositor.h"

#include <mutex>

namespace {

thread_local MNCompositorLaneRecording* t_innermost = nullptr;

MNCompositor::PlaneSet& setOf(MNCompositor& compositor, MNCompositorLaneRecording::Kind kind)
{
    switch (kind) {
    case MNCompositorLaneRecording::kContentsChanged:
        return compositor.recordedContentsChangedPlanes();
    case MNCompositorLaneRecording::kGeometryChanged:
        return compositor.recordedGeometryChangedPlanes();
    case MNCompositorLaneRecording::kAdded:
        return compositor.recordedAddedPlanes();
    default:
        return compositor.recordedRemovedPlanes();
    }
}

} // namespace

MNCompositorLaneRecording::MNCompositorLaneRecording(MNCompositor& compositor)
    : m_compositor(compositor), m_outer(t_innermost)
{
    t_innermost = this;
}

MNCompositorLaneRecording::~MNCompositorLaneRecording()
{
    t_innermost = m_outer;
    std::lock_guard lock(m_compositor.changesRecordingLock());
    for (int kind = 0; kind < kKinds; ++kind) {
        auto& into = setOf(m_compositor, Kind(kind));
        for (auto& plane : m_planes[std::size_t(kind)])
            into.insert(std::move(plane));
    }
}

void MNCompositorLaneRecording::record(MNCompositor& compositor, Kind kind,
                                       const std::shared_ptr<MNCompositorObjectRepresentationBasePlane>& plane)
{
    for (auto* recording = t_innermost; recording; recording = recording->m_outer)
        if (&recording->m_compositor == &compositor) {
            recording->m_planes[std::size_t(kind)].push_back(plane);
            return;
        }
    std::lock_guard lock(compositor.changesRecordingLock());
    setOf(compositor, kind).insert(plane);
}
