/*
 * Paints the envelope scene as a function of one clock. layout turns envelopeRect into ring
 * positions and paper frames, startEnvelopeAnimation registers the timed values from the current
 * moment, and paintScene asks the layers for their values at the time it is given. The ticker
 * holds no scene state and only requests repaints. envelopeRect has to be set before layout, and
 * layout has to run before the start, because the paper's heights are copied into its animation
 * then.
 */
#include "newsletter/HeaderAnimationView.h"

#include "newsletter/QuillonNewsletter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace newsletter;

namespace {

// Stacking from back to front: back side 0, paper 75, side flaps 100, closed top flap 150, bottom
// flap 200. The opening top flap sinks to 50, which puts it behind the paper.
constexpr double kTopFlapZ = 150, kBottomFlapZ = 200, kSideFlapZ = 100, kPaperZ = 75;
// The purple a tint-less header uses.
const platform::Color kDefaultTint = platform::Color::rgb(0.686, 0.322, 0.871);

QColor toQColor(const platform::Color& color)
{
    const platform::Color rgb = color.toGenericRGB();
    return QColor::fromRgbF(float(rgb.components[0]), float(rgb.components[1]), float(rgb.components[2]),
                            float(rgb.components[3]));
}

QColor blendedWithWhite(const platform::Color& tint, double fraction)
{
    return toQColor(tint.blendedWithFraction(fraction, platform::Color::white()));
}

QPainterPath toPainterPath(const Path& path, QPointF origin)
{
    QPainterPath out;
    auto p = [&](Point point) { return QPointF(point.x, point.y) + origin; };
    for (const auto& element : path) {
        switch (element.kind) {
        case PathElement::Kind::Move:
            out.moveTo(p(element.to));
            break;
        case PathElement::Kind::Line:
            out.lineTo(p(element.to));
            break;
        case PathElement::Kind::Curve:
            out.cubicTo(p(element.c1), p(element.c2), p(element.to));
            break;
        case PathElement::Kind::Close:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

QRectF toQRect(const Rect& rect) { return QRectF(rect.x, rect.y, rect.width, rect.height); }

// A soft shadow under a shape: the outline offset and widened in a few faint steps.
void paintShadow(QPainter& painter, const QPainterPath& path, double opacity, double radius, QPointF offset)
{
    if (opacity <= 0)
        return;
    painter.save();
    painter.translate(offset);
    painter.setBrush(Qt::NoBrush);
    // Three strokes of equal faint alpha overlap, so the shadow is densest near the outline. A
    // radius of 5 gives widths of 10, 6.7 and 3.3, of which half lies outside the shape.
    for (int step = 3; step >= 1; --step) {
        QColor shade(0, 0, 0);
        shade.setAlphaF(float(std::clamp(opacity * 0.18, 0.0, 1.0)));
        painter.setPen(QPen(shade, radius * step / 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    QColor core(0, 0, 0);
    core.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(core);
    painter.drawPath(path);
    painter.restore();
}

bool animationsAreOn()
{
    const auto& defaults = platform::UserDefaults::standard();
    // A setting that was never stored counts as on; only a stored false turns the animations off.
    return defaults.objectForKey("MNAnimateGUI").isNull() || defaults.boolForKey("MNAnimateGUI");
}

} // namespace

HeaderAnimationView::HeaderAnimationView(QWidget* parent) : QWidget(parent), m_random(std::random_device {}())
{
    m_clock.start();
    setupLayers();
}

HeaderAnimationView::~HeaderAnimationView() = default;

void HeaderAnimationView::setupLayers()
{
    // Tint and logo are read once, when the view is made, so the service must hold them by then
    // for the rings and the paper to use them. Without logo data m_logo stays null and the paper
    // is left blank.
    const auto& service = QuillonNewsletter::shared();
    const platform::Color tint = service.tintColor().value_or(kDefaultTint);
    m_tint = toQColor(tint);
    if (!service.appLogo().empty())
        m_logo = QImage::fromData(service.appLogo().data(), int(service.appLogo().size()));
    for (int i = 0; i < HeaderAnimationGeometry::kRingCount; ++i) {
        auto ring = std::make_unique<HeaderAnimationViewRingLayer>();
        ring->baseAlpha = HeaderAnimationGeometry::baseAlpha(i);
        ring->baseColor = m_tint;
        m_ringLayers.push_back(std::move(ring));
    }
    applyRingOpacity();
}

bool HeaderAnimationView::isLightAppearance() const
{
    return palette().color(QPalette::Window).lightnessF() >= 0.5;
}

void HeaderAnimationView::applyRingOpacity()
{
    const bool light = isLightAppearance();
    // This sets the model value, which startAnimating copies as the last opacity key frame, so it
    // has to be in place before the rings start.
    for (auto& ring : m_ringLayers)
        ring->opacity = HeaderAnimationGeometry::ringOpacity(ring->baseAlpha, light);
    update();
}

double HeaderAnimationView::mediaTime() const
{
    return m_fixedTime ? *m_fixedTime : double(m_clock.nsecsElapsed()) / 1e9;
}

bool HeaderAnimationView::isTicking() const
{
    return m_ticker && m_ticker->state() == QAbstractAnimation::Running;
}

void HeaderAnimationView::layout()
{
    // Without an envelope there is nothing to place the rings around, so an early resize has no
    // effect here. After changing envelopeRect the owner calls layout itself unless a resize
    // follows.
    if (!envelopeRect)
        return;
    const HeaderAnimationGeometry geometry(*envelopeRect);
    const double now = mediaTime();
    for (int i = 0; i < int(m_ringLayers.size()); ++i) {
        const RingPlacement placement = geometry.ring(i);
        m_ringLayers[std::size_t(i)]->layoutRing(placement.centre.x, placement.centre.y, placement.radius, m_random, now);
    }
    m_largePaperFrame = geometry.largePaperFrame();
    m_smallPaperFrame = geometry.smallPaperFrame();
    update();
}

void HeaderAnimationView::startEnvelopeAnimation()
{
    const double now = mediaTime();
    // Delays run from 2.7 seconds for the first ring to 4.1 for the eighth. On a second call the
    // rings keep their fades and rotations, and the flag below keeps the envelope from replaying.
    for (std::size_t i = 0; i < m_ringLayers.size(); ++i)
        m_ringLayers[i]->startAnimating(2.5 + 0.2 * double(i + 1), now, m_random);
    if (!m_envelopeAnimationAdded) {
        const QEasingCurve ease = QEasingCurve::InOutQuad;
        m_container.addAnimation("opacity", {0, 1}, {now, 0.7});
        m_topFlap.addAnimation("transform", {0, 0.99 * std::numbers::pi}, {now, 1.5, ease});
        // The flap sinks only from 0.75 seconds on, when it has turned 0.495 pi, about 89 degrees,
        // and is seen almost edge-on. Falling from 150 to 50, it passes the side flaps at 1.125
        // seconds and the paper at about 1.31, so the change of order happens while it already
        // points upward.
        m_topFlap.addAnimation("zPosition", {kTopFlapZ, 50}, {now + 0.75, 0.75});
        // The paper starts to grow at 1.5 seconds, just when the flap has finished opening and
        // lies behind it.
        m_paper.addAnimation("bounds", {m_smallPaperFrame.height, m_largePaperFrame.height}, {now + 1.5, 1.5, ease});
        m_paper.addAnimation("shadowOpacity", {0, 0.3}, {now + 0.75, 1.0, ease});
        m_envelopeAnimationAdded = true;
    }
    if (animationsAreOn()) {
        if (!m_ticker) {
            // The animated value itself is unused; its changes drive update(). The view is the
            // parent and owns the ticker, and starting it while it runs does nothing.
            m_ticker = new QVariantAnimation(this);
            m_ticker->setStartValue(0.0);
            m_ticker->setEndValue(1.0);
            m_ticker->setDuration(1000);
            m_ticker->setLoopCount(-1);
            connect(m_ticker, &QVariantAnimation::valueChanged, this, [this] { update(); });
        }
        m_ticker->start();
    } else if (!m_fixedTime) {
        // Without animations the scene is shown as it ends: the clock jumps past every start.
        m_fixedTime = now + 1e6;
    }
    update();
}

void HeaderAnimationView::paintEnvelope(QPainter& painter, double time) const
{
    if (!envelopeRect)
        return;
    const HeaderAnimationGeometry geometry(*envelopeRect);
    const platform::Color tint = QuillonNewsletter::shared().tintColor().value_or(kDefaultTint);
    struct Piece {
        double z;
        int order;
        std::function<void()> paint;
    };
    // Pieces are gathered first and painted after sorting, because the top flap's depth changes
    // with time. The closures refer to locals of this call and must run before it returns.
    std::vector<Piece> pieces;
    pieces.push_back({0, 0, [&] {
                          const QRectF back = toQRect(geometry.backSideFrame());
                          const double r = HeaderAnimationGeometry::kBackSideCornerRadius;
                          QPainterPath path;
                          path.moveTo(back.topLeft());
                          path.lineTo(back.topRight());
                          path.lineTo(back.right(), back.bottom() - r);
                          // Only the two lower corners are rounded, each with the sharp corner as
                          // the curve's control point.
                          path.quadTo(back.bottomRight(), QPointF(back.right() - r, back.bottom()));
                          path.lineTo(back.left() + r, back.bottom());
                          path.quadTo(back.bottomLeft(), QPointF(back.left(), back.bottom() - r));
                          path.closeSubpath();
                          painter.fillPath(path, blendedWithWhite(tint, 0.2));
                      }});
    auto flap = [&](Flap which, QColor colour, QTransform transform = {}) {
        const Rect frame = geometry.flapFrame(which);
        // The fold is applied to the outline and not to the painter, so the shadow keeps its
        // downward offset and its pen widths while the flap is squashed or flipped.
        const QPainterPath path = transform.map(toPainterPath(geometry.flapPath(which), QPointF(frame.x, frame.y)));
        paintShadow(painter, path, 0.3 * 0.35, 5, QPointF(0, 1));
        painter.fillPath(path, colour);
    };
    const double angle = m_topFlap.value("transform", time, 0);
    const double topZ = m_topFlap.value("zPosition", time, kTopFlapZ);
    pieces.push_back({topZ, 1, [&, angle] {
                          // A turn about the horizontal line through the flap's upper edge, seen
                          // straight on: its height scales by the cosine.
                          QTransform fold;
                          // A point is shifted so that the hinge lies at 0, scaled, and shifted
                          // back. One 40 below the hinge stays there at angle 0 and ends about 40
                          // above it at 0.99 pi, where the cosine is close to -1.
                          fold.translate(0, geometry.top());
                          fold.scale(1, std::cos(angle));
                          fold.translate(0, -geometry.top());
                          flap(Flap::Top, blendedWithWhite(tint, 0.1), fold);
                      }});
    pieces.push_back({kBottomFlapZ, 2, [&] { flap(Flap::Bottom, toQColor(tint)); }});
    pieces.push_back({kSideFlapZ, 3, [&] { flap(Flap::Left, blendedWithWhite(tint, 0.3)); }});
    pieces.push_back({kSideFlapZ, 4, [&] { flap(Flap::Right, blendedWithWhite(tint, 0.3)); }});
    pieces.push_back({kPaperZ, 5, [&] {
                          const double height = m_paper.value("bounds", time, m_smallPaperFrame.height);
                          const QRectF paper = toQRect(geometry.paperRect(height));
                          QPainterPath outline;
                          outline.addRect(paper);
                          paintShadow(painter, outline, m_paper.value("shadowOpacity", time, 0) * 0.35, 3, QPointF(1, 1));
                          painter.fillRect(paper, Qt::white);
                          if (!m_logo.isNull()) {
                              const Rect logo = geometry.logoFrame();
                              // A 200 by 100 logo in a 50 by 50 box becomes 50 by 25 and sits 12.5
                              // below the box's top.
                              QSizeF fitted = QSizeF(m_logo.size()).scaled(QSizeF(logo.width, logo.height), Qt::KeepAspectRatio);
                              const QRectF target(paper.x() + logo.x + (logo.width - fitted.width()) / 2,
                                                  paper.y() + logo.y + (logo.height - fitted.height()) / 2, fitted.width(),
                                                  fitted.height());
                              painter.save();
                              // The logo hangs from the paper's upper edge and rises with it; the
                              // clip cuts off what a still short paper cannot hold.
                              painter.setClipRect(paper);
                              painter.drawImage(target, m_logo);
                              painter.restore();
                          }
                      }});
    // Stability matters for the side flaps, which share a depth and keep the order they were added
    // in.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.z < b.z; });
    for (const auto& piece : pieces)
        piece.paint();
}

void HeaderAnimationView::paintScene(QPainter& painter, double time) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& ring : m_ringLayers)
        ring->paint(painter, time);
    // The fallback of 0 keeps the envelope out of the picture until startEnvelopeAnimation has
    // run.
    const double containerOpacity = m_container.value("opacity", time, 0);
    if (containerOpacity <= 0)
        return;
    if (containerOpacity >= 1) {
        paintEnvelope(painter, time);
        return;
    }
    // The envelope fades in as one picture, so its overlapping flaps do not show through.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The image is sized in device pixels, so a 300 by 200 view at ratio 2 gets 600 by 400;
    // setting the ratio on it lets paintEnvelope keep using view coordinates.
    QImage group((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    group.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, so it must be cleared before anything is blended in.
    group.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn.
        QPainter groupPainter(&group);
        groupPainter.setRenderHint(QPainter::Antialiasing);
        paintEnvelope(groupPainter, time);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * containerOpacity);
    painter.drawImage(QPointF(0, 0), group);
    painter.restore();
}

void HeaderAnimationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintScene(painter, mediaTime());
}

void HeaderAnimationView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyRingOpacity();
}

void HeaderAnimationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize draws new shape kinds and opacities from m_random, while the rotations of kept
    // shapes go on.
    layout();
}
