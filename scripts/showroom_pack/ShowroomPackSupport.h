#pragma once

// What the pack's writers share: the pack's folders, named materials and the small helpers that
// put boxes, turned shapes and planes into a node tree and write it as glTF.

#include "platform/foundation/Error.h"
#include "platform/graphics/Color.h"
#include "platform/scene3d/SceneMeshes.h"
#include "platform/scene3d/SceneNode.h"

#include <memory>
#include <string>
#include <vector>

namespace showroompack {

using platform::scene3d::ProfilePoint;
using platform::scene3d::SceneMaterial;
using platform::scene3d::SceneNode;
using platform::scene3d::Vec3;

// The pack folder ("ShowroomResources_1") and its four sub-folders, all existing.
struct PackFolders {
    std::string root;
    std::string scenes;
    std::string models;
    std::string textures;
    std::string environmentMaps;
};

// A material with a plain diffuse colour (components 0...1).
std::shared_ptr<SceneMaterial> colorMaterial(const std::string& name, double red, double green, double blue,
                                             double roughness = 0.5, double metalness = 0.0);
// A child node named `name` of `parent` holding a box of `size` centred at `position`.
std::shared_ptr<SceneNode> addBox(SceneNode& parent, const std::string& name, const Vec3& size, const Vec3& position,
                                  const std::shared_ptr<SceneMaterial>& material);
// A child node holding the profile turned around its y axis (see SceneMeshes::addLathe), at `position`.
std::shared_ptr<SceneNode> addLathe(SceneNode& parent, const std::string& name, const std::vector<ProfilePoint>& profile,
                                    const Vec3& position, const std::shared_ptr<SceneMaterial>& material,
                                    int segments = 48, double startAngle = 0,
                                    double endAngle = 2 * 3.14159265358979323846);
// A plain cylinder (closed at both ends) standing on `position`.
std::shared_ptr<SceneNode> addCylinder(SceneNode& parent, const std::string& name, double radius, double height,
                                       const Vec3& position, const std::shared_ptr<SceneMaterial>& material,
                                       int segments = 48);
// A child node holding one rectangle of `width` x `height` facing +z (texture coordinates 0...1 in
// both channels, top row at v = 0), centred at `position`.
std::shared_ptr<SceneNode> addPlane(SceneNode& parent, const std::string& name, double width, double height,
                                    const Vec3& position, const std::shared_ptr<SceneMaterial>& material);
// Writes the children of `root` into `folder`/`fileName` as glTF.
platform::Result<void> writeGltf(const std::string& folder, const std::string& fileName, const SceneNode& root);

} // namespace showroompack
