#pragma once

// The floating colour picker: a floating widget whose content is one colour picker for a colour
// handle. Colour wells open it attached to themselves, the main window in place on the canvas,
// the canvas colours list for its swatches. Its height is the picker's required height for its
// width (the chooser's best height, plus the strips' reserve with the palette); it grows by 200
// points while the picker shows its colours list and shrinks back after. Opening starts the
// picker, closing stops it (which closes its undo group).
//
// It closes on presses in its anchor's window outside it (semi-transient) rather than on any
// press anywhere: the pipette's clicks on the screen and the colour dialog belong to it.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <memory>

class ColorPickerDelegate;
class ColorPickerView;
class MNColorHandle;
class MNColorsContainer;

class ColorPickerWidget : public BaseFloatingWidget {
public:
    static constexpr int kContentWidth = 300;

    ColorPickerWidget();
    ~ColorPickerWidget() override;

    void initWithColorHandleAndColorsContainerAndDelegate(const std::shared_ptr<MNColorHandle>& colorHandle,
                                                          const std::shared_ptr<MNColorsContainer>& colorsContainer,
                                                          const std::shared_ptr<ColorPickerDelegate>& delegate);
    void initWithColorHandleAndColorsContainer(const std::shared_ptr<MNColorHandle>& colorHandle,
                                               const std::shared_ptr<MNColorsContainer>& colorsContainer)
    {
        initWithColorHandleAndColorsContainerAndDelegate(colorHandle, colorsContainer, nullptr);
    }
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    std::shared_ptr<ColorPickerDelegate> colorPickerDelegate() const { return m_colorPickerDelegate.lock(); }
    void setColorPickerDelegate(const std::shared_ptr<ColorPickerDelegate>& delegate);
    // For adjusting a palette colour itself: every property showing it follows the change,
    // instead of the handle getting a colour of its own.
    bool changesColorInPlace() const { return m_changesColorInPlace; }
    void setChangesColorInPlace(bool inPlace);

    // Made when the widget's views are built (at the first show).
    ColorPickerView* colorPickerView() const { return m_colorPickerView; }
    // True while the picker writes a colour to its handle.
    bool isApplyingColor() const;
    int originalHeight() const { return m_originalHeight; }
    void updateSize();

protected:
    QWidget* createContentView(QWidget* parent) override;
    void customizeWindowContentViewAfterCreation(QWidget* contentView) override;
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetWillClose() override;
    std::string nibName() const override { return "ColorPickerWidget"; }

private:
    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    ColorPickerView* m_colorPickerView = nullptr;
    std::weak_ptr<ColorPickerDelegate> m_colorPickerDelegate;
    int m_originalHeight = 0;
    bool m_changesColorInPlace = false;
};
