// The geometry of the make-symmetrical mode: reflecting points across the ray, the mirror
// image of the chosen run, the first guess of the ray, and adding the image to the path.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"

namespace {
using platform::Point;
using Element = MNPathObjectPathElement;
// Begin and end of the undo group use the same label, hence one constant.
constexpr const char* kIncorporateUndoLabel = "Make Symmetrical";
} // namespace

// Projects p onto the line through a and b and steps the same distance beyond the foot. For p =
// (1, 3), a = (0, 0), b = (4, 0), t is 4 / 16 = 0.25, the foot is (1, 0) and the result (1, -3).
// The factor t is not clamped, so the ray acts as an endless line. With a equal to b, t is 0 and p
// is reflected through a.
Point MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::mirrorPointOnRayStartAndRayEnd(Point p,
                                                                                              Point a,
                                                                                              Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double dd = dx * dx + dy * dy;
    const double t = dd == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / dd;
    const Point foot(a.x + t * dx, a.y + t * dy);
    return Point(2 * foot.x - p.x, 2 * foot.y - p.y);
}

// Works from m_currentPathElements, so the source run has to be loaded before the call.
std::optional<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::ElementList>
MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::generatePathElementsForMirroredPath() const
{
    if (m_selectedRunIndexToMirror < 0 || !m_pathObject)
        return std::nullopt;
    if (m_mirrorRayPoint1.x == m_mirrorRayPoint2.x && m_mirrorRayPoint1.y == m_mirrorRayPoint2.y)
        return std::nullopt;
    ElementList reversed = Element::reversePathElementsInArrayWithPathObject(m_currentPathElements, nullptr);
    if (reversed.empty())
        return ElementList{};
    // The ray is brought into the path's coordinates, so the reflected positions can be stored as
    // relative positions directly.
    const platform::AffineTransform inverse = platform::transformInvert(m_pathObject->maskTransform());
    const Point a = platform::pointApplyTransform(m_mirrorRayPoint1, inverse);
    const Point b = platform::pointApplyTransform(m_mirrorRayPoint2, inverse);
    for (const auto& element : reversed) {
        element->setRelativePosition(mirrorPointOnRayStartAndRayEnd(element->relativePosition(), a, b));
        // Control points are reflected only for element types that use them, with the same ray as
        // the position, so curves keep their mirrored shape.
        if (Element::usesControlPoint1(element->type()))
            element->setControlPoint1(mirrorPointOnRayStartAndRayEnd(element->controlPoint1(), a, b));
        if (Element::usesControlPoint2(element->type()))
            element->setControlPoint2(mirrorPointOnRayStartAndRayEnd(element->controlPoint2(), a, b));
    }
    return reversed;
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::updateCurrentMirroredPathElements()
{
    // Everything derived is dropped first, so a missing path or run leaves no stale outline
    // behind.
    m_currentPathElements.clear();
    m_cachedCurrentPathElementsPathDescriptor.reset();
    m_cachedCurrentMirroredPathElementsPathDescriptor.reset();
    m_currentMirroredPathElements.reset();
    if (m_pathObject && m_selectedRunIndexToMirror >= 0)
        m_currentPathElements = m_pathObject->pathElementsInPathRun(m_selectedRunIndexToMirror);
    m_currentMirroredPathElements = generatePathElementsForMirroredPath();
    requestRedisplay();
}

// Tries the chord between the run's ends first, lets the right edge of its bounds override that,
// and falls back to the container's vertical centre line. The points are written directly, not
// through the setters, so the image is rebuilt once with both in place.
void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::guessMirrorRayPoints()
{
    if (m_selectedRunIndexToMirror < 0 || !m_pathObject)
        return;
    const platform::AffineTransform t = m_pathObject->maskTransform();
    const auto first = m_pathObject->firstPathElementInPathRun(m_selectedRunIndexToMirror);
    const auto last = m_pathObject->lastPathElementInPathRun(m_selectedRunIndexToMirror);
    bool placed = false;
    if (first && last) {
        const Point a = platform::pointApplyTransform(first->relativePosition(), t);
        const Point b = platform::pointApplyTransform(last->relativePosition(), t);
        if (a.x != b.x || a.y != b.y) {
            m_mirrorRayPoint1 = a;
            m_mirrorRayPoint2 = b;
            placed = true;
        }
    }
    const ElementList run = m_pathObject->pathElementsInPathRun(m_selectedRunIndexToMirror);
    if (run.size() > 2) {
        const platform::Path path = MNPathObject::convertPathElementsToPathRef(run);
        if (!path.isEmpty()) {
            const platform::Rect box = path.copyByTransforming(t).boundingBox();
            if (box.size.width > 1 && box.size.height > 1) {
                // A box at (10, 20) sized 30 by 40 gives a ray from (40, 20) to (40, 60), which
                // puts the image beside the run. Boxes no more than one unit wide or high keep the
                // chord.
                m_mirrorRayPoint1 = Point(box.origin.x + box.size.width, box.origin.y);
                m_mirrorRayPoint2 = Point(box.origin.x + box.size.width, box.origin.y + box.size.height);
                placed = true;
            }
        }
    }
    if (!placed) {
        const auto container = m_pathObject->objectsContainer();
        const platform::Size size = container ? container->size() : platform::Size();
        m_mirrorRayPoint1 = Point(size.width / 2, 0);
        m_mirrorRayPoint2 = Point(size.width / 2, size.height);
    }
    willChangeValueForKey("connectWithMirroredPathSegment");
    // Joining is preselected for a run starting with a plain TypeStart; other start types switch
    // it off. The member is set directly, so the notifications around it are sent by hand.
    m_connectWithMirroredPathSegment = !first || first->type() == Element::TypeStart;
    didChangeValueForKey("connectWithMirroredPathSegment");
    updateCurrentMirroredPathElements();
    // The ray has moved without a drag, so the canvas must fetch the handle positions again.
    if (auto canvas = m_canvasView.lock())
        canvas->updateHandles();
}

bool MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::incorporateMirroredPathElements()
{
    if (!m_currentMirroredPathElements || m_currentMirroredPathElements->empty() || !m_pathObject)
        return false;
    const auto first = m_pathObject->firstPathElementInPathRun(m_selectedRunIndexToMirror);
    const auto last = m_pathObject->lastPathElementInPathRun(m_selectedRunIndexToMirror);
    if (!first || !last)
        return false;
    const auto lastIndex = m_pathObject->indexOfPathElement(last.get());
    if (!lastIndex)
        return false;
    // The image goes directly behind the run's last element. If that is at index 3, four mirrored
    // elements land at 4 to 7. The failing exits all lie above the undo group, which therefore
    // always gets its matching end.
    const std::size_t index = *lastIndex + 1;
    const auto undo = m_pathObject->undoManager();
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undo, kIncorporateUndoLabel);
    std::size_t k = 0;
    for (const auto& element : *m_currentMirroredPathElements) {
        element->setPathObject(m_pathObject);
        // The growing offset keeps the mirrored order; inserting at a fixed index would reverse
        // it.
        m_pathObject->addPathElementAtIndex(element, index + k);
        ++k;
    }
    if (m_connectWithMirroredPathSegment) {
        // Turning the image's first element into a line continues the source run instead of
        // starting a new one, and the changed start type closes the combined run back to its
        // beginning.
        m_pathObject->pathElements()[index]->setType(Element::TypeLine);
        first->setType(Element::TypeStartClosedByLine);
    }
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undo, kIncorporateUndoLabel);
    // The elements now belong to the path: a second apply must not insert the same elements
    // again, so nothing is left to add until the ray, the run or the option changes.
    m_currentMirroredPathElements = ElementList{};
    // Without this reset the overlay would go on drawing the cached image although the list is now
    // empty.
    m_cachedCurrentMirroredPathElementsPathDescriptor.reset();
    requestRedisplay();
    return true;
}
