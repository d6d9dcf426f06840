#pragma once

// Minimal form until the colour-picker work lands: a colour picker embedded in a panel, editing
// the colour behind one colour handle through a hue/saturation square (the colour's value kept)
// and an alpha slider. While it runs (start ... stop) the colours container keeps unused
// colours; a drag in either control is one undo group "Color Picker View", closed when the drag
// ends if asked to, and at the latest by stop.

#include "platform/foundation/KeyValueObserving.h"

#include <QWidget>

#include <memory>

class MNColorHandle;
class MNColorsContainer;

class ColorPickerView : public QWidget {
public:
    static constexpr const char* kUndoLabel = "Color Picker View";

    explicit ColorPickerView(QWidget* parent = nullptr);
    ~ColorPickerView() override;

    // The delegate of the full picker has no use here yet: it is accepted and ignored.
    void initWithFrameAndColorHandleAndColorsContainerAndDelegate(const QRect& frame,
                                                                  const std::shared_ptr<MNColorHandle>& colorHandle,
                                                                  const std::shared_ptr<MNColorsContainer>& colorsContainer,
                                                                  const void* delegate = nullptr);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    void setShouldCloseUndoGroupImmediatlyAfterColorDidEndToChange(bool yes) { m_closeImmediately = yes; }
    bool shouldCloseUndoGroupImmediatlyAfterColorDidEndToChange() const { return m_closeImmediately; }

    void start();
    void stop();
    bool isStarted() const { return m_started; }
    bool hasOpenUndoGroup() const { return m_undoGroupIsOpen; }

    // The controls' rectangles (top-down): the square and the alpha slider under it.
    QRect hueSaturationRect() const;
    QRect alphaRect() const;
    // What a press at the point sets (hue and saturation from the square, alpha from the slider).
    void applyPointerAt(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Square, Alpha };
    void beginChange();
    void endChange();
    void closeUndoGroup();

    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_colorObservation;
    bool m_closeImmediately = false;
    bool m_started = false;
    bool m_undoGroupIsOpen = false;
    Drag m_drag = Drag::None;
};
