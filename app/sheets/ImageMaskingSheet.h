#pragma once

// The sheet that hides parts of an image object by painting a mask. While the mask model
// segments the picture at three levels of detail a progress bar shows; then the editing surface
// with five tools (magic wand, brush, rectangle, ellipse, freehand polygon), their settings,
// zoom, undo, redo, reset, and two floating widgets (similar colours, expand or contract) whose
// trials flash red. Save writes the mask into the image object (one undo step of the document);
// closing in any other way leaves the object as it was.
//
// Settings are remembered under "ImageMaskingSheet_" keys and clamped into the sliders' ranges
// when read back.

#include "core/canvas/qt/BaseSheet.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ImageMaskingSheetImageView;
class MNImageObject;
class MNImageSegmentationMaskGenerator;
class MNImageSegmentationGeneratorDelegate;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

class ImageMaskingSheet : public BaseSheet {
public:
    static constexpr int kMagicWandRadiusMaximum = 100;
    static constexpr int kBrushRadiusMaximum = 200;
    static constexpr int kDetailLevelMaximum = 2;
    static constexpr int kZoomSeparatorTag = -1000;
    static constexpr int kZoomCustomTag = -1001;

    explicit ImageMaskingSheet(std::shared_ptr<MNImageObject> imageObject);
    ~ImageMaskingSheet() override;
    // Null for an object that is no picture.
    static std::shared_ptr<ImageMaskingSheet> initWithImageObject(const std::shared_ptr<MNImageObject>& imageObject);
    // Offers the sheet to the inspector's Edit Mask button. A picture beyond what the
    // segmentation holds gets an alert in place of the sheet.
    static void registerSheetClass();
    static bool imageCanBeMasked(const std::shared_ptr<MNImageObject>& imageObject);

    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(1050, 400); }
    QSize maxSheetSize() const override { return QSize(3000, 2000); }
    QSize initialSize() const override { return initialSizeToFillWindowForSheet(); }

    const std::shared_ptr<MNImageSegmentationMaskGenerator>& imageSegmentationGenerator() const { return m_generator; }
    const std::shared_ptr<MNImageObject>& imageObject() const { return m_imageObject; }

    // --- Settings (they live in the controls)
    int currentTool() const;
    void setCurrentTool(int tool);
    double magicWandRadius() const;
    void setMagicWandRadius(double radius);
    bool magicWandShouldMakeTransparent() const;
    void setMagicWandShouldMakeTransparent(bool transparent);
    std::int64_t magicWandDetailLevel() const;
    void setMagicWandDetailLevel(std::int64_t level);
    double brushRadius() const;
    void setBrushRadius(double radius);
    bool brushShouldMakeTransparent() const;
    void setBrushShouldMakeTransparent(bool transparent);

    // --- Actions
    void save();
    void reset();
    void undo();
    void redo();
    void expandContract();
    void selectSimilarColors();
    void zoomPopupButtonDidChange();
    void updateZoomForZoomButton(bool zoomIn);
    void zoomIn() { updateZoomForZoomButton(true); }
    void zoomOut() { updateZoomForZoomButton(false); }
    void updateZoomPopupButton();
    void updateButtonStates();

    // --- The model's reports
    void imageSegmentationGeneratorDidUpdateResult();
    void imageSegmentationGeneratorRenderProgressChangedTo(double progress);

    // --- Controls, for tests and the widgets
    ImageMaskingSheetImageView* imageView() const { return m_imageView; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* progressContainerView() const { return m_progressContainerView; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QWidget* contentContainerView() const { return m_contentContainerView; }
    QAbstractButton* toolButton(int tool) const;
    QWidget* magicWandToolConfigurationView() const { return m_magicWandToolConfigurationView; }
    QWidget* brushToolConfigurationView() const { return m_brushToolConfigurationView; }
    QSlider* magicWandRadiusSlider() const { return m_magicWandRadiusSlider; }
    QSlider* magicWandDetailLevelSlider() const { return m_magicWandDetailLevelSlider; }
    QAbstractButton* magicWandModeButton(bool transparent) const;
    QSlider* brushRadiusSlider() const { return m_brushRadiusSlider; }
    QAbstractButton* brushModeButton(bool transparent) const;
    QPushButton* resetButton() const { return m_resetButton; }
    QPushButton* undoButton() const { return m_undoButton; }
    QPushButton* redoButton() const { return m_redoButton; }
    QPushButton* expandContractButton() const { return m_expandContractButton; }
    QPushButton* similarColorsButton() const { return m_similarColorsButton; }
    QComboBox* zoomPopupButton() const { return m_zoomPopupButton; }
    QToolButton* zoomInButton() const { return m_zoomInButton; }
    QToolButton* zoomOutButton() const { return m_zoomOutButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QLabel* sliderIcon(const char* name) const;
    // Whether the segmentation has finished and the editing area shows.
    bool isEditing() const { return m_isEditing; }

    // For tests: what a beep would sound.
    static void setBeepHandlerForTesting(std::function<void()> handler);

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "ImageMaskingSheet"; }
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    QWidget* makeToolBar(QWidget* parent);
    void beep();
    void storeDouble(const char* key, double value);

    std::shared_ptr<MNImageObject> m_imageObject;
    std::shared_ptr<MNImageSegmentationMaskGenerator> m_generator;
    std::shared_ptr<MNImageSegmentationGeneratorDelegate> m_delegateRelay;
    QPointer<QWidget> m_content;
    QWidget* m_progressContainerView = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
    QWidget* m_contentContainerView = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    ImageMaskingSheetImageView* m_imageView = nullptr;
    QButtonGroup* m_toolGroup = nullptr;
    QWidget* m_magicWandToolConfigurationView = nullptr;
    QWidget* m_brushToolConfigurationView = nullptr;
    QSlider* m_magicWandRadiusSlider = nullptr;
    QSlider* m_magicWandDetailLevelSlider = nullptr;
    QButtonGroup* m_magicWandModeGroup = nullptr;
    QSlider* m_brushRadiusSlider = nullptr;
    QButtonGroup* m_brushModeGroup = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_undoButton = nullptr;
    QPushButton* m_redoButton = nullptr;
    QPushButton* m_expandContractButton = nullptr;
    QPushButton* m_similarColorsButton = nullptr;
    QComboBox* m_zoomPopupButton = nullptr;
    QToolButton* m_zoomInButton = nullptr;
    QToolButton* m_zoomOutButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    bool m_isEditing = false;
    bool m_isTornDown = false;
};
