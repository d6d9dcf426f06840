/*
 * Splits affine transforms into readable parts, stores and restores them, and builds shears. The
 * single-value getters share one decomposition, passing null for the parts they do not need;
 * rotation and shear are then cleared of rounding noise, scale is not. The dictionary form goes
 * through 32-bit floats, whereas the cache key keeps the full doubles, so a restored transform can
 * have a different key from its source.
 */
#include "core/helpers/HVGeometryHelper.h"

#include <cmath>
#include <cstring>

using platform::AffineTransform;
using platform::Point;
using platform::Size;

namespace {

// Below a thousandth of a radian a rotation or shear reads as none, so that values that only
// carry rounding noise show as 0 in the interface.
double snapToZero(double v)
{
    return (v > -0.001 && v < 0.001) ? 0.0 : v;
}

} // namespace

void HVGeometryHelper::decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(
    const AffineTransform& t, Point* translation, Size* scale, double* xShear, double* rotation)
{
    if (rotation)
        *rotation = std::atan2(t.b, t.a);
    if (translation)
        *translation = Point(t.tx, t.ty);
    // The parts belong to the order scale, x shear, rotation, translation. For (a, b, c, d) = (2,
    // 0, 3, 3) the determinant is 6, the scale (2, 6 / 2 = 3) and the shear 6 / 6 = 1. The x scale
    // is a length and not negative, so a mirroring shows as a negative y scale.
    const double det = t.a * t.d - t.b * t.c;
    if (scale) {
        const double sx = std::sqrt(t.a * t.a + t.b * t.b);
        *scale = Size(sx, det / sx);
    }
    if (xShear)
        *xShear = (t.a * t.c + t.b * t.d) / det;
}

Point HVGeometryHelper::translationFromTransform(const AffineTransform& transform)
{
    return Point(transform.tx, transform.ty);
}

Size HVGeometryHelper::scaleFromTransform(const AffineTransform& transform)
{
    Size scale;
    decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(transform, nullptr, &scale, nullptr, nullptr);
    return scale;
}

double HVGeometryHelper::rotationDegreesFromTransform(const AffineTransform& transform)
{
    double rotation = 0;
    decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(transform, nullptr, nullptr, nullptr, &rotation);
    // Noise is removed while the value is still in radians, so 0.05 degrees (0.00087) reads as 0
    // and 0.06 degrees (0.00105) is kept.
    rotation = snapToZero(rotation);
    return rotation == 0 ? 0.0 : rotation * 57.29577951308232;
}

double HVGeometryHelper::shearXFromTransform(const AffineTransform& transform)
{
    double shear = 0;
    decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(transform, nullptr, nullptr, &shear, nullptr);
    return snapToZero(shear);
}

platform::ValueDictionary HVGeometryHelper::dictionaryFromCGAffineTransform(const AffineTransform& t)
{
    platform::ValueDictionary dictionary;
    dictionary["a"] = platform::Value(static_cast<float>(t.a));
    dictionary["b"] = platform::Value(static_cast<float>(t.b));
    dictionary["c"] = platform::Value(static_cast<float>(t.c));
    dictionary["d"] = platform::Value(static_cast<float>(t.d));
    dictionary["tx"] = platform::Value(static_cast<float>(t.tx));
    dictionary["ty"] = platform::Value(static_cast<float>(t.ty));
    return dictionary;
}

AffineTransform HVGeometryHelper::CGAffineTransformFromDictionary(const platform::ValueDictionary& dictionary)
{
    // Absent keys do not fall back to the identity: a dictionary holding only "tx" and "ty" gives
    // a transform that collapses every point onto one.
    auto read = [&](const char* key) -> double {
        const auto it = dictionary.find(key);
        return it == dictionary.end() ? 0.0 : static_cast<double>(it->second.floatValue());
    };
    return AffineTransform(read("a"), read("b"), read("c"), read("d"), read("tx"), read("ty"));
}

platform::ValueData HVGeometryHelper::cacheKeyFromCGAffineTransform(const AffineTransform& t)
{
    // Keys compare by bits, not by value: 0.0 and -0.0 give different keys.
    const double values[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    platform::ValueData key(sizeof(values));
    std::memcpy(key.data(), values, sizeof(values));
    return key;
}

AffineTransform CGAffineTransformMakeXShear(double shear)
{
    return AffineTransform(1, 0, shear, 1, 0, 0);
}

AffineTransform CGAffineTransformXShear(const AffineTransform& transform, double shear)
{
    // The shear comes last and so also acts on the translation: a move by (0, 10) followed by a
    // shear of 0.5 ends with tx = 5.
    return platform::transformConcat(transform, CGAffineTransformMakeXShear(shear));
}

AffineTransform CGAffineTransformMakeYShear(double shear)
{
    return AffineTransform(1, shear, 0, 1, 0, 0);
}

AffineTransform CGAffineTransformYShear(const AffineTransform& transform, double shear)
{
    return platform::transformConcat(transform, CGAffineTransformMakeYShear(shear));
}
