#pragma once

// The multi-colour wheel of the colour adjust widget: every colour of the selection sits on a
// colour wheel as a dot, by hue (the angle, 0 to the right, growing counter-clockwise) and
// saturation (the distance from the centre). A click selects a dot, Shift-click toggles one, a
// press on the background draws a rubber band (adding to the selection with Shift); dragging a
// selected dot without Shift moves every selected colour with the mouse, each keeping its
// offset, through the controller, which writes the colours back with undo.
//
// The dots and the rubber band are items this view paints, with the frames and z order of
// layers: the wheel image at -1, the band at 0, dots at 1 and selected dots at 2. Frames change
// at once (no implicit animations). Coordinates are y-up in the view, as the layout is
// specified.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ColorAdjustWidgetMultiColorEditView;
class ColorAdjustWidgetMultiColorEditViewWheelView;
class MNColor;
class MNColorsContainer;

// One dot: a circle of the colour at full opacity with a black rim.
class ColorAdjustWidgetMultiColorEditViewWheelViewColorLayer {
public:
    ColorAdjustWidgetMultiColorEditViewWheelViewColorLayer(ColorAdjustWidgetMultiColorEditViewWheelView* view,
                                                           std::shared_ptr<MNColor> color);

    const std::shared_ptr<MNColor>& color() const { return m_color; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // The frame in the wheel view (y-up): position is the origin (anchor point (0, 0)).
    const platform::Rect& frame() const { return m_frame; }
    void setFrame(const platform::Rect& frame) { m_frame = frame; }
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale) { m_contentsScale = scale; }
    // The look: radius, rim width and z from the selection state.
    void updateLayer();
    double cornerRadius() const { return m_cornerRadius; }
    double borderWidth() const { return m_borderWidth; }
    int zPosition() const { return m_zPosition; }

private:
    ColorAdjustWidgetMultiColorEditViewWheelView* m_view = nullptr;
    std::shared_ptr<MNColor> m_color;
    bool m_selected = false;
    platform::Rect m_frame;
    double m_contentsScale = 1;
    double m_cornerRadius = 0;
    double m_borderWidth = 0.75;
    int m_zPosition = 1;
};

class ColorAdjustWidgetMultiColorEditViewWheelView : public QWidget {
public:
    using ColorList = std::vector<std::shared_ptr<MNColor>>;
    using ColorLayer = ColorAdjustWidgetMultiColorEditViewWheelViewColorLayer;

    ColorAdjustWidgetMultiColorEditViewWheelView(QWidget* parent = nullptr);
    ~ColorAdjustWidgetMultiColorEditViewWheelView() override;

    void initWithFrameAndColorAdjustWidgetMultiColorEditView(const QRect& frame, ColorAdjustWidgetMultiColorEditView* editView);
    // Resumes the palettes it suspended and lets go of everything; harmless twice.
    void teardown();

    const ColorList& colors() const { return m_colors; }
    // Sorted by red, green, blue and identifier; the selection keeps the colours still listed.
    void setColors(const ColorList& colors);
    const ColorList& selectedColors() const { return m_selectedColors; }
    // None clears; an equal list changes nothing.
    void setSelectedColors(const std::optional<ColorList>& colors);
    // Told after every change of the selection.
    void setSelectedColorsDidChangeAction(std::function<void()> action) { m_selectedColorsDidChange = std::move(action); }

    platform::Rect rectForColorWheel() const;
    platform::Rect markerRectForColor(const std::shared_ptr<MNColor>& color) const;
    void updateColorLayers();
    void updateColorWheelLayer();

    // --- For tests and pictures
    const ColorLayer* colorLayerForColor(const std::shared_ptr<MNColor>& color) const;
    std::size_t colorLayerCount() const { return m_colorToColorLayerMap.size(); }
    std::optional<platform::Rect> selectionRectLayerFrame() const { return m_selectionRectLayerFrame; }
    std::size_t suspendedColorsContainerCount() const { return m_suspendedColorsContainers.size(); }
    float currentV() const { return m_currentV; }
    const platform::Image& colorWheelImage() const { return m_colorWheelImageRef; }
    int colorWheelImageBuilds() const { return m_colorWheelImageBuilds; }
    QPointF widgetPointForPoint(platform::Point point) const { return QPointF(point.x, height() - point.y); }
    platform::Point pointForWidgetPoint(QPointF point) const { return platform::Point(point.x(), height() - point.y()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool isSelected(const std::shared_ptr<MNColor>& color) const;
    void resumeSuspendedColorsContainers();
    double backingScale() const;

    ColorAdjustWidgetMultiColorEditView* m_multiColorEditView = nullptr;
    ColorList m_colors;
    ColorList m_selectedColors;
    std::function<void()> m_selectedColorsDidChange;
    platform::Image m_colorWheelImageRef;
    QImage m_colorWheelQImage;
    float m_vOfColorWheelImageRef = 0;
    float m_contentsScaleOfColorWheelImageRef = 0;
    float m_widthOfColorWheelImageRef = 0;
    float m_heightOfColorWheelImageRef = 0;
    float m_currentV = 1.0f;
    std::optional<platform::Rect> m_colorWheelLayerFrame;
    int m_colorWheelImageBuilds = 0;
    // By identity; kept in the order the dots were made (equal z: earlier under later).
    std::unordered_map<const MNColor*, std::unique_ptr<ColorLayer>> m_colorToColorLayerMap;
    std::vector<const MNColor*> m_colorLayerOrder;
    std::vector<std::shared_ptr<MNColorsContainer>> m_suspendedColorsContainers;
    std::map<const MNColor*, platform::Point> m_colorToMouseDownDeltasToMarkerRectCenter;
    bool m_colorDraggingDisabled = false;
    bool m_shouldSelectMouseDownColorOnUp = false;
    std::shared_ptr<MNColor> m_mouseDownColor;
    std::optional<platform::Rect> m_selectionRectLayerFrame;
    platform::Point m_selectionRectStartPoint;
};
