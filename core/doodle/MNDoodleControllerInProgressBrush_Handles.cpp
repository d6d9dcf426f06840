// A waiting stroke's distortion corners and its inspector entries.

#include "core/doodle/MNDoodleControllerInProgressBrush.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::Point;
using Brush = MNDoodleControllerInProgressBrush;
namespace Keys = MNPropertyDescriptionKeys;

namespace {

// The entries run once around the box. The corner table in brushHandleHasBeenMoved and the
// neighbour arithmetic in validatePointOffsetWithDragPointWithIndex rely on the same order, so a
// swapped entry here would move the wrong corner and compare it with the wrong neighbours.
constexpr const char* kCornerIdentifiers[] = {"topLeft", "topRight", "bottomRight", "bottomLeft"};

std::string localized(std::string_view key)
{
    // When the bundle is not found, the key itself becomes the text, so an entry still has a
    // label.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

} // namespace

// Takes the bounding box of the adjusted points as the undistorted frame and puts the initial and
// the current corners on it, so the mapping starts out changing nothing. Later calls return early
// until resetAndEndDistortStroke clears the flag, which is what protects corners that have been
// dragged.
void Brush::setInitialHandlePositionsIfNecessary()
{
    if (m_initialBrushPoints.empty() || m_handlePositionsHaveBeenInitiallyAssigned)
        return;
    platform::Rect box;
    if (!m_adjustedBrushPoints.empty()) {
        // The minimums start at the largest double and the maximums at its negative, so the first
        // point replaces all four. Points (2,3) and (10,7) give origin (2,3) and size 8 by 4.
        double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
        for (const auto& p : m_adjustedBrushPoints) {
            minX = std::min(minX, p->location.x), maxX = std::max(maxX, p->location.x);
            minY = std::min(minY, p->location.y), maxY = std::max(maxY, p->location.y);
        }
        box = platform::Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // distortBrushPointsDependingOnHandles maps from this rect to the current corners, so the rect
    // and the corners have to be set together.
    m_adjustedPointsRect = box;
    const double x0 = box.origin.x, y0 = box.origin.y, x1 = x0 + box.size.width, y1 = y0 + box.size.height;
    m_initialTopLeftHandlePosition = m_currentTopLeftHandlePosition = Point(x0, y0);
    m_initialTopRightHandlePosition = m_currentTopRightHandlePosition = Point(x1, y0);
    m_initialBottomLeftHandlePosition = m_currentBottomLeftHandlePosition = Point(x0, y1);
    m_initialBottomRightHandlePosition = m_currentBottomRightHandlePosition = Point(x1, y1);
    m_handlePositionsHaveBeenInitiallyAssigned = true;
}

Point Brush::currentHandlePosition(std::int32_t index) const
{
    switch (index) {
    case kTopLeft:
        return m_currentTopLeftHandlePosition;
    case kTopRight:
        return m_currentTopRightHandlePosition;
    case kBottomRight:
        return m_currentBottomRightHandlePosition;
    default:
        return m_currentBottomLeftHandlePosition;
    }
}

// Gives handles only while distorting, with assigned corners, at least two points and a box with
// area. A perfectly horizontal stroke has height 0 and gets none, just as
// distortBrushPointsDependingOnHandles leaves its points unchanged. The negated comparisons also
// reject NaN sizes.
Brush::HandleList Brush::brushHandlesForCanvasForDoodleController(MNDocumentCanvasViewServices& canvas,
                                                                  MNDoodleController& controller)
{
    HandleList handles;
    if (!m_shouldShowDistortPathHandles || !m_handlePositionsHaveBeenInitiallyAssigned || m_initialBrushPoints.size() < 2 ||
        !(m_adjustedPointsRect.size.width > 0) || !(m_adjustedPointsRect.size.height > 0))
        return handles;
    const auto provider = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(controller.shared_from_this());
    for (const std::int32_t index : {kTopLeft, kTopRight, kBottomLeft, kBottomRight}) {
        auto handle = canvas.handleForIdentifierForObject(kCornerIdentifiers[index], provider);
        // A corner without a handle is skipped, so the list may hold fewer than four.
        if (!handle)
            continue;
        handle->setType(0);
        handle->setPosition(currentHandlePosition(index));
        handles.push_back(handle);
    }
    return handles;
}

// Keeps the four corners convex: the dragged corner must stay on the inner side of the two edges
// it does not touch and on its own side of the diagonal between its neighbours. With corners
// (0,0), (100,0), (100,100), (0,100), dragging index 0 to (120,50) first gives (99,50) at the
// right edge, then about (73.8,24.8) at the diagonal.
Point Brush::validatePointOffsetWithDragPointWithIndex(Point p, std::int32_t index) const
{
    const Point next = currentHandlePosition((index + 1) % 4);
    const Point opposite = currentHandlePosition((index + 2) % 4);
    const Point previous = currentHandlePosition((index + 3) % 4);
    for (const auto& [start, end] : {std::pair{next, opposite}, std::pair{opposite, previous}, std::pair{next, previous}}) {
        const Point v(end.x - start.x, end.y - start.y);
        // Positive means that p lies on the allowed side of the line from start to end. Each later
        // line tests the point as already corrected by the earlier ones.
        const double cross = v.x * (p.y - start.y) - v.y * (p.x - start.x);
        if (cross > 0)
            continue;
        // Projects p onto the line and then steps one unit along the inward normal, so the corner
        // does not end up exactly on the line, where the quadrilateral would lose its convexity.
        // Two coinciding corners give length 0; then s is 0 and p lands on start, without a
        // division by zero.
        const double length2 = v.x * v.x + v.y * v.y;
        const double s = length2 > 0 ? ((p.x - start.x) * v.x + (p.y - start.y) * v.y) / length2 : 0;
        const double length = std::sqrt(length2);
        p = Point(start.x + s * v.x, start.y + s * v.y);
        if (length > 0)
            p = Point(p.x - v.y / length, p.y + v.x / length);
    }
    return p;
}

void Brush::brushHandleHasBeenMoved(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (handle) {
        const std::string& id = handle->identifier();
        for (std::int32_t index = 0; index < 4; ++index)
            if (id == kCornerIdentifiers[index]) {
                // The handle reports where it was dragged to. The corrected position is stored as
                // the current corner and also written back, so the visible handle and the corner
                // used for the mapping agree.
                const Point valid = validatePointOffsetWithDragPointWithIndex(handle->position(), index);
                Point* corners[] = {&m_currentTopLeftHandlePosition, &m_currentTopRightHandlePosition,
                                    &m_currentBottomRightHandlePosition, &m_currentBottomLeftHandlePosition};
                *corners[index] = valid;
                handle->setPosition(valid);
            }
    }
    // The outline depends on the corners, so its caches are dropped after a move. This runs even
    // when the handle is null or its identifier matches no corner.
    invalidateCachedPaths();
}

void Brush::beginDistortStroke()
{
    // Set before the canvas updates its handles, because brushHandlesForCanvasForDoodleController
    // returns an empty list while this is false.
    m_shouldShowDistortPathHandles = true;
    if (m_brushTool)
        if (const auto controller = m_brushTool->doodleController())
            if (const auto canvas = controller->canvasView())
                canvas->updateHandles();
    // The last button in propertyEditDictionaries depends on the flag, so observers of that key
    // are told to read the entries again.
    willChangeValueForKey(kPropertyEditDictionariesKey);
    didChangeValueForKey(kPropertyEditDictionariesKey);
}

void Brush::resetAndEndDistortStroke()
{
    m_shouldShowDistortPathHandles = false;
    // Without clearing this first, setInitialHandlePositionsIfNecessary would return at once and
    // the dragged corners would stay in force.
    m_handlePositionsHaveBeenInitiallyAssigned = false;
    setInitialHandlePositionsIfNecessary();
    // Must follow the corner reset, so that the next build reads the restored corners. The canvas
    // is also asked to redraw here, unlike in beginDistortStroke, where no corner moves.
    invalidateCachedPaths();
    if (m_brushTool)
        if (const auto controller = m_brushTool->doodleController())
            if (const auto canvas = controller->canvasView()) {
                canvas->updateHandles();
                canvas->needsRedisplay();
            }
    willChangeValueForKey(kPropertyEditDictionariesKey);
    didChangeValueForKey(kPropertyEditDictionariesKey);
}

// Builds up to two groups: the tool's settings with order 1000, and the refinements with order
// 1500. Without a tool, or with empty settings, the first is left out; without an unaltered state
// of at least one point, the second is.
platform::ValueArray Brush::propertyEditDictionaries() const
{
    platform::ValueArray descriptions;
    // In a const method shared_from_this yields a pointer to const, while the entries need a
    // target whose values can be edited, hence the cast.
    const platform::Value self(std::const_pointer_cast<platform::Object>(shared_from_this()));
    if (m_brushTool) {
        const auto settings = m_brushTool->propertyEditDictionariesForToolSettings();
        if (!settings.empty())
            descriptions.push_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "GroupValueEditor"},
                                                             {Keys::kTitle, localized("_MNDoodleController_ToolProperties")},
                                                             {Keys::kIdentifier, "ToolGroup"},
                                                             {Keys::kOrder, std::int64_t(1000)},
                                                             {Keys::kGroupValueDescriptionProperties, settings}});
    }
    if (!m_unalteredState || m_unalteredState->pointCount() < 1)
        return descriptions;
    // Makes an entry bound to a property of this brush by name. The key strings must match
    // property names the brush answers to, since the compiler cannot check them.
    const auto entry = [&](const char* editor, const char* key, const char* text) {
        return platform::ValueDictionary{{Keys::kPropertyEditorClassName, editor},
                                         {Keys::kValueTarget, self},
                                         {Keys::kValueTargetKey, key},
                                         {Keys::kTextDescription, localized(text)}};
    };
    platform::ValueArray refinements;
    refinements.push_back(entry("BoolValueEditor", "automaticallyGuessShapes", "_MNDoodleController_AutomaticallyGuessShapes"));
    platform::ValueArray titles{localized("_MNDoodleController_GuessedShapes_Unaltered")};
    // Titles and tags are parallel lists: the tag at a position is the value chosen by the title
    // at the same position. Both start with the unaltered shape, and the loop appends to both in
    // step.
    platform::ValueArray tags{std::int64_t(kShapeGuessTypeUnaltered)};
    for (const auto& [type, key] : shapeGuessTypesOffered()) {
        titles.push_back(localized(key));
        tags.push_back(std::int64_t(type));
    }
    auto popUp = entry("PopUpValueEditor", "selectedShapeGuessType", "_MNDoodleController_GuessedShapes");
    popUp[Keys::kPopUpMenuTitles] = titles;
    popUp[Keys::kPopUpMenuTags] = tags;
    refinements.push_back(popUp);
    refinements.push_back(entry("BoolValueEditor", "adjustPointsTryToClosePath", "_MNDoodleController_TryToClosePath"));
    // Smoothing is offered only for the unaltered stroke and for the split into straights, curves
    // and edges; the other guesses get no such slider.
    if (m_selectedShapeGuessType == kShapeGuessTypeUnaltered ||
        m_selectedShapeGuessType == kShapeGuessTypeSplitStraightsAndCurvesAndEdges) {
        auto slider = entry("SliderValueEditor", "smoothing", "_MNDoodleController_Smoothing");
        slider[Keys::kMinValue] = 0.0;
        slider["MaxValue"] = 1.0;
        slider[Keys::kHasAdditionalSpacingToPrevious] = true;
        refinements.push_back(slider);
    }
    // An average pressure of exactly 0 or 1 counts as no pressure information, so such a stroke
    // gets this slider only if it has altitude or orientation data. An average of 0.5 is enough by
    // itself.
    if (m_hasAnyAltitudeOrOrientationInformation ||
        (m_averagePressureInUnalteredState > 0 && m_averagePressureInUnalteredState < 1)) {
        auto slider = entry("SliderValueEditor", "penPressureAndOrientationSmoothing",
                            "_MNDoodleController_PenPressureAndOrientationSmoothing");
        slider[Keys::kMinValue] = 0.0;
        slider["MaxValue"] = 1.0;
        refinements.push_back(slider);
    }
    // One button serves both directions. Its action names a method of this brush, so renaming
    // beginDistortStroke or resetAndEndDistortStroke means changing these strings as well.
    refinements.push_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "ButtonValueEditor"},
        {Keys::kTarget, self},
        {Keys::kHasAdditionalSpacingToPrevious, true},
        {Keys::kAction, m_shouldShowDistortPathHandles ? "resetAndEndDistortStroke" : "beginDistortStroke"},
        {Keys::kTitle, localized(m_shouldShowDistortPathHandles ? "_MNDoodleController_ResetAndEndDistortStrokeWithHandlesButton"
                                                                : "_MNDoodleController_DistortStrokeWithHandlesButton")}});
    descriptions.push_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "GroupValueEditor"},
                                                     {Keys::kTitle, localized("_MNDoodleController_Refinements")},
                                                     {Keys::kIdentifier, "RefinementsGroup"},
                                                     {Keys::kOrder, std::int64_t(1500)},
                                                     {Keys::kGroupValueDescriptionProperties, refinements}});
    return descriptions;
}
