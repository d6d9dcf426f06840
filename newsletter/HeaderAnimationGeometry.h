#pragma once

// The numbers of the sign-up sheet's header scene, free of Qt: the rings around the envelope,
// how many shapes orbit each, the four flaps' outlines and frames, the back side and the paper.
// All in the header view's own coordinates, y growing downward.

#include <cstddef>
#include <vector>

namespace newsletter {

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One element of an outline: a move, a line, a cubic curve (two control points, then the end)
// or the close.
struct PathElement {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind = Kind::Move;
    Point c1, c2, to;
};
using Path = std::vector<PathElement>;

enum class Flap { Bottom, Top, Left, Right };

struct RingPlacement {
    Point centre;
    double radius = 0;
};

class HeaderAnimationGeometry {
public:
    static constexpr int kRingCount = 8;
    static constexpr int kRingSpacing = 30;
    static constexpr double kBackSideCornerRadius = 6;

    explicit HeaderAnimationGeometry(Rect envelope) : m_envelope(envelope) {}

    // The ring's base opacity, and its opacity in the light or any other appearance.
    static double baseAlpha(int ring) { return 0.7 * (1 - 0.125 * ring); }
    static double ringOpacity(double baseAlpha, bool lightAppearance) { return baseAlpha * (lightAppearance ? 0.2 : 0.5); }
    // How many shapes orbit a ring of that radius.
    static int decorationShapeCount(double radius) { return int(radius / 60) + 3; }

    RingPlacement ring(int index) const;
    double bodyHeight() const { return 0.66 * m_envelope.height; }
    double top() const { return m_envelope.y + 0.33 * m_envelope.height; }
    Rect flapFrame(Flap flap) const;
    // The flap's outline in its frame's coordinates.
    Path flapPath(Flap flap) const;
    Rect backSideFrame() const;
    Rect largePaperFrame() const;
    Rect smallPaperFrame() const;
    // The logo's frame in the paper's own coordinates.
    Rect logoFrame() const;

    // The paper's rectangle in the view for a height: its lower-left corner stays where the
    // paper frames put it.
    Rect paperRect(double height) const;

private:
    Rect m_envelope;
};

} // namespace newsletter
