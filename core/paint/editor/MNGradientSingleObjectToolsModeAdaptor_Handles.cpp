// The gradient editor's handles on the canvas: where they stand, what a drag of each does,
// the step selection, the Delete key and the snapping lines of the gradient rectangle.

#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"
#include "core/paint/MNGradientStep.h"
#include "platform/foundation/ChangeAnnouncement.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The identifier holds the step's address, so it stays the same while the step lives, wherever the
// step moves in the gradient. The prefix ends with a space, and the code that makes a handle and
// the code that looks it up must pass the same prefix.
std::string stepIdentifier(const char* prefix, const MNGradientStep& step)
{
    return std::string(prefix) + std::to_string(std::uint64_t(reinterpret_cast<std::uintptr_t>(&step)));
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // A text shorter than the prefix gives a shorter substring and so compares unequal; nothing
    // throws.
    return text.substr(0, prefix.size()) == prefix;
}

float clampedPosition(double t)
{
    // Only NaN differs from itself. It has to be caught here because std::clamp would let it
    // through; it arises from 0 / 0 when the radius is 0 and a step is dropped on the centre.
    // Infinities need no test, as they clamp to 0 or 1.
    if (!(t == t))
        return 0.0f;
    return float(std::clamp(t, 0.0, 1.0));
}

} // namespace

std::shared_ptr<MNDocumentCanvasViewHandleProvider> MNGradientSingleObjectToolsModeAdaptor::selfAsProvider()
{
    // The provider is a separate base beside platform::Object, so the cast crosses between them at
    // run time. The result shares ownership with the adaptor, which must therefore already be held
    // by a shared_ptr.
    return std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(
        std::static_pointer_cast<platform::Object>(shared_from_this()));
}

platform::Value MNGradientSingleObjectToolsModeAdaptor::userDataForHandleForStep(const std::shared_ptr<MNGradientStep>& step) const
{
    // stepOfHandle reads the "step" entry back during a drag or a selection change, so the key
    // must be the same in both places. Without a step or a colour handle the colour is clear.
    platform::ValueDictionary data;
    data.emplace("step", platform::Value(std::static_pointer_cast<platform::Object>(step)));
    const auto& handle = step ? step->colorHandle() : nullptr;
    data.emplace("platformColor", platform::Value(handle ? handle->platformColor() : platform::Color::clear()));
    return platform::Value(std::move(data));
}

void MNGradientSingleObjectToolsModeAdaptor::setSelectedGradientStep(const std::shared_ptr<MNGradientStep>& step)
{
    // Stops the round trip with selectedHandlesDidChange: the field is set before the canvas is
    // touched, so a selection report for the same step ends here.
    if (step == m_selectedGradientStep)
        return;
    {
        // The gradient steps panel follows the selection by this key.
        platform::ChangeAnnouncement announce(this, "selectedGradientStep");
        m_selectedGradientStep = step;
    }
    auto canvas = m_documentCanvasView.lock();
    // Without a live canvas only the stored step changes.
    if (!canvas)
        return;
    // Without an associated object handlesForCanvas offers no handles, so there is none to look
    // for and the selection is emptied.
    if (!step || !m_associatedBaseObject) {
        canvas->setSelectedHandles({});
        return;
    }
    // The identifier must be built exactly as in handlesForCanvas, including the prefix for the
    // gradient's kind. If no handle is found, the canvas keeps its old selection although the
    // stored step has already changed.
    const auto handle =
        canvas->findHandleForIdentifierForObject(stepIdentifier(isRadial() ? "radialGradientStep " : "linearGradientStep ", *step),
                                                 selfAsProvider());
    if (handle)
        canvas->setSelectedHandles({handle});
}

MNDocumentCanvasViewHandleProvider::HandleList MNGradientSingleObjectToolsModeAdaptor::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles;
    if (!m_isInSingleObjectToolMode || !m_objectWithGradient || !m_associatedBaseObject)
        return handles;
    // The optional is tested for an answer here, not for its value: an owner that answers false
    // has a linear gradient and still gets handles.
    const auto radial = m_objectWithGradient->isGradientForGradientAdaptorRadial(*this);
    if (!radial)
        return handles;
    const auto provider = selfAsProvider();
    const auto gradient = this->gradient();
    // Sets what the handles have in common and returns the handle, so that each caller adds only
    // its own priority, connection line or step data.
    const auto make = [&](const std::string& identifier, platform::Point position, std::int32_t type, float rotation) {
        auto handle = canvas.handleForIdentifierForObject(identifier, provider);
        handle->setPosition(position);
        handle->setType(type);
        handle->setRotation(rotation);
        handle->setCanHideDuringDrag(false);
        handles.push_back(handle);
        return handle;
    };
    if (*radial) {
        const platform::Point c = centerPoint();
        const double r = radius();
        make("centerPoint", c, 0, -90.0f)->setPriority(100);
        // The radius handle stands level with the centre, to its right, and the steps lie between
        // the two. With centre (100, 50) and radius 40 it is at (140, 50), and a step at 0.25 is
        // at (110, 50).
        auto radiusHandle = make("radiusPoint", platform::Point(c.x + r, c.y), 9, -90.0f);
        radiusHandle->setPriority(100);
        radiusHandle->setRelatedPosition(c);
        radiusHandle->setShowRelatedPositionConnection(true);
        if (gradient)
            for (const auto& step : gradient->gradientSteps()) {
                // Type 10 marks a step handle; selectedHandlesDidChange relies on that number.
                auto handle = make(stepIdentifier("radialGradientStep ", *step),
                                   platform::Point(c.x + double(step->position()) * r, c.y), 10, 90.0f);
                handle->setCanBeSelected(true);
                handle->setSupportsSnapping(false);
                handle->setUserData(userDataForHandleForStep(step));
            }
        return handles;
    }
    const platform::Point s = startPoint();
    const platform::Point e = endPoint();
    // The angle is measured from the end towards the start and negated for the handles. With the
    // start at (200, 50) and the end at (100, 50) it is 0, so the start handle is turned by -90
    // and the end handle by -270, half a turn apart.
    const float angle = float(-(directionRadiansOfStartPointAndEndPoint(s, e) * kDegreesPerRadian));
    make("startPoint", s, 8, angle - 90.0f)->setPriority(100);
    auto endHandle = make("endPoint", e, 9, angle - 270.0f);
    endHandle->setPriority(100);
    endHandle->setRelatedPosition(s);
    endHandle->setShowRelatedPositionConnection(true);
    if (gradient)
        for (const auto& step : gradient->gradientSteps()) {
            // Places the step by interpolation between the two points: 0.25 from (0, 0) to (200,
            // 100) gives (50, 25). The drag code does the reverse, so the two must change
            // together.
            const double t = double(step->position());
            auto handle = make(stepIdentifier("linearGradientStep ", *step),
                               platform::Point(s.x + t * (e.x - s.x), s.y + t * (e.y - s.y)), 10, angle - 270.0f);
            handle->setCanBeSelected(true);
            handle->setSupportsSnapping(false);
            handle->setUserData(userDataForHandleForStep(step));
        }
    return handles;
}

namespace {

std::shared_ptr<platform::UndoManager> undoManagerOfHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // Follows the handle to its canvas and on to the document; a gap at any point gives null.
    MNDocumentCanvasViewServices* canvas = handle ? handle->canvas() : nullptr;
    return canvas && canvas->document() ? canvas->document()->undoManager() : nullptr;
}

std::shared_ptr<MNGradientStep> stepOfHandle(const MNDocumentCanvasViewHandle& handle)
{
    // Gives null for handles that carry no step data, such as those of the start and end points.
    const platform::ValueDictionary* data = handle.userData().asDictionary();
    if (!data)
        return nullptr;
    const auto found = data->find("step");
    return found == data->end() ? nullptr : found->second.objectAs<MNGradientStep>();
}

} // namespace

void MNGradientSingleObjectToolsModeAdaptor::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // Opens one undo group for the whole drag, so that the many small changes made by the moves
    // are undone together. didFinishMovingHandle closes it with the same label.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManagerOfHandle(handle), kHandlesUndoLabel);
}

void MNGradientSingleObjectToolsModeAdaptor::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManagerOfHandle(handle), kHandlesUndoLabel);
}

// Works from the handle's current position and ignores the delta and the modifiers. The identifier
// decides which value is written.
void MNGradientSingleObjectToolsModeAdaptor::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point, bool, bool, bool)
{
    if (!handle)
        return;
    const std::string& identifier = handle->identifier();
    const platform::Point h = handle->position();
    if (identifier == "startPoint") {
        setStartPoint(h);
    } else if (identifier == "endPoint") {
        setEndPoint(h);
    } else if (startsWith(identifier, "linearGradientStep")) {
        const auto step = stepOfHandle(*handle);
        if (!step)
            return;
        const platform::Point s = startPoint();
        const platform::Point e = endPoint();
        const double dx = e.x - s.x;
        const double dy = e.y - s.y;
        // This is the squared length, which the projection below divides by, so no square root is
        // needed.
        const double length = dx * dx + dy * dy;
        // Projects the handle onto the line from start to end. From (0, 0) to (200, 0), a handle
        // at (50, 30) gives 50 * 200 / 40000 = 0.25, and the sideways 30 is dropped. When both
        // points coincide, the step goes to 0 instead of dividing by zero.
        const double t = length == 0 ? 0.0 : ((h.x - s.x) * dx + (h.y - s.y) * dy) / length;
        step->setPosition(clampedPosition(t));
    } else if (identifier == "centerPoint") {
        setCenterPoint(h);
    } else if (identifier == "radiusPoint") {
        // Only the horizontal distance counts, as the handle belongs to the right of the centre.
        // Dragged to the left of it, say to 85 with the centre at 100, the radius becomes 0.
        const double r = h.x - centerPoint().x;
        setRadius(r > 0 ? r : 0);
    } else if (startsWith(identifier, "radialGradientStep")) {
        const auto step = stepOfHandle(*handle);
        if (!step)
            return;
        // With a radius of 0 this gives NaN or an infinity, which clampedPosition turns into 0 or
        // 1.
        step->setPosition(clampedPosition((h.x - centerPoint().x) / radius()));
    }
}

void MNGradientSingleObjectToolsModeAdaptor::selectedHandlesDidChange(const HandleList& selectedHandles)
{
    // No handle or several handles leave no single step to edit, so the step is cleared.
    if (selectedHandles.size() != 1) {
        setSelectedGradientStep(nullptr);
        return;
    }
    const auto& handle = selectedHandles.front();
    // A single handle of another type, such as the end point, leaves the selected step as it is.
    if (handle && handle->type() == 10)
        if (auto step = stepOfHandle(*handle))
            setSelectedGradientStep(step);
}

bool MNGradientSingleObjectToolsModeAdaptor::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
    MNDocumentCanvasViewServices&, bool* evenIfCursorIsNotInCanvasView)
{
    if (evenIfCursorIsNotInCanvasView)
        *evenIfCursorIsNotInCanvasView = true;
    return true;
}

std::optional<bool> MNGradientSingleObjectToolsModeAdaptor::deleteKeyPressedWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&)
{
    const auto gradient = this->gradient();
    // At three steps one may go, leaving two; at two the key changes nothing and the answer is
    // false.
    if (!gradient || gradient->gradientSteps().size() < 3 || !m_selectedGradientStep)
        return false;
    // The removal must come before the selection is cleared, because the field names the step to
    // remove.
    gradient->removeGradientStep(m_selectedGradientStep);
    setSelectedGradientStep(nullptr);
    return true;
}

std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>>
MNGradientSingleObjectToolsModeAdaptor::snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(
    MNDocumentCanvasViewServices&, const std::shared_ptr<MNDocumentCanvasViewHandle>&)
{
    // The same midpoint and four edges are offered whichever handle is dragged. Step handles have
    // snapping switched off in handlesForCanvas, so these serve the point, centre and radius
    // handles.
    const platform::Rect r = gradientRect();
    // Keeps the identifiers of adaptors with different serial numbers apart: number 7 gives
    // "7-midpoint" and "7-leftline".
    const std::string prefix = std::to_string(m_serialNumber) + "-";
    const auto self = std::static_pointer_cast<platform::Object>(shared_from_this());
    const platform::Color grey = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> geometries;
    auto point = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(self, prefix + "midpoint");
    point->setPoint(platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    point->setPriority(5);
    geometries.push_back(point);
    const auto line = [&](const char* name, platform::Point from, platform::Point to) {
        auto geometry = MNBaseSnappingGeometry::createWithRepresentedObject<MNLineSnappingGeometry>(self, prefix + name);
        geometry->setStartAndEndPoint(from, to);
        geometry->setPriority(3);
        geometries.push_back(geometry);
    };
    // For a rectangle at (10, 20) of size 100 by 60 the edges lie at x 10 and 110 and at y 20 and
    // 80, and the midpoint is (60, 50).
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = r.origin.x + r.size.width, y1 = r.origin.y + r.size.height;
    line("leftline", {x0, y0}, {x0, y1});
    line("rightline", {x1, y0}, {x1, y1});
    line("topline", {x0, y0}, {x1, y0});
    line("bottomline", {x0, y1}, {x1, y1});
    for (const auto& geometry : geometries) {
        geometry->setColor(grey);
        geometry->setSupportsDistanceBasedSnapping(true);
    }
    return geometries;
}
