/*
 * Builds a floating panel of slider rows and keeps the sliders, their value labels, the colour
 * wheel below and a shared adjust controller in step. Slider values go into the controller and are
 * read back from it for the labels; colours go the other way, from the controller's change notice
 * to the wheel view. The controller has to be handed over before the panel opens, because the
 * first fill of colours and labels happens once, on loading. Closing and destroying the panel run
 * the same teardown, which works a second time on already emptied pointers.
 */
#include "app/color/ColorAdjustWidget.h"

#include "app/color/ColorAdjustWidgetMultiColorEditView.h"
#include "app/color/ColorAdjustWidgetMultiColorEditViewWheelView.h"
#include "core/presets/MNColorAdjustController.h"
#include "platform/foundation/Bundle.h"

#include <QLabel>
#include <QSlider>

#include <cmath>
#include <cstdio>

namespace {

// Uses the fallback when there is no bundle, when the lookup gives nothing, or when it gives back
// the key itself, so that a raw key does not end up as a row title.
QString appText(const char* key, const char* fallback)
{
    const auto bundle = platform::Bundle::named("app");
    const std::string text = bundle ? bundle->localizedStringForKey(key, "") : std::string();
    return QString::fromStdString(text.empty() || text == key ? std::string(fallback) : text);
}

constexpr int kRowHeight = 28;
constexpr int kNameWidth = 76;
constexpr int kValueWidth = 44;

} // namespace

ColorAdjustWidget::ColorAdjustWidget() = default;

ColorAdjustWidget::~ColorAdjustWidget()
{
    tearDownEditViewAndController();
}

// Needs the widget to be held by a shared_ptr already: before that, weak_from_this() gives an
// empty pointer and the callback would find no widget.
void ColorAdjustWidget::initWithColorAdjustController(const std::shared_ptr<MNColorAdjustController>& controller)
{
    m_controller = controller;
    if (!m_controller)
        return;
    // The int's value is not used; the object marks how long the observation lasts.
    m_observationOwner = std::make_shared<int>(0);
    // A strong pointer in the callback would make a cycle, since the widget itself holds the
    // controller.
    std::weak_ptr<BaseFloatingWidget> weak = weak_from_this();
    m_controller->addObserver(m_observationOwner, "allCollectedColors", platform::ObservingOptions::None,
                              [weak](const platform::ObservedChange&) {
                                  if (auto self = std::static_pointer_cast<ColorAdjustWidget>(weak.lock()))
                                      self->updateForChangedColors();
                              });
}

QSlider* ColorAdjustWidget::hueSlider() const { return m_hueSlider; }
QSlider* ColorAdjustWidget::saturationSlider() const { return m_saturationSlider; }
QSlider* ColorAdjustWidget::brightnessSlider() const { return m_brightnessSlider; }
QLabel* ColorAdjustWidget::hueLabel() const { return m_hueLabel; }
QLabel* ColorAdjustWidget::saturationLabel() const { return m_saturationLabel; }
QLabel* ColorAdjustWidget::brightnessLabel() const { return m_brightnessLabel; }
ColorAdjustWidgetMultiColorEditView* ColorAdjustWidget::multiColorEditView() const { return m_multiColorEditView; }

QWidget* ColorAdjustWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("ColorAdjustWidgetContent");
    int y = 0;
    // Captures y by reference and moves it down one row per call, so the order of the calls below
    // is the order on screen.
    auto row = [&](const char* key, const char* fallback, const char* name, int minimum, int maximum, int start,
                   QPointer<QSlider>& slider, QPointer<QLabel>& value) {
        auto* title = new QLabel(appText(key, fallback), content);
        title->setGeometry(0, y, kNameWidth, kRowHeight);
        slider = new QSlider(Qt::Horizontal, content);
        slider->setObjectName(name);
        slider->setRange(minimum, maximum);
        slider->setValue(start);
        // The slider takes what the two fixed columns leave: 260 - 76 - 44 = 140.
        slider->setGeometry(kNameWidth, y, kContentWidth - kNameWidth - kValueWidth, kRowHeight);
        value = new QLabel(content);
        value->setObjectName(QString(name) + "Label");
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setGeometry(kContentWidth - kValueWidth, y, kValueWidth, kRowHeight);
        // Connected after the range and start value are set, so building a row does not run
        // sliderChanged(). With content as the context object, the connection ends when the
        // content view is destroyed.
        QObject::connect(slider, &QSlider::valueChanged, content, [this] { sliderChanged(); });
        y += kRowHeight;
    };
    // The neutral values: no hue shift, the saturation as it is, no brightness shift.
    row("_ColorAdjustWidget_Hue", "Hue", "hueSlider", -kSteps, kSteps, 0, m_hueSlider, m_hueLabel);
    // Steps 0 to 2000 stand for factors 0 to 2, so the start at step 1000 is factor 1.
    row("_ColorAdjustWidget_Saturation", "Saturation", "saturationSlider", 0, 2 * kSteps, kSteps, m_saturationSlider,
        m_saturationLabel);
    row("_ColorAdjustWidget_Brightness", "Brightness", "brightnessSlider", -kSteps, kSteps, 0, m_brightnessSlider,
        m_brightnessLabel);
    y += 6;
    // Left empty here; nibDidLoad() puts the edit view into it.
    m_multiColorEditViewContainerView = new QWidget(content);
    m_multiColorEditViewContainerView->setObjectName("multiColorEditViewContainerView");
    m_multiColorEditViewContainerView->setGeometry(0, y, kContentWidth, kMultiColorEditViewHeight);
    content->resize(kContentWidth, y + kMultiColorEditViewHeight);
    return content;
}

void ColorAdjustWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    if (!m_multiColorEditViewContainerView)
        return;
    m_multiColorEditView = new ColorAdjustWidgetMultiColorEditView(m_multiColorEditViewContainerView);
    m_multiColorEditView->setObjectName("multiColorEditView");
    m_multiColorEditView->initWithFrameAndColorAdjustWidget(m_multiColorEditViewContainerView->rect(), this);
    m_multiColorEditView->show();
    // Colour changes reported before this point were dropped, as there was no view to take them,
    // so the present list is fetched now.
    updateForChangedColors();
    updateLabels();
}

void ColorAdjustWidget::updateForChangedColors()
{
    if (m_multiColorEditView && m_controller)
        m_multiColorEditView->setColors(m_controller->allCollectedColors());
}

// Sends all three values whichever slider moved.
void ColorAdjustWidget::sliderChanged()
{
    if (!m_controller || !m_hueSlider || !m_saturationSlider || !m_brightnessSlider)
        return;
    // The cast comes before the division: step 250 gives 0.25, where integer division would give
    // 0.
    m_controller->setHueAdjust(double(m_hueSlider->value()) / kSteps);
    m_controller->setSaturationFactor(double(m_saturationSlider->value()) / kSteps);
    m_controller->setBrightnessAdjust(double(m_brightnessSlider->value()) / kSteps);
    updateLabels();
    // Clears the wheel's selection, which in turn hides the brightness slider for a single colour.
    if (m_multiColorEditView && m_multiColorEditView->colorWheelView())
        m_multiColorEditView->colorWheelView()->setSelectedColors(std::nullopt);
}

// Half a turn is 180, so 0.25 reads "+45" and 0 reads "+0". One slider step is 0.18 degrees, so
// neighbouring steps can share a label.
std::string ColorAdjustWidget::hueLabelForHueAdjust(double hueAdjust)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+d", int(std::round(hueAdjust * 180.0)));
    return text;
}

std::string ColorAdjustWidget::saturationLabelForSaturationFactor(double factor)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(float(factor)));
    return text;
}

std::string ColorAdjustWidget::brightnessLabelForBrightnessAdjust(double brightness)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", double(float(brightness)));
    return text;
}

// Reads the controller, not the sliders, so the labels show the values the controller really
// holds.
void ColorAdjustWidget::updateLabels()
{
    if (!m_controller)
        return;
    if (m_hueLabel)
        m_hueLabel->setText(QString::fromStdString(hueLabelForHueAdjust(m_controller->hueAdjust())));
    if (m_saturationLabel)
        m_saturationLabel->setText(QString::fromStdString(saturationLabelForSaturationFactor(m_controller->saturationFactor())));
    if (m_brightnessLabel)
        m_brightnessLabel->setText(QString::fromStdString(brightnessLabelForBrightnessAdjust(m_controller->brightnessAdjust())));
}

void ColorAdjustWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    tearDownEditViewAndController();
}

// The edit view goes first, while the controller is still there, because its teardown resumes
// clean-up on colour containers that an unfinished drag left suspended. The observation ends next,
// so the controller's own teardown no longer calls back into this widget.
void ColorAdjustWidget::tearDownEditViewAndController()
{
    if (m_multiColorEditView)
        m_multiColorEditView->teardown();
    // The observation goes with its owner.
    m_observationOwner.reset();
    if (m_controller) {
        // Closes the undo group: everything done while the widget was open is one step.
        m_controller->teardown();
        m_controller.reset();
    }
}
