/*
 * Turns images into menu icons while keeping pixels and points apart: each pixmap is tagged with
 * its pixel density, so Qt shows it at its size in points. The two image conversions give a null
 * icon for a null image, whereas mixedStateIcon draws its dash even without an icon.
 */
#include "app/inspector/InspectorIcons.h"

#include "core/canvas/qt/MNQtColor.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

QIcon InspectorIcons::iconFittingInto(const PlatformImage& image, double box)
{
    const QImage pixels = MNQtColor::qImage(image.primaryImage());
    if (pixels.isNull())
        return QIcon();
    // Width and height fall back to the pixel count separately when the image gives no positive
    // size.
    double w = image.size().width > 0 ? image.size().width : pixels.width();
    double h = image.size().height > 0 ? image.size().height : pixels.height();
    if (w > box || h > box) {
        // The tighter side decides: 28 x 7 in a box of 14 gives min(0.5, 2) = 0.5, so 14 x 3.5
        // points, drawn as 28 x 7 pixels.
        const double factor = std::min(box / w, box / h);
        w *= factor;
        h *= factor;
    }
    // Drawn at twice the size, so the icon stays sharp on double-density screens.
    QImage scaled = pixels.scaled(std::max(1, int(std::lround(w * 2))), std::max(1, int(std::lround(h * 2))),
                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(2.0);
    return QIcon(QPixmap::fromImage(scaled));
}

QIcon InspectorIcons::iconFromImage(const QImage& image, double scale)
{
    if (image.isNull())
        return QIcon();
    QPixmap pixmap = QPixmap::fromImage(image);
    // 28 pixels at scale 2 show as 14 points; a scale of zero or less counts as 1.
    pixmap.setDevicePixelRatio(scale > 0 ? scale : 1);
    return QIcon(pixmap);
}

QIcon InspectorIcons::mixedStateIcon(const QIcon& icon)
{
    // 28 pixels for 14 points; all drawing below is in pixels.
    const int side = int(kMenuIconSize * 2);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!icon.isNull())
        painter.drawPixmap(0, 0, icon.pixmap(QSize(side, side)).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A dark dash with a light rim reads on any swatch colour.
    const QRectF dash(side * 0.2, side * 0.42, side * 0.6, side * 0.16);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(dash, 2, 2);
    painter.end();
    // Set only after painting. With the ratio in place earlier, painter units would be points, and
    // a drawing 28 units wide would run off the pixmap.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}
