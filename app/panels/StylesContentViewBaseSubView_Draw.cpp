// Drawing of a styles row: background, the header band, title and icon, and the timeline line
// with its dot that links the rows.

#include "app/panels/StylesContentViewBaseSubView.h"

#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/PropertyEditorImages.h"
#include "app/color/PanelAppearance.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewBaseSubViewTitleButton.h"
#include "core/render/MNAppearanceHelper.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// Paints from back to front: background, header band, title, icon, then the timeline, which comes
// last because its dot and line lie on top of the band's left end. The window's active state is
// read once, so background and gradient agree.
void StylesContentViewBaseSubView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    const QRect bounds = rect();
    painter.fillRect(bounds, PanelAppearance::opaqueBackgroundColorForControls(active));

    // The header band reaches past the right edge, so only its left end shows round.
    const QRectF band(bounds.x() + 12, bounds.y(), bounds.width() + 24, kTitleHeight);
    // A row 300 wide gets a band from x 12 to x 336, well beyond the widget's own edge.
    QPainterPath bandPath;
    bandPath.addRoundedRect(band, kTitleHeight / 2.0, kTitleHeight / 2.0);
    // The clip must end with the band. Without the save and restore pair, the text, icon and
    // timeline below would be cut to the rounded shape too.
    painter.save();
    painter.setClipPath(bandPath);
    QLinearGradient gradient(band.topLeft(), band.bottomLeft());
    // A drag wins over hover when both hold: full selection gradient for the drag, 65% for hover.
    // The factor multiplies the colour's own alpha, so an alpha of 0.8 becomes 0.52 under hover.
    if (m_isCurrentlyMovingByUser || m_mouseIsInsideTitle) {
        const double opacity = m_isCurrentlyMovingByUser ? 1.0 : 0.65;
        QColor start = PanelAppearance::selectionGradientStartColor(active);
        QColor end = PanelAppearance::selectionGradientEndColor(active);
        start.setAlphaF(float(start.alphaF() * opacity));
        end.setAlphaF(float(end.alphaF() * opacity));
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
    } else {
        gradient.setColorAt(0, PropertyEditorAppearance::transparentHeaderGradientStartColor(active));
        gradient.setColorAt(1, PropertyEditorAppearance::transparentHeaderGradientEndColor(active));
    }
    painter.fillRect(band, gradient);
    painter.restore();

    const QRect title = titleRect();
    QFont font = PropertyEditorAppearance::systemFontOfSize(13);
    painter.setFont(font);
    painter.setPen(m_isCurrentlyMovingByUser ? PanelAppearance::labelColorOnSelection() : PanelAppearance::vibrantLabelColor());
    // The left 20 units hold the 16 unit icon and a gap, and 52 stay free at the right: a title
    // 200 wide gives text from 20 to 148. A title narrower than 72 gives width 0 instead of a
    // negative one.
    const QRect textRect(title.x() + 20, title.y() + 3, std::max(0, title.width() - 72), title.height() - 6);
    const QString text = painter.fontMetrics().elidedText(QString::fromStdString(this->title()), Qt::ElideMiddle,
                                                          textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);

    const QImage image = icon();
    if (!image.isNull()) {
        const QImage tinted = StylesContentViewBaseSubViewTitleButton::tintedImage(image, StylesContentViewBaseSubViewTitleButton::tintColor());
        // Aspect-fitted into 16 points by the header's height.
        QSizeF fitted(0, 0);
        const QSizeF natural = PropertyEditorImages::pointSizeOfImage(tinted);
        if (natural.width() > 0 && natural.height() > 0) {
            // The smaller ratio keeps the whole icon visible. With a title 20 high, a 32 by 16
            // icon scales by min(0.5, 1.25) to 16 by 8 and sits 6 below the title's top. Small
            // icons grow: 8 by 8 becomes 16 by 16. An image without size stays at 0 by 0, which
            // avoids dividing by zero.
            const double scale = std::min(16.0 / natural.width(), double(title.height()) / natural.height());
            fitted = QSizeF(natural.width() * scale, natural.height() * scale);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(title.x() + (16 - fitted.width()) / 2, title.y() + (title.height() - fitted.height()) / 2,
                                 fitted.width(), fitted.height()),
                          tinted);
    }
    drawTimeline(painter);
}

// Adds this row's piece of the line; stacked rows make it look continuous. A row without a panel
// counts as neither first nor last, so its line runs the full height without fading.
void StylesContentViewBaseSubView::drawTimeline(QPainter& painter) const
{
    const bool first = m_stylesContentView && m_stylesContentView->isFirstSubView(this);
    const bool last = m_stylesContentView && m_stylesContentView->isLastSubView(this);
    const QRect bounds = rect();
    QPainterPath path;
    // Dot and line overlap in one path. The default odd-even rule would leave a hole there, and
    // filling them separately would darken the overlap, since the colour is translucent.
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QRectF(bounds.x() + 20, kTitleHeight / 2.0 - 5, 10, 10));
    // The first row's line starts at the dot's centre, so nothing leads up from it. The height is
    // reduced by the same amount to keep the lower end at the row's bottom.
    const double top = first ? kTitleHeight / 2.0 : 0;
    path.addRect(QRectF(bounds.x() + 24, top, 2, bounds.height() - top));
    QColor line = PropertyEditorAppearance::qColor(MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor());
    if (last) {
        // The line fades out below the last row.
        const QRectF box = path.boundingRect();
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        QColor opaque = line;
        opaque.setAlphaF(0.75f);
        QColor clear = line;
        clear.setAlphaF(0.0f);
        gradient.setColorAt(0, opaque);
        gradient.setColorAt(1, clear);
        painter.fillPath(path, gradient);
    } else {
        line.setAlphaF(0.75f);
        painter.fillPath(path, line);
    }
}
