#pragma once

// The gradient steps panel (tools mode 2): the steps strip (the bar with its markers and the
// Add, Remove and Duplicate buttons) and, while a step is selected, a colour picker bound to the
// selected step's colour. The mode object offers no tools, actions or editors, so the base shows
// none of its parts here.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

class ColorPickerView;
class EditGradientObjectToolsModeContentViewStepsView;
class MNGradientSingleObjectToolsModeAdaptor;

class EditGradientObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "EditGradientObjectToolsModeContentView";
    static constexpr int kStepsViewHeight = 115;

    explicit EditGradientObjectToolsModeContentView(ContainerView& containerView);
    ~EditGradientObjectToolsModeContentView() override;

    const std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor>& gradientSingleObjectToolsModeAdaptor() const
    {
        return m_adaptor;
    }
    EditGradientObjectToolsModeContentViewStepsView* stepsView() const { return m_stepsView; }
    ColorPickerView* colorPickerView() const { return m_colorPickerView; }

    void teardown() override;
    void updateColorPickerView();
    std::string displayName() const override;
    QSizeF minimumSize() const override { return QSizeF(200, 500); }
    void createSubviews() override;
    void principalBackgroundColorDidChange() override;
    void frameDidChange() override;
    void didAddAsFrontView() override;

private:
    void removeColorPickerView();

    std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor> m_adaptor;
    EditGradientObjectToolsModeContentViewStepsView* m_stepsView = nullptr;
    ColorPickerView* m_colorPickerView = nullptr;
    std::shared_ptr<int> m_selectionOwner;
    platform::ObservationToken m_selectionObservation;
    bool m_panelTornDown = false;
};
