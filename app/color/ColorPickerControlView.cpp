#include "app/color/ColorPickerControlView.h"

#include "app/color/ColorPickerWidget.h"
#include "app/color/PanelAppearance.h"
#include "core/paint/MNColorHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

ColorPickerControlView::ColorPickerControlView(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

ColorPickerControlView::~ColorPickerControlView()
{
    teardown();
}

void ColorPickerControlView::initWithColorHandle(const std::shared_ptr<MNColorHandle>& colorHandle)
{
    if (m_colorHandle && m_observationOwner)
        m_colorHandle->removeObserver(std::weak_ptr<void>(m_observationOwner));
    m_colorHandle = colorHandle;
    m_observationOwner = std::make_shared<int>(0);
    if (m_colorHandle) {
        QPointer<ColorPickerControlView> self = this;
        m_colorHandle->addObserver(m_observationOwner, "color", platform::ObservingOptions::None,
                                   [self](const platform::ObservedChange&) {
                                       if (self)
                                           self->colorOfHandleDidChange();
                                   });
    }
    update();
}

std::shared_ptr<MNColorsContainer> ColorPickerControlView::colorsContainerForCanvasColors() const
{
    if (auto container = m_canvasColors.lock())
        return container;
    return m_colorHandle ? m_colorHandle->colorsContainer() : nullptr;
}

void ColorPickerControlView::colorOfHandleDidChange()
{
    update();
    if (m_action)
        m_action(*this);
}

bool ColorPickerControlView::openColorPicker()
{
    if (!isEnabled() || !m_colorHandle || (m_colorPickerWidget && m_colorPickerWidget->isOpen()))
        return false;
    auto picker = std::make_shared<ColorPickerWidget>();
    picker->initWithColorHandleAndColorsContainer(m_colorHandle, colorsContainerForCanvasColors());
    picker->setDisableColorsFromCanvas(m_disableColorsFromCanvas);
    QPointer<ColorPickerControlView> self = this;
    picker->setBeginChangeAction([self] {
        if (self && self->m_beginAction)
            self->m_beginAction(*self);
    });
    picker->setEndChangeAction([self] {
        if (self && self->m_endAction)
            self->m_endAction(*self);
    });
    m_colorPickerWidget = picker;
    return picker->showAttachedToViewWithSizeAndPreferredEdge(this, QSize(), BaseFloatingWidget::MinXEdge);
}

void ColorPickerControlView::closeColorPicker()
{
    if (m_colorPickerWidget && m_colorPickerWidget->isOpen())
        m_colorPickerWidget->close();
}

bool ColorPickerControlView::isChangingColorFromPicker() const
{
    return m_colorPickerWidget && m_colorPickerWidget->isApplyingColor();
}

void ColorPickerControlView::teardown()
{
    m_action = nullptr;
    m_beginAction = nullptr;
    m_endAction = nullptr;
    if (m_colorHandle && m_observationOwner)
        m_colorHandle->removeObserver(std::weak_ptr<void>(m_observationOwner));
    m_observationOwner.reset();
    if (m_colorPickerWidget) {
        m_colorPickerWidget->setBeginChangeAction(nullptr);
        m_colorPickerWidget->setEndChangeAction(nullptr);
        closeColorPicker();
        m_colorPickerWidget.reset();
    }
}

void ColorPickerControlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    const QRectF well = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(well, 4, 4);
    painter.fillPath(shape, PanelAppearance::opaqueBackgroundColorForControlsAlternate(active));
    if (isEnabled() && m_colorHandle && m_colorHandle->color()) {
        const QRectF inner = well.adjusted(3, 3, -3, -3);
        QPainterPath swatch;
        swatch.addRoundedRect(inner, 2, 2);
        painter.save();
        painter.setClipPath(swatch);
        // A checkerboard under a translucent colour.
        const int cell = 5;
        for (int y = 0; y * cell < inner.height(); ++y)
            for (int x = 0; x * cell < inner.width(); ++x)
                painter.fillRect(QRectF(inner.x() + x * cell, inner.y() + y * cell, cell, cell),
                                 (x + y) % 2 ? QColor(204, 204, 204) : QColor(255, 255, 255));
        const platform::Color c = m_colorHandle->platformColor().toGenericRGB();
        painter.fillRect(inner, QColor::fromRgbF(float(c.components[0]), float(c.components[1]),
                                                 float(c.components[2]), float(c.components[3])));
        painter.restore();
    }
    painter.setPen(QPen(PanelAppearance::backgroundSeparatorColor(active), 1));
    painter.drawPath(shape);
}

void ColorPickerControlView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ColorPickerControlView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        openColorPicker();
}

void ColorPickerControlView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            closeColorPicker();
        update();
    }
}
