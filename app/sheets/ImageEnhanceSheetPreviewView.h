#pragma once

// The enhance sheet's preview: the enhanced image scaled to fit (8 points of margin), and while
// the pointer rests on it a loupe beside the pointer showing the region under it 8 times
// enlarged, the original on the left half and the enhanced image on the right. The loupe opens
// below and to the right of the pointer, to its left where there is no room on the right and
// above it where there is none below.

#include "platform/graphics/Geometry.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class ImageEnhanceSheet;
class ImageEnhanceSheetPreviewView;

namespace ImageEnhanceSheetLoupeRules {
constexpr int kWidth = 400;
constexpr int kHeight = 240;
constexpr int kMagnification = 8;
// The loupe's frame for the pointer (Qt coordinates of the preview, y down) in bounds of the size.
QRect frameForPointer(QPoint pointer, QSize bounds);
// The pixel of the original under the pointer, from its top-left corner.
platform::Point pointInOriginalImage(QPoint pointer, QRectF imageRect, QSize originalSize);
// The original's pixels the loupe shows (clipped to the image) and where they go in the
// loupe's own coordinates; empty when the region lies outside the image.
struct Region {
    QRect source;
    QRectF destination;
};
Region regionAround(platform::Point point, QSize loupeSize, QSize originalSize);
} // namespace ImageEnhanceSheetLoupeRules

class ImageEnhanceSheetPreviewViewOverlayView : public QWidget {
public:
    explicit ImageEnhanceSheetPreviewViewOverlayView(ImageEnhanceSheetPreviewView* previewView);
    platform::Point pointInOriginalImage() const { return m_pointInOriginalImage; }
    void setPointInOriginalImage(platform::Point point);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageEnhanceSheetPreviewView* m_previewView = nullptr;
    platform::Point m_pointInOriginalImage;
};

class ImageEnhanceSheetPreviewView : public QWidget {
public:
    static constexpr QPoint kNoPosition {-1, -1};

    explicit ImageEnhanceSheetPreviewView(ImageEnhanceSheet* sheet, QWidget* parent = nullptr);

    // Takes the controller's images again and redraws.
    void update();
    void updateOverlayView();
    QRectF imageRect() const;
    const QImage& originalImage() const { return m_originalImage; }
    const QImage& resultImage() const { return m_resultImage; }
    ImageEnhanceSheetPreviewViewOverlayView* overlayView() const { return m_overlayView; }
    QPoint mousePositionForOverlayView() const { return m_mousePositionForOverlayView; }
    void forgetSheet() { m_imageEnhanceSheet = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ImageEnhanceSheet* m_imageEnhanceSheet = nullptr;
    QImage m_originalImage;
    QImage m_resultImage;
    QPointer<ImageEnhanceSheetPreviewViewOverlayView> m_overlayView;
    QPoint m_mousePositionForOverlayView = kNoPosition;
};
