#pragma once

// The hue and saturation disc of the colour chooser: the wheel drawn at the chooser's value, a
// ring-shaped handle at the current hue and saturation, and small markers for the palette's
// other colours. Presses and drags become new hue and saturation for the chooser; near a marker
// they take that colour, near the centre they give grey. The wheel never changes the document:
// it reports to its chooser, which owns the colour.
//
// Hue is the angle counter-clockwise from 3 o'clock (12 o'clock 0.25), saturation the distance
// from the centre over the radius. Every rectangle here is y-up in the wheel's own coordinates
// (origin at its bottom left), as the chooser lays it out; the widget paints its three layers
// (wheel image, handle, markers) from the frames it keeps, and a frame changes at once.
//
// The widget reaches kOutset pixels beyond its frame on every side so that a handle or marker
// at the rim is drawn whole; presses there are not the wheel's.

#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class ColorPickerColorChooserView;
class MNColor;

class ColorPickerColorChooserColorWheelView : public QWidget {
public:
    static constexpr int kOutset = 8;
    // Scales above this are drawn at it.
    static constexpr double kMaximumContentsScale = 8.0;

    // A marker of one palette colour: the colour and the marker's frame.
    struct OtherColorLayer {
        std::shared_ptr<MNColor> color;
        platform::Rect frame;
    };

    ColorPickerColorChooserColorWheelView(QWidget* parent, ColorPickerColorChooserView* colorChooserView);
    ~ColorPickerColorChooserColorWheelView() override;

    // The wheel's frame in its parent, y-up (the widget itself is kOutset larger on each side).
    void setFrame(const platform::Rect& frame);
    platform::Rect frame() const { return m_frame; }
    platform::Rect bounds() const { return platform::Rect(0, 0, m_frame.size.width, m_frame.size.height); }

    // Only the chooser calls it, after each change of its colour.
    void setHAndSAndVAndA(float h, float s, float v, float a);
    double currentH() const { return m_currentH; }
    double currentS() const { return m_currentS; }
    double currentV() const { return m_currentV; }
    double currentA() const { return m_currentA; }

    const std::vector<std::shared_ptr<MNColor>>& otherColors() const { return m_otherColors; }
    void setOtherColors(const std::vector<std::shared_ptr<MNColor>>& colors);

    // The largest square that fits in the bounds, centred.
    platform::Rect rectForColorWheel() const;
    platform::Rect markerRectForOtherColor(const MNColor& color) const;

    // Places the wheel image and the handle; rebuilds the image only when the value, the backing
    // scale or the size changed.
    void update();
    void updateOtherColorLayers();

    // The wheel's pixels (premultiplied BGRA, the first row at the top), N x N for a size of N
    // points at the scale; none for a size or scale of 0, less or not a number.
    static platform::Image colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size size, float v,
                                                                            float contentsScaleFactor);

    // A press or drag at P (y-up, wheel coordinates); Ctrl is the modifier that turns snapping off.
    void setColorFromEventPointWithModifiers(platform::Point point, Qt::KeyboardModifiers modifiers);

    // What the layers show now.
    platform::Rect colorWheelLayerFrame() const { return m_colorWheelLayerFrame; }
    platform::Rect colorHandleLayerFrame() const { return m_colorHandleLayerFrame; }
    const std::vector<OtherColorLayer>& otherColorLayers() const { return m_otherColorLayers; }
    const platform::Image& colorWheelImage() const { return m_colorWheelImage; }
    float contentsScaleOfColorWheelImage() const { return m_contentsScaleOfColorWheelImageRef; }
    // How many wheel images this wheel has built.
    int numberOfColorWheelImagesBuilt() const { return m_numberOfColorWheelImagesBuilt; }
    bool mouseIsDown() const { return m_mouseIsDown; }

    // Between the wheel's y-up coordinates and the widget's pixels.
    QPointF widgetPointForPoint(platform::Point point) const;
    platform::Point pointForWidgetPoint(QPointF point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double backingScale() const;
    void ensureColorWheelImage(double scale);
    QRectF widgetRectForRect(const platform::Rect& rect) const;

    ColorPickerColorChooserView* m_colorChooserView = nullptr; // the parent: not owned
    platform::Rect m_frame;
    platform::Image m_colorWheelImage;
    QImage m_colorWheelQImage; // wraps m_colorWheelImage's pixels
    float m_vOfColorWheelImageRef = -1;
    float m_contentsScaleOfColorWheelImageRef = 0;
    float m_widthOfColorWheelImageRef = 0;
    float m_heightOfColorWheelImageRef = 0;
    int m_numberOfColorWheelImagesBuilt = 0;
    double m_currentH = 0;
    double m_currentS = 0;
    double m_currentV = 0;
    double m_currentA = 0;
    platform::Rect m_colorWheelLayerFrame;
    platform::Rect m_colorHandleLayerFrame;
    bool m_hasColorHandleLayer = false;
    std::vector<std::shared_ptr<MNColor>> m_otherColors;
    std::vector<OtherColorLayer> m_otherColorLayers; // in the order of m_otherColors
    bool m_mouseIsDown = false;
    platform::ObserverToken m_showOtherColorsObservation;
};
