/*
 * Builds an icon from up to two bundle files, the plain one and the double-resolution one, each
 * recoloured before it is added. The tint is read from the appearance on each call and painted
 * into the pixels, so an icon made earlier keeps its old colour when the appearance changes.
 */
#include "app/color/ColorPickerImages.h"

#include "core/canvas/qt/MNQtColor.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace ColorPickerImages {

namespace {

// SourceIn keeps the mask's alpha and replaces its colour: an opaque black pixel becomes opaque
// tint, a half-transparent one half-transparent tint. A file that does not load gives a null
// pixmap.
QPixmap tinted(const std::string& path, const QColor& tint, double ratio)
{
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return {};
    // The composition needs an alpha channel, which the loaded format may lack.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    // At ratio 2 an image 40 pixels wide takes up 20 logical units.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QIcon templateIcon(const char* name)
{
    const auto bundle = platform::Bundle::named("app");
    if (!bundle)
        return {};
    const QColor tint = MNQtColor::qColor(MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor());
    QIcon icon;
    const std::string single = bundle->pathForImageResource(name, false);
    const std::string doubled = bundle->pathForImageResource(name, true);
    // When both lookups give the same path, the file is added only once, below, where its name
    // decides the ratio.
    if (!single.empty() && single != doubled)
        icon.addPixmap(tinted(single, tint, 1.0));
    if (!doubled.empty())
        icon.addPixmap(tinted(doubled, tint, doubled.find("@2x") != std::string::npos ? 2.0 : 1.0));
    return icon;
}

} // namespace ColorPickerImages
