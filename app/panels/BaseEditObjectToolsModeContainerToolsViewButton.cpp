/*
 * Draws a tool as an icon over its label and turns a left click released inside the button into a
 * call of the stored action. The label and icon are taken from the tool once, in initWithTool, so
 * later changes to the tool show only after another call. Selection, hover and palette changes all
 * pass through updateForChangedStates, which starts or stops the icon's bounce and requests a
 * repaint. The animation writes the icon scale, and paintEvent reads it together with the
 * selection and hover flags.
 */
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"

#include "app/color/PanelAppearance.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "app/panels/PanelImages.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/UserDefaults.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Used both for measuring in sizeToFit and for drawing in paintEvent; the two must share one font
// or the fitted width would not match the text.
QFont labelFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

} // namespace

BaseEditObjectToolsModeContainerToolsViewButton::BaseEditObjectToolsModeContainerToolsViewButton(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::NoFocus);
}

BaseEditObjectToolsModeContainerToolsViewButton::~BaseEditObjectToolsModeContainerToolsViewButton() = default;

void BaseEditObjectToolsModeContainerToolsViewButton::initWithTool(
    const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& tool)
{
    // A null tool is accepted and leaves the label, icon and object name empty. The selection and
    // the action are not touched.
    m_tool = tool;
    m_label = tool ? QString::fromStdString(tool->label()) : QString();
    m_icon = tool ? PanelImages::qImage(tool->icon()) : QImage();
    setObjectName(tool ? QString::fromStdString("ToolButton_" + tool->identifier()) : QString());
    updateForChangedStates();
}

bool BaseEditObjectToolsModeContainerToolsViewButton::isBouncing() const
{
    // The animation is created at the first animated selection, so it is null for a button that
    // has not bounced yet.
    return m_bounce && m_bounce->state() == QAbstractAnimation::Running;
}

void BaseEditObjectToolsModeContainerToolsViewButton::setIsSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    updateForChangedStates();
}

void BaseEditObjectToolsModeContainerToolsViewButton::sizeToFit()
{
    // Rounded up so that a fraction of a point is not lost, then capped: 40.2 counts as 41, 130 as
    // 100.
    const double labelWidth = std::min(100.0, std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(m_label)));
    resize(int(EditObjectToolsModeLayout::toolButtonWidthForLabelWidth(labelWidth)),
           int(EditObjectToolsModeLayout::kToolButtonHeight));
}

QRect BaseEditObjectToolsModeContainerToolsViewButton::labelRect() const
{
    // This inset and the strip height of 15 must match iconRect. A 60 by 50 button has an inner
    // area of 56 by 46 at (2, 2), so the label strip starts at y = 2 + 46 - 15 = 33 and the icon
    // gets the 31 points above it.
    const QRect c = rect().adjusted(2, 2, -2, -2);
    return QRect(c.x(), c.y() + c.height() - 15, c.width(), 15);
}

QRect BaseEditObjectToolsModeContainerToolsViewButton::iconRect() const
{
    const QRect c = rect().adjusted(2, 2, -2, -2);
    // Below a button height of 19 nothing is left above the label; the height then stays 0 instead
    // of going negative.
    return QRect(c.x(), c.y(), c.width(), std::max(0, c.height() - 15));
}

QColor BaseEditObjectToolsModeContainerToolsViewButton::tint() const
{
    // Both the icon and the label take their colour from here, so they change together.
    if (m_isSelected && MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == 2)
        return Qt::white;
    return PanelAppearance::vibrantLabelColor();
}

QImage BaseEditObjectToolsModeContainerToolsViewButton::tintedIcon() const
{
    if (m_icon.isNull())
        return QImage();
    // A template image: only its alpha counts, the colour is the tint.
    QImage tinted = m_icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The image data may be shared with m_icon; painting detaches this copy, so the untinted
    // original stays available for the next tint.
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), tint());
    painter.end();
    // paintEvent takes the icon's size in points from this ratio: 64 pixels at ratio 2 count as 32
    // points.
    tinted.setDevicePixelRatio(m_icon.devicePixelRatio());
    return tinted;
}

// Hover and palette changes come through here as well, so the remembered selection state is what
// limits the bounce to the step from unselected to selected.
void BaseEditObjectToolsModeContainerToolsViewButton::updateForChangedStates()
{
    if (m_isSelected) {
        if (!m_wasSelectedAtLastUpdateForChangedState &&
            MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI)) {
            // Built once and reused; as a child of the button it is deleted with it.
            if (!m_bounce) {
                m_bounce = new QVariantAnimation(this);
                m_bounce->setDuration(600);
                m_bounce->setEasingCurve(QEasingCurve::OutQuad);
                m_bounce->setStartValue(1.0);
                // Key positions refer to eased progress, not to time. With OutQuad, 0.45 is
                // reached after about 26 percent of the run, so the icon peaks at 1.4 near 155 ms
                // and takes the remaining time to settle.
                m_bounce->setKeyValueAt(0.45, 1.4);
                m_bounce->setEndValue(1.0);
                QObject::connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                    m_iconScale = value.toDouble();
                    update();
                });
            }
            // start does nothing on a running animation, so stopping first makes the bounce begin
            // again from scale 1.
            m_bounce->stop();
            m_bounce->start();
        }
        // Set even when animations are off, so switching them on later does not make an already
        // selected button bounce at its next hover.
        m_wasSelectedAtLastUpdateForChangedState = true;
    } else {
        m_wasSelectedAtLastUpdateForChangedState = false;
        if (m_bounce)
            m_bounce->stop();
        // Stopping leaves the scale at its last value, perhaps 1.3, so it has to be reset by hand.
        m_iconScale = 1.0;
    }
    update();
}

void BaseEditObjectToolsModeContainerToolsViewButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF back = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath rounded;
    rounded.addRoundedRect(back, 6, 6);
    if (m_isSelected) {
        const bool active = PanelAppearance::windowIsInActiveState(this);
        QLinearGradient gradient(back.topLeft(), back.bottomLeft());
        gradient.setColorAt(0, PanelAppearance::selectionGradientStartColor(active));
        gradient.setColorAt(1, PanelAppearance::selectionGradientEndColor(active));
        painter.fillPath(rounded, gradient);
    } else if (m_mouseIsInside) {
        QColor hover = PanelAppearance::isDark() ? QColor(255, 255, 255) : QColor(0, 0, 0);
        hover.setAlphaF(0.05f);
        painter.fillPath(rounded, hover);
    }
    // An idle icon is slightly faded; hover or selection brings it to full strength.
    const double iconAlpha = (m_isSelected || m_mouseIsInside) ? 1.0 : 0.8;
    const QImage icon = tintedIcon();
    if (!icon.isNull()) {
        const QRectF box = iconRect();
        const QSizeF points = icon.deviceIndependentSize();
        // Scaled proportionally, up or down, to fit the icon's area.
        const double fit = std::min(box.width() / std::max(1.0, points.width()), box.height() / std::max(1.0, points.height()));
        // The bounce is applied after the fit and around the box's centre. A 32 by 32 icon in a 56
        // by 31 box is fitted to 31 by 31, and at scale 1.4 it grows to 43.4, past the box, which
        // does not clip it.
        const QSizeF drawn(points.width() * fit * m_iconScale, points.height() * fit * m_iconScale);
        const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                            drawn.height());
        painter.setOpacity(iconAlpha);
        painter.drawImage(target, icon);
        // The label is drawn next and must not inherit the icon's fade.
        painter.setOpacity(1.0);
    }
    painter.setFont(labelFont());
    painter.setPen(tint());
    painter.drawText(labelRect(), Qt::AlignCenter, m_label);
}

void BaseEditObjectToolsModeContainerToolsViewButton::enterEvent(QEnterEvent*)
{
    m_mouseIsInside = true;
    updateForChangedStates();
}

void BaseEditObjectToolsModeContainerToolsViewButton::leaveEvent(QEvent*)
{
    m_mouseIsInside = false;
    updateForChangedStates();
}

void BaseEditObjectToolsModeContainerToolsViewButton::mousePressEvent(QMouseEvent* event)
{
    // The press stays with the button; what it does is decided on release.
    event->accept();
}

void BaseEditObjectToolsModeContainerToolsViewButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Qt sends the release to the pressed widget even when the pointer has left it, so dragging
    // out before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_action) {
        // The action may rebuild the row and so delete this button: keep a copy of it.
        const Action action = m_action;
        // No member may be used after this call.
        action(*this);
    }
}

void BaseEditObjectToolsModeContainerToolsViewButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours are looked up while painting and not stored, so a repaint is enough to pick up the
    // new palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateForChangedStates();
}
