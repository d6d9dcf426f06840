#pragma once

// Minimal form until the colour-picker work lands: the floating picker for one colour handle.
// Its content is an embedded colour dialog (alpha shown, never the desktop's own dialog) whose
// custom colours are the canvas's colours unless they are turned off. A colour chosen in it
// goes to the handle through the palette's rules for shared colours: an equal palette colour is
// reused, a shared colour is split off, an unshared one changes in place. A drag in the dialog
// is one continuous change: begin before its first write, end after its last; a typed change is
// a change of its own, bracketed the same way.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include "platform/foundation/KeyValueObserving.h"

#include <functional>
#include <memory>

class MNColorHandle;
class MNColorsContainer;
class QColor;
class QColorDialog;

class ColorPickerWidget : public BaseFloatingWidget {
public:
    ColorPickerWidget();
    ~ColorPickerWidget() override;

    void initWithColorHandleAndColorsContainer(const std::shared_ptr<MNColorHandle>& colorHandle,
                                               const std::shared_ptr<MNColorsContainer>& colorsContainer);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    bool disableColorsFromCanvas() const { return m_disableColorsFromCanvas; }
    void setDisableColorsFromCanvas(bool disable) { m_disableColorsFromCanvas = disable; }
    // For adjusting a canvas colour itself: every property showing it follows the change,
    // instead of the handle getting a colour of its own.
    bool changesColorInPlace() const { return m_changesColorInPlace; }
    void setChangesColorInPlace(bool inPlace) { m_changesColorInPlace = inPlace; }

    void setBeginChangeAction(std::function<void()> action) { m_beginChange = std::move(action); }
    void setEndChangeAction(std::function<void()> action) { m_endChange = std::move(action); }

    // The dialog inside the picker (made at the first show).
    QColorDialog* colorDialog() const { return m_colorDialog; }
    // True while the picker writes a colour to its handle.
    bool isApplyingColor() const { return m_isApplyingColor; }
    bool isInContinuousChange() const { return m_isInContinuousChange; }
    // The canvas colours offered (at most 16, the dialog's custom colours); none when turned off.
    std::vector<QColor> offeredCanvasColors() const;

    // Sets the colour as the user's choice would.
    void applyColor(const QColor& color);
    void beginContinuousChange();
    void endContinuousChange();

protected:
    QWidget* createContentView(QWidget* parent) override;
    void widgetWillClose() override;

private:
    void handleColorDidChange();

    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    bool m_disableColorsFromCanvas = false;
    bool m_changesColorInPlace = false;
    std::function<void()> m_beginChange;
    std::function<void()> m_endChange;
    QColorDialog* m_colorDialog = nullptr;
    QObject* m_pressWatcher = nullptr;
    bool m_isApplyingColor = false;
    bool m_isShowingHandleColor = false;
    bool m_isInContinuousChange = false;
    std::shared_ptr<int> m_observationOwner;
};
