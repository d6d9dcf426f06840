#pragma once

// The drawing of a strokes brush in its editor, and the handles of the current stroke's points.
// The brush's baseline (y = 0) is a red line; the whole pattern is drawn faint while a stroke is
// current and that stroke solid over it. The pattern sits `padding` points from the left edge,
// centred vertically when it fits; the view fills its scroll area and grows with the pattern,
// but never while a point is being dragged, so the handle stays under the pointer.
//
// Positions are kept y-up, as the brush's own coordinates run; Qt's y-down is met only where
// events come in and drawing goes out.

#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Geometry.h"

#include <QWidget>

#include <memory>

class EditPathStrokesBrushSheet;
class MNPathStrokesBrush;
class MNPathStrokesBrushSegment;
class MNPathStrokesBrushSegmentPoint;
class PropertyEditorView;
class QScrollArea;

class EditPathStrokesBrushSheetEditView : public QWidget {
public:
    static constexpr double kHandleSize = 12;
    static constexpr double kNewPointDistance = 20;

    explicit EditPathStrokesBrushSheetEditView(QWidget* parent = nullptr);
    ~EditPathStrokesBrushSheetEditView() override;

    // What a nib's awakening did: the padding, and following the enclosing scroll area's size.
    void awakeFromNib();
    void setEditPathStrokesBrushSheet(EditPathStrokesBrushSheet* sheet) { m_sheet = sheet; }
    void setPointPropertyEditorView(PropertyEditorView* view) { m_pointPropertyEditorView = view; }

    const std::shared_ptr<MNPathStrokesBrush>& currentBrush() const { return m_currentBrush; }
    void setCurrentBrush(const std::shared_ptr<MNPathStrokesBrush>& brush);
    const std::shared_ptr<MNPathStrokesBrushSegment>& currentSegment() const { return m_currentSegment; }
    void setCurrentSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment);
    const std::shared_ptr<MNPathStrokesBrushSegmentPoint>& currentPoint() const { return m_currentPoint; }
    void setCurrentPoint(const std::shared_ptr<MNPathStrokesBrushSegmentPoint>& point);

    int padding() const { return m_padding; }
    // From brush coordinates to the view's y-up coordinates.
    platform::Point translationForBrushPath() const { return m_translation; }
    // The handle of a point, y-up.
    platform::Rect rectForPoint(const MNPathStrokesBrushSegmentPoint& point) const;
    bool mouseIsDown() const { return m_mouseIsDown; }

    void brushDidChange();
    void scrollViewFrameDidChange();
    void updateFrameAndDrawing();

    // --- Actions
    void addPoint();
    void removePoint();

    // Draws what paintEvent draws.
    void drawIntoPainter(QPainter& painter);
    // Stops following the brush and drops it, the stroke and the point.
    void teardown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* enclosingScrollView() const;
    platform::Point viewPointOf(QPointF position) const;
    QPointF qtPointOf(platform::Point viewPoint) const;
    void drawHandles(QPainter& painter);

    EditPathStrokesBrushSheet* m_sheet = nullptr;
    PropertyEditorView* m_pointPropertyEditorView = nullptr;
    std::shared_ptr<MNPathStrokesBrush> m_currentBrush;
    std::shared_ptr<MNPathStrokesBrushSegment> m_currentSegment;
    std::shared_ptr<MNPathStrokesBrushSegmentPoint> m_currentPoint;
    platform::ObserverToken m_brushObserver;
    int m_padding = 0;
    platform::Point m_translation;
    platform::Point m_mouseDownPosition;
    bool m_mouseIsDown = false;
    std::shared_ptr<MNPathStrokesBrushSegmentPoint> m_mouseDownPoint;
    bool m_watchingScrollView = false;
};
