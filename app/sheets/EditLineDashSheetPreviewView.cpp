#include "app/sheets/EditLineDashSheetPreviewView.h"

#include "app/panels/BackgroundView.h"
#include "core/helpers/MNLineDashDescriptor.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

EditLineDashSheetPreviewView::EditLineDashSheetPreviewView(QWidget* parent) : QWidget(parent)
{
    setObjectName("previewView");
}

EditLineDashSheetPreviewView::~EditLineDashSheetPreviewView() = default;

void EditLineDashSheetPreviewView::setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    m_lineDashDescriptor = descriptor ? platform::copyAs<MNLineDashDescriptor>(descriptor) : nullptr;
    update();
}

void EditLineDashSheetPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, QColor::fromRgbF(0.5, 0.5, 0.5));
    painter.fillRect(bounds.adjusted(1, 1, -1, -1), QBrush(BackgroundView::checkerboardPixmap()));
    painter.fillRect(bounds.adjusted(2, 2, -2, -2), QColor::fromRgbF(1, 1, 1, 0.9));

    QPen pen(Qt::black);
    pen.setWidthF(kLineWidth);
    // The platform's butt ends: a square cap would lengthen every dash by the line's width.
    pen.setCapStyle(Qt::FlatCap);
    if (m_lineDashDescriptor && m_lineDashDescriptor->dashLengthsCount() > 0) {
        // Qt measures dashes in line widths and wants an even count; an odd pattern repeats
        // once, as the platform's dashing reads it.
        QVector<qreal> pattern;
        const double* lengths = m_lineDashDescriptor->dashLengths();
        const auto count = m_lineDashDescriptor->dashLengthsCount();
        for (int pass = 0; pass < (count % 2 ? 2 : 1); ++pass)
            for (std::int64_t i = 0; i < count; ++i)
                pattern.push_back(std::max(lengths[i], 0.01) / kLineWidth);
        pen.setDashPattern(pattern);
        pen.setDashOffset(m_lineDashDescriptor->phase() / kLineWidth);
    }
    painter.setPen(pen);
    const double middle = bounds.height() / 2;
    painter.drawLine(QPointF(bounds.left(), middle), QPointF(bounds.right() + 1, middle));
}
