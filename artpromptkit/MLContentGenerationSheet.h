#pragma once

// The window in which a person turns a text prompt into a vector logo. It follows one generation
// controller: the model and style choice, the prompt, the seed and the remove-background option
// go to the controller, and every change of the controller's state comes back through its
// delegate and is mapped onto the views by updateForChangedState. The result shows on a
// read-only preview canvas; the done button adds it to the attached canvas or, without one,
// hands a new document to the sheet's delegate.

#include "core/canvas/qt/BaseSheet.h"
#include "core/ml/controller/MNMLContentGenerationController.h"

#include "artpromptkit/MLContentGenerationSheetDelegate.h"
#include "artpromptkit/MLContentGenerationSheetEnterPromptPlaceholderView.h"
#include "core/ml/qt/MNMLGenerateButton.h"
#include "core/ml/qt/MNMLTitleShowcaseView.h"
#include "artpromptkit/MLContentGenerationSheetStyleSelectionView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BaseFloatingWidget;
class MNDocument;
class MNDocumentCanvasView;
class MNDocumentCanvasViewDelegate;
class MNDocumentCanvasViewWidget;

class MLContentGenerationSheet : public BaseSheet, public MNMLContentGenerationControllerDelegate {
public:
    static constexpr std::size_t kMaximumPromptLength = 1000;

    MLContentGenerationSheet(bool runningAsSeparateApp, std::shared_ptr<MNDocumentCanvasView> documentCanvasView,
                             MNMLContentGenerationController::Dependencies dependencies);
    ~MLContentGenerationSheet() override;
    // Stand-alone: an ordinary resizable window without the large header, close and add buttons.
    static std::shared_ptr<MLContentGenerationSheet> initRunningAsSeparateApp(bool separate,
                                                                              MNMLContentGenerationController::Dependencies dependencies = {});
    static std::shared_ptr<MLContentGenerationSheet> initWithDocumentCanvasView(std::shared_ptr<MNDocumentCanvasView> view,
                                                                                MNMLContentGenerationController::Dependencies dependencies = {});

    const std::shared_ptr<MNMLContentGenerationController>& contentGenerationController() const { return m_contentGenerationController; }
    void setContentGenerationSheetDelegate(MLContentGenerationSheetDelegate* delegate) { m_contentGenerationSheetDelegate = delegate; }

    std::optional<std::string> title() const override;
    bool shouldShowLargeHeaderWithTitle() const override { return !m_isRunningAsSeparateApp; }
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(1100, 700); }
    QSize maxSheetSize() const override { return QSize(3000, 2000); }
    QSize initialSize() const override;
    // Escape closes only when the close button would.
    void cancelOperation() override;

    // --- Actions
    void regenerate();
    void doneAndAddResult();
    void progressCancelButtonPressed();
    void previewZoomSliderChanged();
    // A tile of the model tiles or of the no-model view's tiles was chosen.
    void modelPopupChanged(MLContentGenerationSheetStyleSelectionView& sender);
    void modelConfigurationPopupChanged();
    void setExamplePrompt(const std::shared_ptr<MNMLModelManagerModelConfigurationExamplePrompt>& example);
    // The Delete menu of a downloaded model's tile.
    void contextualMenuForModelOrModelConfiguration(const MLContentGenerationSheetStyleObject& object,
                                                    MLContentGenerationSheetStyleSelectionViewItemView& view);
    void deleteModelFromContextualMenu(const std::shared_ptr<MNMLModelManagerModel>& model);
    void showHistory();
    void updateHistoryButton();
    void updatePromptPlaceholderViewYPosition();
    void updateExamplePromptsMenu();
    // Whether the progress of a model query is still held back.
    bool queryingAvailableModelsFadeTimerIsActive() const { return m_queryingAvailableModelsFadeTimer && m_queryingAvailableModelsFadeTimer->isActive(); }
    void promptTextDidChange();
    void seedTextDidEndEditing();
    void updateForChangedState();
    // Export: a native document (0), PNG (1), JPG (2), PDF (3) or SVG (4) file, or PNG on the
    // clipboard. A failed export or write is said, and nothing is written or copied.
    void saveAsType(std::int32_t type);
    void copyToClipboard();
    void openSavePanelForData(const platform::ValueData& data, const std::string& suffix);
    static const char* suffixForExportType(std::int32_t type);
    // Where a save goes: the chosen path, or none when cancelled. Tests put their own in.
    using SavePanelRunner = std::function<std::optional<std::string>(QWidget* window, const QString& proposedName, const QString& suffix)>;
    static void setSavePanelRunnerForTesting(SavePanelRunner runner);
    void displayError(const std::optional<platform::Error>& error);

    // --- Controller callbacks
    void mlContentGenerationControllerDidUpdate(MNMLContentGenerationController&) override;
    void mlContentGenerationControllerDidUpdatePreviewDocumentForChangedPostProcessingOptions(
        MNMLContentGenerationController&, const std::shared_ptr<MNDocument>& document) override;
    void mlContentGenerationControllerDidUpdateProgressInformation(MNMLContentGenerationController&) override;
    void mlContentGenerationControllerDidChangeHistoryItems(MNMLContentGenerationController&) override;
    void mlContentGenerationControllerDidRestoreHistoryItem(MNMLContentGenerationController&, const MNMLHistoryItemPointer&) override;
    void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view);

    // A widget's alpha through its opacity effect (1 without one).
    static double alphaOfWidget(const QWidget* widget);
    // The seed a field's text stands for: digits only, at most 4294967295.
    static std::optional<std::uint32_t> seedForText(const std::string& text);

    const std::shared_ptr<MNDocumentCanvasView>& previewDocumentCanvasView() const { return m_previewDocumentCanvasView; }
    MNDocumentCanvasViewWidget* previewDocumentCanvasViewWidget() const;
    // A new result grows in from 0.8 past 1.05 to full size while it fades in (0.7 s).
    void addNewPreviewDocumentOrderInAnimation();
    QWidget* progressContentView() const { return m_progressContentView; }
    QWidget* canvasContentView() const { return m_canvasContentView; }
    QWidget* noModelContentView() const { return m_noModelContentView; }
    QLabel* noModelLabel() const { return m_noModelLabel; }
    MLContentGenerationSheetStyleSelectionView* modelStyleSelectionView() const { return m_modelStyleSelectionView; }
    MLContentGenerationSheetStyleSelectionView* modelConfigurationStyleSelectionView() const { return m_modelConfigurationStyleSelectionView; }
    MLContentGenerationSheetStyleSelectionView* noModelStyleSelectionView() const { return m_noModelStyleSelectionView; }
    MNMLTitleShowcaseView* progressContentTitleView() const { return m_progressContentTitleView; }
    MNMLTitleShowcaseView* noModelContentTitleView() const { return m_noModelContentTitleView; }
    MLContentGenerationSheetEnterPromptPlaceholderView* canvasPlaceholderHintView() const { return m_canvasPlaceholderHintView; }
    QScrollArea* propertiesScrollView() const { return m_propertiesScrollView; }
    QLineEdit* promptTextField() const { return m_promptTextField; }
    MNMLGenerateButton* regenerateButton() const { return m_regenerateButton; }
    QToolButton* examplePromptsPopupButton() const { return m_examplePromptsPopupButton; }
    QPushButton* historyButton() const { return m_historyButton; }
    // The history popover while it is open.
    std::shared_ptr<BaseFloatingWidget> historyWidget() const { return m_historyWidget.lock(); }
    QLineEdit* seedTextField() const { return m_seedTextField; }
    QCheckBox* randomizeSeedEveryGenerateButton() const { return m_randomizeSeedEveryGenerateButton; }
    QCheckBox* shouldTryToRemoveBackgroundButton() const { return m_shouldTryToRemoveBackgroundButton; }
    QProgressBar* progressContentViewProgressIndicator() const { return m_progressContentViewProgressIndicator; }
    QLabel* progressContentViewProgressLabel() const { return m_progressContentViewProgressLabel; }
    QPushButton* progressContentViewCancelButton() const { return m_progressContentViewCancelButton; }
    QSlider* documentCanvasViewPreviewZoomSlider() const { return m_documentCanvasViewPreviewZoomSlider; }
    QPushButton* addToCurrentArtboardButton() const { return m_addToCurrentArtboardButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* saveAsButton() const { return m_saveAsButton; }

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "MLContentGenerationSheet"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void sheetWillDisappear() override;
    void teardown() override;

private:
    void updateModelStyleSelection();
    void updateModelConfigurationsStyleSelection();
    void zoomPreviewToFit();

    std::shared_ptr<MNMLContentGenerationController> m_contentGenerationController;
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    bool m_isRunningAsSeparateApp = false;
    MLContentGenerationSheetDelegate* m_contentGenerationSheetDelegate = nullptr;
    std::shared_ptr<MNDocumentCanvasView> m_previewDocumentCanvasView;
    std::shared_ptr<MNDocumentCanvasViewDelegate> m_previewDelegate;
    bool m_started = false;
    bool m_tornDown = false;
    bool m_updatingControls = false;

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_progressContentView;
    QPointer<QWidget> m_canvasContentView;
    QPointer<QWidget> m_noModelContentView;
    QPointer<QWidget> m_documentCanvasViewContainerView;
    QPointer<MNDocumentCanvasViewWidget> m_previewWidget;
    QPointer<QSlider> m_documentCanvasViewPreviewZoomSlider;
    QPointer<QScrollArea> m_propertiesScrollView;
    QPointer<QLabel> m_noModelLabel;
    QPointer<MLContentGenerationSheetEnterPromptPlaceholderView> m_canvasPlaceholderHintView;
    QPointer<MLContentGenerationSheetStyleSelectionView> m_modelStyleSelectionView;
    QPointer<QLabel> m_modelConfigurationLabel;
    QPointer<MLContentGenerationSheetStyleSelectionView> m_modelConfigurationStyleSelectionView;
    QPointer<MLContentGenerationSheetStyleSelectionView> m_noModelStyleSelectionView;
    QPointer<MNMLTitleShowcaseView> m_progressContentTitleView;
    QPointer<MNMLTitleShowcaseView> m_noModelContentTitleView;
    QPointer<QLineEdit> m_promptTextField;
    QPointer<MNMLGenerateButton> m_regenerateButton;
    QPointer<QToolButton> m_examplePromptsPopupButton;
    QPointer<QPushButton> m_historyButton;
    QPointer<QTimer> m_queryingAvailableModelsFadeTimer;
    std::weak_ptr<MNMLModelManagerModelConfiguration> m_examplePromptsConfiguration;
    bool m_examplePromptsMenuIsBuilt = false;
    std::weak_ptr<BaseFloatingWidget> m_historyWidget;
    QPointer<QLineEdit> m_seedTextField;
    QPointer<QCheckBox> m_randomizeSeedEveryGenerateButton;
    QPointer<QCheckBox> m_shouldTryToRemoveBackgroundButton;
    QPointer<QLabel> m_progressContentViewProgressLabel;
    QPointer<QProgressBar> m_progressContentViewProgressIndicator;
    QPointer<QPushButton> m_progressContentViewCancelButton;
    QPointer<QPushButton> m_addToCurrentArtboardButton;
    QPointer<QPushButton> m_closeButton;
    QPointer<QPushButton> m_saveAsButton;
};
