#pragma once

// The colour strip of the picker's Touch Bar item: three bars for hue, saturation and brightness;
// touching and dragging a bar changes the colour and tells the strip's action. No window shows
// it here (no Touch Bar exists on this platform); it is a widget all the same, laid out, drawn
// and driven by mouse drags in place of pan gestures, so the picker's logic on it stays whole.
//
// Rectangles are y-up in each view's own coordinates. A bar narrower than one point has no
// positions: it ignores drags and draws nothing.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <QWidget>

#include <functional>

class ColorPickerViewTouchBarView;

class ColorPickerViewTouchBarViewBaseSlideView : public QWidget {
public:
    explicit ColorPickerViewTouchBarViewBaseSlideView(ColorPickerViewTouchBarView* pickerView);

    virtual void returnColorValuesForPositionRGB(double position, double* r, double* g, double* b) const;
    virtual void setCurrentPosition(double position);
    virtual double currentPosition() const;

    // The bounds inset by 8 points left and right and 4 at the top and bottom.
    platform::Rect barRect() const;
    platform::Rect markerRect() const;
    // A touch at x (the bar's own coordinates): the position there, then the strip's action.
    void touchAt(double x);

protected:
    ColorPickerViewTouchBarView* pickerView() const { return m_pickerView; }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColorPickerViewTouchBarView* m_pickerView = nullptr; // the parent: not owned
    bool m_touching = false;
};

class ColorPickerViewTouchBarViewHueSlideView : public ColorPickerViewTouchBarViewBaseSlideView {
public:
    using ColorPickerViewTouchBarViewBaseSlideView::ColorPickerViewTouchBarViewBaseSlideView;
    void returnColorValuesForPositionRGB(double position, double* r, double* g, double* b) const override;
    void setCurrentPosition(double position) override;
    double currentPosition() const override;
};

class ColorPickerViewTouchBarViewSaturationSlideView : public ColorPickerViewTouchBarViewBaseSlideView {
public:
    using ColorPickerViewTouchBarViewBaseSlideView::ColorPickerViewTouchBarViewBaseSlideView;
    void returnColorValuesForPositionRGB(double position, double* r, double* g, double* b) const override;
    void setCurrentPosition(double position) override;
    double currentPosition() const override;
};

class ColorPickerViewTouchBarViewBrightnessSlideView : public ColorPickerViewTouchBarViewBaseSlideView {
public:
    using ColorPickerViewTouchBarViewBaseSlideView::ColorPickerViewTouchBarViewBaseSlideView;
    void returnColorValuesForPositionRGB(double position, double* r, double* g, double* b) const override;
    void setCurrentPosition(double position) override;
    double currentPosition() const override;
};

class ColorPickerViewTouchBarView : public QWidget {
public:
    using Action = std::function<void(ColorPickerViewTouchBarView*)>;

    explicit ColorPickerViewTouchBarView(QWidget* parent = nullptr);

    // The frame in its parent (or on its own), y-up.
    void setFrame(const platform::Rect& frame);

    const platform::Color& color() const { return m_color; }
    void setColor(const platform::Color& color);
    double r() const { return m_color.components[0]; }
    double g() const { return m_color.components[1]; }
    double b() const { return m_color.components[2]; }
    double a() const { return m_color.components[3]; }
    void setR(double r);
    void setG(double g);
    void setB(double b);
    void setA(double a);
    double h() const;
    double s() const;
    double v() const;
    void setH(double h);
    void setS(double s);
    void setV(double v);

    void setAction(Action action) { m_action = std::move(action); }
    void callActionOnTargetBeauseColorHasBeenChanged();

    // Places the three bars in the bounds.
    void layoutBars();

    ColorPickerViewTouchBarViewHueSlideView* hueSliderView() const { return m_hueSliderView; }
    ColorPickerViewTouchBarViewSaturationSlideView* saturationSliderView() const { return m_saturationSliderView; }
    ColorPickerViewTouchBarViewBrightnessSlideView* brightnessSliderView() const { return m_brightnessSliderView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setComponent(int index, double value);
    void setHSVComponent(int index, double value);

    platform::Color m_color = platform::Color::rgb(0, 0, 0, 1);
    ColorPickerViewTouchBarViewHueSlideView* m_hueSliderView = nullptr;
    ColorPickerViewTouchBarViewSaturationSlideView* m_saturationSliderView = nullptr;
    ColorPickerViewTouchBarViewBrightnessSlideView* m_brightnessSliderView = nullptr;
    Action m_action;
};
