#pragma once

// Meshes the pack writer and the tests make in code: surfaces of revolution (cups, bottles,
// plates) and flat boxes (floors, walls, podiums).

#include "platform/scene3d/SceneNode.h"

#include <memory>
#include <vector>

namespace platform::scene3d {

struct ProfilePoint {
    double radius;
    double height;
};

class SceneMeshes {
public:
    // The profile (radius, height pairs in order along the surface) turned around the y axis
    // from `startAngle` to `endAngle` (radians, 0 at +z, growing towards +x) in `segments` steps.
    // The outside of the surface lies to the right of the profile's direction in the (radius,
    // height) plane: a wall drawn upwards faces out. Texture coordinates: u runs from 0 at the
    // start angle to 1 at the end, v from 1 at the first profile point to 0 at the last (so a
    // wall drawn upwards has the picture's top row at its top); channel 1 repeats channel 0.
    // The surface is one element of the material.
    static void addLathe(SceneGeometry& geometry, const std::vector<ProfilePoint>& profile, int segments,
                         const std::shared_ptr<SceneMaterial>& material, double startAngle = 0,
                         double endAngle = 2 * 3.14159265358979323846);
    // A box of the size centred on the origin, one element.
    static void addBox(SceneGeometry& geometry, const Vec3& size, const std::shared_ptr<SceneMaterial>& material);
};

} // namespace platform::scene3d
