#pragma once

// The masking sheet's floating widgets. The similar-colours and expand/contract widgets each open
// a preview session on the mask model: every change of their controls first returns the mask to
// where the session began and then tries the new setting (the view flashes what it changes in
// red); Apply keeps the trial as one undo step, any other closing leaves mask and history as
// before. The shape-mode widget asks what a finished rectangle, ellipse or polygon should do.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <memory>

class ImageMaskingSheet;
class ImageMaskingSheetImageView;
class QComboBox;
class QPushButton;
class QSlider;
class QToolButton;

class ImageMaskingSheetPreviewWidget : public BaseFloatingWidget {
public:
    explicit ImageMaskingSheetPreviewWidget(ImageMaskingSheet* sheet);
    // Keeps the trial and closes.
    void apply();
    QPushButton* applyButton() const { return m_applyButton; }
    // The trial for the controls' current values.
    virtual void runTrial() = 0;

protected:
    void widgetDidOpen() override;
    void widgetWillClose() override;
    QPushButton* makeApplyButton(QWidget* parent);

    ImageMaskingSheet* m_imageMaskingSheet = nullptr;
    QPushButton* m_applyButton = nullptr;
};

class ImageMaskingSheetSimilarColorsWidget : public ImageMaskingSheetPreviewWidget {
public:
    static constexpr int kSliderSteps = 1000;
    using ImageMaskingSheetPreviewWidget::ImageMaskingSheetPreviewWidget;
    QSlider* thresholdSlider() const { return m_thresholdSlider; }
    double threshold() const;
    void runTrial() override;

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "ImageMaskingSheetSimilarColorsWidget"; }

private:
    QSlider* m_thresholdSlider = nullptr;
};

class ImageMaskingSheetExpandContractWidget : public ImageMaskingSheetPreviewWidget {
public:
    static constexpr int kMaximumPixels = 50;
    using ImageMaskingSheetPreviewWidget::ImageMaskingSheetPreviewWidget;
    QComboBox* modePopupButton() const { return m_modePopupButton; }
    QSlider* pixelsSlider() const { return m_pixelsSlider; }
    void runTrial() override;

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "ImageMaskingSheetExpandContractWidget"; }

private:
    QComboBox* m_modePopupButton = nullptr;
    QSlider* m_pixelsSlider = nullptr;
};

class ImageMaskingSheetShapeModeWidget : public BaseFloatingWidget {
public:
    explicit ImageMaskingSheetShapeModeWidget(ImageMaskingSheetImageView* view);
    QToolButton* makeInvisibleImageButton() const { return m_makeInvisibleImageButton; }
    QToolButton* makeEverythingElseInvisibleImageButton() const { return m_makeEverythingElseInvisibleImageButton; }
    QToolButton* makeVisibleImageButton() const { return m_makeVisibleImageButton; }
    void choose(int mode);

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "ImageMaskingSheetShapeModeWidget"; }
    void widgetWillClose() override;

private:
    ImageMaskingSheetImageView* m_imageMaskingSheetImageView = nullptr;
    QToolButton* m_makeInvisibleImageButton = nullptr;
    QToolButton* m_makeEverythingElseInvisibleImageButton = nullptr;
    QToolButton* m_makeVisibleImageButton = nullptr;
};
