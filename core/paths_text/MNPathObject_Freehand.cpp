// Freehand strokes: the points of a stroke are fitted with cubic curves when the button goes
// up, and the new run closes on itself or joins the open ends of runs its ends come close to.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/helpers/FitCurves.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>
#include <cmath>

namespace {
using Element = MNPathObjectPathElement;

// The result is rounded to float, as is the limit it is compared with.
float distance(platform::Point a, platform::Point b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}
} // namespace

void MNPathObject::addPointToCurrentFreehandPoints(platform::Point point)
{
    currentFreehandPointsToAddToPathElements.push_back(point);
}

// Fitting tolerance and join distance shrink as the zoom grows: at zoom 2 both are half as large
// in path units. The collected points are dropped whether or not elements were generated, so a
// cancelled stroke cannot run into the next one.
void MNPathObject::doneDrawingFreehandCurveAndGeneratePathElementsInCanvas(bool generate,
                                                                           MNDocumentCanvasViewServices& canvas)
{
    const double z = canvas.zoomFactor();
    if (generate && z > 0) {
        const auto curves =
            FitCurve(currentFreehandPointsToAddToPathElements, nullptr, kFreehandTolerance / z);
        appendPathElementsForPointsFromCurveFittingPathsHelperFunctionCombineFirstAndLastPointCombineWithFirstOrLastPointsOfOtherRunsWithMaximumDistance(
            curves, true, true, kFreehandJoinDistance / z);
    }
    currentFreehandPointsToAddToPathElements.clear();
}

// The input is read in groups of four: start, two control points, end. Eight points give one start
// and two cubics. The first point of later groups is not read, since a cubic begins at the anchor
// before it. Leftover points short of a full group are ignored, and fewer than four points give an
// empty list.
MNPathObject::ElementList
MNPathObject::pathElementsFromCurveFittingPathsHelperFunction(const std::vector<platform::Point>& curves)
{
    ElementList elements;
    const std::size_t groups = curves.size() / 4;
    if (groups == 0)
        return elements;
    auto start = Element::create(nullptr);
    start->setType(Element::TypeStart);
    start->setRelativePosition(curves[0]);
    elements.push_back(start);
    for (std::size_t g = 0; g < groups; ++g) {
        auto cubic = Element::create(nullptr);
        cubic->setType(Element::TypeCubic);
        cubic->setControlPoint1(curves[4 * g + 1]);
        cubic->setControlPoint2(curves[4 * g + 2]);
        cubic->setRelativePosition(curves[4 * g + 3]);
        elements.push_back(cubic);
    }
    return elements;
}

MNPathObject::ElementList
MNPathObject::reversePointsFromCurveFittingPathHelperFunction(const ElementList& elements)
{
    return ElementList(elements.rbegin(), elements.rend());
}

void MNPathObject::
    appendPathElementsForPointsFromCurveFittingPathsHelperFunctionCombineFirstAndLastPointCombineWithFirstOrLastPointsOfOtherRunsWithMaximumDistance(
        const std::vector<platform::Point>& curves, bool combineFirstAndLastPoint, bool combineWithOtherRuns,
        double maximumDistance)
{
    ElementList stroke = pathElementsFromCurveFittingPathsHelperFunction(curves);
    // Without at least a start and one cubic there is nothing to add, and the existing elements
    // stay as they are.
    if (stroke.size() < 2)
        return;
    auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());
    // These pointers keep both end elements alive after they leave the stroke list; the last one's
    // control points are still needed when a run is closed below.
    const ElementPointer first = stroke.front(), last = stroke.back();
    const float limit = static_cast<float>(maximumDistance);

    // The last cubic's curve becomes the closing segment of the start, so its anchor is dropped
    // and the two ends merge into one point. Closing on itself takes precedence over joining other
    // runs.
    if (combineFirstAndLastPoint && distance(first->relativePosition(), last->relativePosition()) <= limit) {
        first->setType(Element::TypeStartClosedByCubic);
        first->setControlPoint1(last->controlPoint1());
        first->setControlPoint2(last->controlPoint2());
        stroke.pop_back();
    } else if (combineWithOtherRuns) {
        // Open ends: starts of open runs and the last elements of those runs.
        ElementPointer nearFirst, nearLast;
        ElementPointer runStart;
        for (std::size_t i = 0; i < m_pathElements.size(); ++i) {
            const auto& element = m_pathElements[i];
            if (i == 0 || element->pathRun() != m_pathElements[i - 1]->pathRun())
                runStart = element;
            const bool lastOfRun =
                i + 1 == m_pathElements.size() || m_pathElements[i + 1]->pathRun() != element->pathRun();
            // How a run closes is recorded in the type of its start, so a last element is an open
            // end just when its run's start is a plain start.
            const bool openEnd = element->type() == Element::TypeStart ||
                                 (lastOfRun && runStart->type() == Element::TypeStart);
            if (!openEnd)
                continue;
            // The first open end within the limit is taken in list order, even if a later one is
            // nearer.
            if (!nearFirst && distance(element->relativePosition(), first->relativePosition()) <= limit)
                nearFirst = element;
            if (!nearLast && distance(element->relativePosition(), last->relativePosition()) <= limit)
                nearLast = element;
        }
        // If both stroke ends meet the same element there is no join, and the stroke is added as a
        // run of its own.
        if ((nearFirst || nearLast) && nearFirst != nearLast) {
            auto isStartOfItsRun = [this](const ElementPointer& e) {
                return firstPathElementInPathRun(e->pathRun()) == e;
            };
            auto isLastOfItsRun = [this](const ElementPointer& e) {
                return lastPathElementInPathRun(e->pathRun()) == e;
            };
            if (nearFirst && nearLast && nearFirst->pathRun() == nearLast->pathRun()) {
                // This must be asked before the extraction, which takes the run out of the list
                // these lookups search.
                const bool firstMeetsRunEnd = isLastOfItsRun(nearFirst);
                ElementList run = extractAndRemoveElementsInPathRun(nearFirst->pathRun());
                if (!firstMeetsRunEnd)
                    run = Element::reversePathElementsInArrayWithPathObject(run, self);
                if (!run.empty()) {
                    // The stroke bridges both ends of one run. For a run A B and a stroke S P E,
                    // with S near B and E near A, the result is A B P, with E's curve closing the
                    // run at A. S and E give way to the existing anchors.
                    run.front()->setType(Element::TypeStartClosedByCubic);
                    run.front()->setControlPoint1(last->controlPoint1());
                    run.front()->setControlPoint2(last->controlPoint2());
                }
                ElementList joined = std::move(run);
                joined.insert(joined.end(), stroke.begin() + 1, stroke.end() - 1);
                stroke = std::move(joined);
            } else {
                if (nearFirst) {
                    // The run has to end where the stroke begins, so it is turned round when the
                    // stroke meets its start. A run A B met at A by a stroke S P E becomes B A P
                    // E, without S.
                    const bool reverse = isStartOfItsRun(nearFirst);
                    ElementList run = extractAndRemoveElementsInPathRun(nearFirst->pathRun());
                    if (reverse)
                        run = Element::reversePathElementsInArrayWithPathObject(run, self);
                    run.insert(run.end(), stroke.begin() + 1, stroke.end());
                    stroke = std::move(run);
                }
                if (nearLast) {
                    // Run numbers were renumbered by the extraction above.
                    const bool reverse = isLastOfItsRun(nearLast);
                    ElementList run = extractAndRemoveElementsInPathRun(nearLast->pathRun());
                    if (reverse)
                        run = Element::reversePathElementsInArrayWithPathObject(run, self);
                    // Here the stroke's last anchor stays and replaces the run's first one, which
                    // it is close to. A run of a single element therefore adds nothing further.
                    if (!run.empty())
                        stroke.insert(stroke.end(), run.begin() + 1, run.end());
                }
            }
        }
    }
    // Runs that were joined have already been taken out, so the merged run goes to the end of the
    // list and does not appear twice.
    ElementList all = m_pathElements;
    all.insert(all.end(), stroke.begin(), stroke.end());
    setPathElements(all);
}
