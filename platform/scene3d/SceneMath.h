/*
 * Supplies the value types that the scene layer computes with: vectors, rotations held as
 * quaternions, and boxes grown point by point. A rotation is built around an axis, combined by
 * multiplication and applied with rotate(), which itself runs on the quaternion product. A box
 * starts inside out, and its emptiness test and merging rely on that state.
 */
#pragma once

// Vectors, rotations and boxes of the 3-D scene layer. Angles are radians; Euler angles follow
// the layer's convention (SceneConventions.h).

#include <array>
#include <cmath>
#include <limits>

namespace platform::scene3d {

struct Vec3 {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    double length() const { return std::sqrt(dot(*this)); }
};

struct Vec4 {
    double x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const Vec4&, const Vec4&) = default;
};

struct Quaternion {
    double w = 1, x = 0, y = 0, z = 0;
    // The order matters: a * b rotates by b first and then by a.
    Quaternion operator*(const Quaternion& o) const
    {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    // The axis must have length 1, because rotate() relies on a unit quaternion.
    static Quaternion aroundAxis(const Vec3& axis, double angle)
    {
        const double s = std::sin(angle / 2);
        return {std::cos(angle / 2), axis.x * s, axis.y * s, axis.z * s};
    }
    Vec3 rotate(const Vec3& v) const
    {
        const Quaternion p{0, v.x, v.y, v.z};
        // Computes q * p * conjugate(q). The conjugate equals the inverse only at unit length;
        // otherwise the result is also scaled by the squared length. A quarter turn around +y
        // takes {0, 0, 1} to {1, 0, 0}.
        const Quaternion r = (*this) * p * Quaternion{w, -x, -y, -z};
        return {r.x, r.y, r.z};
    }
};

// An axis-aligned box; empty until a point is added.
struct BoundingBox {
    Vec3 min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::infinity()};
    Vec3 max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity()};
    // Testing x is enough, since add() widens the three axes together.
    bool isEmpty() const { return !(min.x <= max.x); }
    void add(const Vec3& p)
    {
        min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
        max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
    }
    void add(const BoundingBox& box)
    {
        // The infinite limits of an empty box would stretch this one to infinity.
        if (!box.isEmpty()) {
            add(box.min);
            add(box.max);
        }
    }
    std::array<Vec3, 8> corners() const
    {
        return {Vec3{min.x, min.y, min.z}, {max.x, min.y, min.z}, {min.x, max.y, min.z}, {max.x, max.y, min.z},
                {min.x, min.y, max.z},     {max.x, min.y, max.z}, {min.x, max.y, max.z}, {max.x, max.y, max.z}};
    }
};

} // namespace platform::scene3d
