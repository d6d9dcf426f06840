#pragma once

// The colour picker: it edits the colour behind one colour handle with the colour chooser (wheel,
// lightness, red, green, blue and alpha sliders, screen pipette). Every edit goes through the
// handle, so other properties sharing the palette colour keep theirs. While it runs (start ...
// stop) the colours container keeps unused colours; the chooser's changes are bracketed (will
// begin, changed, did end) into one undo group "Color Picker View", closed when a gesture ends
// if asked to, and at the latest by stop.
//
// Frames are y-up: a header band of 48 points at the top, the chooser below it at its best
// height for the width.

#include "platform/foundation/KeyValueObserving.h"

#include <QWidget>

#include <memory>

class ColorPickerColorChooserView;
class ColorPickerScreenPixelPickerController;
class MNColorHandle;
class MNColorsContainer;

namespace platform {
class UndoManager;
}

class ColorPickerView : public QWidget {
public:
    static constexpr const char* kUndoLabel = "Color Picker View";
    static constexpr int kHeaderHeight = 48;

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
    bool hasOpenUndoGroup() const { return m_undoGroupBegan; }

    // The change bracket.
    void colorWillBeginToChange();
    void colorDidChange();
    void colorDidEndToChange();

    // The chooser's pipette button: starts the screen pixel picker; the pick is written through
    // the handle with the colour's alpha.
    void startPickingColorFromColorChooserView(ColorPickerColorChooserView* chooser);
    void colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(ColorPickerScreenPixelPickerController& controller,
                                                                         float r, float g, float b);

    ColorPickerColorChooserView* colorChooserView() const { return m_colorChooserView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PipetteDelegate;

    std::shared_ptr<platform::UndoManager> undoManager() const;
    void openUndoGroup();
    void closeUndoGroup();
    void layoutSubviews();
    void colorChooserChanged(ColorPickerColorChooserView* chooser);
    void colorHandleColorDidChange();
    void writeThroughHandle(double r, double g, double b, double a);

    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_colorObservation;
    ColorPickerColorChooserView* m_colorChooserView = nullptr;
    std::shared_ptr<PipetteDelegate> m_pipetteDelegate;
    bool m_closeImmediately = false;
    bool m_started = false;
    bool m_undoGroupBegan = false;
};
