// Values between keyframes: easing curves per component, a cubic Hermite spline through the
// neighbouring keyframes for points and rectangles, booleans that step, and transforms that
// are taken apart so that a turned object turns instead of jumping at the next keyframe.

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVNormalValue.h"
#include "core/model/MNObjectsTimelinePropertyChange.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

// The parts of a transform as the affine objects name them: translation, scale, x shear and
// rotation (radians).
struct TransformParts {
    platform::Point translation;
    platform::Size scale;
    double shear = 0;
    double rotation = 0;
};

// False means the parts must not be used: something came out non-finite, or the x scale is 0. With
// an x scale of 0 the first two entries of the matrix are 0 at any angle, so no rotation can be
// read back from them.
bool decompose(const platform::AffineTransform& t, TransformParts& parts)
{
    HVGeometryHelper::decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(
        t, &parts.translation, &parts.scale, &parts.shear, &parts.rotation);
    return std::isfinite(parts.scale.width) && std::isfinite(parts.scale.height) && std::isfinite(parts.shear) &&
           std::isfinite(parts.rotation) && parts.scale.width != 0;
}

// Inverse of decompose: scale first, then x shear, then rotation, with the translation put in
// unchanged. Scale (2, 3) with no shear and a quarter turn gives a = 0, b = 2, c = -3, d = 0.
platform::AffineTransform compose(const TransformParts& p)
{
    const double c = std::cos(p.rotation);
    const double s = std::sin(p.rotation);
    platform::AffineTransform t;
    t.a = p.scale.width * c;
    t.b = p.scale.width * s;
    t.c = p.scale.height * (p.shear * c - s);
    t.d = p.scale.height * (p.shear * s + c);
    t.tx = p.translation.x;
    t.ty = p.translation.y;
    return t;
}

bool isBooleanValue(const platform::Value& value)
{
    return value.kind() == platform::Value::Kind::Bool;
}
} // namespace

// s runs from 0 at a to 1 at b and is used as given, so a Linear s above 1 runs past b. Going from
// 0 to 1 at s = 0.5, Linear gives 0.5, EaseIn 0.293, EaseOut 0.707 and EaseInOut 0.5.
float MNObjectsTimelinePropertyChange::interpolateFloat1AndFloat2WithStrengthAndInterpolation(
    float a, float b, float s, std::int32_t interpolation)
{
    switch (interpolation) {
    case Linear:
        return a + (b - a) * s;
    case EaseIn: {
        // e climbs from -1 to 0, so the weights 1 + e and -e add up to 1 and swap from all a to
        // all b.
        const float e = std::sin(static_cast<float>(static_cast<double>(s) * kPi / 2.0 - kPi / 2.0));
        return (1.0f + e) * b - e * a;
    }
    case EaseOut:
        return a + (b - a) * std::sin(static_cast<float>(static_cast<double>(s) * kPi / 2.0));
    case EaseInOut: {
        // d climbs from -0.5 to 0.5. At s = 0.25 it is -0.354, which leaves b a weight of 0.146.
        const float d = 0.5f * std::sin(static_cast<float>((static_cast<double>(s) - 0.5) * kPi));
        return (d + 0.5f) * b + (0.5f - d) * a;
    }
    default:
        return a;
    }
}

float MNObjectsTimelinePropertyChange::splineComponent(float p1, float p2, float before, bool hasBefore, float after,
                                                       bool hasAfter, float s, bool extrapolateLikeRect) const
{
    // A missing neighbour is invented by running the segment backwards: a full step for
    // rectangles, a fifth of one for points. From 10 to 20, p0 becomes 0 for a rectangle and 8 for
    // a point, so at tension 0 the starting tangents are 10 and 6.
    const float p0 = hasBefore ? before : extrapolateLikeRect ? 2.0f * p1 - p2 : p1 + 0.2f * (p1 - p2);
    const float p3 = hasAfter ? after : extrapolateLikeRect ? 2.0f * p2 - p1 : p2 + 0.2f * (p2 - p1);
    // Easing changes only the pace along the curve, not its shape. An unknown curve gives u = 0,
    // which stays at p1.
    const double u = interpolateFloat1AndFloat2WithStrengthAndInterpolation(0.0f, 1.0f, s, m_interpolation);
    // Tension 0 gives k = 0.5, the usual Catmull-Rom tangents. Tension 1 gives k = 0, so both
    // tangents vanish and the neighbours no longer bend the curve.
    const float k = 0.5f - m_valueInterpolationTension / 2.0f;
    const float m1 = k * (p2 - p0);
    const float m2 = k * (p3 - p1);
    const double u2 = u * u;
    const double u3 = u2 * u;
    const double h00 = 2 * u3 - 3 * u2 + 1;
    const double h10 = u3 - 2 * u2 + u;
    const double h01 = -2 * u3 + 3 * u2;
    const double h11 = u3 - u2;
    // At u = 0 only h00 is left and at u = 1 only h01, so the curve meets both keyframes exactly
    // whatever the tangents are.
    return static_cast<float>(h00 * p1 + h10 * m1 + h01 * p2 + h11 * m2);
}

// This keyframe is the earlier one: its easing curve, spline setting and tension govern the
// segment, and the same fields of `next` are not read. The kind of this keyframe's value picks the
// branch and the kind of the result.
platform::Value MNObjectsTimelinePropertyChange::interpolateOtherChangeWithStrengthAndAllChanges(
    const MNObjectsTimelinePropertyChange& next, float s,
    const std::vector<std::shared_ptr<MNObjectsTimelinePropertyChange>>& allChanges) const
{
    const platform::Value& a = m_value;
    const platform::Value& b = next.m_value;
    auto ease = [&](double x, double y) {
        return interpolateFloat1AndFloat2WithStrengthAndInterpolation(static_cast<float>(x), static_cast<float>(y), s,
                                                                      m_interpolation);
    };

    if (a.asRect() || a.asPoint()) {
        // The neighbours of the segment for the spline: just before this keyframe, just after
        // the next one.
        const MNObjectsTimelinePropertyChange* before = nullptr;
        const MNObjectsTimelinePropertyChange* after = nullptr;
        // Keyframes are matched by identity, not by time. At either end of the list the neighbour
        // stays null, and splineComponent then makes one up.
        for (std::size_t i = 0; i < allChanges.size(); ++i) {
            if (allChanges[i].get() == this && i > 0)
                before = allChanges[i - 1].get();
            if (allChanges[i].get() == &next && i + 1 < allChanges.size())
                after = allChanges[i + 1].get();
        }
        const bool isRect = a.asRect() != nullptr;
        // The kind of `a` decides how the other values are read as well; one of a different kind
        // counts as a default rectangle or point.
        auto components = [isRect](const platform::Value& v) -> std::array<double, 4> {
            if (isRect) {
                const platform::Rect r = v.asRect() ? *v.asRect() : platform::Rect();
                return {r.origin.x, r.origin.y, r.size.width, r.size.height};
            }
            const platform::Point p = v.asPoint() ? *v.asPoint() : platform::Point();
            return {p.x, p.y, 0, 0};
        };
        const auto pa = components(a);
        const auto pb = components(b);
        // The zeros are only fillers: the null tests passed along below keep splineComponent from
        // using them.
        const auto p0 = before ? components(before->m_value) : std::array<double, 4>{};
        const auto p3 = after ? components(after->m_value) : std::array<double, 4>{};
        std::array<float, 4> out{};
        const int count = isRect ? 4 : 2;
        for (int i = 0; i < count; ++i) {
            if (m_valueInterpolation == ComponentWise)
                out[i] = ease(pa[i], pb[i]);
            else if (m_valueInterpolation == Spline)
                out[i] = splineComponent(static_cast<float>(pa[i]), static_cast<float>(pb[i]),
                                         static_cast<float>(p0[i]), before != nullptr, static_cast<float>(p3[i]),
                                         after != nullptr, s, isRect);
        }
        if (isRect)
            return platform::Value(platform::Rect(out[0], out[1], out[2], out[3]));
        return platform::Value(platform::Point(out[0], out[1]));
    }
    // Neither s nor the easing curve matters here: the earlier value holds for the whole segment.
    if (isBooleanValue(a))
        return a;
    if (const float* fa = a.asFloat())
        return platform::Value(ease(*fa, b.floatValue()));
    if (const double* da = a.asDouble()) {
        // Setters that box doubles would otherwise jump at the next keyframe.
        return platform::Value(static_cast<double>(ease(*da, b.doubleValue())));
    }
    if (const platform::Size* sa = a.asSize()) {
        const platform::Size sb = b.asSize() ? *b.asSize() : platform::Size();
        return platform::Value(platform::Size(ease(sa->width, sb.width), ease(sa->height, sb.height)));
    }
    if (const platform::AffineTransform* ta = a.asAffineTransform()) {
        const platform::AffineTransform* tb = b.asAffineTransform();
        TransformParts from, to;
        if (!tb || !decompose(*ta, from) || !decompose(*tb, to))
            return platform::Value();
        // The short way round: the turn between the two is brought into (-pi, pi].
        double turn = std::remainder(to.rotation - from.rotation, 2 * kPi);
        // std::remainder can return either end of -pi to pi; moving -pi to pi makes an exact half
        // turn go the positive way. From 170 to -170 degrees the raw difference of -340 becomes
        // +20, so the object turns on through 180 instead of going back.
        if (turn <= -kPi)
            turn += 2 * kPi;
        TransformParts mid;
        mid.translation = platform::Point(ease(from.translation.x, to.translation.x),
                                          ease(from.translation.y, to.translation.y));
        mid.scale = platform::Size(ease(from.scale.width, to.scale.width), ease(from.scale.height, to.scale.height));
        mid.shear = ease(from.shear, to.shear);
        // The turn is eased, not the two raw angles, which could differ by nearly a full circle.
        // The sum may pass pi, which the sine and cosine in compose do not mind.
        mid.rotation = from.rotation + static_cast<double>(ease(0.0, turn));
        return platform::Value(compose(mid));
    }
    if (const platform::Color* ca = a.asColor()) {
        // Both colours go to generic RGB first so that their components mean the same thing. If
        // the next value is not a colour, this one fades towards clear.
        const platform::Color from = ca->toGenericRGB();
        const platform::Color to = b.asColor() ? b.asColor()->toGenericRGB() : platform::Color::clear();
        return platform::Value(HVColorHelper::platformColorWithRedGreenBlueAlpha(
            ease(from.components[0], to.components[0]), ease(from.components[1], to.components[1]),
            ease(from.components[2], to.components[2]), ease(from.components[3], to.components[3])));
    }
    if (auto va = a.objectAs<HVNormalValue>()) {
        auto vb = b.objectAs<HVNormalValue>();
        auto made = HVNormalValue::create(ease(va->x(), vb ? vb->x() : 0), ease(va->y(), vb ? vb->y() : 0),
                                          ease(va->z(), vb ? vb->z() : 0));
        // Easing each component cuts the corner between two unit vectors. Halfway from (1, 0, 0)
        // to (0, 1, 0) lies (0.5, 0.5, 0), only 0.707 long, so the length has to be restored.
        made->normalize();
        return platform::Value(made);
    }
    return platform::Value();
}
