// The tool actions of point editing: make symmetrical, simplify, flips and rotations. Each
// action is one undo step, however many points it changes.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/helpers/FitCurves.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"

#include <cmath>
#include <functional>

namespace {
// Passed both when the group is opened and when it is closed, so the two calls name the same
// group.
constexpr const char* kToolActionUndoLabel = "Path Tool Action";

// Every point in use (control points only when set), in the order control 1, control 2, anchor.
void mapEveryPoint(const MNPathObject::ElementList& elements,
                   const std::function<platform::Point(platform::Point)>& map)
{
    for (const auto& element : elements) {
        // An unset control point is skipped, because mapping it would store a coordinate computed
        // from no real point.
        if (MNPathObjectPathElement::isSet(element->controlPoint1()))
            element->setControlPoint1(map(element->controlPoint1()));
        if (MNPathObjectPathElement::isSet(element->controlPoint2()))
            element->setControlPoint2(map(element->controlPoint2()));
        element->setRelativePosition(map(element->relativePosition()));
    }
}

// Ties the undo group to a scope: the constructor opens it and the destructor closes it, so
// leaving the action by any route still ends the group.
class ToolActionUndoGroup
{
public:
    explicit ToolActionUndoGroup(std::shared_ptr<platform::UndoManager> undo) : m_undo(std::move(undo))
    {
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(m_undo, kToolActionUndoLabel);
    }
    ~ToolActionUndoGroup()
    {
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(m_undo, kToolActionUndoLabel);
    }
    // A copy would close the same group a second time, so copying is ruled out.
    ToolActionUndoGroup(const ToolActionUndoGroup&) = delete;
    ToolActionUndoGroup& operator=(const ToolActionUndoGroup&) = delete;

private:
    std::shared_ptr<platform::UndoManager> m_undo;
};
} // namespace

void MNPathObject::makeSymetrical()
{
    // Set only while the tool mode is on. The local strong pointer matters because leaving the
    // mode resets this member, and the canvas is still needed afterwards to enter the next mode.
    auto canvas = canvasViewForSingleToolsMode.lock();
    if (!canvas)
        return;
    auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());
    canvas->exitSingleObjectToolMode();
    auto adaptor = MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::create(self);
    canvas->enterSingleObjectToolModeForObject(adaptor);
}

// Flattens the path to straight pieces, collects the points of each subpath as a run, fits curves
// to every run and then replaces all elements with the result. Without a path it returns before
// touching anything.
void MNPathObject::simplifyPath()
{
    const auto descriptor = constructPath();
    const auto pathRef = descriptor ? descriptor->pathRef() : std::nullopt;
    if (!pathRef)
        return;
    const platform::Path flattened = HVPathsHelper::flattenedPathWithFlatness(*pathRef, 1.0f);
    std::vector<std::vector<platform::Point>> runs;
    for (const platform::PathElement& e : flattened.elements()) {
        switch (e.type) {
        case platform::PathElementType::Move:
            runs.push_back({e.points[0]});
            break;
        case platform::PathElementType::Close:
            // Repeats the first point so the run ends where it began: (0,0), (10,0), (10,10) gains
            // a fourth point (0,0).
            if (!runs.empty() && !runs.back().empty())
                runs.back().push_back(runs.back().front());
            break;
        default:
            if (runs.empty())
                runs.emplace_back();
            runs.back().push_back(e.endPoint());
            break;
        }
    }
    std::vector<std::vector<platform::Point>> fitted;
    for (const auto& points : runs) {
        auto curves = FitCurve(points, nullptr, 0.25);
        if (!curves.empty())
            fitted.push_back(std::move(curves));
    }
    // Fitting is finished by now, so the group covers just the replacement of the elements.
    ToolActionUndoGroup group(undoManager());
    setPathElements({});
    for (const auto& curves : fitted)
        appendPathElementsForPointsFromCurveFittingPathsHelperFunctionCombineFirstAndLastPointCombineWithFirstOrLastPointsOfOtherRunsWithMaximumDistance(
            curves, false, false, 0.0);
}

// Mirrors x about the centre: with c.x = 50, a point at 30 lands at 70. The centre is taken before
// the first point moves, since it depends on the points.
void MNPathObject::flipPathHorizontal()
{
    if (m_pathElements.empty())
        return;
    const platform::Point c = centerOfPath();
    ToolActionUndoGroup group(undoManager());
    mapEveryPoint(m_pathElements, [c](platform::Point p) { return platform::Point(2 * c.x - p.x, p.y); });
}

// Mirrors y the same way: with c.y = 20, a point at 5 lands at 35.
void MNPathObject::flipPathVertical()
{
    if (m_pathElements.empty())
        return;
    const platform::Point c = centerOfPath();
    ToolActionUndoGroup group(undoManager());
    mapEveryPoint(m_pathElements, [c](platform::Point p) { return platform::Point(p.x, 2 * c.y - p.y); });
}

void MNPathObject::rotateByDegrees(float degrees)
{
    if (m_pathElements.empty())
        return;
    const platform::Point c = centerOfPath();
    // Converts to radians with the sign reversed. For 90 degrees the sine is -1 and the cosine 0,
    // so a point 10 to the right of the centre, (c.x + 10, c.y), goes to (c.x, c.y - 10).
    const double theta = degrees * -0.017453292519943295;
    const double cosine = std::cos(theta), sine = std::sin(theta);
    ToolActionUndoGroup group(undoManager());
    mapEveryPoint(m_pathElements, [&](platform::Point p) {
        const double x = p.x - c.x, y = p.y - c.y;
        return platform::Point(c.x + cosine * x - sine * y, c.y + sine * x + cosine * y);
    });
}
