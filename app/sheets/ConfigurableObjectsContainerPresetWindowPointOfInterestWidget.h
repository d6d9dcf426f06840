#pragma once

// The small floating widget of one point of interest of a configurable preset: the point's
// editors (texts, colours, sliders, the select-picture or select-clipart button) in a property
// editor whose value target is the preset, 375 points wide. Every edit goes to the preset, which
// regenerates its document.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <memory>

class MNBaseConfigurableObjectsContainerPreset;
class MNBaseConfigurableObjectsContainerPresetPointOfInterest;
class PropertyEditorView;

class ConfigurableObjectsContainerPresetWindowPointOfInterestWidget : public BaseFloatingWidget {
public:
    static constexpr int kWidth = 375;
    // Room below and above the editors.
    static constexpr int kAdditionalHeight = 40;

    static std::shared_ptr<ConfigurableObjectsContainerPresetWindowPointOfInterestWidget>
    initWithPresetAndPointOfInterest(std::shared_ptr<MNBaseConfigurableObjectsContainerPreset> preset,
                                     std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest> pointOfInterest);
    ~ConfigurableObjectsContainerPresetWindowPointOfInterestWidget() override;

    const std::shared_ptr<MNBaseConfigurableObjectsContainerPreset>& preset() const { return m_preset; }
    const std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>& pointOfInterest() const
    {
        return m_pointOfInterest;
    }
    PropertyEditorView* propertyEditorView() const { return m_propertyEditorView; }

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "ConfigurableObjectsContainerPresetWindowPointOfInterestWidget"; }
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetDidClose() override;

private:
    std::shared_ptr<MNBaseConfigurableObjectsContainerPreset> m_preset;
    std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest> m_pointOfInterest;
    PropertyEditorView* m_propertyEditorView = nullptr;
};
