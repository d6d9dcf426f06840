#pragma once

// New colours for the active canvas. The suggestions page shows the grid of recoloured
// versions of the design, the design's palette (fix a colour there and every suggestion takes
// it), an options button and Regenerate. A tile slides the refine page in: the chosen
// suggestion on a canvas view of its own that can neither be edited nor zoomed, with its own
// palette, Back, and the two ways to apply it (to this canvas, or as a new canvas), each one
// undo step that closes the sheet. A tile's create-document button opens the suggestion as a
// new, unsaved document while the sheet stays.
//
// The sheet owns the generator for its life, is its delegate and hands it the options, which
// live in the user defaults (read clamped into the controls' ranges).

#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewDelegate.h"
#include "core/canvas/qt/BaseSheet.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"

#include <QPointer>

#include <memory>
#include <string>

class ColorSuggestionsSheetSuggestionsCollectionView;
class MNDocument;
class MNDocumentCanvasView;
class MNDocumentCanvasViewWidget;
class MNObjectsContainer;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QVariantAnimation;

// The page behind the tiles: black at 40 % opacity.
class ColorSuggestionsSheetSubContainerView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ColorSuggestionsSheet : public BaseSheet,
                              public MNObjectsContainerColorDesignSuggestionGeneratorDelegate,
                              public ColorSuggestionsSheetSuggestionsCollectionViewDelegate,
                              public ColorSuggestionsSheetColorPaletteViewListener {
public:
    using Generator = MNObjectsContainerColorDesignSuggestionGenerator;

    // The option keys and the defaults the first sheet writes.
    static constexpr const char* kSuggestionsCountKey = "ColorSuggestionsSheetSuggestionsCount";
    static constexpr const char* kColorSimilarityThresholdKey = "ColorSuggestionsSheetColorSimilarityThreshold";
    static constexpr const char* kRandomizeHueKey = "ColorSuggestionsSheetRandomizeHue";
    static constexpr const char* kAutoFillModeKey = "ColorSuggestionsAutoFillMode";
    static constexpr const char* kSuggestionsViewWidthKey = "ColorSuggestionsSheetSuggestionsViewWidth";
    static constexpr const char* kColorHueSuggestionsModeKey = "ColorSuggestionsSheetColorHueSuggestionsMode";
    static constexpr const char* kRandomizeSaturationKey = "ColorSuggestionsSheetRandomizeSaturation";
    static constexpr const char* kRandomizeValueKey = "ColorSuggestionsSheetRandomizeValue";
    static constexpr double kSlideDuration = 0.6;
    static constexpr int kPaletteHeight = 90;
    static constexpr int kButtonBandHeight = 52;

    ColorSuggestionsSheet(std::shared_ptr<MNObjectsContainer> container, std::shared_ptr<MNDocument> document);
    ~ColorSuggestionsSheet() override;

    // Writes the missing option defaults, then makes the sheet and its generator.
    static std::shared_ptr<ColorSuggestionsSheet> initWithObjectsContainerAndDocument(
        const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNDocument>& document);
    static bool canSuggestColorsForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    // The explanation, as a sheet on the window.
    static void displayCantSuggestColorsAlertForSheetWindow(QWidget* window);
    static void registerUserDefaults();

    // --- The sheet
    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(950, 400); }
    QSize maxSheetSize() const override { return QSize(4000, 4000); }
    QSize initialSize() const override;
    void cancelOperation() override { closeSheet(); }
    // Stops the generator, then closes.
    void closeSheet();

    // --- Actions
    void applyInCurrentObjectsContainer();
    void applyInNewObjectsContainer();
    void back();
    void openOptionsWidget();
    void generateNewSuggestions();
    void optionsSuggestionsCountSliderChanged();
    void optionsColorHueSuggestionsModePopUpButtonChanged();
    void optionsAutoFillPopUpButtonChanged();
    void optionsColorSimilarityThresholdSliderChanged();
    void optionsRandomizeColorHueButtonChanged();
    void optionsRandomizeColorSaturationButtonChanged();
    void optionsRandomizeColorValueButtonChanged();
    void optionsSuggestionViewWidthSliderChanged();

    // --- Generator, grid and palettes
    void designSuggestionGeneratorDelegateDidRegenerateAllSuggestions(Generator& generator) override;
    void designSuggestionGeneratorDelegateDidUpdateSuggestions(Generator& generator) override;
    void suggestionsCollectionViewDidClickOnSuggestionView(ColorSuggestionsSheetSuggestionsCollectionView& view,
                                                           ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView& tile) override;
    void suggestionsCollectionViewWantsNewDocumentForSuggestionView(
        ColorSuggestionsSheetSuggestionsCollectionView& view, ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView& tile) override;
    void paletteViewWillBeginChangingColor(ColorSuggestionsSheetColorPaletteView& view) override;
    void paletteViewChangedColor(ColorSuggestionsSheetColorPaletteView& view) override;
    void paletteViewDidEndChangingColor(ColorSuggestionsSheetColorPaletteView& view) override;

    void presentContainerViewWithRightToLeftAnimation(QWidget* page, bool rightToLeft);
    void frameDidChange();

    // --- State and parts, for the window's tests
    const std::shared_ptr<Generator>& suggestionGenerator() const { return m_suggestionGenerator; }
    const std::shared_ptr<MNObjectsContainerColorDesignSuggestion>& currentRefineSuggestion() const
    {
        return m_currentRefineSuggestion;
    }
    QWidget* currentFrontContainerView() const;
    QWidget* suggestionsContainerView() const;
    QWidget* refineContainerView() const;
    QWidget* containerView() const;
    ColorSuggestionsSheetSuggestionsCollectionView* collectionView() const;
    QScrollArea* collectionScrollView() const;
    ColorSuggestionsSheetColorPaletteView* suggestionsColorPaletteView() const;
    ColorSuggestionsSheetColorPaletteView* refinePaletteView() const;
    const std::shared_ptr<MNDocumentCanvasView>& refineCanvasView() const { return m_refineCanvasView; }
    MNDocumentCanvasViewWidget* refineCanvasViewWidget() const;
    QWidget* optionsView() const;
    QSlider* optionsSuggestionsCountSlider() const;
    QSlider* optionsColorSimilarityThresholdSlider() const;
    QComboBox* optionsColorHueSuggestionsModePopUpButton() const;
    QComboBox* optionsAutoFillPopUpButton() const;
    QCheckBox* optionsRandomizeColorHueButton() const;
    QCheckBox* optionsRandomizeColorSaturationButton() const;
    QCheckBox* optionsRandomizeColorValueButton() const;
    QSlider* optionsSuggestionViewWidthSlider() const;
    QPushButton* applyInCurrentObjectsContainerButton() const;
    QPushButton* applyInNewObjectsContainerButton() const;
    QPushButton* backButton() const;
    QPushButton* optionsButton() const;
    QPushButton* regenerateButton() const;
    QPushButton* cancelButton() const;
    bool suggestionsPaletteViewWillBeginChangingColorCalled() const { return m_suggestionsPaletteViewWillBeginChangingColorCalled; }
    // The page slide running now, if any.
    QVariantAnimation* pageSlideAnimation() const;

    // The Touch Bar's model: its items in order, and whether Back and Apply are enabled.
    struct TouchBarState {
        std::vector<std::string> defaultItemIdentifiers;
        std::string principalItemIdentifier;
        bool backEnabled = false;
        bool applyEnabled = false;
    };
    TouchBarState touchBarState() const;

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "ColorSuggestionsSheet"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    QWidget* makeOptionsView();
    void layoutSuggestionsPage();
    void layoutRefinePage();
    void updateControlsFromGenerator();
    void updateButtonsForFrontPage();
    void removeRefineDocument();

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<Generator> m_suggestionGenerator;
    QPointer<QWidget> m_containerView;
    QPointer<QWidget> m_currentFrontContainerView;
    QPointer<QWidget> m_suggestionsContainerView;
    QPointer<QWidget> m_refineContainerView;
    bool m_suggestionsPaletteViewWillBeginChangingColorCalled = false;
    QPointer<QScrollArea> m_collectionScrollView;
    QPointer<ColorSuggestionsSheetSuggestionsCollectionView> m_collectionView;
    QPointer<ColorSuggestionsSheetColorPaletteView> m_suggestionsColorPaletteView;
    QPointer<QWidget> m_refineCanvasViewContainerView;
    std::shared_ptr<MNDocumentCanvasView> m_refineCanvasView;
    QPointer<MNDocumentCanvasViewWidget> m_refineCanvasViewWidget;
    std::shared_ptr<MNDocument> m_refineDocument;
    QPointer<ColorSuggestionsSheetColorPaletteView> m_refinePaletteView;
    std::shared_ptr<MNObjectsContainerColorDesignSuggestion> m_currentRefineSuggestion;
    QPointer<QWidget> m_optionsView;
    QPointer<QSlider> m_optionsSuggestionsCountSlider;
    QPointer<QLabel> m_optionsSuggestionsCountLabel;
    QPointer<QSlider> m_optionsColorSimilarityThresholdSlider;
    QPointer<QLabel> m_optionsColorSimilarityThresholdLabel;
    QPointer<QComboBox> m_optionsColorHueSuggestionsModePopUpButton;
    QPointer<QComboBox> m_optionsAutoFillPopUpButton;
    QPointer<QCheckBox> m_optionsRandomizeColorHueButton;
    QPointer<QCheckBox> m_optionsRandomizeColorSaturationButton;
    QPointer<QCheckBox> m_optionsRandomizeColorValueButton;
    QPointer<QSlider> m_optionsSuggestionViewWidthSlider;
    QPointer<QLabel> m_optionsSuggestionViewWidthLabel;
    QPointer<QPushButton> m_applyInCurrentObjectsContainerButton;
    QPointer<QPushButton> m_applyInNewObjectsContainerButton;
    QPointer<QPushButton> m_backButton;
    QPointer<QPushButton> m_optionsButton;
    QPointer<QPushButton> m_regenerateButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QVariantAnimation> m_pageSlide;
    bool m_updatingControls = false;
};
