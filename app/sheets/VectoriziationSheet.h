/*
 * Declares a sheet that sits between a controller doing the vectorizing and two canvas views: the
 * one it was opened for and its own preview. Callers get it ready-made from one of two factory
 * functions. From then on, control comes in through the BaseSheet hooks, the public action methods
 * and the delegate callbacks by which the controller reports state and progress. The sheet shares
 * ownership of the controller and both views through shared_ptr, while it merely watches its
 * widgets through QPointer.
 */
#pragma once

// The sheet that turns a bitmap into editable vector objects: an image object of the document,
// or a picture opened from the start-up window. It shows the vectorization's result live on a
// preview canvas of its own with a zoom slider, offers seven options (details, gradients, curve
// smoothing, contours and their width, grouping of similar colours, enhancing the picture first)
// that it remembers in the user defaults, and ends by adding the result over the image object,
// as a new canvas, or (opened without a document) as a new document.

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/qt/BaseSheet.h"
#include "core/vectorize/MNVectorizationController.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

#include <memory>
#include <optional>
#include <string>

// Forward declarations are enough here because the header uses these types only through
// references, shared_ptr and QPointer. Code that calls into them has to include their own headers.
class MNDocumentCanvasView;
class MNDocumentCanvasViewWidget;
class MNImageDescriptor;
class MNImageObject;

// The sheet is itself the controller's delegate type, so the controller can report to it without
// an adapter. For the preview canvas it holds a separate delegate object, m_previewDelegate.
class VectoriziationSheet : public BaseSheet, public MNVectorizationControllerDelegate {
public:
    // The remembered options.
    static constexpr const char* kSimplificationFactorKey = "VectorizationSheet_segmentationSimplificationFactor";
    // The key texts are what stored values are found by, so changing a letter loses what users had
    // set. Their prefix is spelled differently from the class name and must not be adjusted to
    // match it.
    static constexpr const char* kUseGradientsKey = "VectorizationSheet_useGradientsForVectorization";
    static constexpr const char* kCurveSmoothingKey = "VectorizationSheet_curveSmoothingFactorForVectorization";
    static constexpr const char* kShouldAddContoursKey = "VectorizationSheet_shouldAddContours";
    static constexpr const char* kContoursBaseWidthKey = "VectorizationSheet_contoursBaseWidth";
    static constexpr const char* kGroupMatchingPathObjectsKey = "VectorizationSheet_groupMatchingPathObjects";
    static constexpr const char* kUseWaifuKey = "VectorizationSheet_useWaifu";
    // Slider positions per unit of value.
    static constexpr int kSliderSteps = 1000;

    // Expects a finished controller. The factory functions below take an image object or an image
    // descriptor instead.
    VectoriziationSheet(std::shared_ptr<MNDocumentCanvasView> documentCanvasView, std::shared_ptr<MNVectorizationController> controller);
    ~VectoriziationSheet() override;
    static std::shared_ptr<VectoriziationSheet> initWithDocumentCanvasViewAndImageObject(std::shared_ptr<MNDocumentCanvasView> view,
                                                                                        const std::shared_ptr<MNImageObject>& imageObject);
    // The group name is optional: nullopt means that the caller proposes none, which is different
    // from proposing an empty string.
    static std::shared_ptr<VectoriziationSheet>
    initWithDocumentCanvasViewAndImageDescriptorAndProposedGroupName(std::shared_ptr<MNDocumentCanvasView> view,
                                                                     const std::shared_ptr<MNImageDescriptor>& image,
                                                                     std::optional<std::string> proposedGroupName);
    // Makes the inspector's Vectorize command live (SheetFactoryRegistry).
    static void registerSheetClass();
    // The first size: on the start-up window the larger of (window less 24 by 38) and three
    // quarters of the screen; on a document window the base's size that fills it.
    static QSize initialSizeForParent(QSize parent, QSize screen, bool parentIsStartupWindow);

    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(1000, 600); }
    QSize maxSheetSize() const override { return QSize(3000, 2000); }
    // Asked of a sheet instance, whereas initialSizeForParent is static and gets its sizes as
    // arguments, so the sizing rule can be computed without a sheet or a window.
    QSize initialSize() const override;
    // The base's request to cancel runs the same cancel() as the public action, so a change made
    // there takes effect for both.
    void cancelOperation() override { cancel(); }

    // --- Actions
    void propertiesControlChanged();
    void previewZoomSliderChanged();
    void addToCurrentObjectsContainer();
    void addAsNewObjectsContainer();
    void createDocument();
    void cancel();
    void updateForChangedState();

    void vectorizationControllerDidChangeState(MNVectorizationController& controller) override;
    void vectorizationControllerDidUpdateProgress(MNVectorizationController& controller) override;
    // Not marked as an override, unlike the two controller callbacks above, so the compiler will
    // not notice if its signature drifts away from that of a delegate method.
    void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view);

    // Returns a reference to the member, valid only as long as the sheet lives. Copy the
    // shared_ptr to keep the controller beyond that.
    const std::shared_ptr<MNVectorizationController>& vectorizationController() const { return m_vectorizationController; }
    const std::shared_ptr<MNDocumentCanvasView>& previewDocumentCanvasView() const { return m_previewDocumentCanvasView; }
    // The widget accessors return what the QPointer holds at the moment: null before the widget is
    // made and null again once Qt has destroyed it. Check the result when calling outside the
    // sheet's visible life.
    QWidget* mainContentView() const { return m_mainContentView; }
    QWidget* progressContentView() const { return m_progressContentView; }
    QSlider* documentCanvasViewPreviewZoomSlider() const { return m_documentCanvasViewPreviewZoomSlider; }
    QProgressBar* mainContentViewProgressIndicator() const { return m_mainContentViewProgressIndicator; }
    QProgressBar* progressContentViewProgressIndicator() const { return m_progressContentViewProgressIndicator; }
    QScrollArea* propertiesScrollView() const { return m_propertiesScrollView; }
    // QSlider knows whole numbers only, so fractions are scaled by kSliderSteps: a value of 0.25
    // stands at position 250, and position 500 means 0.5.
    QSlider* propertiesDetailsSlider() const { return m_propertiesDetailsSlider; }
    QCheckBox* propertiesUseGradientsCheckbox() const { return m_propertiesUseGradientsCheckbox; }
    QSlider* propertiesCurveSmoothingFactorSlider() const { return m_propertiesCurveSmoothingFactorSlider; }
    QCheckBox* propertiesShouldAddContoursCheckbox() const { return m_propertiesShouldAddContoursCheckbox; }
    QSlider* propertiesContoursBaseWidthSlider() const { return m_propertiesContoursBaseWidthSlider; }
    QCheckBox* propertiesGroupMatchingPathObjectsCheckbox() const { return m_propertiesGroupMatchingPathObjectsCheckbox; }
    QCheckBox* propertiesUseWaifuCheckbox() const { return m_propertiesUseWaifuCheckbox; }
    QLabel* pathsUsedLabel() const { return m_pathsUsedLabel; }
    QLabel* pathsUsedCountLabel() const { return m_pathsUsedCountLabel; }
    QPushButton* addToCurrentArtboardButton() const { return m_addToCurrentArtboardButton; }
    QPushButton* addToNewArtboardButton() const { return m_addToNewArtboardButton; }
    QPushButton* createDocumentButton() const { return m_createDocumentButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    QWidget* createContentView() override;
    // Spelled exactly like the class, not like the prefix of the defaults keys.
    std::string nibName() const override { return "VectoriziationSheet"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    void layoutContent();
    void zoomPreviewToFit();

    // Members are destroyed in reverse order of declaration, so the sheet lets go of the preview
    // delegate first, then of the preview view, the controller and finally this view.
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::shared_ptr<MNVectorizationController> m_vectorizationController;
    std::shared_ptr<MNDocumentCanvasView> m_previewDocumentCanvasView;
    std::shared_ptr<MNDocumentCanvasViewDelegate> m_previewDelegate;
    bool m_tornDown = false;
    // A QPointer becomes null by itself when its widget is deleted, but it does not delete the
    // widget. Ownership therefore has to lie elsewhere, normally with the parent widget.
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_mainContentView;
    QPointer<QWidget> m_documentCanvasViewContainerView;
    // The preview has two halves with separate lifetimes: this widget, which is only watched, and
    // m_previewDocumentCanvasView, which the sheet keeps alive.
    QPointer<MNDocumentCanvasViewWidget> m_previewWidget;
    QPointer<QSlider> m_documentCanvasViewPreviewZoomSlider;
    QPointer<QProgressBar> m_mainContentViewProgressIndicator;
    QPointer<QWidget> m_propertiesContainerView;
    QPointer<QScrollArea> m_propertiesScrollView;
    QPointer<QSlider> m_propertiesDetailsSlider;
    QPointer<QCheckBox> m_propertiesUseGradientsCheckbox;
    QPointer<QSlider> m_propertiesCurveSmoothingFactorSlider;
    QPointer<QCheckBox> m_propertiesShouldAddContoursCheckbox;
    QPointer<QSlider> m_propertiesContoursBaseWidthSlider;
    QPointer<QCheckBox> m_propertiesGroupMatchingPathObjectsCheckbox;
    QPointer<QCheckBox> m_propertiesUseWaifuCheckbox;
    QPointer<QLabel> m_pathsUsedLabel;
    QPointer<QLabel> m_pathsUsedCountLabel;
    QPointer<QWidget> m_progressContentView;
    QPointer<QProgressBar> m_progressContentViewProgressIndicator;
    QPointer<QPushButton> m_addToCurrentArtboardButton;
    QPointer<QPushButton> m_addToNewArtboardButton;
    QPointer<QPushButton> m_createDocumentButton;
    QPointer<QPushButton> m_cancelButton;
};
