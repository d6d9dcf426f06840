#pragma once

// The editing surface of the masking sheet, a widget inside the sheet's scroll area: it paints
// the canvas background, the picture at 10 % opacity (so hidden parts stay faintly visible), the
// picture through its mask, the red flash of a widget's trial and the tool's overlay (the brush
// or wand circle, the rectangle, ellipse or freehand outline being drawn); it zooms (to fit, by
// the menu, by Ctrl + wheel about the pointer) and turns mouse input into the current tool's
// edits of the sheet's mask model.
//
// Modifiers: Ctrl is the radius gesture of the wand and brush (and inverts the brush), Alt and
// Meta finish a shape as "hide everything else" and "show inside", Ctrl as "hide inside"; the
// right button and Meta invert the wand. Tools: 0 wand, 1 brush, 2 rectangle, 3 ellipse, 4
// freehand polygon.

#include "platform/graphics/Geometry.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class ImageMaskingSheet;
class ImageMaskingSheetShapeModeWidget;
class QScrollArea;
class QVariantAnimation;

class ImageMaskingSheetImageView : public QWidget {
public:
    static constexpr QPointF kNoPoint {-1, -1};

    ImageMaskingSheetImageView(ImageMaskingSheet* sheet, QScrollArea* scrollArea);
    ~ImageMaskingSheetImageView() override;
    void teardown();

    double zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(double factor);
    bool alwaysZoomToFit() const { return m_alwaysZoomToFit; }
    void setAlwaysZoomToFit(bool fit);
    void updateFrame();
    platform::Size imageSize() const;
    QRectF rectForImage() const;
    double scalingOfImage() const;
    platform::Point pointInViewToPointInImage(QPointF point) const;

    // The picture and the mask as the model holds them now; the red flash of a trial.
    void createLayers();
    void updateForUpdatedMask();
    void updateToolLayer();
    bool shouldShowToolLayer() const;

    // Shapes: the tool's combine mode for the shape waiting on screen.
    void createShape(int mode);
    void resetShapePoints();

    QPointF mousePosition() const { return m_mousePosition; }
    QPointF shapeStartPoint() const { return m_shapeStartPoint; }
    QPointF shapeEndPoint() const { return m_shapeEndPoint; }
    const std::vector<QPointF>& freehandPointValues() const { return m_freehandPointValues; }
    bool isCurrentlyAlteringShape() const { return m_isCurrentlyAlteringShape; }
    bool hasPreviewLayer() const { return !m_previewImage.isNull(); }
    // The flash's opacity now (0, up to 1 at a tenth of a second, 0.2 after a second).
    double previewOpacity() const { return m_previewOpacity; }
    QVariantAnimation* fadeInAnimation() const { return m_fadeIn; }
    const QImage& maskedImage() const { return m_maskedImage; }
    std::shared_ptr<ImageMaskingSheetShapeModeWidget> shapeModeWidget() const { return m_shapeModeWidget.lock(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleMouseDown(QMouseEvent* event);
    void handleMouseDragged(QMouseEvent* event);
    void handleMouseUp(QMouseEvent* event);
    void addLabelsMaskWithEvent(QMouseEvent* event);
    void brushWithEvent(QMouseEvent* event);
    void continueAfterShapeHasBeenFinishedWithEvent(QMouseEvent* event);
    void paintToolLayer(class QPainter& painter) const;
    void scrollSoThatPointIsAt(QPointF pointInView, QPointF pointInViewport);

    ImageMaskingSheet* m_imageMaskingSheet = nullptr;
    QPointer<QScrollArea> m_scrollArea;
    QImage m_image;
    QImage m_maskedImage;
    QImage m_previewImage;
    double m_previewOpacity = 0;
    QVariantAnimation* m_fadeIn = nullptr;
    double m_zoomFactor = 1;
    bool m_alwaysZoomToFit = true;
    QPointF m_mousePosition = kNoPoint;
    bool m_isCurrentlyAlteringShape = false;
    bool m_rightButtonGesture = false;
    QPointF m_shapeStartPoint = kNoPoint;
    QPointF m_shapeEndPoint = kNoPoint;
    std::vector<QPointF> m_freehandPointValues;
    platform::Point m_lastBrushPoint;
    QPointF m_resizeToolRadiusMouseDownPoint {0, 0};
    bool m_inRadiusGesture = false;
    std::weak_ptr<ImageMaskingSheetShapeModeWidget> m_shapeModeWidget;
};
