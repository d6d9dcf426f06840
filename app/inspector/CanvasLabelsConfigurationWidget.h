#pragma once

// The canvas's labels as a floating widget of the canvas button bar: a checklist that decides
// which objects the canvas shows (bound to its visible labels), a switch that tints selection
// and highlight marks by label colour, and a button that opens the labels sheet.
//
// The widget acts on the canvas that was active when its content was made. The sheet belongs
// to a floor above this one: the application installs how it is opened
// (setEditLabelsSheetOpener); without an opener the button asks the window that shows the
// canvas to open it, as the label editor does.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <functional>
#include <memory>

class LabelsSelectionListView;
class MNDocument;
class MNDocumentCanvasView;
class MNObjectsContainer;
class QCheckBox;
class QPushButton;

class CanvasLabelsConfigurationWidget : public BaseFloatingWidget {
public:
    using SheetOpener = std::function<void(const std::shared_ptr<MNObjectsContainer>& container,
                                           const std::shared_ptr<MNDocument>& document, QWidget* windowForSheet)>;
    static void setEditLabelsSheetOpener(SheetOpener opener);

    CanvasLabelsConfigurationWidget() = default;
    ~CanvasLabelsConfigurationWidget() override;

    void initWithDocumentCanvasViewAndWindowForSheet(const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                                                     QWidget* windowForSheet);

    void tintSelectionCheckboxChanged();
    void editLabels();

    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    LabelsSelectionListView* labelsListView() const { return m_labelsListView; }
    QCheckBox* tintSelectionCheckbox() const { return m_tintSelectionCheckbox; }
    QPushButton* editLabelsButton() const { return m_editLabelsButton; }

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "CanvasLabelsConfigurationWidget"; }
    void nibDidLoad() override;
    std::int64_t defaultContentViewSpacing() const override { return 0; }

private:
    void selectedLabelsDidChange();

    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    QPointer<QWidget> m_windowForSheet;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    LabelsSelectionListView* m_labelsListView = nullptr;
    QCheckBox* m_tintSelectionCheckbox = nullptr;
    QPushButton* m_editLabelsButton = nullptr;
};
