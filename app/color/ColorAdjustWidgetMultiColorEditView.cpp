/*
 * Stacks a colour wheel over a brightness slider and passes edits of a single selected colour to
 * the adjust controller. The wheel reports each change of selection, and the slider is then shown,
 * tinted and set, or hidden. Moving the slider asks the controller for the changed colour and
 * selects whatever colour comes back. Clean-up of the colour's container is suspended from the
 * start of a slider drag to its end, and teardown ends that suspension if the drag never finished.
 */
#include "app/color/ColorAdjustWidgetMultiColorEditView.h"

#include "app/color/ColorAdjustWidget.h"
#include "app/color/ColorAdjustWidgetMultiColorEditViewWheelView.h"
#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNColorAdjustController.h"

#include <algorithm>

namespace {

// Limits a component to 0..1 for the HSV conversion: 1.2 becomes 1 and -0.1 becomes 0. The negated
// test also sends NaN to 0, which a plain "<= 0" would let through.
double unit(double component)
{
    if (!(component > 0.0))
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

} // namespace

ColorAdjustWidgetMultiColorEditView::ColorAdjustWidgetMultiColorEditView(QWidget* parent) : QWidget(parent) {}

ColorAdjustWidgetMultiColorEditView::~ColorAdjustWidgetMultiColorEditView()
{
    // The child views still exist here; Qt deletes them later, in the base class destructor.
    teardown();
}

ColorAdjustWidgetMultiColorEditViewWheelView* ColorAdjustWidgetMultiColorEditView::colorWheelView() const
{
    return m_colorWheelView;
}

ColorPickerColorChooserColorSliderView* ColorAdjustWidgetMultiColorEditView::brightnessSliderView() const
{
    return m_brightnessSliderView;
}

void ColorAdjustWidgetMultiColorEditView::initWithFrameAndColorAdjustWidget(const QRect& frame, ColorAdjustWidget* widget)
{
    // Comes first, because the wheel's frame below is worked out from width() and height(): a 260
    // by 200 frame gives a wheel view of 260 by 172.
    setGeometry(frame);
    m_colorAdjustWidget = widget;
    m_colorWheelView = new ColorAdjustWidgetMultiColorEditViewWheelView(this);
    m_colorWheelView->setObjectName("colorWheelView");
    m_colorWheelView->initWithFrameAndColorAdjustWidgetMultiColorEditView(QRect(0, 0, width(), std::max(0, height() - kWheelOffset)),
                                                                         this);
    m_colorWheelView->setSelectedColorsDidChangeAction([this] { selectedColorsDidChange(); });
    m_brightnessSliderView = new ColorPickerColorChooserColorSliderView(
        this, true, [this](ColorPickerColorChooserColorSliderView*) { brightnessSliderChanged(); },
        [this](ColorPickerColorChooserColorSliderView*) { brightnessSliderBegan(); },
        [this](ColorPickerColorChooserColorSliderView*) { brightnessSliderEnd(); });
    m_brightnessSliderView->setObjectName("brightnessSliderView");
    layoutSubviews();
    m_brightnessSliderView->hide();
}

void ColorAdjustWidgetMultiColorEditView::teardown()
{
    // A drag cut short by closing gets no end call, so the suspension is balanced here.
    if (m_suspendedForSlider) {
        m_suspendedForSlider->resumeCleaningUpColors();
        m_suspendedForSlider.reset();
    }
    if (m_colorWheelView) {
        m_colorWheelView->setSelectedColorsDidChangeAction(nullptr);
        m_colorWheelView->teardown();
    }
    m_colors.clear();
    // From here on brightnessSliderChanged() returns early, as there is no way left to the
    // controller.
    m_colorAdjustWidget = nullptr;
}

void ColorAdjustWidgetMultiColorEditView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void ColorAdjustWidgetMultiColorEditView::layoutSubviews()
{
    // y-up: the wheel from 28 points above the bottom, the slider along the bottom.
    if (m_colorWheelView)
        m_colorWheelView->setGeometry(0, 0, width(), std::max(0, height() - kWheelOffset));
    // This frame is y-up, so y = 0 is the bottom edge. With the slider 16 high and the wheel
    // ending 28 above the bottom, a gap of 12 stays between them.
    if (m_brightnessSliderView)
        m_brightnessSliderView->setFrame(platform::Rect(0, 0, width(), kSliderHeight));
}

void ColorAdjustWidgetMultiColorEditView::setColors(const ColorList& colors)
{
    if (colors != m_colors)
        m_colors = colors;
    // Passed on even when the list is the same: the pointers can be equal while a colour has
    // changed in place, and the wheel then has to move its dot.
    if (m_colorWheelView)
        m_colorWheelView->setColors(m_colors);
}

// Splits the colour into hue, saturation and value, and uses the same hue and saturation at full
// value for the bright end of the slider. For (0.5, 0.25, 0.25) the value is 0.5, so the track
// runs from black to (1, 0.5, 0.5) with the knob at 0.5.
void ColorAdjustWidgetMultiColorEditView::selectedColorsDidChange()
{
    if (!m_colorWheelView || !m_brightnessSliderView)
        return;
    const auto& selected = m_colorWheelView->selectedColors();
    if (selected.size() != 1) {
        m_brightnessSliderView->hide();
        return;
    }
    const auto& color = selected.front();
    double h = 0, s = 0, v = 0;
    convertRGBtoHSV(unit(color->r()), unit(color->g()), unit(color->b()), &h, &s, &v);
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(h, s, 1.0, &r, &g, &b);
    m_brightnessSliderView->show();
    m_brightnessSliderView->setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(float(r), float(g), float(b), 1.0f, 0.0f,
                                                                                    0.0f, 0.0f, 1.0f);
    m_brightnessSliderView->setValue(float(v));
}

// Does nothing while a container is already held, so one suspend is matched by one resume.
void ColorAdjustWidgetMultiColorEditView::brightnessSliderBegan()
{
    if (!m_colorWheelView || m_colorWheelView->selectedColors().empty() || m_suspendedForSlider)
        return;
    m_suspendedForSlider = m_colorWheelView->selectedColors().front()->colorsContainer();
    if (m_suspendedForSlider)
        m_suspendedForSlider->suspendCleaningUpColors();
}

void ColorAdjustWidgetMultiColorEditView::brightnessSliderEnd()
{
    if (!m_suspendedForSlider)
        return;
    // The palette tells the controller, which collects the colours anew.
    const auto container = std::move(m_suspendedForSlider);
    // Emptied before the resume, so calls that come back in from it find no drag under way; the
    // local pointer keeps the container alive meanwhile.
    m_suspendedForSlider.reset();
    container->resumeCleaningUpColors();
}

void ColorAdjustWidgetMultiColorEditView::brightnessSliderChanged()
{
    if (!m_colorWheelView || m_colorWheelView->selectedColors().empty() || !m_colorAdjustWidget)
        return;
    const auto controller = m_colorAdjustWidget->controller();
    if (!controller)
        return;
    // A copy of the pointer, because the selection it comes from may be replaced during the
    // change.
    const auto c = m_colorWheelView->selectedColors().front();
    double h = 0, s = 0;
    convertRGBtoHSV(unit(c->r()), unit(c->g()), unit(c->b()), &h, &s, nullptr);
    double r = 0, g = 0, b = 0;
    // Hue and saturation stay, and the slider supplies the value: (0.5, 0.25, 0.25) at 0.8 becomes
    // (0.8, 0.4, 0.4).
    convertHSVtoRGB(h, s, m_brightnessSliderView->value(), &r, &g, &b);
    const auto now = controller->manuallyChangeColorToRAndGAndBAndA(c, r, g, b, c->a());
    // The controller may answer with a different colour object, which then takes over the
    // selection; with no answer the old one stays selected.
    m_colorWheelView->setSelectedColors(ColorList{now ? now : c});
    // A colour changed in place keeps its place in the selection: its dot is drawn anew.
    m_colorWheelView->updateColorLayers();
}
