/*
 * Turns a path plane's descriptor into a flattened fill outline and keeps one result, tagged with
 * the descriptor, its content number and the flatness. outlineOfPlane makes the outline again when
 * one of the three differs; madeOutlineOfPlane applies the same test but returns none instead of
 * doing the work. Both compare and copy under one lock, so a reader can't pair new tags with an
 * old outline.
 */
#include "core/canvas/MNDocumentCanvasViewPlaneHitOutline.h"

#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/Object.h"

const MNCompositorObjectRepresentationPathPlane*
MNDocumentCanvasViewPlaneHitOutline::pathPlaneWithOwnOutline(const MNCompositorObjectRepresentationBasePlane& plane)
{
    // Matches the exact class: a plane whose class is derived from the path plane gets null too.
    if (&plane.objectClass() != &MNCompositorObjectRepresentationPathPlane::classInfo())
        return nullptr;
    return static_cast<const MNCompositorObjectRepresentationPathPlane*>(&plane);
}

std::optional<platform::Path> MNDocumentCanvasViewPlaneHitOutline::flattenedOutlineOfPathDescriptor(const MNPathDescriptor& descriptor,
                                                                                                   double flatness)
{
    // Flattened on a copy, as the outline of a whole object is: the copy keeps the settings
    // (closing, stroke, dash) that decide the fill outline, and the plane's own path stays as
    // the renderer reads it.
    auto copy = platform::copyAs<MNPathDescriptor>(descriptor);
    if (!copy)
        return std::nullopt;
    if (flatness > 0)
        copy->flattenWithFlatness(flatness);
    return copy->createPathRefWithStrockedElementsAsPath();
}

std::optional<platform::Path> MNDocumentCanvasViewPlaneHitOutline::outlineOfPlane(const MNCompositorObjectRepresentationPathPlane& plane,
                                                                                 double flatness)
{
    const std::shared_ptr<MNPathDescriptor>& descriptor = plane.pathDescriptor();
    if (!descriptor)
        return std::nullopt;
    // Tells an edit in place, which leaves the descriptor pointer the same, from an unchanged
    // path.
    const std::int64_t magic = descriptor->contentMagicNumber();
    std::lock_guard lock(m_lock);
    // One outline is kept, so asking at flatness 0.5, 0.25 and 0.5 again makes three. Holding the
    // descriptor also stops a new one from reusing its address and passing for it.
    if (m_descriptor != descriptor || m_contentMagicNumber != magic || m_flatness != flatness) {
        // A result of none is kept and counted as well, so it isn't tried again until a tag
        // changes.
        m_outline = flattenedOutlineOfPathDescriptor(*descriptor, flatness);
        m_descriptor = descriptor;
        m_contentMagicNumber = magic;
        m_flatness = flatness;
        ++m_outlinesMade;
    }
    return m_outline;
}

std::optional<platform::Path> MNDocumentCanvasViewPlaneHitOutline::madeOutlineOfPlane(const MNCompositorObjectRepresentationPathPlane& plane,
                                                                                     double flatness) const
{
    const std::shared_ptr<MNPathDescriptor>& descriptor = plane.pathDescriptor();
    if (!descriptor)
        return std::nullopt;
    const std::int64_t magic = descriptor->contentMagicNumber();
    std::lock_guard lock(m_lock);
    if (m_descriptor != descriptor || m_contentMagicNumber != magic || m_flatness != flatness)
        return std::nullopt;
    return m_outline;
}

std::uint64_t MNDocumentCanvasViewPlaneHitOutline::outlinesMade() const
{
    std::lock_guard lock(m_lock);
    return m_outlinesMade;
}
