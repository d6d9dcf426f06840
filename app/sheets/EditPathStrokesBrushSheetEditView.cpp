/*
 * Draws a strokes brush and lets the points of its current stroke be picked, dragged, added and
 * removed. One offset, m_translation, links brush coordinates to the view, so hit testing,
 * dragging and drawing agree on where a point is. updateFrameAndDrawing derives it from the
 * pattern's bounds and the scroll area's viewport, and a change notice from the brush, a resized
 * viewport or a new selection leads back there. Choosing a point also refills the property editor.
 * The view must already be inside its scroll area when awakeFromNib runs, or the viewport's size
 * is not followed.
 */
#include "app/sheets/EditPathStrokesBrushSheetEditView.h"

#include "app/inspector/PropertyEditorView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPathBrush.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "core/paths_text/MNPathStrokesBrushSegment.h"
#include "core/paths_text/MNPathStrokesBrushSegmentPoint.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Path.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// The path moved by the translation and turned into Qt's y-down coordinates of a view of the height.
QPainterPath painterPathOf(const platform::Path& path, platform::Point translation, double height)
{
    QPainterPath result;
    // With the winding rule, overlapping parts that run the same way stay filled; Qt's default
    // odd-even rule would punch holes where they cross.
    result.setFillRule(Qt::WindingFill);
    // Translates first and flips after, because the translation is y-up. In a view 300 high with
    // translation (26, 150), the brush point (0, 0) lands at Qt (26, 150) and (0, 50) at (26,
    // 100), higher on screen.
    const auto q = [&](const platform::Point& p) { return QPointF(p.x + translation.x, height - (p.y + translation.y)); };
    path.forEachElement([&](const platform::PathElement& element) {
        switch (element.type) {
        case platform::PathElementType::Move:
            result.moveTo(q(element.points[0]));
            break;
        case platform::PathElementType::Line:
            result.lineTo(q(element.points[0]));
            break;
        case platform::PathElementType::Quad:
            result.quadTo(q(element.points[0]), q(element.points[1]));
            break;
        case platform::PathElementType::Cubic:
            result.cubicTo(q(element.points[0]), q(element.points[1]), q(element.points[2]));
            break;
        case platform::PathElementType::Close:
            result.closeSubpath();
            break;
        }
    });
    return result;
}

} // namespace

EditPathStrokesBrushSheetEditView::EditPathStrokesBrushSheetEditView(QWidget* parent) : QWidget(parent)
{
    setObjectName("editView");
}

EditPathStrokesBrushSheetEditView::~EditPathStrokesBrushSheetEditView()
{
    // Repeats teardown for a view that goes without one; after an earlier call the flag and
    // pointers are already cleared, so it changes nothing more.
    teardown();
}

void EditPathStrokesBrushSheetEditView::teardown()
{
    // The observer's callback holds a bare this, so it has to be removed before the view goes.
    m_brushObserver.remove();
    if (m_watchingScrollView)
        if (QScrollArea* area = enclosingScrollView())
            area->viewport()->removeEventFilter(this);
    m_watchingScrollView = false;
    m_currentBrush.reset();
    m_currentSegment.reset();
    m_currentPoint.reset();
    m_mouseDownPoint.reset();
    m_pointPropertyEditorView = nullptr;
    m_sheet = nullptr;
}

void EditPathStrokesBrushSheetEditView::awakeFromNib()
{
    // The padding is 0 until here, so a layout made earlier puts the pattern right at the left
    // edge.
    m_padding = 16;
    if (QScrollArea* area = enclosingScrollView(); area && !m_watchingScrollView) {
        area->viewport()->installEventFilter(this);
        // Remembered so that a second awakening installs nothing and teardown knows there is a
        // filter to remove.
        m_watchingScrollView = true;
    }
    updateFrameAndDrawing();
}

QScrollArea* EditPathStrokesBrushSheetEditView::enclosingScrollView() const
{
    // Climbs the whole parent chain, because a QScrollArea makes its viewport, not itself, the
    // direct parent of the widget it shows.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area;
    return nullptr;
}

bool EditPathStrokesBrushSheetEditView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        if (QScrollArea* area = enclosingScrollView(); area && watched == area->viewport())
            scrollViewFrameDidChange();
    // The resize is only observed, not consumed, so the viewport still handles it in the usual
    // way.
    return QWidget::eventFilter(watched, event);
}

void EditPathStrokesBrushSheetEditView::scrollViewFrameDidChange()
{
    updateFrameAndDrawing();
}

void EditPathStrokesBrushSheetEditView::setCurrentBrush(const std::shared_ptr<MNPathStrokesBrush>& brush)
{
    // The old brush's observer goes before the new brush is taken, so notices from a replaced
    // brush no longer reach this view. The current stroke and point are left as they are; a caller
    // that changes brushes sets the stroke itself.
    m_brushObserver.remove();
    m_currentBrush = brush;
    if (brush)
        m_brushObserver = platform::NotificationCenter::defaultCenter().addObserver(
            MNPathBrushChangedNotificationName, brush.get(), [this](const platform::Notification&) { brushDidChange(); });
    updateFrameAndDrawing();
}

void EditPathStrokesBrushSheetEditView::setCurrentSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment)
{
    m_currentSegment = segment;
    // A new stroke starts with its first point current. An empty or null stroke passes null on,
    // which empties the property editor instead of leaving the previous stroke's point in it.
    setCurrentPoint(segment && !segment->points().empty() ? segment->points().front() : nullptr);
}

void EditPathStrokesBrushSheetEditView::setCurrentPoint(const std::shared_ptr<MNPathStrokesBrushSegmentPoint>& point)
{
    m_currentPoint = point;
    if (m_pointPropertyEditorView) {
        // The point is also the target of the edited values, so the editor is rebuilt even for
        // null; otherwise it would go on editing a point that is no longer current.
        if (point)
            m_pointPropertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(point->customPropertyEditDictionaries(),
                                                                                                  point, false);
        else
            m_pointPropertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated({}, nullptr, false);
    }
    updateFrameAndDrawing();
}

void EditPathStrokesBrushSheetEditView::brushDidChange()
{
    updateFrameAndDrawing();
}

void EditPathStrokesBrushSheetEditView::updateFrameAndDrawing()
{
    // The frame stands still under a drag, so the dragged handle stays under the pointer.
    if (m_mouseIsDown) {
        update();
        return;
    }
    platform::Rect pattern = m_currentBrush ? m_currentBrush->brushPatternBounds() : platform::Rect::null();
    // Bounds that are null, or have no positive width or height, are replaced by a flat rectangle
    // at the origin, so the arithmetic below gets usable numbers. A finite width survives: bounds
    // 100 wide and 0 high still reserve 100 across.
    if (pattern.isNull() || !(pattern.size.width > 0) || !(pattern.size.height > 0))
        pattern = platform::Rect(0, 0, pattern.isNull() || !std::isfinite(pattern.size.width) ? 0 : pattern.size.width, 0);
    const double p = m_padding;
    QSize content = size();
    if (QScrollArea* area = enclosingScrollView())
        content = area->viewport()->size();
    // The larger of the viewport and the padded pattern, rounded up so that a fraction is not cut
    // off. With padding 16 and a viewport of 400 by 300, a pattern of 100 by 40 gives 400 by 300,
    // and one of 100 by 280 gives 400 by 312.
    const QSize frame(int(std::max<double>(content.width(), std::ceil(pattern.size.width + 2 * p))),
                      int(std::max<double>(content.height(), std::ceil(pattern.size.height + 2 * p))));
    // Centred in the frame it is about to have, so a shrinking pattern is centred at once.
    const double ty = pattern.size.height < frame.height() - 2 * p ? (frame.height() - pattern.size.height) / 2 : p;
    // Subtracting the origin puts the pattern's lower left corner at (p, ty). For a pattern 40
    // high with origin (-10, -20) in a frame 300 high, ty is 130 and the translation (26, 150), so
    // that corner lands at (16, 130).
    m_translation = platform::Point(p - pattern.origin.x, ty - pattern.origin.y);
    if (size() != frame)
        resize(frame);
    update();
}

platform::Rect EditPathStrokesBrushSheetEditView::rectForPoint(const MNPathStrokesBrushSegmentPoint& point) const
{
    // The handle is a square centred on the translated point: with translation (26, 150), a point
    // at (0, 0) gets a handle from (20, 144) to (32, 156).
    const platform::Point at = point.position();
    return platform::Rect(at.x + m_translation.x - kHandleSize / 2, at.y + m_translation.y - kHandleSize / 2, kHandleSize, kHandleSize);
}

platform::Point EditPathStrokesBrushSheetEditView::viewPointOf(QPointF position) const
{
    // The flip uses the present height, which a drag keeps fixed.
    return platform::Point(position.x(), height() - position.y());
}

QPointF EditPathStrokesBrushSheetEditView::qtPointOf(platform::Point viewPoint) const
{
    return QPointF(viewPoint.x, height() - viewPoint.y);
}

void EditPathStrokesBrushSheetEditView::drawIntoPainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The baseline, where the brush meets the path it is laid along.
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    // Brush y = 0 lies m_translation.y above the bottom edge, which from Qt's top edge is the
    // height less that amount.
    const double baseline = height() - m_translation.y;
    painter.drawLine(QPointF(0, baseline), QPointF(width(), baseline));
    if (!m_currentBrush)
        return;
    const QColor ink = MNQtColor::qColor(MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor());
    if (const auto pattern = m_currentBrush->brushPattern())
        if (const auto outline = pattern->createPathRefWithStrockedElementsAsPath()) {
            QColor faint = ink;
            // Halves the colour's own alpha instead of setting a fixed one, so an ink that is
            // already translucent stays in proportion. Without a current stroke the pattern keeps
            // full strength.
            if (m_currentSegment)
                faint.setAlphaF(faint.alphaF() * 0.5);
            painter.fillPath(painterPathOf(*outline, m_translation, height()), faint);
        }
    if (m_currentSegment)
        painter.fillPath(painterPathOf(m_currentSegment->createPathRefForSegment(), m_translation, height()), ink);
    // Drawn last so that the handles lie over the ink and stay visible on a thick stroke.
    drawHandles(painter);
}

void EditPathStrokesBrushSheetEditView::drawHandles(QPainter& painter)
{
    if (!m_currentSegment)
        return;
    painter.setBrush(Qt::NoBrush);
    for (const auto& point : m_currentSegment->points()) {
        if (!point)
            continue;
        const QColor colour = point == m_currentPoint ? QColor::fromRgbF(1.0f, 0.25f, 0.1f) : QColor::fromRgbF(0.2f, 0.35f, 1.0f);
        painter.setPen(QPen(colour, 3));
        const platform::Rect r = rectForPoint(*point);
        // Qt wants the top edge, which in y-up terms is origin.y plus the height. A handle from
        // 144 to 156 in a view 300 high therefore starts at 300 - 144 - 12 = 144.
        painter.drawEllipse(QRectF(r.origin.x, height() - r.origin.y - r.size.height, r.size.width, r.size.height));
    }
}

void EditPathStrokesBrushSheetEditView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawIntoPainter(painter);
}

void EditPathStrokesBrushSheetEditView::addPoint()
{
    if (!m_currentSegment)
        return;
    // Looked up before the new point exists, so that point cannot be taken for its own neighbour.
    // Of several points equally far right, the first is kept.
    std::shared_ptr<MNPathStrokesBrushSegmentPoint> rightmost;
    for (const auto& point : m_currentSegment->points())
        if (point && (!rightmost || point->position().x > rightmost->position().x))
            rightmost = point;
    auto point = m_currentSegment->addNewPoint();
    if (!point)
        return;
    // The new point goes beside the rightmost one at the same height: with points at (0, 0) and
    // (40, 5) it lands at (60, 5). In a stroke that had none it keeps the position addNewPoint
    // gave it.
    if (rightmost)
        point->setPosition(platform::Point(rightmost->position().x + kNewPointDistance, rightmost->position().y));
    setCurrentPoint(point);
}

void EditPathStrokesBrushSheetEditView::removePoint()
{
    if (!m_currentSegment || !m_currentPoint)
        return;
    // A copy of the pointer, because the next call clears m_currentPoint. Clearing it first takes
    // the point out of the property editor before the stroke loses it; afterwards no point is
    // current.
    const auto point = m_currentPoint;
    setCurrentPoint(nullptr);
    m_currentSegment->removePoint(point);
}

void EditPathStrokesBrushSheetEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before setCurrentPoint below, whose layout call then only repaints; a frame moved at
    // this moment would shift the handle away from the pointer.
    m_mouseIsDown = true;
    m_mouseDownPoint.reset();
    m_mouseDownPosition = viewPointOf(event->position());
    if (!m_currentSegment)
        return;
    for (const auto& point : m_currentSegment->points())
        if (point && platform::rectContainsPoint(rectForPoint(*point), m_mouseDownPosition)) {
            m_mouseDownPoint = point;
            setCurrentPoint(point);
            // The first hit in the stroke's order wins where handles overlap. A press that hits
            // none keeps the current point.
            break;
        }
}

void EditPathStrokesBrushSheetEditView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_mouseIsDown || !m_mouseDownPoint)
        return;
    const platform::Point at = viewPointOf(event->position());
    // The point's centre goes to the pointer itself. With translation (26, 150) in a view 300
    // high, the pointer at Qt (126, 100) is view point (126, 200) and puts the point at (100, 50).
    m_mouseDownPoint->setPosition(platform::Point(at.x - m_translation.x, at.y - m_translation.y));
}

void EditPathStrokesBrushSheetEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the layout call, which would otherwise only repaint; here the frame catches
    // up with what the drag did to the pattern.
    m_mouseIsDown = false;
    m_mouseDownPoint.reset();
    updateFrameAndDrawing();
}
