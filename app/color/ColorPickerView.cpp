#include "app/color/ColorPickerView.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAlphaHeight = 16;
constexpr int kSpacing = 8;

} // namespace

ColorPickerView::ColorPickerView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ColorPickerView");
    setFocusPolicy(Qt::StrongFocus);
}

ColorPickerView::~ColorPickerView()
{
    stop();
    if (m_colorHandle && m_observationOwner)
        m_colorHandle->removeObserver(m_colorObservation);
}

void ColorPickerView::initWithFrameAndColorHandleAndColorsContainerAndDelegate(
    const QRect& frame, const std::shared_ptr<MNColorHandle>& colorHandle,
    const std::shared_ptr<MNColorsContainer>& colorsContainer, const void*)
{
    setGeometry(frame);
    m_colorHandle = colorHandle;
    m_colorsContainer = colorsContainer;
    m_observationOwner = std::make_shared<int>(0);
    if (m_colorHandle)
        m_colorObservation = m_colorHandle->addObserver(m_observationOwner, "color", platform::ObservingOptions::None,
                                                        [this](const platform::ObservedChange&) { update(); });
}

void ColorPickerView::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_colorsContainer)
        m_colorsContainer->suspendCleaningUpColors();
}

void ColorPickerView::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_drag = Drag::None;
    if (m_colorsContainer)
        m_colorsContainer->resumeCleaningUpColors();
    closeUndoGroup();
}

void ColorPickerView::closeUndoGroup()
{
    if (!m_undoGroupIsOpen)
        return;
    m_undoGroupIsOpen = false;
    const auto undoManager = m_colorsContainer ? m_colorsContainer->undoManager() : nullptr;
    if (undoManager && (undoManager->isUndoing() || undoManager->isRedoing()))
        return;
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kUndoLabel);
}

void ColorPickerView::beginChange()
{
    if (m_undoGroupIsOpen)
        return;
    const auto undoManager = m_colorsContainer ? m_colorsContainer->undoManager() : nullptr;
    if (!undoManager)
        return;
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager, kUndoLabel);
    m_undoGroupIsOpen = true;
}

void ColorPickerView::endChange()
{
    if (m_closeImmediately)
        closeUndoGroup();
}

QRect ColorPickerView::hueSaturationRect() const
{
    const int side = std::max(0, std::min(width(), height() - kAlphaHeight - kSpacing));
    return QRect((width() - side) / 2, 0, side, side);
}

QRect ColorPickerView::alphaRect() const
{
    const QRect square = hueSaturationRect();
    return QRect(square.x(), square.bottom() + 1 + kSpacing, square.width(), kAlphaHeight);
}

void ColorPickerView::applyPointerAt(QPoint point)
{
    if (!m_colorHandle)
        return;
    const auto color = m_colorHandle->color();
    const double r = color ? color->r() : 0, g = color ? color->g() : 0, b = color ? color->b() : 0;
    const double a = color ? color->a() : 1;
    QColor current = QColor::fromRgbF(float(r), float(g), float(b), float(a));
    double value = current.valueF();
    if (value <= 0)
        value = 1; // a black colour would hide every hue the square offers
    QColor next;
    if (m_drag == Drag::Square) {
        const QRect square = hueSaturationRect();
        const double hue = std::clamp(double(point.x() - square.x()) / std::max(1, square.width() - 1), 0.0, 1.0);
        const double saturation = 1.0 - std::clamp(double(point.y() - square.y()) / std::max(1, square.height() - 1), 0.0, 1.0);
        next = QColor::fromHsvF(float(std::min(hue, 0.9999)), float(saturation), float(value), float(a));
    } else if (m_drag == Drag::Alpha) {
        const QRect slider = alphaRect();
        const double alpha = std::clamp(double(point.x() - slider.x()) / std::max(1, slider.width() - 1), 0.0, 1.0);
        next = current;
        next.setAlphaF(float(alpha));
    } else {
        return;
    }
    const QColor rgb = next.toRgb();
    if (color)
        color->setRAndGAndBAndAFromColorHandle(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF(), m_colorHandle);
    else
        m_colorHandle->setColor(MNColorsContainer::newColorInContainerWithRAndGAndBAndA(m_colorsContainer, rgb.redF(),
                                                                                      rgb.greenF(), rgb.blueF(), rgb.alphaF()));
    update();
}

void ColorPickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect square = hueSaturationRect();
    if (square.width() > 0) {
        QLinearGradient hues(square.topLeft(), square.topRight());
        for (int i = 0; i <= 6; ++i)
            hues.setColorAt(i / 6.0, QColor::fromHsvF(float(std::min(i / 6.0, 0.9999)), 1, 1));
        painter.fillRect(square, hues);
        QLinearGradient whites(square.topLeft(), square.bottomLeft());
        whites.setColorAt(0, QColor(255, 255, 255, 0));
        whites.setColorAt(1, QColor(255, 255, 255, 255));
        painter.fillRect(square, whites);
    }
    const QRect slider = alphaRect();
    for (int x = 0; x < slider.width(); x += 8)
        for (int y = 0; y < slider.height(); y += 8)
            painter.fillRect(QRect(slider.x() + x, slider.y() + y, 8, 8).intersected(slider),
                             ((x + y) / 8) % 2 ? QColor(204, 204, 204) : QColor(255, 255, 255));
    const auto color = m_colorHandle ? m_colorHandle->color() : nullptr;
    const QColor opaque = color ? QColor::fromRgbF(float(color->r()), float(color->g()), float(color->b())) : QColor(Qt::black);
    QColor clear = opaque;
    clear.setAlpha(0);
    QLinearGradient alphas(slider.topLeft(), slider.topRight());
    alphas.setColorAt(0, clear);
    alphas.setColorAt(1, opaque);
    painter.fillRect(slider, alphas);
    painter.setPen(QColor(0, 0, 0, 80));
    painter.drawRect(slider.adjusted(0, 0, -1, -1));
    if (color && square.width() > 0) {
        // Markers at the colour's place in each control.
        const QColor c = QColor::fromRgbF(float(color->r()), float(color->g()), float(color->b()));
        const double hue = std::max(0.0, double(c.hsvHueF()));
        const QPointF at(square.x() + hue * (square.width() - 1), square.y() + (1 - c.hsvSaturationF()) * (square.height() - 1));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(at, 5, 5);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(at, 4, 4);
        const double x = slider.x() + color->a() * (slider.width() - 1);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(x, slider.y() - 2), QPointF(x, slider.bottom() + 2));
    }
}

void ColorPickerView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (hueSaturationRect().contains(p))
        m_drag = Drag::Square;
    else if (alphaRect().contains(p))
        m_drag = Drag::Alpha;
    else
        return;
    beginChange();
    applyPointerAt(p);
}

void ColorPickerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag != Drag::None)
        applyPointerAt(event->position().toPoint());
}

void ColorPickerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None)
        return;
    applyPointerAt(event->position().toPoint());
    m_drag = Drag::None;
    endChange();
}
