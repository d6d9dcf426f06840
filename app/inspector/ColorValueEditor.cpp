/*
 * Edits a colour value through a private handle that stands between the picker and the target. A
 * pick changes the private colour, the handle's delegate reports it, and the editor writes the
 * plain colour to the target; a change of the target runs the other way into the private colour.
 * One flag keeps these two paths from feeding each other. The delegate is attached after the first
 * fill and detached before teardown, so neither counts as an edit.
 */
#include "app/inspector/ColorValueEditor.h"

#include "app/color/ColorPickerControlView.h"
#include "app/inspector/ColorValueEditorHandleDelegate.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <QPointer>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;

namespace {

// The palette of the canvas the edited object belongs to, for the colours the picker offers.
std::shared_ptr<MNColorsContainer> canvasColorsOf(const std::shared_ptr<platform::Object>& target)
{
    // The target can be the canvas itself or an object on one. An object without a canvas, or a
    // target of another kind, gives null.
    if (auto canvas = std::dynamic_pointer_cast<MNObjectsContainer>(target))
        return canvas->colorsContainer();
    if (auto object = std::dynamic_pointer_cast<MNBaseObject>(target))
        if (auto canvas = object->objectsContainer())
            return canvas->colorsContainer();
    return nullptr;
}

} // namespace

void ColorValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_fakeColorHandle = MNColorHandle::create(nullptr, nullptr);
    // The handle gets a colour object before the target is read, so a target that holds no colour
    // still leaves the picker something to edit.
    m_fakeColorHandle->setColor(MNColor::create(nullptr));
    // The target value is an answer of its own: the colour is read while it lives.
    const platform::Value target = targetValue();
    if (const platform::Color* color = target.asColor())
        m_fakeColorHandle->color()->setFromPlatformColor(*color);
    // Attached only now: with the delegate in place earlier, the fill above would be reported as a
    // change and written back to the target. The member keeps the delegate alive, since the handle
    // does not.
    m_handleDelegate = std::make_shared<ColorValueEditorHandleDelegate>(this);
    m_fakeColorHandle->setDelegate(m_handleDelegate);

    m_colorPickerControlView = new ColorPickerControlView(this);
    m_colorPickerControlView->setObjectName("ColorWell");
    m_colorPickerControlView->initWithColorHandle(m_fakeColorHandle);
    // The private handle has no palette to lead the picker to the canvas's colours, so they are
    // given separately.
    m_colorPickerControlView->setColorsContainerForCanvasColors(canvasColorsOf(valuesTarget()));
    m_colorPickerControlView->setShowColorsFromCanvasIfPossible(
        !PropertyDescription::boolean(valueDescription(), Keys::kDisableColorsFromCanvas));
    QPointer<ColorValueEditor> self = this;
    m_colorPickerControlView->setBeginAction([self](ColorPickerControlView&) {
        if (self)
            self->colorPickerControlWillBeginToChange();
    });
    m_colorPickerControlView->setEndAction([self](ColorPickerControlView&) {
        if (self)
            self->colorPickerControlDidEndToChange();
    });
    m_colorPickerControlView->show();
}

std::int64_t ColorValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void ColorValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_colorPickerControlView)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    // Centres a strip 40 high, which fills the minimum height of 40 exactly.
    m_colorPickerControlView->setGeometry(widgetRectForFrame(platform::Rect(t, height() / 2.0 - 20, w - t, 40)));
}

void ColorValueEditor::colorInColorHandleDidChange()
{
    if (m_isCallingAdditionalTargets || !m_fakeColorHandle || !m_fakeColorHandle->color())
        return;
    // Writing can make the target report its new value, which sets the private colour and would
    // call this method again. The raised flag stops that round trip after one write.
    m_isCallingAdditionalTargets = true;
    writeValueAndCompleteCommonEditingSteps(Value(m_fakeColorHandle->color()->platformColor()), std::nullopt);
    m_isCallingAdditionalTargets = false;
}

void ColorValueEditor::valueInTargetDidChange()
{
    if (!m_fakeColorHandle || !m_fakeColorHandle->color())
        return;
    const Value value = targetValue();
    const platform::Color* color = value.asColor();
    // A value that is not a colour leaves the picker showing the last one.
    if (!color)
        return;
    // Showing the target's colour is no edit: its change report must not be written back or
    // handed to the other objects.
    const bool wasCalling = m_isCallingAdditionalTargets;
    m_isCallingAdditionalTargets = true;
    m_fakeColorHandle->color()->setFromPlatformColor(*color);
    // Puts back the former state instead of false. When this refresh runs inside a write, the flag
    // was already true and has to stay so until the write ends; clearing it here would let later
    // reports of the same write through.
    m_isCallingAdditionalTargets = wasCalling;
}

void ColorValueEditor::colorPickerControlWillBeginToChange()
{
    // Begin and end carry the same key, so the delegate can match them as one continuous change.
    // Without a property editor view neither is reported.
    if (PropertyEditorView* view = propertyEditorView())
        view->callDelegateForBeginContinousChangeOfProperty(valueTargetKey());
}

void ColorValueEditor::colorPickerControlDidEndToChange()
{
    if (PropertyEditorView* view = propertyEditorView())
        view->callDelegateForEndContinousChangeOfProperty(valueTargetKey());
}

void ColorValueEditor::setEnable(bool enabled)
{
    if (m_colorPickerControlView)
        m_colorPickerControlView->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void ColorValueEditor::teardown()
{
    if (m_colorPickerControlView)
        m_colorPickerControlView->teardown();
    m_colorPickerControlView = nullptr;
    if (m_fakeColorHandle) {
        // The delegate goes first, so nothing that happens to the colour during teardown reaches
        // the target as an edit.
        m_fakeColorHandle->setDelegate(nullptr);
        // Fetched before the handle is torn down, so that the colour can be torn down after it
        // without asking the handle again.
        const std::shared_ptr<MNColor> color = m_fakeColorHandle->color();
        m_fakeColorHandle->teardown();
        if (color)
            color->teardown();
    }
    // From here on a late colour report or value change finds no handle and returns.
    m_fakeColorHandle.reset();
    m_handleDelegate.reset();
    BaseTextDescriptionValueEditor::teardown();
}
