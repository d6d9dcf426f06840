// SVG elliptical arcs into cubic elements: endpoint to centre parameterisation with the radius
// correction, pieces of at most 18 degrees, one cubic per piece on the unit circle mapped onto
// the ellipse.

#include "core/io/MNSVGImporter.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

using Element = MNPathObjectPathElement;

namespace {
constexpr double kTwoPi = 6.283185307179586;

// The integer a text starts with (blanks, a sign, digits); 0 when there is none.
long long leadingInteger(const std::string& text)
{
    // The long arc code reads its sweep flag with this instead of a number parser, so reading
    // stops at the first character that is not a digit: " 1.0" gives 1 and "x1" gives 0.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    // The index moves past the sign whether it is plus or minus; only a minus sets the flag.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping at 2^40 in every round keeps value * 10 plus a digit far inside the range of long
    // long, however many digits the text has.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
    return negative ? -value : value;
}

// True for a text starting (after blanks, a sign and zeros) with y, t or a digit 1-9.
bool leadingBool(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Skipping zeros lets "01" count as true, while "0" and "00" run to the end of the text and
    // return false just below.
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i >= text.size())
        return false;
    const char c = text[i];
    return c == 'y' || c == 'Y' || c == 't' || c == 'T' || (c >= '1' && c <= '9');
}
} // namespace

// Adds one arc record to the path and also returns the new elements, so that the caller can take
// the last one as its current point. An empty result means that nothing was added and the current
// point stays where it was.
MNPathObject::ElementList MNPathObject::generatePathForArcCommandWithSVGImporter(const SVGCommandRecord& command,
                                                                                 MNSVGImporter& importer)
{
    ElementList added;
    // The reads below go up to index 6, so any other count has to leave here.
    if (command.components.size() != 7)
        return added;
    const platform::Point start = m_pathElements.empty() ? platform::Point() : m_pathElements.back()->relativePosition();
    const double rx = importer.canvasFloatValueFromString(command.components[0]);
    const double ry = importer.canvasFloatValueFromString(command.components[1]);
    const double rotation = importer.canvasFloatValueFromString(command.components[2]);
    // The two flags follow different rules: a value of 2 turns the large arc on, but sweep accepts
    // only 1 or -1.
    const bool largeArc = leadingBool(command.components[3]);
    const long long sweepValue = leadingInteger(command.components[4]);
    const bool sweep = sweepValue == 1 || sweepValue == -1;
    platform::Point end(importer.canvasFloatValueFromString(command.components[5]),
                        importer.canvasFloatValueFromString(command.components[6]));
    // Only the end point is relative in the lower-case form; radii, rotation and flags mean the
    // same in both.
    if (command.command == "a")
        end = platform::Point(start.x + end.x, start.y + end.y);
    auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());
    // An ellipse with a zero radius has no curve, so the arc becomes a straight line to its end,
    // or nothing when it ends where it starts.
    if (rx == 0 || ry == 0) {
        if (end.x != start.x || end.y != start.y) {
            auto line = Element::create(nullptr);
            line->setType(Element::TypeLine);
            line->setRelativePosition(end);
            line->setPathObject(self);
            addPathElement(line);
            added.push_back(line);
        }
        return added;
    }
    const auto curves = arcToBezierspxpycxcyrxryxAxisRotationlargeArcFlagsweepFlag(start.x, start.y, end.x, end.y, rx, ry,
                                                                                   rotation, largeArc, sweep);
    if (!curves)
        return added;
    // A curve holds two control points and an end, but no start: each piece begins where the
    // element before it ended, so the order of the pieces must be kept.
    for (const ArcCurve& curve : *curves) {
        auto element = Element::create(nullptr);
        element->setType(Element::TypeCubic);
        element->setRelativePosition(curve.p);
        element->setControlPoint1(curve.c1);
        element->setControlPoint2(curve.c2);
        element->setPathObject(self);
        addPathElement(element);
        added.push_back(element);
    }
    return added;
}

// Turns one arc into cubic pieces, or returns nullopt when there is nothing to draw: a zero
// radius, coinciding end points, or a centre that cannot be computed.
std::optional<std::vector<MNPathObject::ArcCurve>> MNPathObject::arcToBezierspxpycxcyrxryxAxisRotationlargeArcFlagsweepFlag(
    double px, double py, double cx, double cy, double rx, double ry, double xAxisRotation, bool largeArcFlag,
    bool sweepFlag)
{
    if (rx == 0 || ry == 0)
        return std::nullopt;
    const double phi = xAxisRotation * 0.017453292519943295;
    const double sinphi = std::sin(phi), cosphi = std::cos(phi);
    // This is half the vector from end to start, turned into the axes of the ellipse. From (0,0)
    // to (10,0) without rotation it is (-5,0).
    const double pxp = (cosphi * (px - cx) + sinphi * (py - cy)) / 2;
    const double pyp = (cosphi * (py - cy) - sinphi * (px - cx)) / 2;
    // Besides skipping an arc of no length, this keeps the divisor in the centre computation from
    // being zero.
    if (pxp == 0 && pyp == 0)
        return std::nullopt;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A value above 1 means the ellipse is too small to reach both points. With radii 2 and the
    // half vector (-5,0), lambda is 25/4 = 6.25, so both radii grow by 2.5 to 5, which just
    // reaches.
    const double lambda = pxp * pxp / (rx * rx) + pyp * pyp / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const ArcCenter center =
        getArcCenterpxpycxcyrxrylargeArcFlagsweepFlagsinphicosphipxppyp(px, py, cx, cy, rx, ry, largeArcFlag, sweepFlag,
                                                                         sinphi, cosphi, pxp, pyp);
    // Extreme input can overflow the squares and leave NaN or infinity here; stopping now keeps
    // such values out of the piece count and the path points.
    if (!std::isfinite(center.ang1) || !std::isfinite(center.ang2) || !std::isfinite(center.centerx) ||
        !std::isfinite(center.centery))
        return std::nullopt;
    // Five pieces per started quarter turn, counted in single precision.
    const float quarterTurns = std::ceil(static_cast<float>(std::fabs(center.ang2)) * 0.6366197723675814f);
    // A half turn counts as 2 quarter turns and gives 10 pieces of 18 degrees; the lower bound of
    // 1 gives even a tiny arc 5 pieces.
    const int pieces = static_cast<int>(std::max(1.0f, quarterTurns)) * 5;
    const double delta = center.ang2 / pieces;
    std::vector<ArcCurve> curves;
    curves.reserve(static_cast<std::size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        // The start angle is computed afresh from i, so rounding errors do not add up from piece
        // to piece.
        const ArcCurve unit = approxUnitArcAng1ang2(center.ang1 + i * delta, delta);
        auto map = [&](platform::Point p) {
            return mapToEllipsexyrxrycosphisinphicenterxcentery(p.x, p.y, rx, ry, cosphi, sinphi, center.centerx,
                                                               center.centery);
        };
        curves.push_back(ArcCurve{map(unit.c1), map(unit.c2), map(unit.p)});
    }
    return curves;
}

MNPathObject::ArcCenter MNPathObject::getArcCenterpxpycxcyrxrylargeArcFlagsweepFlagsinphicosphipxppyp(
    double px, double py, double cx, double cy, double rx, double ry, bool largeArcFlag, bool sweepFlag, double sinphi,
    double cosphi, double pxp, double pyp)
{
    const double rxsq = rx * rx, rysq = ry * ry, pxpsq = pxp * pxp, pypsq = pyp * pyp;
    // Rounding can push this slightly below zero when the radii only just reach, and the square
    // root would then be NaN.
    double radicant = std::max(0.0, rxsq * rysq - rxsq * pypsq - rysq * pxpsq);
    radicant /= rxsq * pypsq + rysq * pxpsq;
    double r = std::sqrt(radicant);
    // Two ellipses pass through both points, and the sign picks one centre. From (0,0) to (10,10)
    // with radii 10, sweep without large arc keeps r = 1 and gives the centre (0,10); equal flags
    // give (10,0).
    if (largeArcFlag == sweepFlag)
        r = -r;
    const double centerxp = r * rx * pyp / ry;
    const double centeryp = -r * ry * pxp / rx;
    ArcCenter center;
    center.centerx = cosphi * centerxp - sinphi * centeryp + (px + cx) / 2;
    center.centery = sinphi * centerxp + cosphi * centeryp + (py + cy) / 2;
    // Dividing by the radii places start and end on the unit circle, where the plain angle between
    // them is the arc's sweep.
    const double vx1 = (pxp - centerxp) / rx, vy1 = (pyp - centeryp) / ry;
    const double vx2 = (-pxp - centerxp) / rx, vy2 = (-pyp - centeryp) / ry;
    center.ang1 = vectorAngleuxuyvxvy(1, 0, vx1, vy1);
    double ang2 = vectorAngleuxuyvxvy(vx1, vy1, vx2, vy2);
    // The angle comes back between -pi and pi, and a full turn is added or taken off until its
    // sign matches the sweep flag. A half turn without sweep goes from pi to -pi.
    if (!sweepFlag && ang2 > 0)
        ang2 -= kTwoPi;
    if (sweepFlag && ang2 < 0)
        ang2 += kTwoPi;
    center.ang2 = ang2;
    return center;
}

MNPathObject::ArcCurve MNPathObject::approxUnitArcAng1ang2(double ang1, double ang2)
{
    // k is tan(d/4) itself, not 4/3 tan(d/4): the pieces are short, and drawings made with
    // this conversion keep their exact shape.
    const double k = std::tan(ang2 / 4);
    // The control points lie on the tangents at both ends. k carries the sign of ang2, so a
    // negative piece runs backwards without a case of its own.
    const double x1 = std::cos(ang1), y1 = std::sin(ang1);
    const double x2 = std::cos(ang1 + ang2), y2 = std::sin(ang1 + ang2);
    return ArcCurve{platform::Point(x1 - k * y1, y1 + k * x1), platform::Point(x2 + k * y2, y2 - k * x2),
                    platform::Point(x2, y2)};
}

double MNPathObject::vectorAngleuxuyvxvy(double ux, double uy, double vx, double vy)
{
    const double sign = (ux * vy - uy * vx < 0) ? -1.0 : 1.0;
    // Dividing by the squared length of u alone is enough because callers pass vectors of equal
    // length. The clamp keeps a rounded 1.0000001 from making acos return NaN.
    const double dot = std::clamp((ux * vx + uy * vy) / (ux * ux + uy * uy), -1.0, 1.0);
    return sign * std::acos(dot);
}

platform::Point MNPathObject::mapToEllipsexyrxrycosphisinphicenterxcentery(double x, double y, double rx, double ry,
                                                                          double cosphi, double sinphi, double centerx,
                                                                          double centery)
{
    // Scaling must come before rotation, and the shift last. With radii 5, no rotation and centre
    // (5,0), the unit point (1,0) lands on (10,0).
    x *= rx;
    y *= ry;
    return platform::Point(cosphi * x - sinphi * y + centerx, sinphi * x + cosphi * y + centery);
}
