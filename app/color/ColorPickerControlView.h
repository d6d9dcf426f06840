#pragma once

// Minimal form until the colour-picker work lands: the colour well. It draws the colour of its
// colour handle and, when enabled, opens the colour picker widget attached to itself on a click.
// It tells its target after every change of the handle's colour (a new colour for the handle, or
// new components of its colour) and, while the picker is open, when a continuous change (a drag
// in the picker) begins and ends.

#include "platform/foundation/KeyValueObserving.h"

#include <QWidget>

#include <functional>
#include <memory>

class ColorPickerWidget;
class MNColorHandle;
class MNColorsContainer;

class ColorPickerControlView : public QWidget {
public:
    using Action = std::function<void(ColorPickerControlView&)>;

    explicit ColorPickerControlView(QWidget* parent = nullptr);
    ~ColorPickerControlView() override;

    // The handle whose colour the well shows and edits; none draws no colour and opens nothing.
    void initWithColorHandle(const std::shared_ptr<MNColorHandle>& colorHandle);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }

    // The colours the picker offers besides its own: by default those of the handle's palette.
    void setColorsContainerForCanvasColors(const std::shared_ptr<MNColorsContainer>& container)
    {
        m_canvasColors = container;
    }
    std::shared_ptr<MNColorsContainer> colorsContainerForCanvasColors() const;
    bool disableColorsFromCanvas() const { return m_disableColorsFromCanvas; }
    void setDisableColorsFromCanvas(bool disable) { m_disableColorsFromCanvas = disable; }

    void setAction(Action action) { m_action = std::move(action); }
    void setBeginAction(Action action) { m_beginAction = std::move(action); }
    void setEndAction(Action action) { m_endAction = std::move(action); }

    // Opens the picker attached to the well (what a click does); false when disabled, without
    // handle or already open.
    bool openColorPicker();
    void closeColorPicker();
    // The picker while it is open (or was last opened).
    const std::shared_ptr<ColorPickerWidget>& colorPickerWidget() const { return m_colorPickerWidget; }
    // Whether the current change of the handle's colour comes from this well's picker.
    bool isChangingColorFromPicker() const;

    // Clears the actions, stops observing and closes the picker.
    void teardown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void colorOfHandleDidChange();

    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::weak_ptr<MNColorsContainer> m_canvasColors;
    bool m_disableColorsFromCanvas = false;
    Action m_action;
    Action m_beginAction;
    Action m_endAction;
    std::shared_ptr<ColorPickerWidget> m_colorPickerWidget;
    std::shared_ptr<int> m_observationOwner;
    bool m_pressed = false;
};
