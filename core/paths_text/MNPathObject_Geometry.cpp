// Run navigation, the platform path built from the elements, the local rectangle and mask,
// snapping, and the conversion of platform paths into elements.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

using Element = MNPathObjectPathElement;

// --- Run navigation -------------------------------------------------------------------------------

std::optional<std::size_t> MNPathObject::indexOfPathElement(const Element* element) const
{
    if (!element)
        return std::nullopt;
    // Elements are matched by address, not by content. The result must be tested for presence,
    // because the first element has index 0.
    for (std::size_t i = 0; i < m_pathElements.size(); ++i)
        if (m_pathElements[i].get() == element)
            return i;
    return std::nullopt;
}

// Wraps round inside the run. In a list A B C of run 0 followed by D of run 1, the neighbour of C
// is D, whose run differs, so A is returned. A run of one element yields that element itself, and
// an element outside the list yields null.
MNPathObject::ElementPointer MNPathObject::nextPathElementForPathElement(const Element* element) const
{
    auto index = indexOfPathElement(element);
    if (!index)
        return nullptr;
    const auto& candidate = m_pathElements[(*index + 1) % m_pathElements.size()];
    if (candidate->pathRun() == element->pathRun())
        return candidate;
    return firstPathElementInPathRun(element->pathRun());
}

// The mirror of nextPathElementForPathElement: before the first element of a run comes its last
// one. For a closed run that is the anchor where the closing segment begins.
MNPathObject::ElementPointer MNPathObject::previousPathElementForPathElement(const Element* element) const
{
    auto index = indexOfPathElement(element);
    if (!index)
        return nullptr;
    const auto& candidate = m_pathElements[*index == 0 ? m_pathElements.size() - 1 : *index - 1];
    if (candidate->pathRun() == element->pathRun())
        return candidate;
    return lastPathElementInPathRun(element->pathRun());
}

MNPathObject::ElementPointer MNPathObject::nextPathElementForPathElementWithoutWrappingAround(const Element* element) const
{
    auto index = indexOfPathElement(element);
    // The end of the list and a change of run both end the walk with null, so a caller can loop
    // until null without going round.
    if (!index || *index + 1 >= m_pathElements.size())
        return nullptr;
    const auto& candidate = m_pathElements[*index + 1];
    return candidate->pathRun() == element->pathRun() ? candidate : nullptr;
}

MNPathObject::ElementPointer MNPathObject::previousPathElementForPathElementWithoutWrappingAround(const Element* element) const
{
    auto index = indexOfPathElement(element);
    if (!index || *index == 0)
        return nullptr;
    const auto& candidate = m_pathElements[*index - 1];
    return candidate->pathRun() == element->pathRun() ? candidate : nullptr;
}

MNPathObject::ElementPointer MNPathObject::firstPathElementInPathRun(std::int64_t run) const
{
    for (const auto& element : m_pathElements)
        if (element->pathRun() == run)
            return element;
    return nullptr;
}

// Stops at the first foreign element after the run, which relies on the elements of a run lying
// next to each other in the list.
MNPathObject::ElementPointer MNPathObject::lastPathElementInPathRun(std::int64_t run) const
{
    ElementPointer last;
    for (const auto& element : m_pathElements) {
        if (element->pathRun() == run)
            last = element;
        else if (last)
            break;
    }
    return last;
}

MNPathObject::ElementList MNPathObject::pathElementsInPathRun(std::int64_t run) const
{
    ElementList elements;
    for (const auto& element : m_pathElements)
        if (element->pathRun() == run)
            elements.push_back(element);
    return elements;
}

std::vector<MNPathObject::ElementList> MNPathObject::pathRunsToPathElementsArray() const
{
    // Runs are renumbered 0, 1, 2 ... whenever the list changes, so the highest run is below
    // the element count and the table stays as small as the list.
    std::vector<ElementList> runs;
    // A run's number is its index in the table, so a number that no element carries below the
    // highest one leaves an empty list there. Negative numbers, and ones beyond the element count,
    // are skipped and cannot force a huge resize.
    for (const auto& element : m_pathElements) {
        const std::int64_t run = element->pathRun();
        if (run < 0 || static_cast<std::size_t>(run) > m_pathElements.size())
            continue;
        if (runs.size() <= static_cast<std::size_t>(run))
            runs.resize(static_cast<std::size_t>(run) + 1);
        runs[static_cast<std::size_t>(run)].push_back(element);
    }
    return runs;
}

MNPathObject::ElementPointer MNPathObject::pathElementWithIdentifier(const std::string& identifier) const
{
    // An element matches when its identifier is a prefix of the given string, so a longer string,
    // such as an identifier followed by controlPoint1, still finds its element. The first match in
    // list order wins.
    for (const auto& element : m_pathElements)
        if (identifier.compare(0, element->identifier().size(), element->identifier()) == 0)
            return element;
    return nullptr;
}

// --- The platform path ------------------------------------------------------------------------------

platform::Path MNPathObject::convertPathElementsToPathRef(const ElementList& elements)
{
    // The start of a run records how the run closes, but the closing has to be written after the
    // run's last element. The start is therefore remembered until the next start or the end of the
    // list. A start closed by a line, followed by lines to B and C, gives move, line, line, close.
    platform::MutablePath path;
    const Element* start = nullptr;
    auto closeRun = [&path](const Element* s) {
        switch (s->type()) {
        case Element::TypeStartClosedByLine:
            path.close();
            break;
        case Element::TypeStartClosedByCubic:
        case Element::TypeStartClosedByQuad:
            // A run closed by a curve has its start element extend the path first and is then
            // closed, while a run closed by a line needs just the close.
            s->closePathWithPath(path);
            path.close();
            break;
        default:
            break;
        }
    };
    for (const auto& element : elements) {
        if (Element::isRunStartType(element->type())) {
            if (start && start != element.get())
                closeRun(start);
            start = element.get();
        }
        element->appendToPath(path);
    }
    if (start && !elements.empty() && start != elements.back().get())
        closeRun(start);
    return path.path();
}

// Builds the descriptor once and returns the same object until markContentAsDirty resets it.
// Callers that want to change it must copy it first. Whatever alters the elements, the path mode
// or the line settings has to mark the content dirty, or the old path stays in use.
std::shared_ptr<MNPathDescriptor> MNPathObject::constructPath() const
{
    if (m_cachedConstructedPathDescriptor)
        return m_cachedConstructedPathDescriptor;
    auto descriptor = MNPathDescriptor::create(convertPathElementsToPathRef(m_pathElements));
    // In brush mode the path mode and line settings are not passed on, so the descriptor keeps the
    // values it was created with.
    if (!isInBrushMode()) {
        descriptor->setPathMode(m_pathMode);
        descriptor->setStrokeLineWidth(m_strokeLineWidth);
        descriptor->setLineCap(m_lineCap);
        descriptor->setLineJoin(m_lineJoin);
        descriptor->setStrokeLineDashDescriptor(m_lineDashDescriptor);
    }
    descriptor->setAutomaticallyClosePath(m_pathMode == kPathModeFill);
    m_cachedConstructedPathDescriptor = descriptor;
    return descriptor;
}

// Both caches derive from the elements. They are cleared before the base method runs, so nothing
// it calls can read an outdated path or rectangle.
void MNPathObject::markContentAsDirty()
{
    m_cachedConstructedPathDescriptor.reset();
    m_cachedUntransformedMaskRect = platform::Rect::null();
    MNBaseAffineTransformRectObject::markContentAsDirty();
}

namespace {
// A missing descriptor and a descriptor without a path both give the null rectangle, so callers
// have a single case to test.
platform::Rect pathBounds(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    auto path = descriptor ? descriptor->pathRef() : std::nullopt;
    return path ? path->pathBoundingBox() : platform::Rect::null();
}

bool isNullOrZero(const platform::Rect& r)
{
    return r.isNull() || r == platform::Rect();
}
} // namespace

// A null cached rectangle means not computed yet. The early exits return an empty rectangle
// without storing it, so the question is asked again next time. The extra transform has no
// influence on the result.
platform::Rect MNPathObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    if (!m_cachedUntransformedMaskRect.isNull())
        return m_cachedUntransformedMaskRect;
    if (m_pathElements.size() < 2)
        return platform::Rect();
    platform::Rect box = pathBounds(constructPath());
    if (box.isNull())
        return platform::Rect();
    // Keeps a flat path from having an empty side: a horizontal line of width 10 gets a box of 10
    // by 1.
    box.size.width = std::max(box.size.width, 1.0);
    box.size.height = std::max(box.size.height, 1.0);
    m_cachedUntransformedMaskRect = box;
    return box;
}

// Moves the path's box to the origin and stretches it to the mask size. With a box at (10, 20) of
// 50 by 25 and a mask of 100 by 100, the far corner (60, 45) first becomes (50, 25) and then (100,
// 100). The work is done on a copy because the constructed descriptor is shared through the cache.
std::shared_ptr<MNPathDescriptor>
MNPathObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                                const OptionalTransform&) const
{
    auto constructed = constructPath();
    auto copy = std::dynamic_pointer_cast<MNPathDescriptor>(constructed->copy());
    if (!copy)
        return nullptr;
    platform::Rect box = pathBounds(copy);
    if (isNullOrZero(box))
        return nullptr;
    // The same minimum of 1 as in the untransformed mask rectangle. The two must agree for the
    // mask to line up, and it also prevents a division by zero for straight lines.
    const double w = std::max(box.size.width, 1.0);
    const double h = std::max(box.size.height, 1.0);
    // The exact inverse of the base's placement (scale to the local size, then move to the
    // local origin), so a placed mask lies on the elements.
    const platform::AffineTransform fit = platform::transformConcat(
        platform::transformMakeTranslation(-box.origin.x, -box.origin.y),
        platform::transformMakeScale(maskSize.width / w, maskSize.height / h));
    copy->transformPathWithAffineTransform(fit);
    return copy;
}

// Control points are included, so this box can be larger than the curve itself. The mask transform
// is applied first and the additional one after it. Control points that a type does not use are
// left out, as they would stretch the box without belonging to the shape.
platform::Rect MNPathObject::transformedMaskRectForControlPointsWithAdditionalSuperTransform(const OptionalTransform& transform) const
{
    platform::AffineTransform t = maskTransform();
    if (transform)
        t = platform::transformConcat(t, *transform);
    std::vector<platform::Point> points;
    for (const auto& element : m_pathElements) {
        points.push_back(platform::pointApplyTransform(element->relativePosition(), t));
        if (Element::usesControlPoint1(element->type()))
            points.push_back(platform::pointApplyTransform(element->controlPoint1(), t));
        if (Element::usesControlPoint2(element->type()))
            points.push_back(platform::pointApplyTransform(element->controlPoint2(), t));
    }
    return HVGeometryHelper::boundsOfPoints(points);
}

// Measures the anchors in local coordinates. Control points and the bulge of curves are not
// counted, so this can be smaller than the mask rectangle.
platform::Rect MNPathObject::boundsOfUntransformedPathElements() const
{
    if (m_pathElements.empty())
        return platform::Rect();
    double minX = kNoPendingPoint, minY = kNoPendingPoint, maxX = -10000, maxY = -10000;
    for (const auto& element : m_pathElements) {
        const platform::Point p = element->relativePosition();
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return platform::Rect(minX, minY, maxX - minX, maxY - minY);
}

// The mean of the anchors, not the middle of the bounds: (0, 0), (9, 0) and (0, 3) give (3, 1). A
// cluster of anchors pulls the centre towards itself.
platform::Point MNPathObject::centerOfPath() const
{
    if (m_pathElements.empty())
        return platform::Point();
    double x = 0, y = 0;
    for (const auto& element : m_pathElements) {
        x += element->relativePosition().x;
        y += element->relativePosition().y;
    }
    const double factor = 1.0 / static_cast<float>(m_pathElements.size());
    return platform::Point(x * factor, y * factor);
}

// The size of the anchor bounds serves as the scale shown to the user. If the anchors lie on one
// horizontal or vertical line a side is zero, and the base class's answer is used.
platform::Size MNPathObject::scaleFactorsForUserPresentation() const
{
    const platform::Rect bounds = boundsOfUntransformedPathElements();
    if (bounds.size.width > 0 && bounds.size.height > 0)
        return bounds.size;
    return MNBaseAffineTransformRectObject::scaleFactorsForUserPresentation();
}

// --- Snapping ----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNBaseSnappingGeometry>> MNPathObject::snappingGeometry() const
{
    auto geometry = MNBaseAffineTransformRectObject::snappingGeometry();
    // A path with more elements than the limit still offers the base geometry, but none for its
    // single elements, which bounds the work done while dragging.
    if (m_pathElements.size() > kMaximumElementsForSnapping)
        return geometry;
    for (const auto& element : m_pathElements)
        for (auto& g : element->snappingGeometryWithElementsToIgnoreIncludingControlPointsWithPriorityFactor({}, false, 1.0))
            geometry.push_back(std::move(g));
    return geometry;
}

// An empty optional means that single-object mode is off, whereas an empty list means the mode is
// on but there is nothing to offer, as with too many elements. Unlike snappingGeometry, this one
// includes control points, passes a priority factor of 10 and leaves out the elements being
// dragged.
std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>>
MNPathObject::snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(
    MNDocumentCanvasViewServices& canvas, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) const
{
    if (!canvas.isInSingleObjectToolMode())
        return std::nullopt;
    Element::ElementSet ignore;
    auto self = shared_from_this();
    // Maps a handle to the element whose geometry must be ignored. For a control point handle
    // whose identifier ends in controlPoint1 that is the previous element of the run, with
    // wrap-around, because the first control point belongs to the end of the segment that leaves
    // the previous anchor.
    auto elementOfHandle = [this](const MNDocumentCanvasViewHandle& h) -> const Element* {
        auto element = h.userData().objectAs<Element>();
        if (!element)
            return nullptr;
        const std::string& id = h.identifier();
        const std::string suffix = "controlPoint1";
        if (h.type() == MNDocumentCanvasViewHandle::TypeControlPoint && id.size() >= suffix.size() &&
            id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
            return previousPathElementForPathElement(element.get()).get();
        return element.get();
    };
    // Handles of other objects can be selected at the same time, and their elements must not enter
    // the set.
    auto belongsHere = [&](const MNDocumentCanvasViewHandle& h) {
        auto provider = h.object();
        return provider && dynamic_cast<const MNPathObject*>(provider.get()) == this;
    };
    if (handle && belongsHere(*handle)) {
        if (const Element* e = elementOfHandle(*handle))
            ignore.insert(e);
    }
    // When the dragged handle is part of the selection, the other selected handles are treated as
    // moving with it, so their elements are ignored too. Otherwise a point could snap to one that
    // travels along with it. An unselected handle excludes just its own element.
    if (handle && handle->isSelected()) {
        for (const auto& other : canvas.currentHandles())
            if (other->isSelected() && belongsHere(*other))
                if (const Element* e = elementOfHandle(*other))
                    ignore.insert(e);
    }
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> geometry;
    if (m_pathElements.size() > kMaximumElementsForSnapping)
        return geometry;
    for (const auto& element : m_pathElements)
        for (auto& g : element->snappingGeometryWithElementsToIgnoreIncludingControlPointsWithPriorityFactor(ignore, true, 10.0))
            geometry.push_back(std::move(g));
    return geometry;
}

// --- Conversion --------------------------------------------------------------------------------------

namespace {
// Carried through the untyped info pointer of the path walk. Both path members refer to the same
// object: one is used for calls, the other is handed to new elements as their owner.
struct ConversionState {
    MNPathObject* path;
    std::shared_ptr<MNPathObject> shared;
    // The first element of the run being converted.
    std::shared_ptr<MNPathObjectPathElement> runStart;
};

void convertFromPathApplyFunc(void* info, const platform::PathElement& pe)
{
    auto* state = static_cast<ConversionState*>(info);
    MNPathObject& path = *state->path;
    // Filled in before they belong to the path, so nothing is placed automatically and
    // building stays linear in the number of elements.
    auto make = [&](std::int32_t type, platform::Point anchor) {
        auto element = Element::create(nullptr);
        element->setType(type);
        element->setRelativePosition(anchor);
        return element;
    };
    // The owner is set before the element joins the list. The very first element becomes the run
    // start even if the source path does not open with a move; after that a new plain start takes
    // over.
    auto add = [&](const std::shared_ptr<Element>& element) {
        element->setPathObject(state->shared);
        path.addPathElement(element);
        if (!state->runStart || element->type() == Element::TypeStart)
            state->runStart = element;
    };
    switch (pe.type) {
    case platform::PathElementType::Move:
        add(make(Element::TypeStart, pe.points[0]));
        break;
    case platform::PathElementType::Line:
        add(make(Element::TypeLine, pe.points[0]));
        break;
    case platform::PathElementType::Quad: {
        // The end point comes last in the source data: a quad has its control point at index 0 and
        // its anchor at 1, a cubic has its control points at 0 and 1 and its anchor at 2.
        auto element = make(Element::TypeQuad, pe.points[1]);
        element->setControlPoint1(pe.points[0]);
        add(element);
        break;
    }
    case platform::PathElementType::Cubic: {
        auto element = make(Element::TypeCubic, pe.points[2]);
        element->setControlPoint1(pe.points[0]);
        element->setControlPoint2(pe.points[1]);
        add(element);
        break;
    }
    case platform::PathElementType::Close: {
        // Closing adds no element. It changes the type of the run's start, so move, line, line,
        // close yields three elements. A second close in a row has no effect, because the start is
        // then no longer a plain one.
        if (state->runStart && state->runStart->type() == Element::TypeStart)
            state->runStart->setType(Element::TypeStartClosedByLine);
        break;
    }
    }
}
} // namespace

// Replaces the current elements with those of the given path. The steps depend on their order: the
// raw elements are added, starts with nothing after them are removed, duplicate closing anchors
// are folded away, and finally the points are moved to the local origin.
void MNPathObject::convertFromPath(const platform::Path& path)
{
    auto container = objectsContainer();
    auto undo = container ? container->undoManager() : nullptr;
    // Registration is off for the whole conversion, so the many small changes do not become undo
    // steps. The undo manager is absent when the object has no container. A return added before
    // the matching enable below would leave undo switched off.
    if (undo)
        undo->disableUndoRegistration();
    setPathElements({});
    ConversionState state{this, std::static_pointer_cast<MNPathObject>(shared_from_this()), nullptr};
    path.apply(&state, convertFromPathApplyFunc);

    // A move that draws nothing, such as one left after a close, would otherwise remain as a stray
    // anchor at the end.
    while (!m_pathElements.empty() && m_pathElements.back()->type() == Element::TypeStart)
        removePathElement(m_pathElements.back());

    // Fold a last anchor that returns to its run's start into the start's closing segment.
    auto fold = [this](const ElementPointer& first, const ElementPointer& last) {
        if (!first || !last || first == last)
            return;
        const platform::Point a = first->relativePosition(), b = last->relativePosition();
        // The tolerance applies to x and y separately, so the accepted area is a square round the
        // start, and a difference equal to the tolerance does not fold.
        if (!(std::fabs(a.x - b.x) < kClosingPointTolerance && std::fabs(a.y - b.y) < kClosingPointTolerance))
            return;
        // Type and control points are read before the removal, so nothing that the removal does to
        // the element can affect the closing curve.
        const std::int32_t lastType = last->type();
        const platform::Point c1 = last->controlPoint1(), c2 = last->controlPoint2();
        removePathElement(last);
        // The type first: its automatic control points are then replaced by the real ones.
        if (lastType == Element::TypeCubic) {
            first->setType(Element::TypeStartClosedByCubic);
            first->setControlPoint1(c1);
            first->setControlPoint2(c2);
        } else if (lastType == Element::TypeQuad) {
            first->setType(Element::TypeStartClosedByQuad);
            first->setControlPoint1(c1);
        }
    };
    // The ends of the runs are collected before folding starts, since folding removes elements and
    // would upset an index walk. The pairs hold shared pointers, so they stay valid while the list
    // shrinks.
    std::vector<std::pair<ElementPointer, ElementPointer>> runs;
    for (std::size_t i = 0; i < m_pathElements.size(); ++i) {
        if (i == 0 || m_pathElements[i]->pathRun() != m_pathElements[i - 1]->pathRun())
            runs.emplace_back(m_pathElements[i], m_pathElements[i]);
        runs.back().second = m_pathElements[i];
    }
    for (const auto& [first, last] : runs)
        fold(first, last);

    realignPointsToStartAtBoundsOriginAndTransformAccordingly();
    if (undo)
        undo->enableUndoRegistration();
}

// Shifts the points so that the path's bounds begin at the local origin, and adds the same shift
// to the mask transform, which leaves the drawn position unchanged. With bounds starting at (30,
// 40), an anchor at (35, 50) becomes (5, 10) and the transform gains a translation of (30, 40). A
// path without usable bounds is left alone.
void MNPathObject::realignPointsToStartAtBoundsOriginAndTransformAccordingly()
{
    const platform::Rect box = pathBounds(constructPath());
    if (isNullOrZero(box))
        return;
    // The origin is copied before the loop and stays fixed, so each element moves by the same
    // amount even though the bounds change along the way.
    const platform::Point o = box.origin;
    if (o.x != 0 || o.y != 0) {
        auto moved = [o](platform::Point p) { return platform::Point(p.x - o.x, p.y - o.y); };
        for (const auto& element : m_pathElements) {
            element->setRelativePosition(moved(element->relativePosition()));
            // Control points are stored in the same local space as the anchors, so leaving them
            // behind would bend the curves.
            if (Element::usesControlPoint1(element->type()))
                element->setControlPoint1(moved(element->controlPoint1()));
            if (Element::usesControlPoint2(element->type()))
                element->setControlPoint2(moved(element->controlPoint2()));
        }
    }
    setMaskTransform(platform::transformTranslate(maskTransform(), o.x, o.y));
}
