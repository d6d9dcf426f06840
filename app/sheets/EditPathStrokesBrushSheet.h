#pragma once

// The editor of a strokes brush, opened by the brush chooser on a copy of its brush: the list
// of strokes (add, remove, duplicate), the edit view that draws the brush and drags the points
// of the current stroke, and the values of the current point. Save hands the copy back to the
// chooser (through its delegate's sheetWillClose); Cancel, or Escape, drops it.

#include "core/canvas/qt/BaseSheet.h"

#include "platform/foundation/ObserverToken.h"

#include <memory>
#include <vector>

class EditPathStrokesBrushSheetEditView;
class MNPathStrokesBrush;
class MNPathStrokesBrushSegment;
class PropertyEditorView;
class QListWidget;
class QPushButton;
class QScrollArea;

class EditPathStrokesBrushSheet : public BaseSheet {
public:
    explicit EditPathStrokesBrushSheet(std::shared_ptr<MNPathStrokesBrush> brush);
    ~EditPathStrokesBrushSheet() override;
    static std::shared_ptr<EditPathStrokesBrushSheet> initWithBrush(std::shared_ptr<MNPathStrokesBrush> brush);

    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(500, 400); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }
    void cancelOperation() override { cancel(); }

    const std::shared_ptr<MNPathStrokesBrush>& brush() const { return m_brush; }
    const std::shared_ptr<MNPathStrokesBrushSegment>& currentSegment() const { return m_currentSegment; }
    void setCurrentSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment);
    bool hasBeenCanceled() const { return m_hasBeenCanceled; }
    void setHasBeenCanceled(bool canceled) { m_hasBeenCanceled = canceled; }

    // --- Actions
    void addSegment();
    void removeSegment();
    void duplicateSegment();
    void save();
    void cancel();
    // The brush changed: the list follows its strokes.
    void brushDidChange();

    // --- Parts, for the window's tests
    EditPathStrokesBrushSheetEditView* editView() const { return m_editView; }
    QScrollArea* editScrollView() const { return m_editScrollView; }
    QListWidget* segmentsListView() const { return m_segmentsList; }
    PropertyEditorView* pointPropertyEditorView() const { return m_pointPropertyEditorView; }
    QPushButton* addSegmentButton() const { return m_addSegmentButton; }
    QPushButton* removeSegmentButton() const { return m_removeSegmentButton; }
    QPushButton* duplicateSegmentButton() const { return m_duplicateSegmentButton; }
    QPushButton* addPointButton() const { return m_addPointButton; }
    QPushButton* removePointButton() const { return m_removePointButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "EditPathStrokesBrushSheet"; }
    void nibDidLoad() override;
    void teardown() override;

private:
    void rebuildSegmentsList();
    void segmentsListSelectionDidChange();

    std::shared_ptr<MNPathStrokesBrush> m_brush;
    std::shared_ptr<MNPathStrokesBrushSegment> m_currentSegment;
    bool m_hasBeenCanceled = false;
    platform::ObserverToken m_brushObserver;
    std::vector<std::shared_ptr<MNPathStrokesBrushSegment>> m_listedSegments;
    bool m_updatingList = false;

    EditPathStrokesBrushSheetEditView* m_editView = nullptr;
    QScrollArea* m_editScrollView = nullptr;
    QListWidget* m_segmentsList = nullptr;
    PropertyEditorView* m_pointPropertyEditorView = nullptr;
    QPushButton* m_addSegmentButton = nullptr;
    QPushButton* m_removeSegmentButton = nullptr;
    QPushButton* m_duplicateSegmentButton = nullptr;
    QPushButton* m_addPointButton = nullptr;
    QPushButton* m_removePointButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
