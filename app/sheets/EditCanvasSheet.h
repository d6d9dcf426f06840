#pragma once

// The sheet that edits one canvas: its size (typed in the document's unit, picked from the size
// suggestions, fitted to the objects or the window), the document's unit, the background and
// ruler guide colours, the rulers and their opacity, and clipping. Every change reaches the
// canvas at once; the sheet keeps them all in one undo group that opens when it appears, so OK
// leaves one undo step and Cancel takes the visit back in one undo. Cancel undoes only when the
// sheet recorded something: an edit made before it opened is never taken back.

#include "core/canvas/qt/BaseSheet.h"
#include "app/sheets/SheetUndoGroup.h"

#include <memory>

class ColorPickerControlView;
class MNColorHandle;
class MNDocument;
class MNDocumentCanvasView;
class MNMeasurementUnitManager;
class MNMeasurementUnitManagerDelegate;
class MNObjectsContainer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;

class EditCanvasSheet : public BaseSheet {
public:
    static constexpr const char* kUndoGroupLabel = "Edit Canvas Sheet";
    // Documents place other canvases this far from the edited one after a typed size.
    static constexpr double kCanvasSpacing = 32;

    EditCanvasSheet(std::shared_ptr<MNObjectsContainer> container, std::shared_ptr<MNDocument> document,
                    std::shared_ptr<MNDocumentCanvasView> documentCanvasView);
    ~EditCanvasSheet() override;
    // A new sheet with its content made, following the document's unit.
    static std::shared_ptr<EditCanvasSheet>
    initWithObjectsContainerAndDocumentAndDocumentCanvasView(std::shared_ptr<MNObjectsContainer> container,
                                                             std::shared_ptr<MNDocument> document,
                                                             std::shared_ptr<MNDocumentCanvasView> documentCanvasView);
    // Makes the sheet the layers panel's canvas rows open by name (SheetFactoryRegistry).
    static void registerSheetClass();

    std::optional<std::string> title() const override;
    void cancelOperation() override { cancel(); }

    // --- Actions
    // OK: closes the undo group and the sheet; the changes stay as one undo step.
    void confirm();
    // Cancel: as OK, then undoes the step, when the sheet recorded one.
    void cancel();
    void measurementUnitsChanged();
    void controlTextDidChange(QLineEdit* field);
    void backgroundColorChanged();
    void rulerGuideColorChanged();
    void showRulersChanged();
    void clipToBoundsChanged();
    void rulerOpacitySliderChanged();
    void sizeCanvasToFit();
    void sizeCanvasToFitWindowSize();
    // The suggestion pop-up's entry at this index (its first entry is the pop-up's title).
    void sizeSuggestionSelected(int index);
    // Shows the canvas's size in the manager's unit in both fields, ending their editing.
    void measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager& manager);

    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager() const { return m_measurementUnitManager; }
    QComboBox* measurementUnitsPopupButton() const { return m_measurementUnitsPopupButton; }
    QComboBox* sizeSuggestionsPopUpButton() const { return m_sizeSuggestionsPopUpButton; }
    QLineEdit* sizeXTextField() const { return m_sizeXTextField; }
    QLineEdit* sizeYTextField() const { return m_sizeYTextField; }
    QLabel* sizeXLabel() const { return m_sizeXLabel; }
    QLabel* sizeYLabel() const { return m_sizeYLabel; }
    ColorPickerControlView* backgroundColorWell() const { return m_backgroundColorWell; }
    ColorPickerControlView* rulerGuideColorWell() const { return m_rulerGuideColorWell; }
    QCheckBox* showRulersCheckbox() const { return m_showRulersCheckbox; }
    QCheckBox* clipToBoundsCheckbox() const { return m_clipToBoundsCheckbox; }
    QSlider* rulerOpacitySlider() const { return m_rulerOpacitySlider; }
    QPushButton* sizeToFitButton() const { return m_sizeToFitButton; }
    QPushButton* sizeToFitWindowButton() const { return m_sizeToFitWindowButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Fills a size suggestion pop-up (this sheet's and the preferences'): its title entry, then a
    // separator for each category and an entry per size, "name (w x h)", whose data is the size
    // in whole points as a QPoint.
    static void fillSizeSuggestionsPopUp(QComboBox& popUp);

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "EditCanvasSheet"; }
    void nibDidLoad() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    void showSize();
    void closeUndoGroup();
    void releaseUnitManager();
    void releaseWells();

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    std::shared_ptr<MNMeasurementUnitManagerDelegate> m_unitManagerDelegate;
    std::shared_ptr<MNColorHandle> m_backgroundColorHandle;
    std::shared_ptr<MNColorHandle> m_rulerGuideColorHandle;

    QComboBox* m_measurementUnitsPopupButton = nullptr;
    QComboBox* m_sizeSuggestionsPopUpButton = nullptr;
    QLineEdit* m_sizeXTextField = nullptr;
    QLineEdit* m_sizeYTextField = nullptr;
    QLabel* m_sizeXLabel = nullptr;
    QLabel* m_sizeYLabel = nullptr;
    ColorPickerControlView* m_backgroundColorWell = nullptr;
    ColorPickerControlView* m_rulerGuideColorWell = nullptr;
    QCheckBox* m_showRulersCheckbox = nullptr;
    QCheckBox* m_clipToBoundsCheckbox = nullptr;
    QSlider* m_rulerOpacitySlider = nullptr;
    QPushButton* m_sizeToFitButton = nullptr;
    QPushButton* m_sizeToFitWindowButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    SheetUndoGroup m_undoGroup{kUndoGroupLabel};
};
