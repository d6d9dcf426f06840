/*
 * Builds the property editor for one point of interest and fits the widget's size to it.
 * createContentView has to run before nibDidLoad, which fills the editor made there. Opening tells
 * the editor that it is visible, and closing tears it down. The widget shares ownership of the
 * preset and the point, so both last as long as it does.
 */
#include "app/sheets/ConfigurableObjectsContainerPresetWindowPointOfInterestWidget.h"

#include "app/inspector/PropertyEditorView.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"

#include <QWidget>

using Widget = ConfigurableObjectsContainerPresetWindowPointOfInterestWidget;

std::shared_ptr<Widget> Widget::initWithPresetAndPointOfInterest(
    std::shared_ptr<MNBaseConfigurableObjectsContainerPreset> preset,
    std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest> pointOfInterest)
{
    auto widget = std::make_shared<Widget>();
    widget->m_preset = std::move(preset);
    widget->m_pointOfInterest = std::move(pointOfInterest);
    return widget;
}

Widget::~ConfigurableObjectsContainerPresetWindowPointOfInterestWidget()
{
    if (m_propertyEditorView)
        m_propertyEditorView->teardown();
}

QWidget* Widget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("pointOfInterestWidgetContent");
    m_propertyEditorView = PropertyEditorView::create(content, nullptr, {}, std::nullopt, nullptr);
    m_propertyEditorView->setObjectName("propertyEditorView");
    return content;
}

void Widget::nibDidLoad()
{
    if (!m_propertyEditorView || !m_preset)
        return;
    // The preset is the value target of every editor the point offers.
    m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(
        m_preset->propertyEditDictionariesForPointOfInterest(m_pointOfInterest), m_preset, false);
    // The height is asked for after the rebuild, since it depends on the editors just added.
    // Editors 200 high sit at y 20 in a widget 240 high, which leaves 20 free above and below.
    const int height = int(m_propertyEditorView->requiredHeightForWidth(kWidth));
    m_propertyEditorView->setGeometry(0, kAdditionalHeight / 2, kWidth, height);
    resizeToSize(QSize(kWidth, height + kAdditionalHeight));
}

void Widget::widgetDidOpen()
{
    if (m_propertyEditorView)
        m_propertyEditorView->propertyEditorViewDidBecomeVisible();
}

void Widget::widgetDidClose()
{
    // The editors let go of the preset with the widget.
    if (m_propertyEditorView)
        m_propertyEditorView->teardown();
}
