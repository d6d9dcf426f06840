#pragma once

// The outline a path plane is hit by on the canvas: the plane's path as its fill outline,
// flattened at the hit-test flatness, kept in the plane's own coordinates (origin at the corner
// of its rectangle). A move of the plane leaves its path as it is, so the outline outlives the
// move: the pointer's position is brought into the plane's space rather than the outline into
// the canvas's. The plane's layer makes it when it draws the plane, so a pointer that reaches
// an object for the first time finds it ready; a query for a path that changed since (an
// edit, before the next frame) makes it then.
//
// Threads: made under a lock of its own, on whichever thread draws or hit-tests; the outline
// handed out is an immutable shared path.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class MNCompositorObjectRepresentationBasePlane;
class MNCompositorObjectRepresentationPathPlane;
class MNPathDescriptor;

class MNDocumentCanvasViewPlaneHitOutline
{
public:
    // The plane's flattened outline in its own coordinates; none when the plane has no path.
    // Made again when the plane shows another path (another descriptor or changed content) or
    // the flatness is another.
    std::optional<platform::Path> outlineOfPlane(const MNCompositorObjectRepresentationPathPlane& plane, double flatness);
    // The outline as made for the plane's current path at the flatness, without making it:
    // none when it has not been made yet (or the plane has no path).
    std::optional<platform::Path> madeOutlineOfPlane(const MNCompositorObjectRepresentationPathPlane& plane, double flatness) const;
    // How often an outline was made, for the tests that check when the work happens.
    std::uint64_t outlinesMade() const;

    // The plane as a path plane whose outline is its own path (not a combine or bitmap plane,
    // whose outlines are made otherwise), or null.
    static const MNCompositorObjectRepresentationPathPlane* pathPlaneWithOwnOutline(const MNCompositorObjectRepresentationBasePlane& plane);
    // The same outline as the canvas's hit-test flattens it: the descriptor's fill outline
    // flattened, without any move.
    static std::optional<platform::Path> flattenedOutlineOfPathDescriptor(const MNPathDescriptor& descriptor, double flatness);

private:
    mutable std::mutex m_lock;
    std::shared_ptr<MNPathDescriptor> m_descriptor;
    std::int64_t m_contentMagicNumber = 0;
    double m_flatness = 0;
    std::optional<platform::Path> m_outline;
    std::uint64_t m_outlinesMade = 0;
};
