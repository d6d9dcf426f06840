#include "platform/scene3d/SceneConventions.h"

#include <cmath>
#include <numbers>

namespace platform::scene3d::conventions {

Quaternion quaternionFromEuler(const Vec3& euler)
{
    // Roll about z first, then pitch about x, then yaw about y (each about the parent's axes):
    // R = Ry * Rx * Rz.
    return Quaternion::aroundAxis({0, 1, 0}, euler.y) * Quaternion::aroundAxis({1, 0, 0}, euler.x) *
           Quaternion::aroundAxis({0, 0, 1}, euler.z);
}

Vec3 rendererEulerDegrees(const Vec3& euler)
{
    const double toDegrees = 180.0 / std::numbers::pi;
    return euler * toDegrees;
}

Vec3 viewDirection(const Vec3& euler)
{
    return quaternionFromEuler(euler).rotate({0, 0, -1});
}

double rendererBrightness(double lumens)
{
    return lumens / 1000.0;
}

double rendererProbeExposure(double intensity)
{
    return intensity;
}

std::string texcoordName(MaterialPropertyType type)
{
    switch (type) {
    case MaterialPropertyType::Diffuse:
        return "diffuseTexcoord";
    case MaterialPropertyType::Ambient:
        return "ambientTexcoord";
    case MaterialPropertyType::Emission:
        return "emissionTexcoord";
    case MaterialPropertyType::Multiply:
        return "multiplyTexcoord";
    }
    return {};
}

std::string rendererTexcoordName(int mappingChannel)
{
    return mappingChannel == 1 ? "UV1" : "UV0";
}

} // namespace platform::scene3d::conventions
