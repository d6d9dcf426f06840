/*
 * Plays the assembly of the application icon: its image layers fade in and scale into place at
 * staggered times, in a widget that lets mouse events through. addOrderInAnimations drives
 * showAnimationTime, which derives each layer's opacity and scale from the elapsed seconds and
 * asks for a repaint; paintEvent then draws the layers in list order. A resize works out the
 * icon's square anew and marks the scaled images as stale, and the next paint remakes them.
 * composedIconPNG stands apart from the animation and flattens the same layers into PNG bytes.
 */
#include "app/shell/startup/AppIconShowcaseView.h"

#include "app/shell/startup/StartupShowcaseImages.h"
#include "platform/foundation/Bundle.h"

#include <QBuffer>

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSourceSide = 1024;
constexpr double kFlight = 1.5;     // seconds each part takes to settle
// Half of kFlight, so a part sets off when the one before it is halfway, and the flights overlap
// in pairs.
constexpr double kInterval = 0.75;  // seconds between two parts

// A soft copy of an image's outline in black: three box blurs come close to a Gaussian.
QImage blurredShadow(const QImage& image, int radius, double opacity)
{
    const int w = image.width(), h = image.height();
    std::vector<float> alpha(std::size_t(w) * std::size_t(h));
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)] = float(qAlpha(line[x])) / 255.0f;
    }
    std::vector<float> scratch(alpha.size());
    // Averages each row or column over 2 * radius + 1 pixels. The running sum gains one pixel and
    // loses one at each step, so the cost per pixel does not grow with the radius.
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> float& {
                return horizontal ? alpha[std::size_t(l) * std::size_t(w) + std::size_t(i)]
                                  : alpha[std::size_t(i) * std::size_t(w) + std::size_t(l)];
            };
            auto out = [&](int i) -> float& {
                return horizontal ? scratch[std::size_t(l) * std::size_t(w) + std::size_t(i)]
                                  : scratch[std::size_t(i) * std::size_t(w) + std::size_t(l)];
            };
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < length) ? at(i) : 0.0f;
            for (int i = 0; i < length; ++i) {
                out(i) = sum / float(2 * radius + 1);
                const int leaving = i - radius, entering = i + radius + 1;
                if (leaving >= 0)
                    sum -= at(leaving);
                if (entering < length)
                    sum += at(entering);
            }
        }
        // Results go to scratch because the sum still needs unblurred neighbours; the swap makes
        // them the input of the next pass.
        alpha.swap(scratch);
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    // Black has colour channels of 0, so the pixels are valid premultiplied values without being
    // multiplied by their alpha.
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, int(std::lround(255.0 * opacity * alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)])));
    }
    shadow.setDevicePixelRatio(image.devicePixelRatio());
    return shadow;
}

} // namespace

AppIconShowcaseView::AppIconShowcaseView(double overallAnimationDelay, QWidget* parent)
    : QWidget(parent), m_overallAnimationDelay(overallAnimationDelay)
{
    setObjectName("appIconShowcaseView");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const QString& name : iconLayerImageNames()) {
        Layer layer;
        layer.name = name;
        m_layers.push_back(std::move(layer));
    }
}

std::vector<QString> AppIconShowcaseView::iconLayerImageNames()
{
    // The order is both the stacking order, back to front, and the order of arrival. The
    // background has to stay first, because index 0 gets its own starting scale and the shadow.
    return {"AppIcon_Background", "AppIcon_Lines",  "AppIcon_BirdShadow", "AppIcon_Shape1", "AppIcon_Shape2",
            "AppIcon_Shape3",     "AppIcon_Shape4", "AppIcon_Shape5",     "AppIcon_Shape6", "AppIcon_Lines2"};
}

std::vector<std::uint8_t> AppIconShowcaseView::composedIconPNG()
{
    const auto bundle = platform::Bundle::named("app");
    QImage icon;
    for (const QString& name : iconLayerImageNames()) {
        QImage layer(QString::fromStdString(bundle->pathForImageResource(name.toStdString(), true)));
        // One unreadable layer gives an empty result instead of an icon with a part missing.
        if (layer.isNull())
            return {};
        // The first layer sets the size of the icon, and later ones are stretched to it.
        if (icon.isNull()) {
            icon = QImage(layer.size(), QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::transparent);
        }
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), icon.size()), layer);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

double AppIconShowcaseView::initialScaleOfIconLayerAtIndex(std::size_t index)
{
    // The background grows into place from 0.8, while the other parts shrink from twice their
    // size.
    return index == 0 ? 0.8 : 2.0;
}

double AppIconShowcaseView::orderInDuration() const
{
    // The last part starts after all the intervals and then needs its full flight: ten layers take
    // 9 * 0.75 + 1.5 = 8.25 seconds after the delay.
    return m_overallAnimationDelay + kInterval * double(m_layers.size() - 1) + kFlight;
}

void AppIconShowcaseView::addOrderInAnimations()
{
    // Two running animations would both write to the layers, so the earlier one ends first.
    if (m_animation)
        m_animation->stop();
    // isVisibleTo also answers for a window that is not shown yet, so the animation is skipped
    // only when the view itself is hidden within its window.
    if (window() && !isVisibleTo(window())) {
        skipOrderInAnimationsAndDisplayContent();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    // The value runs evenly from 0 to the duration in seconds, so it is the elapsed time itself;
    // easing is applied to each layer in showAnimationTime.
    animation->setStartValue(0.0);
    animation->setEndValue(orderInDuration());
    animation->setDuration(int(std::lround(orderInDuration() * 1000)));
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { showAnimationTime(value.toDouble()); });
    m_animation = animation;
    // Puts the layers into their starting state before the first tick, so the finished icon does
    // not flash up.
    showAnimationTime(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void AppIconShowcaseView::skipOrderInAnimationsAndDisplayContent()
{
    if (m_animation)
        m_animation->stop();
    for (auto& layer : m_layers) {
        layer.opacity = 1;
        layer.scale = 1;
    }
    update();
}

void AppIconShowcaseView::showAnimationTime(double seconds)
{
    const QEasingCurve easeOut = startupShowcaseEaseOut();
    for (std::size_t k = 0; k < m_layers.size(); ++k) {
        // With a delay of 1 second, layer 2 begins at 2.5; at 3.25 its progress is 0.75 / 1.5 =
        // 0.5. The opacity follows this directly, the scale through the easing curve.
        const double begin = kInterval * double(k) + m_overallAnimationDelay;
        const double progress = std::clamp((seconds - begin) / kFlight, 0.0, 1.0);
        const double from = initialScaleOfIconLayerAtIndex(k);
        m_layers[k].opacity = progress;
        m_layers[k].scale = seconds < begin ? 1.0 : from + (1.0 - from) * easeOut.valueForProgress(progress);
    }
    update();
}

void AppIconShowcaseView::resizeEvent(QResizeEvent*)
{
    layoutLayers();
}

void AppIconShowcaseView::layoutLayers()
{
    // The contents rectangle is the icon's place; the margins around it are room for the parts
    // in flight.
    const QRect bounds = contentsRect();
    // The largest centred square that fits, but no wider than the source images, which are thus
    // not enlarged in widget units.
    const double side = std::min({double(bounds.width()), double(bounds.height()), kSourceSide});
    const double x = bounds.x() + (bounds.width() - side) / 2, y = bounds.y() + (bounds.height() - side) / 2;
    const int frameSide = int(std::floor(float(side)));
    // Rounding the corner up and the side down keeps the square on whole units and within the
    // bounds: in a 301 by 200 area, x goes from 50.5 to 51 and the side stays 200.
    m_frame = QRect(int(std::ceil(float(x))), int(std::ceil(float(y))), frameSide, frameSide);
    // No screen has a pixel ratio of 0, so the next paint is bound to scale the images again.
    m_scaledPixelRatio = 0;
    update();
}

void AppIconShowcaseView::prepareScaledImages(double pixelRatio)
{
    // Every paint comes through here, so during the animation the costly scaling is done only
    // after a resize or a change of pixel ratio.
    if (m_scaledPixelRatio == pixelRatio || m_frame.isEmpty())
        return;
    m_scaledPixelRatio = pixelRatio;
    const int pixels = int(std::lround(m_frame.width() * pixelRatio));
    // The 1024-pixel sources are read only to scale them: ten of them would hold 40 MB.
    for (auto& layer : m_layers) {
        const QImage source = startupShowcaseImageNamed(layer.name, false);
        // A missing source leaves a null image, which paintEvent passes over.
        layer.scaled = source.isNull() ? QImage() : source.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        layer.scaled.setDevicePixelRatio(pixelRatio);
    }
    // The background casts a soft shadow, a little below it.
    m_backgroundShadow = m_layers.empty() || m_layers[0].scaled.isNull()
                             ? QImage()
                             : blurredShadow(m_layers[0].scaled, std::max(1, int(std::lround(5 * pixelRatio / 2))), 0.2);
}

void AppIconShowcaseView::paintEvent(QPaintEvent*)
{
    if (m_frame.isEmpty())
        return;
    prepareScaledImages(devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(m_frame).center();
    for (std::size_t k = 0; k < m_layers.size(); ++k) {
        const Layer& layer = m_layers[k];
        if (layer.opacity <= 0 || layer.scaled.isNull())
            continue;
        painter.save();
        painter.setOpacity(layer.opacity);
        // The two translations make the scaling work about the icon's centre instead of the
        // widget's corner.
        painter.translate(centre);
        painter.scale(layer.scale, layer.scale);
        painter.translate(-centre);
        // Drawn within the background's own transform and opacity, and before it, so the shadow
        // grows and fades in with it and stays underneath.
        if (k == 0 && !m_backgroundShadow.isNull())
            painter.drawImage(QRectF(m_frame).translated(1, 2), m_backgroundShadow);
        painter.drawImage(QRectF(m_frame), layer.scaled);
        painter.restore();
    }
}
