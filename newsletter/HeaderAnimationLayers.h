#pragma once

// The small layer classes the sheet's header paints with QPainter: a timed property animation
// (key frames, ease curve, repeats, reversing), and one ring with its orbiting shapes. Times are
// in seconds of the header's own clock.

#include <QColor>
#include <QEasingCurve>
#include <QPainterPath>
#include <QRectF>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QPainter;
class QVariantAnimation;

namespace newsletter {

// One animation of one number of a layer. Before its begin and after its end it holds its first
// and last value when it fills, and has no effect otherwise.
class LayerAnimation {
public:
    enum class Fill { None, Both };
    struct Timing {
        double begin = 0;
        double duration = 1;
        QEasingCurve easing = QEasingCurve::Linear;
        Fill fill = Fill::Both;
        // Infinite by default when repeating.
        bool repeatsForever = false;
        bool autoreverses = false;
        double timeOffset = 0;
    };
    // Key values evenly spaced in time.
    LayerAnimation(std::vector<double> keyValues, Timing timing);
    ~LayerAnimation();
    LayerAnimation(const LayerAnimation&) = delete;
    LayerAnimation& operator=(const LayerAnimation&) = delete;

    std::optional<double> valueAt(double time) const;
    const Timing& timing() const { return m_timing; }
    const std::vector<double>& keyValues() const { return m_keyValues; }

private:
    std::vector<double> m_keyValues;
    Timing m_timing;
    std::unique_ptr<QVariantAnimation> m_animation;
};

// A layer's animations by key; the painter asks each for its value at the moment painted.
class AnimatedLayer {
public:
    bool hasAnimation(const std::string& key) const { return m_animations.count(key) != 0; }
    void addAnimation(const std::string& key, std::vector<double> values, LayerAnimation::Timing timing);
    std::size_t animationCount() const { return m_animations.size(); }
    const LayerAnimation* animation(const std::string& key) const;
    // The animated value of the key at the time, else the model value.
    double value(const std::string& key, double time, double modelValue) const;

private:
    std::map<std::string, std::unique_ptr<LayerAnimation>> m_animations;
};

struct DecorationShapeLayer : AnimatedLayer {
    enum class Kind { Square, Circle, Triangle };
    Kind kind = Kind::Square;
    QSizeF size;
    QPointF position;
    QPainterPath path;
    double opacity = 1;
};

struct DecorationContainerLayer : AnimatedLayer {
    QRectF frame;
};

class HeaderAnimationViewRingLayer : public AnimatedLayer {
public:
    double baseAlpha = 0;
    QColor baseColor = Qt::black;
    bool hasBeenAnimatedBefore = false;
    std::vector<std::unique_ptr<DecorationContainerLayer>> decorationShapeContainerLayers;
    std::vector<std::unique_ptr<DecorationShapeLayer>> decorationShapeLayers;

    bool hidden = false;
    QRectF frame;
    double opacity = 1;
    double lineWidth = 1;

    // Places the ring and makes or reuses its shapes; random draws come from random.
    void layoutRing(double cx, double cy, double radius, std::mt19937& random, double now);
    void startAnimating(double delay, double now, std::mt19937& random);
    static void addRotationAnimation(AnimatedLayer& layer, double delay, double now, LayerAnimation::Fill fill,
                                     std::mt19937& random);
    void paint(QPainter& painter, double time) const;
};

} // namespace newsletter
