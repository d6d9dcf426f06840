/*
 * Works out where the envelope's flaps, papers, logo and rings lie, starting from m_envelope,
 * top() and bodyHeight(). A flap needs two matching results: flapFrame places it, and flapPath
 * gives its outline relative to that frame's origin, so their sizes must change together. One
 * construction draws every outline with its tip up, and a transform then turns it to its side.
 */
#include "newsletter/HeaderAnimationGeometry.h"

#include <algorithm>
#include <cmath>

namespace newsletter {

namespace {

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
// Steps against u: with u pointing from a base corner to the tip, the result lies back on that
// edge. From (50, 0) with u (0.6, -0.8), distance 10 gives (44, 8).
Point along(Point a, Point u, double distance) { return {a.x - distance * u.x, a.y - distance * u.y}; }

// A zero-length vector stays as it is.
Point unit(Point v)
{
    const double length = std::hypot(v.x, v.y);
    return length == 0 ? v : Point {v.x / length, v.y / length};
}

Point identity(Point p, const Rect&, double, double) { return p; }
Point rotatedHalfTurn(Point p, const Rect& local, double, double) { return {local.width - p.x, local.height - p.y}; }
// Turns the tip to the right: the local base at y = w / 2 lands on x = 0, and local x becomes the
// height.
Point leftFlap(Point p, const Rect&, double, double w) { return {w / 2 - p.y, p.x}; }
Point rightFlap(Point p, const Rect&, double B, double) { return {p.y, B - p.x}; }

// The construction every flap shares, in its local rectangle: a rounded tip at the middle of the
// top edge, the two base corners rounded or sharp, every point through the flap's transform.
Path envelopeFlapPath(Rect local, bool roundQ, bool roundP, Point (*transform)(Point, const Rect&, double, double), double B,
                      double w)
{
    const double W = local.width, H = local.height, oy = local.y;
    const Point A {W / 2, oy};
    const Point P {0, oy + H};
    const Point Q {W, oy + H};
    const Point u = unit(minus(A, P));
    const Point v = unit(minus(A, Q));
    auto t = [&](Point p) { return transform(p, local, B, w); };
    Path path;
    path.push_back({PathElement::Kind::Move, {}, {}, t(along(A, u, 10))});
    path.push_back({PathElement::Kind::Curve, t(along(A, u, 5)), t(along(A, v, 5)), t(along(A, v, 10))});
    if (roundQ) {
        path.push_back({PathElement::Kind::Line, {}, {}, t({W, oy + H - 6})});
        path.push_back({PathElement::Kind::Curve, t({W, oy + H - 3}), t({W - 3, oy + H}), t({W - 6, oy + H})});
    } else {
        path.push_back({PathElement::Kind::Line, {}, {}, t(Q)});
        // A curve with all its points on the corner draws nothing, but gives sharp and rounded
        // flaps the same sequence of elements.
        path.push_back({PathElement::Kind::Curve, t(Q), t(Q), t(Q)});
    }
    if (roundP) {
        path.push_back({PathElement::Kind::Line, {}, {}, t({6, oy + H})});
        path.push_back({PathElement::Kind::Curve, t({3, oy + H}), t({0, oy + H - 3}), t({0, oy + H - 6})});
    } else {
        path.push_back({PathElement::Kind::Line, {}, {}, t(P)});
        path.push_back({PathElement::Kind::Curve, t(P), t(P), t(P)});
    }
    path.push_back({PathElement::Kind::Close, {}, {}, {}});
    return path;
}

} // namespace

RingPlacement HeaderAnimationGeometry::ring(int index) const
{
    const double r0 = std::min(m_envelope.width / 2, m_envelope.height / 2);
    return {{m_envelope.midX(), m_envelope.midY()}, r0 + kRingSpacing * index};
}

Rect HeaderAnimationGeometry::flapFrame(Flap flap) const
{
    const double x = m_envelope.x, w = m_envelope.width;
    const double B = bodyHeight(), F = B / 2;
    switch (flap) {
    case Flap::Bottom:
        // With B = 100 this starts 38 below top() and the top flap ends at 55, so the two overlap
        // by 17.
        return {x, top() + F - 12, w, F + 12};
    case Flap::Top:
        return {x, top(), w, F + 5};
    case Flap::Left:
        return {x, top(), w / 2, B};
    case Flap::Right:
        return {x + w / 2, top(), w / 2, B};
    }
    return {};
}

Path HeaderAnimationGeometry::flapPath(Flap flap) const
{
    const double w = m_envelope.width;
    const double B = bodyHeight(), F = B / 2;
    switch (flap) {
    case Flap::Bottom:
        return envelopeFlapPath({0, 0, w, F + 12}, true, true, identity, B, w);
    case Flap::Top:
        return envelopeFlapPath({0, 0, w, F + 5}, false, false, rotatedHalfTurn, B, w);
    case Flap::Left:
        // Starting at -2 puts the unrounded tip at x = w / 2 + 2, just past the frame's right
        // edge. After the turn Q is the lower outer corner, hence the rounding there; for the
        // right flap it is P.
        return envelopeFlapPath({0, -2, B, w / 2 + 2}, true, false, leftFlap, B, w);
    case Flap::Right:
        return envelopeFlapPath({0, -2, B, w / 2 + 2}, false, true, rightFlap, B, w);
    }
    return {};
}

Rect HeaderAnimationGeometry::backSideFrame() const
{
    return {m_envelope.x, top(), m_envelope.width, bodyHeight()};
}

Rect HeaderAnimationGeometry::largePaperFrame() const
{
    const Rect& e = m_envelope;
    // Begins 5 above the envelope's lower edge and reaches below it.
    return {e.x + 0.1 * e.width, e.y + e.height - 5, 0.8 * e.width, e.height - 12};
}

Rect HeaderAnimationGeometry::smallPaperFrame() const
{
    const Rect& e = m_envelope;
    return {e.x + 0.1 * e.width, e.y + e.height - 5, 0.8 * e.width, (e.height - 7) / 2};
}

Rect HeaderAnimationGeometry::logoFrame() const
{
    const Rect small = smallPaperFrame();
    // Measured from 0 rather than from the envelope's position, unlike smallPaperFrame.
    return {0, 4, small.width, small.height};
}

Rect HeaderAnimationGeometry::paperRect(double height) const
{
    const Rect small = smallPaperFrame();
    // The lower edge stays at the small paper's top while the height grows upwards: with small.y =
    // 195, a height of 50 spans 145 to 195.
    return {small.x, small.y - height, small.width, height};
}

} // namespace newsletter
