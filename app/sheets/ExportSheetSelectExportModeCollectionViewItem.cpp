/*
 * Shows one export mode as a clickable tile with icon, name and explanation. configureWithMode
 * fills the labels and stores the mode, which a left click later passes to the selection handler.
 * Hovering and window activation change just the background colour, so their event handlers
 * request a repaint and paintEvent picks the colour.
 */
#include "app/sheets/ExportSheetSelectExportModeCollectionViewItem.h"

#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/io/MNExportController.h"
#include "core/render/MNAppearanceHelper.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

ExportSheetSelectExportModeCollectionViewItem::ExportSheetSelectExportModeCollectionViewItem(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMinimumSize(200, 150);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    m_modeImageView = new QLabel(this);
    m_modeImageView->setAlignment(Qt::AlignCenter);
    m_modeImageView->setMinimumHeight(48);
    m_modeLabel = new QLabel(this);
    m_modeLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_modeLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_modeLabel->setFont(bold);
    m_modeExplanationLabel = new QLabel(this);
    m_modeExplanationLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_modeExplanationLabel->setWordWrap(true);
    // The labels cover much of the tile. Letting mouse events through them means that the tile
    // itself gets the release, wherever the click lands.
    for (QLabel* label : {m_modeImageView, m_modeLabel, m_modeExplanationLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_modeImageView);
    layout->addWidget(m_modeLabel);
    // The stretch of 1 gives spare height to the explanation, so the icon and name stay together
    // above it.
    layout->addWidget(m_modeExplanationLabel, 1);
}

void ExportSheetSelectExportModeCollectionViewItem::configureWithMode(std::int32_t mode)
{
    m_mode = mode;
    // A mode without a name or explanation shows an empty label.
    m_modeLabel->setText(QString::fromStdString(MNExportController::localizedModeName(mode).value_or("")));
    m_modeExplanationLabel->setText(QString::fromStdString(MNExportController::localizedModeExplanation(mode).value_or("")));
    const PlatformImage icon = MNExportController::platformImageForMode(mode);
    if (!icon.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(MNQtColor::qImage(icon.primaryImage()));
        // The ratio of pixels to logical width tells Qt how dense the icon is: 96 pixels for a
        // width of 48 gives 2, and the icon is laid out 48 wide. A zero width falls back to 1,
        // which avoids a division by zero.
        const qreal scale = icon.size().width > 0 ? pixmap.width() / icon.size().width : 1;
        pixmap.setDevicePixelRatio(scale > 0 ? scale : 1);
        m_modeImageView->setPixmap(pixmap);
    }
}

void ExportSheetSelectExportModeCollectionViewItem::paintEvent(QPaintEvent*)
{
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    const bool active = ImageBrowserView::windowIsInActiveState(this);
    const platform::Color color =
        m_mouseIsInside ? helper->emphasizedHoveredBackgroundColor(active) : helper->emphasizedBackgroundColor(active);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(path, MNQtColor::qColor(color));
}

void ExportSheetSelectExportModeCollectionViewItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_mouseIsInside = true;
    update();
}

void ExportSheetSelectExportModeCollectionViewItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouseIsInside = false;
    update();
}

void ExportSheetSelectExportModeCollectionViewItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that got the press, even when the pointer has left it.
    // The position test lets the user cancel by dragging off the tile. Without a handler, a click
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_selectionHandler)
        m_selectionHandler(m_mode);
    QWidget::mouseReleaseEvent(event);
}

void ExportSheetSelectExportModeCollectionViewItem::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The window becoming or resigning active changes the tile's colour.
    if (event->type() == QEvent::ActivationChange)
        update();
}
