/*
 * Puts a colour picker on the handle found in the target value and passes the user's picks on to
 * the additional value targets as a colour string. The picker's action leads to one handler, which
 * filters out nested calls and changes that did not start in the picker. Teardown clears the
 * picker pointer, and the other methods take a null pointer as the sign to leave the picker alone.
 */
#include "app/inspector/ColorHandleValueEditor.h"

#include "app/color/ColorPickerControlView.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"

#include <QPointer>

namespace Keys = MNPropertyDescriptionKeys;

void ColorHandleValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_colorPickerControlView = new ColorPickerControlView(this);
    m_colorPickerControlView->setObjectName("ColorWell");
    m_colorPickerControlView->initWithColorHandle(targetValue().objectAs<MNColorHandle>());
    m_colorPickerControlView->setShowColorsFromCanvasIfPossible(
        !PropertyDescription::boolean(valueDescription(), Keys::kDisableColorsFromCanvas));
    // The action is stored in the picker and could be called when the editor is gone; the guarded
    // pointer is null by then and the call does nothing.
    QPointer<ColorHandleValueEditor> self = this;
    m_colorPickerControlView->setAction([self](ColorPickerControlView&) {
        if (self)
            self->colorPickerControlDidChange();
    });
    m_colorPickerControlView->show();
}

std::int64_t ColorHandleValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void ColorHandleValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_colorPickerControlView)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    // Centres a strip 24 high: in the minimum height of 28 it runs from 2 to 26.
    m_colorPickerControlView->setGeometry(widgetRectForFrame(platform::Rect(t, height() / 2.0 - 12, w - t, 24)));
}

void ColorHandleValueEditor::colorPickerControlDidChange()
{
    // Handing the colour on can change further colours and lead back here; the flag ends such a
    // nested call at once.
    if (m_isCallingAdditionalTargets || !m_colorPickerControlView)
        return;
    // Only what the user picked here goes to the other objects, not every change of the colour.
    if (!m_colorPickerControlView->isChangingColorFromPicker())
        return;
    // The local shared pointer keeps the handle alive while other objects react to the change.
    const std::shared_ptr<MNColorHandle> handle = m_colorPickerControlView->colorHandle();
    const QPointer<PropertyEditorView> view = propertyEditorView();
    if (!handle || !view)
        return;
    m_isCallingAdditionalTargets = true;
    view->changeForAdditionalValueTargetsValueForKeyWithValueWithDeltaValueAndKeyPathSuffix(
        valueTargetKey(), platform::Value(handle->colorString()), std::nullopt, ".colorString");
    m_isCallingAdditionalTargets = false;
}

void ColorHandleValueEditor::setEnable(bool enabled)
{
    if (m_colorPickerControlView)
        m_colorPickerControlView->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void ColorHandleValueEditor::teardown()
{
    // The picker is torn down while the pointer still reaches it, and before the base class takes
    // its own parts down.
    if (m_colorPickerControlView)
        m_colorPickerControlView->teardown();
    m_colorPickerControlView = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
