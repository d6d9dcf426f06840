#include "app/color/ColorPickerWidget.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include <QColorDialog>
#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace {

// Marks a press anywhere in the dialog as the start of a continuous change and the release as
// its end.
class ContinuousChangeWatcher : public QObject {
public:
    ContinuousChangeWatcher(QObject* parent, ColorPickerWidget* picker) : QObject(parent), m_picker(picker) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_picker->beginContinuousChange();
        else if (event->type() == QEvent::MouseButtonRelease)
            m_picker->endContinuousChange();
        return false;
    }

private:
    ColorPickerWidget* m_picker;
};

QColor qColorOfHandle(const MNColorHandle& handle)
{
    const platform::Color c = handle.platformColor().toGenericRGB();
    return QColor::fromRgbF(float(c.components[0]), float(c.components[1]), float(c.components[2]),
                            float(c.components[3]));
}

} // namespace

ColorPickerWidget::ColorPickerWidget() = default;

ColorPickerWidget::~ColorPickerWidget()
{
    if (m_colorHandle && m_observationOwner)
        m_colorHandle->removeObserver(std::weak_ptr<void>(m_observationOwner));
}

void ColorPickerWidget::initWithColorHandleAndColorsContainer(const std::shared_ptr<MNColorHandle>& colorHandle,
                                                              const std::shared_ptr<MNColorsContainer>& colorsContainer)
{
    m_colorHandle = colorHandle;
    m_colorsContainer = colorsContainer;
}

std::vector<QColor> ColorPickerWidget::offeredCanvasColors() const
{
    std::vector<QColor> colors;
    if (m_disableColorsFromCanvas || !m_colorsContainer)
        return colors;
    for (const auto& color : m_colorsContainer->colors()) {
        if (!color)
            continue;
        colors.push_back(QColor::fromRgbF(float(color->r()), float(color->g()), float(color->b()), float(color->a())));
        if (colors.size() == std::size_t(QColorDialog::customCount()))
            break;
    }
    return colors;
}

QWidget* ColorPickerWidget::createContentView(QWidget* parent)
{
    auto* dialog = new QColorDialog(parent);
    dialog->setObjectName("ColorPickerDialog");
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    // The dialog's custom colours are shared by every dialog: each picker sets them to its canvas.
    const std::vector<QColor> canvasColors = offeredCanvasColors();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, std::size_t(i) < canvasColors.size() ? canvasColors[std::size_t(i)]
                                                                             : QColor(Qt::white));
    if (m_colorHandle) {
        m_isShowingHandleColor = true;
        dialog->setCurrentColor(qColorOfHandle(*m_colorHandle));
        m_isShowingHandleColor = false;
    }
    auto* watcher = new ContinuousChangeWatcher(dialog, this);
    for (QWidget* child : dialog->findChildren<QWidget*>())
        child->installEventFilter(watcher);
    m_pressWatcher = watcher;
    QObject::connect(dialog, &QColorDialog::currentColorChanged, dialog, [this](const QColor& color) {
        if (m_isShowingHandleColor)
            return;
        const bool bracket = !m_isInContinuousChange;
        if (bracket)
            beginContinuousChange();
        applyColor(color);
        if (bracket)
            endContinuousChange();
    });
    m_colorDialog = dialog;

    if (m_colorHandle) {
        m_observationOwner = std::make_shared<int>(0);
        m_colorHandle->addObserver(m_observationOwner, "color", platform::ObservingOptions::None,
                                   [this](const platform::ObservedChange&) { handleColorDidChange(); });
    }
    dialog->show();
    return dialog;
}

void ColorPickerWidget::handleColorDidChange()
{
    // Another change (an undo, another editor): the dialog shows the handle's colour again.
    if (m_isApplyingColor || !m_colorDialog || !m_colorHandle)
        return;
    m_isShowingHandleColor = true;
    m_colorDialog->setCurrentColor(qColorOfHandle(*m_colorHandle));
    m_isShowingHandleColor = false;
}

void ColorPickerWidget::applyColor(const QColor& color)
{
    if (!m_colorHandle || !color.isValid())
        return;
    const QColor rgb = color.toRgb();
    m_isApplyingColor = true;
    if (std::shared_ptr<MNColor> own = m_colorHandle->color())
        own->setRAndGAndBAndAFromColorHandle(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF(),
                                             m_changesColorInPlace ? nullptr : m_colorHandle);
    else
        m_colorHandle->setColor(MNColorsContainer::newColorInContainerWithRAndGAndBAndA(
            m_colorsContainer, rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()));
    m_isApplyingColor = false;
}

void ColorPickerWidget::beginContinuousChange()
{
    if (m_isInContinuousChange)
        return;
    m_isInContinuousChange = true;
    if (m_beginChange)
        m_beginChange();
}

void ColorPickerWidget::endContinuousChange()
{
    if (!m_isInContinuousChange)
        return;
    m_isInContinuousChange = false;
    if (m_endChange)
        m_endChange();
}

void ColorPickerWidget::widgetWillClose()
{
    endContinuousChange();
    if (m_colorHandle && m_observationOwner)
        m_colorHandle->removeObserver(std::weak_ptr<void>(m_observationOwner));
    m_observationOwner.reset();
}
