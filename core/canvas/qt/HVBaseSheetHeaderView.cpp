/*
 * Paints a sheet's header: a gradient and a bottom line in the colours of the general tint, then
 * the sheet's title, asked for anew at each paint. titleRect works from the same font the painter
 * uses, so text and box agree. With no sheet, or a sheet without a title, the background is
 * painted alone.
 */
#include "core/canvas/qt/HVBaseSheetHeaderView.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/HVBaseSheet.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

QColor blendedTowardsBlack(const QColor& color, double fraction)
{
    // Scales each colour channel by what is left: white with 0.03 gives 0.97. Alpha stays as it
    // was.
    return QColor::fromRgbF(float(color.redF() * (1 - fraction)), float(color.greenF() * (1 - fraction)),
                            float(color.blueF() * (1 - fraction)), color.alphaF());
}

} // namespace

HVBaseSheetHeaderView::HVBaseSheetHeaderView(HVBaseSheet* sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    setObjectName("HVBaseSheetHeaderView");
}

QFont HVBaseSheetHeaderView::titleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(16);
    font.setWeight(QFont::ExtraBold);
    return font;
}

QRectF HVBaseSheetHeaderView::titleRect() const
{
    const QRectF bounds = rect();
    // In a header 40 high, c is 8 and y is 20 - 1 - 8 = 11, which leaves a box 29 high; the text
    // is drawn from its top.
    const double c = std::ceil(float(titleFont().pixelSize()) / 2.0f);
    const double y = bounds.y() + bounds.height() / 2 - 1 - c;
    return QRectF(bounds.x() + 10, y, bounds.width() - 20, bounds.height() - y);
}

void HVBaseSheetHeaderView::paintEvent(QPaintEvent*)
{
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintDark;
    const QColor base = dark ? QColor::fromRgbF(0.25f, 0.25f, 0.25f, 1.0f) : QColor(Qt::white);
    QPainter painter(this);
    const QRectF bounds = rect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, blendedTowardsBlack(base, 0.03));
    gradient.setColorAt(1, blendedTowardsBlack(base, 0.07));
    painter.fillRect(bounds, gradient);
    painter.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.25f) : QColor::fromRgbF(0, 0, 0, 0.25f), 1));
    // Half a pixel up from the edge, the one-wide pen covers exactly the last row.
    painter.drawLine(QPointF(0, bounds.height() - 0.5), QPointF(bounds.width(), bounds.height() - 0.5));
    if (!m_sheet)
        return;
    const auto text = m_sheet->title();
    if (!text)
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont());
    QColor label = palette().color(QPalette::WindowText);
    label.setAlphaF(0.75f);
    painter.setPen(label);
    const QRectF box = titleRect();
    const QString shown = QFontMetricsF(titleFont()).elidedText(QString::fromStdString(*text), Qt::ElideMiddle, box.width());
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, shown);
}
