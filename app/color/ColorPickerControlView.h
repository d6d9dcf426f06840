#pragma once

// The colour well: a swatch showing the colour of one colour handle (with the user's name for it)
// that opens the floating colour picker attached to itself on a click. The well is the picker's
// delegate: it answers whether the picker shows the canvas's colours, and reports the picker's
// begin and end of a change to its owner; the changed action follows the handle's colour itself,
// whoever changes it (the picker, undo, another view). A disabled well, a well without handle and
// a handle without colour draw the empty swatch and open nothing.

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
    void initWithColorHandle(const std::shared_ptr<MNColorHandle>& colorHandle) { setColorHandle(colorHandle); }
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    void setColorHandle(const std::shared_ptr<MNColorHandle>& colorHandle);

    // The palette the picker offers: the handle's own unless another is given (a colour kept by
    // value has none of its own).
    void setColorsContainerForCanvasColors(const std::shared_ptr<MNColorsContainer>& container)
    {
        m_canvasColors = container;
    }
    std::shared_ptr<MNColorsContainer> colorsContainerForCanvasColors() const;
    // The picker's question whether to show the canvas's colours; YES by default.
    bool showColorsFromCanvasIfPossible() const { return m_showColorsFromCanvasIfPossible; }
    void setShowColorsFromCanvasIfPossible(bool show) { m_showColorsFromCanvasIfPossible = show; }
    bool disableColorsFromCanvas() const { return !m_showColorsFromCanvasIfPossible; }
    void setDisableColorsFromCanvas(bool disable) { m_showColorsFromCanvasIfPossible = !disable; }

    void setAction(Action action) { m_action = std::move(action); }
    void setBeginAction(Action action) { m_beginAction = std::move(action); }
    void setEndAction(Action action) { m_endAction = std::move(action); }

    // Opens the picker attached to the well (what a click does); false when disabled, without
    // handle or colour, or already open.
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
    class PickerDelegate;

    void colorOfHandleDidChange();

    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::weak_ptr<MNColorsContainer> m_canvasColors;
    bool m_showColorsFromCanvasIfPossible = true;
    Action m_action;
    Action m_beginAction;
    Action m_endAction;
    std::shared_ptr<ColorPickerWidget> m_colorPickerWidget;
    std::shared_ptr<PickerDelegate> m_pickerDelegate;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_colorObservation;
    platform::ObservationToken m_descriptionObservation;
    bool m_pressed = false;
};
