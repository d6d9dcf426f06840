#pragma once

// The doodle layers panel, in the layers panel's place while the canvas doodles: one 48-point row
// per layer (thumbnail, name, colour well, eye button), Add, Delete and Duplicate under the list,
// reordering by dragging a row between two others, and a context menu that saves and loads the
// layers as a file. Everything it does goes through the doodle controller, which records the
// undo in the doodle's own history.
//
// Layer drags carry the controller's random token and the layer's index under the MIME type
// MNDoodleControllerLayer::kPasteboardTypeForDrag; a drop whose token is another controller's, or
// whose index is outside the list, is refused.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"
#include "core/doodle/MNDoodleControllerLayer.h"

#include "platform/foundation/KeyValueObserving.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ColorPickerControlView;
class DoodleLayersObjectToolsModeContentView;
class MNColorHandle;
class MNDoodleController;
class QLabel;
class QMimeData;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

// One row.
class DoodleLayersObjectToolsModeContentViewCellView : public QWidget {
public:
    static constexpr int kRowHeight = 48;
    static constexpr int kPreviewImageWidth = 70;
    static constexpr int kDelayedPreviewMilliseconds = 50;

    DoodleLayersObjectToolsModeContentViewCellView(DoodleLayersObjectToolsModeContentView& panel, QWidget* parent);
    ~DoodleLayersObjectToolsModeContentViewCellView() override;

    static int previewImageWidth() { return kPreviewImageWidth; }
    const MNDoodleControllerLayerPointer& doodleLayer() const { return m_doodleLayer; }
    void setDoodleLayer(const MNDoodleControllerLayerPointer& layer);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    void colorPickerChanged();
    void toggleEnabled();
    void updateColorInColorPickerView();
    void updateForChangedEnabledState();
    void delayedUpdatePreview();
    void updatePreview();

    QLabel* nameTextField() const { return m_nameTextField; }
    QLabel* previewImageView() const { return m_previewImageView; }
    ColorPickerControlView* colorPickerControlView() const { return m_colorPickerControlView; }
    QToolButton* enabledButton() const { return m_enabledButton; }
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    // How often the thumbnail was drawn (tests and benchmarks count them).
    int previewRenderCount() const { return m_previewRenderCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutSubviews();
    void stopObserving();

    DoodleLayersObjectToolsModeContentView& m_panel;
    MNDoodleControllerLayerPointer m_doodleLayer;
    std::shared_ptr<int> m_observationOwner = std::make_shared<int>(0);
    std::vector<platform::ObservationToken> m_observations;
    QLabel* m_nameTextField = nullptr;
    QLabel* m_previewImageView = nullptr;
    QPixmap m_previewPixmap;
    ColorPickerControlView* m_colorPickerControlView = nullptr;
    std::shared_ptr<MNColorHandle> m_colorHandle;
    QToolButton* m_enabledButton = nullptr;
    QTimer* m_delayedUpdatePreviewTimer = nullptr;
    bool m_needsUpdateWhenMovingToWindow = false;
    bool m_isUpdatingColorPickerControlView = false;
    bool m_selected = false;
    int m_previewRenderCount = 0;
    std::optional<QPoint> m_pressPosition;
};

class DoodleLayersObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "DoodleLayersObjectToolsModeContentView";
    // How far from a boundary between two rows a drop still counts as "between".
    static constexpr int kDropBetweenRowsTolerance = 12;

    explicit DoodleLayersObjectToolsModeContentView(ContainerView& containerView);
    ~DoodleLayersObjectToolsModeContentView() override;

    const std::shared_ptr<MNDoodleController>& doodleController() const { return m_doodleController; }

    // --- Framework hooks
    void teardown() override;
    std::string displayName() const override;
    bool shouldShowDoneButtonWhenPresentedAsRolloverContentView() const override { return false; }
    bool shouldShowPropertyEditorView() const override { return false; }
    bool shouldShowToolsView() const override { return false; }
    bool shouldShowToolsActionsView() const override { return false; }
    void createSubviews() override;
    void frameDidChange() override;

    // --- Actions
    void addLayer();
    void deleteLayer();
    void duplicateLayer();
    void saveLayers();
    void loadLayers();

    // --- Table
    void reloadTableView();
    void updateThumbnailOfDoodleLayer(const MNDoodleControllerLayerPointer& layer);
    void updateSelectionAndButtonsInTableView();
    void updateButtonStates();
    int numberOfRows() const;
    bool shouldSelectRow(int row) const;
    void rowWasClicked(int row);
    // The drag payload of a row, and the checks of a drop between rows (before `row`).
    QMimeData* mimeDataForRow(int row) const;
    bool validateDrop(const QMimeData* data, int proposedRow) const;
    bool acceptDrop(const QMimeData* data, int row);
    // The row a drop at this height in the list goes before, or none when it lands on a row.
    std::optional<int> dropRowForListY(int y) const;

    const std::vector<DoodleLayersObjectToolsModeContentViewCellView*>& cells() const { return m_cells; }
    QWidget* layersTableView() const { return m_layersTableView; }
    QScrollArea* layersTableScrollView() const { return m_layersTableScrollView; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* duplicateButton() const { return m_duplicateButton; }
    // The context menu of the list (Save Layers..., Load Layers...), owned by the caller.
    QMenu* makeContextMenu();

    // Lays the buttons out in rows inside the rectangle, right-aligned; the height used.
    int alignButtonsAndReturnHeightInRect(const QRect& rect, bool reallySetFrames);

private:
    class ControllerDelegate;
    class TableView;
    DoodleLayersObjectToolsModeContentViewCellView* cellForLayer(const MNDoodleControllerLayerPointer& layer) const;

    std::shared_ptr<MNDoodleController> m_doodleController;
    std::shared_ptr<ControllerDelegate> m_controllerDelegate;
    std::vector<platform::ObservationToken> m_controllerObservations;
    std::shared_ptr<int> m_panelObservationOwner = std::make_shared<int>(0);
    QScrollArea* m_layersTableScrollView = nullptr;
    QWidget* m_layersTableView = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_duplicateButton = nullptr;
    std::vector<DoodleLayersObjectToolsModeContentViewCellView*> m_cells;
    bool m_isCurrentlyReloadingTableView = false;
    bool m_panelTornDown = false;
};
