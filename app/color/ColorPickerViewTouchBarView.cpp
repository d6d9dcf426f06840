/*
 * Implements a strip of three HSV bars whose only colour state is one RGBA value held by the
 * strip. The bars store no position: each reads its component back from the strip to place its
 * marker and writes a new one through the strip's setters. A drag runs from the mouse event to
 * touchAt, into the strip's colour, and lastly to the action. The setters repaint the bars but do
 * not run the action, so code that sets a colour from outside gets no callback.
 */
#include "app/color/ColorPickerViewTouchBarView.h"

#include "app/color/PanelGeometry.h"
#include "core/paint/MNColorConversions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Clamps to 0 to 1. The negated comparison also turns NaN into 0, since every ordered comparison
// with NaN is false.
double unit(double component)
{
    if (!(component > 0.0))
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

} // namespace

// --- Bars ---------------------------------------------------------------------------------------

ColorPickerViewTouchBarViewBaseSlideView::ColorPickerViewTouchBarViewBaseSlideView(ColorPickerViewTouchBarView* pickerView)
    : QWidget(pickerView), m_pickerView(pickerView)
{
    // Only a starting size: the strip's constructor lays the bars out as soon as all three exist.
    resize(300, 50);
}

void ColorPickerViewTouchBarViewBaseSlideView::returnColorValuesForPositionRGB(double, double* r, double* g, double* b) const
{
    *r = *g = *b = 0;
}

// The base bar ignores positions, reports 0 and yields black; a working bar overrides all three
// methods together so that its gradient, marker and drags agree.
void ColorPickerViewTouchBarViewBaseSlideView::setCurrentPosition(double) {}

double ColorPickerViewTouchBarViewBaseSlideView::currentPosition() const
{
    return 0;
}

platform::Rect ColorPickerViewTouchBarViewBaseSlideView::barRect() const
{
    return platform::Rect(8, 4, width() - 16, height() - 8);
}

platform::Rect ColorPickerViewTouchBarViewBaseSlideView::markerRect() const
{
    const platform::Rect bar = barRect();
    // The marker is 8 points wide and centred on the position. In a 300 point view the bar starts
    // at 8 and is 284 wide, so position 0.5 puts the marker at 146 and its centre at 150.
    return platform::Rect(bar.origin.x - 4 + currentPosition() * bar.size.width, 2, 8, height() - 4);
}

void ColorPickerViewTouchBarViewBaseSlideView::touchAt(double x)
{
    const platform::Rect bar = barRect();
    // Keeps the division below away from a zero or negative width.
    if (!(bar.size.width >= 1) || !m_pickerView)
        return;
    // In a 300 point view x 150 gives 142 / 284 = 0.5, and x -20 gives 0. The colour is set before
    // the action runs, so the action reads the new value; it runs even if the colour stayed the
    // same.
    setCurrentPosition(std::clamp((x - bar.origin.x) / bar.size.width, 0.0, 1.0));
    m_pickerView->callActionOnTargetBeauseColorHasBeenChanged();
}

void ColorPickerViewTouchBarViewBaseSlideView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_touching = true;
    touchAt(event->position().x());
}

void ColorPickerViewTouchBarViewBaseSlideView::mouseMoveEvent(QMouseEvent* event)
{
    // Qt keeps sending moves to the pressed widget after the pointer leaves it, so a drag past
    // either end stays at 0 or 1.
    if (m_touching)
        touchAt(event->position().x());
}

void ColorPickerViewTouchBarViewBaseSlideView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_touching || event->button() != Qt::LeftButton)
        return;
    // The release counts as a last touch, so a click without movement runs the action twice.
    touchAt(event->position().x());
    m_touching = false;
}

void ColorPickerViewTouchBarViewBaseSlideView::paintEvent(QPaintEvent*)
{
    const platform::Rect bar = barRect();
    if (!(bar.size.width >= 1) || !(bar.size.height > 0))
        return;
    QPainter painter(this);
    const QRectF barArea = flipRect(bar, height());
    QPainterPath clip;
    clip.addRoundedRect(barArea, 4, 4);
    painter.setClipPath(clip);
    const double right = bar.origin.x + bar.size.width;
    // Fills the bar in columns one point wide, each with the colour of its left edge; the clip
    // path trims them to the rounded corners.
    for (double x = std::floor(bar.origin.x); x < right; x += 1) {
        double r = 0, g = 0, b = 0;
        returnColorValuesForPositionRGB((x - bar.origin.x) / bar.size.width, &r, &g, &b);
        painter.fillRect(QRectF(x, barArea.y(), 1, barArea.height()), QColor::fromRgbF(float(unit(r)), float(unit(g)), float(unit(b))));
    }
    // The marker is taller than the bar and reaches 4 points past it at both ends, so the clip has
    // to go first.
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF marker = flipRect(markerRect(), height());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 64), 1));
    // The faint dark outline, shifted 2 points right, is drawn first so that the white one lies on
    // top.
    painter.drawRoundedRect(marker.translated(2, 0), 4, 4);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRoundedRect(marker, 4, 4);
}

void ColorPickerViewTouchBarViewHueSlideView::returnColorValuesForPositionRGB(double p, double* r, double* g, double* b) const
{
    // Full saturation and brightness make this gradient the same for every current colour.
    convertHSVtoRGB(p, 1, 1, r, g, b);
}

void ColorPickerViewTouchBarViewHueSlideView::setCurrentPosition(double position)
{
    pickerView()->setH(position);
}

double ColorPickerViewTouchBarViewHueSlideView::currentPosition() const
{
    return pickerView()->h();
}

void ColorPickerViewTouchBarViewSaturationSlideView::returnColorValuesForPositionRGB(double p, double* r, double* g,
                                                                                     double* b) const
{
    // Drawn at the current hue but full brightness, so this bar does not darken when the
    // brightness is lowered.
    convertHSVtoRGB(pickerView()->h(), p, 1, r, g, b);
}

void ColorPickerViewTouchBarViewSaturationSlideView::setCurrentPosition(double position)
{
    pickerView()->setS(position);
}

double ColorPickerViewTouchBarViewSaturationSlideView::currentPosition() const
{
    return pickerView()->s();
}

void ColorPickerViewTouchBarViewBrightnessSlideView::returnColorValuesForPositionRGB(double p, double* r, double* g,
                                                                                     double* b) const
{
    convertHSVtoRGB(pickerView()->h(), pickerView()->s(), p, r, g, b);
}

void ColorPickerViewTouchBarViewBrightnessSlideView::setCurrentPosition(double position)
{
    pickerView()->setV(position);
}

double ColorPickerViewTouchBarViewBrightnessSlideView::currentPosition() const
{
    return pickerView()->v();
}

// --- Strip --------------------------------------------------------------------------------------

ColorPickerViewTouchBarView::ColorPickerViewTouchBarView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ColorPickerViewTouchBarView");
    m_hueSliderView = new ColorPickerViewTouchBarViewHueSlideView(this);
    m_saturationSliderView = new ColorPickerViewTouchBarViewSaturationSlideView(this);
    m_brightnessSliderView = new ColorPickerViewTouchBarViewBrightnessSlideView(this);
    layoutBars();
}

void ColorPickerViewTouchBarView::setFrame(const platform::Rect& frame)
{
    // A y-up frame can only be flipped against its container's height; without a parent, the
    // frame's top edge stands in for it.
    const double parentHeight = parentWidget() ? parentWidget()->height() : frame.origin.y + frame.size.height;
    setGeometry(flipRect(frame, parentHeight));
}

void ColorPickerViewTouchBarView::setColor(const platform::Color& color)
{
    const platform::Color rgb = color.toGenericRGB();
    const platform::Color clean = platform::Color::rgb(unit(rgb.components[0]), unit(rgb.components[1]),
                                                       unit(rgb.components[2]), unit(rgb.components[3]));
    // Compared after conversion and clamping, so a value that clamps to the current colour causes
    // no repaint.
    if (clean == m_color)
        return;
    m_color = clean;
    // All three bars repaint, since a change in RGB can move any marker and the later gradients
    // depend on the earlier components.
    m_hueSliderView->update();
    m_saturationSliderView->update();
    m_brightnessSliderView->update();
}

void ColorPickerViewTouchBarView::setComponent(int index, double value)
{
    if (value == m_color.components[std::size_t(index)])
        return;
    // Changes a copy and goes through setColor, which clamps the value and repaints: setR(1.5)
    // stores 1.
    platform::Color color = m_color;
    color.components[std::size_t(index)] = value;
    setColor(color);
}

void ColorPickerViewTouchBarView::setR(double r)
{
    setComponent(0, r);
}

void ColorPickerViewTouchBarView::setG(double g)
{
    setComponent(1, g);
}

void ColorPickerViewTouchBarView::setB(double b)
{
    setComponent(2, b);
}

void ColorPickerViewTouchBarView::setA(double a)
{
    setComponent(3, a);
}

double ColorPickerViewTouchBarView::h() const
{
    double h = 0;
    // Hue is not stored but worked out from RGB on each call; the outputs that are not wanted are
    // passed as null.
    convertRGBtoHSV(r(), g(), b(), &h, nullptr, nullptr);
    return h;
}

double ColorPickerViewTouchBarView::s() const
{
    double s = 0;
    convertRGBtoHSV(r(), g(), b(), nullptr, &s, nullptr);
    return s;
}

double ColorPickerViewTouchBarView::v() const
{
    double v = 0;
    convertRGBtoHSV(r(), g(), b(), nullptr, nullptr, &v);
    return v;
}

void ColorPickerViewTouchBarView::setHSVComponent(int index, double value)
{
    double hsv[3] = {0, 0, 0};
    convertRGBtoHSV(r(), g(), b(), &hsv[0], &hsv[1], &hsv[2]);
    hsv[index] = value;
    double rgb[3] = {0, 0, 0};
    // The whole RGB result is ready before the first setter runs, because each setter changes the
    // colour that r(), g() and b() read. From pure red, setV(0.5) turns HSV 0, 1, 1 into 0, 1, 0.5
    // and RGB into 0.5, 0, 0. Alpha is untouched.
    convertHSVtoRGB(hsv[0], hsv[1], hsv[2], &rgb[0], &rgb[1], &rgb[2]);
    setR(rgb[0]);
    setG(rgb[1]);
    setB(rgb[2]);
}

void ColorPickerViewTouchBarView::setH(double h)
{
    setHSVComponent(0, h);
}

void ColorPickerViewTouchBarView::setS(double s)
{
    setHSVComponent(1, s);
}

void ColorPickerViewTouchBarView::setV(double v)
{
    setHSVComponent(2, v);
}

void ColorPickerViewTouchBarView::callActionOnTargetBeauseColorHasBeenChanged()
{
    if (m_action)
        m_action(this);
}

void ColorPickerViewTouchBarView::resizeEvent(QResizeEvent*)
{
    layoutBars();
}

void ColorPickerViewTouchBarView::layoutBars()
{
    const double w = width(), h = height();
    // At width 300 T is 60: hue spans 0 to 164, saturation 172 to 232 and brightness 240 to 300,
    // with gaps of 8.
    const double T = std::floor(0.2 * w);
    const auto place = [h](QWidget* bar, const platform::Rect& frame) {
        // A very narrow strip would give the hue bar a negative width: at width 20 it is 20 - 16 -
        // 8 = -4, raised to 0.
        bar->setGeometry(flipRect(platform::Rect(frame.origin, platform::Size(std::max(0.0, frame.size.width), frame.size.height)), h));
    };
    place(m_hueSliderView, platform::Rect(0, 0, w - 16 - 2 * T, h));
    place(m_saturationSliderView, platform::Rect(w - 8 - 2 * T, 0, T, h));
    place(m_brightnessSliderView, platform::Rect(w - T, 0, T, h));
}
