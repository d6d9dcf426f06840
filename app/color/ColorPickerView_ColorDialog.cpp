// The colour dialog of the picker's chooser: modal, centred on the screen, showing the handle's
// colour; every colour tried in it is written at once (the live preview), and when it closes the
// chosen colour, or on cancel the colour from before, is written once more.

#include "app/color/ColorPickerColorPanelCallback.h"
#include "app/color/ColorPickerView.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace ColorPickerColorPanel {

void test(void* userData, const ColorPickerColorPanelRGBColor& color)
{
    auto* handle = static_cast<MNColorHandle*>(userData);
    if (!handle || !handle->color())
        return;
    const auto shared = std::static_pointer_cast<MNColorHandle>(handle->shared_from_this());
    const double scale = 1.0 / 65535.0;
    handle->color()->setRAndGAndBAndAFromColorHandle(color.red * scale, color.green * scale, color.blue * scale,
                                                     handle->color()->a(), shared);
}

} // namespace ColorPickerColorPanel

namespace {

std::uint16_t sixteenBits(double component)
{
    const double unit = !(component > 0.0) ? 0.0 : std::min(component, 1.0);
    return static_cast<std::uint16_t>(unit * 65535.0);
}

} // namespace

void ColorPickerView::startPickingColorWithApplePicker()
{
    const auto color = m_colorHandle ? m_colorHandle->color() : nullptr;
    if (!color)
        return;
    const double beforeR = color->r(), beforeG = color->g(), beforeB = color->b();
    QColorDialog dialog;
    dialog.setObjectName("ColorPickerColorDialog");
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setCurrentColor(QColor::fromRgba64(sixteenBits(beforeR), sixteenBits(beforeG), sixteenBits(beforeB)));
    const std::shared_ptr<MNColorHandle> handle = m_colorHandle;
    // The picker may go while the dialog runs (its floating window closed): the handle stays.
    QPointer<ColorPickerView> self = this;
    const auto write = [self, handle](double r, double g, double b) {
        if (self)
            ++self->m_changingColor;
        if (const auto current = handle->color())
            current->setRAndGAndBAndAFromColorHandle(r, g, b, current->a(), handle);
        if (self)
            --self->m_changingColor;
    };
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog, [self, handle](const QColor& tried) {
        const QRgba64 rgba = tried.rgba64();
        if (self)
            ++self->m_changingColor;
        ColorPickerColorPanel::test(handle.get(), ColorPickerColorPanelRGBColor{rgba.red(), rgba.green(), rgba.blue()});
        if (self)
            --self->m_changingColor;
    });
    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed) {
        const QRgba64 chosen = dialog.currentColor().rgba64();
        const double scale = 1.0 / 65535.0;
        write(chosen.red() * scale, chosen.green() * scale, chosen.blue() * scale);
    } else {
        // Undoes the live preview.
        write(beforeR, beforeG, beforeB);
    }
}
