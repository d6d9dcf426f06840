#include "platform/scene3d/SceneConventions.h"

#include <algorithm>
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

RendererAmbientOcclusion rendererAmbientOcclusion(double intensity, double radius, double bias, double depthThreshold,
                                                  double)
{
    // The renderer's occlusion distance counts in its own units (centimetres here): the radius
    // reads as those units, which keeps the occlusion in the creases between objects.
    RendererAmbientOcclusion ao;
    // Full strength greys whole floors seen at a slant; half keeps the occlusion in corners.
    ao.strength = std::clamp(intensity * 50.0, 0.0, 100.0);
    ao.distance = std::clamp(radius, 0.0, 1000.0);
    ao.softness = std::clamp(depthThreshold * 100.0, 0.0, 50.0);
    ao.bias = std::clamp(bias, 0.0, 10.0);
    return ao;
}

RendererVignette rendererVignette(double power, double intensity)
{
    // The power says how far in the darkening reaches, the intensity how dark the corners get.
    RendererVignette v;
    v.inner = std::clamp(1.0 - power, 0.0, 1.0) * 0.6;
    v.intensity = std::clamp(intensity, 0.0, 1.0);
    return v;
}

double rendererCircleOfConfusionFactor(double fieldOfViewDegrees, double focusDistance, double fStop)
{
    constexpr double sensorHeight = 0.024;
    const double halfAngle = std::clamp(fieldOfViewDegrees, 1.0, 170.0) * M_PI / 360.0;
    const double focalLength = sensorHeight / 2 / std::tan(halfAngle);
    const double focus = std::max(focusDistance, focalLength * 1.01);
    const double n = std::max(fStop, 0.01);
    return focalLength * focalLength / (n * (focus - focalLength)) / sensorHeight;
}

} // namespace platform::scene3d::conventions
