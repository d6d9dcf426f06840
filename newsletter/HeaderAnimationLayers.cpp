/*
 * Turns a time in seconds into property values and paints one ring from them. LayerAnimation maps
 * the time to a place in its key frames, AnimatedLayer finds an animation by key and falls back to
 * a model value, and the ring layer builds on both. No animation runs by itself: layoutRing places
 * the shapes, startAnimating registers the timed values, and paint only reads them for the moment
 * it is given.
 */
#include "newsletter/HeaderAnimationLayers.h"

#include "newsletter/HeaderAnimationGeometry.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace newsletter {

// The QVariantAnimation is never started; it is an interpolator that valueAt seeks by hand. Key
// values land at even fractions, so {0, 1.5, 0.75} sits at 0, 0.5 and 1, and the easing curve
// bends the progress of the whole run, not of each segment.
LayerAnimation::LayerAnimation(std::vector<double> keyValues, Timing timing)
    : m_keyValues(std::move(keyValues)), m_timing(std::move(timing)), m_animation(std::make_unique<QVariantAnimation>())
{
    // At least one value must exist, since last is size() - 1 and valueAt reads front() and
    // back().
    if (m_keyValues.empty())
        m_keyValues.push_back(0);
    m_animation->setDuration(std::max(1, int(std::lround(m_timing.duration * 1000))));
    const std::size_t last = m_keyValues.size() - 1;
    for (std::size_t i = 0; i <= last; ++i)
        m_animation->setKeyValueAt(last == 0 ? 0.0 : double(i) / double(last), m_keyValues[i]);
    if (last == 0)
        m_animation->setKeyValueAt(1.0, m_keyValues[0]);
    m_animation->setEasingCurve(m_timing.easing);
}

LayerAnimation::~LayerAnimation() = default;

std::optional<double> LayerAnimation::valueAt(double time) const
{
    const double duration = std::max(1e-3, m_timing.duration);
    double local = time - m_timing.begin;
    if (local < 0)
        return m_timing.fill == Fill::Both ? std::optional<double>(m_keyValues.front()) : std::nullopt;
    // The offset joins only after the begin check, so it shifts the starting point within the run
    // without making the animation start earlier.
    local += m_timing.timeOffset;
    double progress;
    if (m_timing.repeatsForever) {
        // A reversing repeat runs forward and back in one period.
        const double period = m_timing.autoreverses ? 2 * duration : duration;
        // With begin 10, duration 20, offset 5 and reversing, time 43 gives local 38 in a period
        // of 40; that is past 20, so progress is 40 - 38 = 2 seconds, on the way back.
        const double phase = std::fmod(local, period);
        progress = phase <= duration ? phase : period - phase;
    } else {
        if (local >= duration)
            return m_timing.fill == Fill::Both ? std::optional<double>(m_keyValues.back()) : std::nullopt;
        progress = local;
    }
    m_animation->setCurrentTime(int(std::lround(std::clamp(progress, 0.0, duration) * 1000)));
    return m_animation->currentValue().toDouble();
}

void AnimatedLayer::addAnimation(const std::string& key, std::vector<double> values, LayerAnimation::Timing timing)
{
    // A second animation under the same key replaces and destroys the first, so a pointer from
    // animation() must not be kept across this call.
    m_animations[key] = std::make_unique<LayerAnimation>(std::move(values), std::move(timing));
}

const LayerAnimation* AnimatedLayer::animation(const std::string& key) const
{
    const auto found = m_animations.find(key);
    return found == m_animations.end() ? nullptr : found->second.get();
}

double AnimatedLayer::value(const std::string& key, double time, double modelValue) const
{
    if (const LayerAnimation* running = animation(key))
        if (const auto animated = running->valueAt(time))
            return *animated;
    return modelValue;
}

// Layers are reused by index, so a rotation already registered survives a new layout, while kind
// and opacity are drawn afresh. A radius of 150 gives int(2.5) + 3 = 5 shapes.
void HeaderAnimationViewRingLayer::layoutRing(double cx, double cy, double r, std::mt19937& random, double now)
{
    hidden = true;
    frame = QRectF(cx - r, cy - r, 2 * r, 2 * r);
    const int count = HeaderAnimationGeometry::decorationShapeCount(r);
    std::uniform_int_distribution<int> kinds(0, 2);
    std::uniform_real_distribution<double> opacities(0.3, 1.0);
    for (int i = 0; i < count; ++i) {
        if (std::size_t(i) >= decorationShapeContainerLayers.size())
            decorationShapeContainerLayers.push_back(std::make_unique<DecorationContainerLayer>());
        if (std::size_t(i) >= decorationShapeLayers.size())
            decorationShapeLayers.push_back(std::make_unique<DecorationShapeLayer>());
        auto& container = *decorationShapeContainerLayers[std::size_t(i)];
        auto& shape = *decorationShapeLayers[std::size_t(i)];
        container.frame = QRectF(0, 0, 2 * r, 2 * r);
        shape.kind = DecorationShapeLayer::Kind(kinds(random));
        QPainterPath path;
        switch (shape.kind) {
        case DecorationShapeLayer::Kind::Square:
            path.addRect(0, 0, 10, 10);
            shape.size = QSizeF(10, 10);
            break;
        case DecorationShapeLayer::Kind::Circle:
            path.addEllipse(0, 0, 10, 10);
            shape.size = QSizeF(10, 10);
            break;
        case DecorationShapeLayer::Kind::Triangle:
            path.moveTo(4, 0);
            path.lineTo(8, 24);
            path.lineTo(0, 24);
            shape.size = QSizeF(8, 24);
            break;
        }
        shape.path = path;
        shape.position = QPointF(container.frame.center().x(), container.frame.center().y() - r);
        shape.opacity = opacities(random);
    }
    // Only shrinking can happen here, as the loop has filled both vectors up to count; no null
    // layer is added.
    decorationShapeContainerLayers.resize(std::size_t(count));
    decorationShapeLayers.resize(std::size_t(count));
    // A ring started earlier is shown again at once, and shapes added by this layout get their
    // rotation; otherwise it stays hidden until its first start.
    if (hasBeenAnimatedBefore)
        startAnimating(0, now, random);
}

void HeaderAnimationViewRingLayer::startAnimating(double delay, double now, std::mt19937& random)
{
    hidden = false;
    if (!hasBeenAnimatedBefore) {
        // Ring 0 in light appearance climbs from 0 to 0.7 in half a second, then settles at 0.14.
        // Filling holds the 0 through the delay, so nothing shows although hidden is already
        // false.
        addAnimation("opacityAnim", {0, baseAlpha, opacity}, {now + delay, 1.0});
        addAnimation("lineWidthAnim", {0, 1.5, 0.75}, {now + delay, 1.5});
        lineWidth = 0.75;
    }
    // Containers fill and so hold their first angle during the delay; the shapes below do not, and
    // use the model angle of 0 until the begin.
    for (auto& container : decorationShapeContainerLayers)
        addRotationAnimation(*container, delay, now, LayerAnimation::Fill::Both, random);
    for (auto& shape : decorationShapeLayers)
        addRotationAnimation(*shape, delay, now, LayerAnimation::Fill::None, random);
    hasBeenAnimatedBefore = true;
}

void HeaderAnimationViewRingLayer::addRotationAnimation(AnimatedLayer& layer, double delay, double now,
                                                        LayerAnimation::Fill fill, std::mt19937& random)
{
    // A layer keeps its first rotation, which lets startAnimating run again after a layout without
    // a jump.
    if (layer.hasAnimation("RotateAnim"))
        return;
    auto angle = [&] { return (double(random()) / 4294967295.0 * 2 - 1) * 2 * std::numbers::pi; };
    const double from = angle();
    const double to = angle();
    LayerAnimation::Timing timing;
    timing.begin = now + delay;
    timing.duration = std::uniform_real_distribution<double>(10, 30)(random);
    timing.easing = QEasingCurve::InOutQuad;
    timing.fill = fill;
    timing.repeatsForever = true;
    timing.autoreverses = true;
    timing.timeOffset = std::uniform_real_distribution<double>(0, 10)(random);
    layer.addAnimation("RotateAnim", {from, to}, timing);
}

void HeaderAnimationViewRingLayer::paint(QPainter& painter, double time) const
{
    if (hidden)
        return;
    const double shownOpacity = value("opacityAnim", time, opacity);
    if (shownOpacity <= 0)
        return;
    const double width = value("lineWidthAnim", time, lineWidth);
    painter.save();
    painter.setOpacity(painter.opacity() * shownOpacity);
    if (width > 0) {
        QPen pen(baseColor, width);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(frame);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(baseColor);
    const QPointF centre = frame.center();
    const double toDegrees = 180 / std::numbers::pi;
    for (std::size_t i = 0; i < decorationShapeLayers.size() && i < decorationShapeContainerLayers.size(); ++i) {
        const auto& container = *decorationShapeContainerLayers[i];
        const auto& shape = *decorationShapeLayers[i];
        painter.save();
        painter.translate(centre);
        // The transforms reach the shape in reverse order: it is centred on the origin, turned
        // about itself, pushed out to the ring's radius, then swung round the ring by the
        // container's angle.
        painter.rotate(container.value("RotateAnim", time, 0) * toDegrees);
        // The shape's position is in the container, whose centre is the ring's.
        painter.translate(shape.position - container.frame.center());
        painter.rotate(shape.value("RotateAnim", time, 0) * toDegrees);
        painter.translate(-shape.size.width() / 2, -shape.size.height() / 2);
        painter.setOpacity(painter.opacity() * shape.opacity);
        painter.drawPath(shape.path);
        painter.restore();
    }
    painter.restore();
}

} // namespace newsletter
