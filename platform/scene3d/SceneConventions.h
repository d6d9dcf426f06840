#pragma once

// The one place where the showroom's conventions meet the renderer's. The scenes are described
// as their authors think of them: Euler angles (pitch x, yaw y, roll z) in radians applied roll
// first, then pitch, then yaw about the parent's axes (so a camera at Euler (-e, a, 0) placed
// on a sphere at elevation e and azimuth a looks at the centre); light intensities in lumens
// with 1000 as an ordinary light; a vertical field of view in degrees; texture coordinates with
// their origin at the top left; material properties that carry the logo's coordinates named
// "diffuseTexcoord", "ambientTexcoord", "emissionTexcoord" and "multiplyTexcoord" in shader text.

#include "platform/scene3d/SceneMath.h"

#include <string>

namespace platform::scene3d {

enum class MaterialPropertyType { Diffuse = 0, Ambient = 1, Emission = 2, Multiply = 3 };

namespace conventions {

// The rotation the Euler angles describe.
Quaternion quaternionFromEuler(const Vec3& euler);
// The Euler angles (degrees) of the same rotation in the renderer's own order (y, then x, then z
// about the rotating axes), which is the same order: kept as a function so that the backend
// never converts by hand.
Vec3 rendererEulerDegrees(const Vec3& euler);
// Where a node with these Euler angles looks (its -z axis), in its parent's coordinates.
Vec3 viewDirection(const Vec3& euler);
// Light intensity in lumens to the renderer's brightness (1000 lumens is brightness 1).
double rendererBrightness(double lumens);
// The environment's intensity (1 is the map as it is) to the renderer's probe exposure.
double rendererProbeExposure(double intensity);
// The shader name of the coordinates of a material property ("diffuseTexcoord" ...).
std::string texcoordName(MaterialPropertyType type);
// The renderer's name of a mapping channel: "UV0" or "UV1".
std::string rendererTexcoordName(int mappingChannel);

// --- Post effects (struct SceneCameraEffects) in the renderer's terms.
// Ambient occlusion: strength 0-100, distance and softness in renderer units, bias.
struct RendererAmbientOcclusion {
    double strength = 0, distance = 0, softness = 0, bias = 0;
};
RendererAmbientOcclusion rendererAmbientOcclusion(double intensity, double radius, double bias, double depthThreshold,
                                                  double normalThreshold);
// The vignette: darkening starts at `inner` (0 the centre, 1 a corner) and reaches
// `intensity` at the corners.
struct RendererVignette {
    double inner = 1, intensity = 0;
};
RendererVignette rendererVignette(double power, double intensity);
// Depth of field: the circle of confusion, as a fraction of the picture's height, is
// factor x |depth - focus| / depth (a 24 mm high sensor behind a lens of the field of view).
double rendererCircleOfConfusionFactor(double fieldOfViewDegrees, double focusDistance, double fStop);
// The largest circle of confusion drawn, as a fraction of the picture's height.
inline constexpr double kRendererMaximumBlurFraction = 0.02;

} // namespace conventions

} // namespace platform::scene3d
