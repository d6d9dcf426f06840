/*
 * Keeps one colour as hue, saturation, value and alpha and mirrors it on a wheel and five sliders.
 * An edit from any of them ends in setHAndSAndVAndAAndCallTarget, which limits and stores the
 * components, refreshes the wheel and the sliders from the stored ones, and then calls the changed
 * action if asked. Red, green and blue are not stored: they are converted from the stored colour
 * when needed and back after an edit. The will begin and did end actions run beside this path and
 * change no colour themselves. The buttons hand their work to the picker view.
 */
#include "app/color/ColorPickerColorChooserView.h"

#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerImages.h"
#include "app/color/ColorPickerView.h"
#include "app/color/PanelGeometry.h"
#include "core/paint/MNColorConversions.h"
#include "platform/foundation/Bundle.h"

#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Without a "core" bundle the key itself is the label, such as "_Red".
std::string coreString(const char* key)
{
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// Limits a component to 0 ... 1: -0.2 gives 0 and 1.5 gives 1. The test is negated because a NaN
// fails every comparison, so it takes the first return and gives 0.
float unit(float component)
{
    if (!(component > 0.0f))
        return 0.0f;
    return component > 1.0f ? 1.0f : component;
}

QToolButton* imageButton(QWidget* parent, const char* objectName, const char* image)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A click must not take the keyboard focus from the widget that has it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(ColorPickerImages::templateIcon(image));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet("QToolButton { border: none; padding: 0px; background: transparent; }");
    return button;
}

} // namespace

ColorPickerColorChooserView::ColorPickerColorChooserView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ColorPickerColorChooserView");
    resize(200, 200);
    m_colorWheelView = new ColorPickerColorChooserColorWheelView(this, this);
    using Slider = ColorPickerColorChooserColorSliderView;
    const auto begin = [this](Slider* slider) { sliderWillBeginChange(slider); };
    const auto end = [this](Slider* slider) { sliderDidEndChange(slider); };
    m_lightnessSlider = new Slider(this, false, [this](Slider* s) { lightnessSliderChanged(s); }, begin, end);
    m_redSlider = new Slider(this, true, [this](Slider* s) { redSliderChanged(s); }, begin, end);
    m_greenSlider = new Slider(this, true, [this](Slider* s) { greenSliderChanged(s); }, begin, end);
    m_blueSlider = new Slider(this, true, [this](Slider* s) { blueSliderChanged(s); }, begin, end);
    m_alphaSlider = new Slider(this, true, [this](Slider* s) { alphaSliderChanged(s); }, begin, end);
    const std::pair<Slider*, const char*> labels[] = {
        {m_redSlider, "_Red"}, {m_greenSlider, "_Green"}, {m_blueSlider, "_Blue"}, {m_alphaSlider, "_Alpha"}};
    // The lightness slider is left out: it gets no label.
    for (const auto& [slider, key] : labels) {
        slider->setLabel(coreString(key));
        slider->setLabelSpacing(60);
    }
    m_lightnessSlider->setObjectName("LightnessSlider");
    m_redSlider->setObjectName("RedSlider");
    m_greenSlider->setObjectName("GreenSlider");
    m_blueSlider->setObjectName("BlueSlider");
    m_alphaSlider->setObjectName("AlphaSlider");

    // The buttons lie over the wheel's corners, so they come after it.
    m_pickColorFromScreenButton = imageButton(this, "PickColorFromScreenButton", "ColorPickerPipette");
    QObject::connect(m_pickColorFromScreenButton, &QToolButton::clicked, this, [this] { pickColorFromScreen(); });
    m_pickColorFromApplePickerButton = imageButton(this, "PickColorFromApplePickerButton", "ColorPickerApplePicker");
    QObject::connect(m_pickColorFromApplePickerButton, &QToolButton::clicked, this, [this] { pickColorFromApplePicker(); });
    m_pickColorFromAlternateColorSuggestionsButton =
        imageButton(this, "PickColorFromAlternateColorSuggestionsButton", "ColorPickerAlternativeColorSuggestions");
    QObject::connect(m_pickColorFromAlternateColorSuggestionsButton, &QToolButton::clicked, this,
                     [this] { pickColorAlternateColorSuggestions(); });
    // The alternate palettes only for colours that have some.
    m_pickColorFromAlternateColorSuggestionsButton->setVisible(m_shouldDisplayAlternateColorSuggestionsButton);
    // A widget that is not shown yet gets its resize event only when it is shown, so the first
    // layout is made by hand. It uses the wheel, the sliders and the buttons, so it must stay
    // after their creation.
    layoutSubviews();
}

ColorPickerColorChooserView::~ColorPickerColorChooserView() = default;

std::int64_t ColorPickerColorChooserView::bestFrameHeightForWidth(std::int64_t width)
{
    // A width of 200 gives 250; 201 gives 251.25, cut to 251.
    return static_cast<std::int64_t>(double(width) * 1.25);
}

void ColorPickerColorChooserView::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

// From the bottom up: alpha, blue, green and red in rows of 16, a gap of 4, then from 68 the wheel
// with the lightness slider at its right. At 200 x 200 the wheel's frame is 168 x 132 and ends at
// x 172, 8 before the slider at 180. Sizes are held at 0 or more, since a small chooser would make
// them negative.
void ColorPickerColorChooserView::layoutSubviews()
{
    const double w = width(), h = height();
    // The buttons are plain Qt widgets, so their y-up frames are flipped here with the chooser's
    // height; the wheel and the sliders take y-up frames through their own setFrame.
    const auto place = [h](QWidget* view, const platform::Rect& frame) {
        view->setGeometry(flipRect(platform::Rect(frame.origin, platform::Size(std::max(0.0, frame.size.width),
                                                                               std::max(0.0, frame.size.height))),
                                   h));
    };
    m_colorWheelView->setFrame(platform::Rect(4, 68, std::max(0.0, w - 32), std::max(0.0, h - 68)));
    m_lightnessSlider->setFrame(platform::Rect(w - 20, 68, 16, std::max(0.0, h - 68)));
    m_redSlider->setFrame(platform::Rect(0, 48, w, 16));
    m_greenSlider->setFrame(platform::Rect(0, 32, w, 16));
    m_blueSlider->setFrame(platform::Rect(0, 16, w, 16));
    m_alphaSlider->setFrame(platform::Rect(0, 0, w, 16));
    place(m_pickColorFromScreenButton, platform::Rect(12, 76, 24, 24));
    place(m_pickColorFromApplePickerButton, platform::Rect(12, h - 28, 24, 24));
    place(m_pickColorFromAlternateColorSuggestionsButton, platform::Rect(w - 56, h - 28, 24, 24));
}

// An action that was not set is skipped, as calling an empty std::function throws.
void ColorPickerColorChooserView::sendAction(const Action& action)
{
    if (action)
        action(this);
}

// For the owner to show a colour without getting its own change back through the action.
void ColorPickerColorChooserView::setHAndSAndVAndA(float h, float s, float v, float a)
{
    setHAndSAndVAndAAndCallTarget(h, s, v, a, false);
}

// The one place that writes the four components. The action comes last, so that it finds the
// stored colour, the wheel and the sliders already in agreement.
void ColorPickerColorChooserView::setHAndSAndVAndAAndCallTarget(float h, float s, float v, float a, bool callTarget)
{
    // A NaN value counts as 0, and 0 or more sets the hue and saturation too.
    if (!(v < 0.0f)) {
        m_h = unit(h);
        m_s = unit(s);
    }
    // A value below 0 becomes 0 here, so such a call gives black while the hue and saturation stay
    // for a later, brighter value.
    m_v = unit(v);
    m_a = unit(a);
    m_colorWheelView->setHAndSAndVAndA(m_h, m_s, m_v, m_a);
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(m_h, m_s, m_v, &r, &g, &b);
    double maxR = 0, maxG = 0, maxB = 0, minR = 0, minG = 0, minB = 0;
    // The ends of the lightness track are the present hue and saturation at value 1 and at value
    // 0. Hue 0.5 with saturation 0.5 runs from black up to (0.5, 1, 1).
    convertHSVtoRGB(m_h, m_s, 1, &maxR, &maxG, &maxB);
    convertHSVtoRGB(m_h, m_s, 0, &minR, &minG, &minB);
    const float R = float(r), G = float(g), B = float(b);
    m_lightnessSlider->setValue(m_v);
    m_lightnessSlider->setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(float(maxR), float(maxG), float(maxB), 1,
                                                                                float(minR), float(minG), float(minB), 1);
    m_redSlider->setValue(R);
    // The ends of a colour track differ only in that slider's own component. For (0.2, 0.5, 0.8)
    // red runs from (0, 0.5, 0.8) to (1, 0.5, 0.8). Moving one slider thus changes the tracks of
    // the others, which is why all are set again on each call.
    m_redSlider->setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(1, G, B, 1, 0, G, B, 1);
    m_greenSlider->setValue(G);
    m_greenSlider->setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(R, 1, B, 1, R, 0, B, 1);
    m_blueSlider->setValue(B);
    m_blueSlider->setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(R, G, 1, 1, R, G, 0, 1);
    m_alphaSlider->setValue(m_a);
    // Both ends have the present colour; only the alpha goes from 0 to 1.
    m_alphaSlider->setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(R, G, B, 1, R, G, B, 0);
    if (callTarget)
        sendAction(m_action);
}

// The wheel holds the list; the chooser keeps no second copy that could differ.
const std::vector<std::shared_ptr<MNColor>>& ColorPickerColorChooserView::otherColorsToDisplay() const
{
    return m_colorWheelView->otherColors();
}

void ColorPickerColorChooserView::setOtherColorsToDisplay(const std::vector<std::shared_ptr<MNColor>>& colors)
{
    m_colorWheelView->setOtherColors(colors);
}

void ColorPickerColorChooserView::setShouldDisplayAlternateColorSuggestionsButton(bool display)
{
    // The flag is kept apart from the button, whose isVisible is also false while the chooser
    // itself is hidden.
    m_shouldDisplayAlternateColorSuggestionsButton = display;
    m_pickColorFromAlternateColorSuggestionsButton->setVisible(display);
}

// The wheel and the sliders share this action, and it gets only the chooser, so the owner sees the
// same start whichever control is used.
void ColorPickerColorChooserView::colorWheelWillBeginChangingColor()
{
    sendAction(m_willBeginChangingAction);
}

void ColorPickerColorChooserView::colorWheelDidChangeColorToHAndSAndV(float h, float s, float v)
{
    // A negative component means "keep the present one" and must be replaced before the call,
    // which would limit it to 0. With a present value of 0.8, (0.25, 0.5, -1) sets 0.25, 0.5 and
    // 0.8. The wheel has no say in the alpha.
    setHAndSAndVAndAAndCallTarget(h < 0 ? m_h : h, s < 0 ? m_s : s, v < 0 ? m_v : v, m_a, true);
}

void ColorPickerColorChooserView::colorWheelDidEndChangingColor()
{
    sendAction(m_didEndChangingAction);
}

void ColorPickerColorChooserView::sliderWillBeginChange(ColorPickerColorChooserColorSliderView*)
{
    sendAction(m_willBeginChangingAction);
}

void ColorPickerColorChooserView::sliderDidEndChange(ColorPickerColorChooserColorSliderView*)
{
    sendAction(m_didEndChangingAction);
}

void ColorPickerColorChooserView::lightnessSliderChanged(ColorPickerColorChooserColorSliderView* slider)
{
    // Hue and saturation are passed on unchanged, so a colour dragged down to black gets its tint
    // back when dragged up again.
    setHAndSAndVAndAAndCallTarget(m_h, m_s, slider->value(), m_a, true);
}

void ColorPickerColorChooserView::alphaSliderChanged(ColorPickerColorChooserColorSliderView* slider)
{
    setHAndSAndVAndAAndCallTarget(m_h, m_s, m_v, slider->value(), true);
}

// The component is an index, 0 red, 1 green, 2 blue, and is not checked. The other two come from
// the stored colour, not from their sliders. Pure red, hue 0 with saturation and value 1, is (1,
// 0, 0); green moved to 1 makes it (1, 1, 0), stored as hue 1/6 with saturation and value 1. Hue
// and saturation are both replaced by the conversion's result, for greys too.
void ColorPickerColorChooserView::rgbSliderChanged(int component, float value)
{
    double rgb[3] = {0, 0, 0};
    convertHSVtoRGB(m_h, m_s, m_v, &rgb[0], &rgb[1], &rgb[2]);
    rgb[component] = value;
    double h = 0, s = 0, v = 0;
    convertRGBtoHSV(rgb[0], rgb[1], rgb[2], &h, &s, &v);
    setHAndSAndVAndAAndCallTarget(float(h), float(s), float(v), m_a, true);
}

void ColorPickerColorChooserView::redSliderChanged(ColorPickerColorChooserColorSliderView* slider)
{
    rgbSliderChanged(0, slider->value());
}

void ColorPickerColorChooserView::greenSliderChanged(ColorPickerColorChooserColorSliderView* slider)
{
    rgbSliderChanged(1, slider->value());
}

void ColorPickerColorChooserView::blueSliderChanged(ColorPickerColorChooserColorSliderView* slider)
{
    rgbSliderChanged(2, slider->value());
}

// The picker view is a plain pointer and null until set; without it the three buttons do nothing.
// Whoever set it must clear it before that view is destroyed.
void ColorPickerColorChooserView::pickColorFromScreen()
{
    if (m_colorPickerView)
        m_colorPickerView->startPickingColorFromColorChooserView(this);
}

void ColorPickerColorChooserView::pickColorFromApplePicker()
{
    if (m_colorPickerView)
        m_colorPickerView->startPickingColorWithApplePicker();
}

void ColorPickerColorChooserView::pickColorAlternateColorSuggestions()
{
    if (m_colorPickerView)
        m_colorPickerView->showAlternateColorSuggestionsFromColorPickerColorChooserView(this);
}
