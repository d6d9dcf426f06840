#pragma once

// The sheet that enlarges and denoises an image object's picture with the image-enhance
// controller: a scale pop-up (1×, 2×) and a denoise pop-up (None ... High), each change running a
// new enhancement (the controls wait while one runs), a preview of the result with a
// before-and-after loupe under the pointer, and Apply, which stores the result as the object's
// enhanced image (one undo step); 1× without denoising removes an earlier enhancement.

#include "core/canvas/qt/BaseSheet.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class ImageEnhanceSheetPreviewView;
class MNDocumentCanvasView;
class MNImageEnhanceController;
class MNImageEnhanceControllerDelegate;
class MNImageObject;
class QComboBox;
class QProgressBar;
class QPushButton;

class ImageEnhanceSheet : public BaseSheet {
public:
    ImageEnhanceSheet(std::shared_ptr<MNDocumentCanvasView> documentCanvasView, std::shared_ptr<MNImageObject> imageObject);
    ~ImageEnhanceSheet() override;
    static std::shared_ptr<ImageEnhanceSheet>
    initWithDocumentCanvasViewAndImageObject(const std::shared_ptr<MNDocumentCanvasView>& documentCanvasView,
                                             const std::shared_ptr<MNImageObject>& imageObject);
    // Offers the sheet to the inspector's Enhance button.
    static void registerSheetClass();

    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(950, 600); }
    QSize maxSheetSize() const override { return QSize(3000, 2000); }
    QSize initialSize() const override { return initialSizeToFillWindowForSheet(); }

    const std::shared_ptr<MNImageEnhanceController>& imageEnhanceController() const { return m_imageEnhanceController; }
    const std::shared_ptr<MNImageObject>& imageObject() const { return m_imageObject; }
    ImageEnhanceSheetPreviewView* previewView() const { return m_previewView; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QPushButton* applyButton() const { return m_applyButton; }
    QComboBox* scalePopupButton() const { return m_scalePopupButton; }
    QComboBox* denoisePopupButton() const { return m_denoisePopupButton; }

    void propertiesControlChanged();
    void updateForChangedState();
    void apply();
    void imageEnhanceControllerDidChangeState();
    void imageEnhanceControllerDidUpdateProgress();

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "ImageEnhanceSheet"; }
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::shared_ptr<MNImageObject> m_imageObject;
    std::shared_ptr<MNImageEnhanceController> m_imageEnhanceController;
    std::shared_ptr<MNImageEnhanceControllerDelegate> m_delegateRelay;
    QPointer<QWidget> m_content;
    ImageEnhanceSheetPreviewView* m_previewView = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
    QPushButton* m_applyButton = nullptr;
    QComboBox* m_scalePopupButton = nullptr;
    QComboBox* m_denoisePopupButton = nullptr;
    bool m_isTornDown = false;
};
