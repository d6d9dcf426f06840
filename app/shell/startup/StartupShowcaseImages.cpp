/*
 * Looks up images in two resource bundles and gives them the right pixel ratio, builds icons from
 * them and supplies the shared easing curve.
 */
#include "app/shell/startup/StartupShowcaseImages.h"

#include "platform/foundation/Bundle.h"

QImage startupShowcaseImageNamed(const QString& name, bool highResolution)
{
    for (const char* bundle : {"app", "core"}) {
        const std::string path = platform::Bundle::named(bundle)->pathForImageResource(name.toStdString(), highResolution);
        if (path.empty())
            continue;
        QImage image(QString::fromStdString(path));
        if (image.isNull())
            return image;
        // The ratio follows the file actually found, not the resolution asked for.
        image.setDevicePixelRatio(QString::fromStdString(path).endsWith("@2x.png") ? 2.0 : 1.0);
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

QIcon startupWindowIconNamed(const QString& name)
{
    QIcon icon;
    for (bool high : {false, true}) {
        const QImage image = startupShowcaseImageNamed(name, high);
        // An image whose ratio differs from the one requested is left out, so a fallback is not
        // added a second time.
        if (!image.isNull() && (image.devicePixelRatio() > 1.0) == high)
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QEasingCurve startupShowcaseEaseOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
