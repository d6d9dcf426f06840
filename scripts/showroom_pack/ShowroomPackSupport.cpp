/*
 * Turns plain numbers into materials and geometry nodes and passes finished trees to the glTF
 * writer. The shape helpers share one pattern: they build a geometry around its own origin, and
 * addGeometryNode names it, positions it and hangs it under the parent. addCylinder goes through
 * addLathe, which makes a cylinder just a special profile.
 */
#include "scripts/showroom_pack/ShowroomPackSupport.h"

#include "platform/scene3d/Gltf.h"

#include <filesystem>

namespace showroompack {

std::shared_ptr<SceneMaterial> colorMaterial(const std::string& name, double red, double green, double blue,
                                             double roughness, double metalness)
{
    auto material = SceneMaterial::create(name);
    material->setDiffuseColor(platform::Color::rgb(red, green, blue));
    material->setRoughness(roughness);
    material->setMetalness(metalness);
    return material;
}

namespace {

// The position goes on the node and the vertices stay local, so a caller can still move or turn
// the shape about its own origin. The parent keeps the node, so the returned pointer may be
// ignored.
std::shared_ptr<SceneNode> addGeometryNode(SceneNode& parent, const std::string& name, const Vec3& position,
                                           std::shared_ptr<platform::scene3d::SceneGeometry> geometry)
{
    auto node = SceneNode::create(name);
    node->setGeometry(std::move(geometry));
    node->setPosition(position);
    parent.addChildNode(node);
    return node;
}

} // namespace

std::shared_ptr<SceneNode> addBox(SceneNode& parent, const std::string& name, const Vec3& size, const Vec3& position,
                                  const std::shared_ptr<SceneMaterial>& material)
{
    auto geometry = std::make_shared<platform::scene3d::SceneGeometry>();
    platform::scene3d::SceneMeshes::addBox(*geometry, size, material);
    return addGeometryNode(parent, name, position, std::move(geometry));
}

std::shared_ptr<SceneNode> addLathe(SceneNode& parent, const std::string& name, const std::vector<ProfilePoint>& profile,
                                    const Vec3& position, const std::shared_ptr<SceneMaterial>& material, int segments,
                                    double startAngle, double endAngle)
{
    auto geometry = std::make_shared<platform::scene3d::SceneGeometry>();
    platform::scene3d::SceneMeshes::addLathe(*geometry, profile, segments, material, startAngle, endAngle);
    return addGeometryNode(parent, name, position, std::move(geometry));
}

std::shared_ptr<SceneNode> addCylinder(SceneNode& parent, const std::string& name, double radius, double height,
                                       const Vec3& position, const std::shared_ptr<SceneMaterial>& material, int segments)
{
    // The profile is a list of (radius, height) points. It starts and ends at radius 0, which
    // makes the two end discs: for radius 0.55 and height 0.6 it runs (0, 0), (0.55, 0), (0.55,
    // 0.6), (0, 0.6). Heights start at 0, so `position` is the foot and not the centre.
    return addLathe(parent, name, {{0, 0}, {radius, 0}, {radius, height}, {0, height}}, position, material, segments);
}

std::shared_ptr<SceneNode> addPlane(SceneNode& parent, const std::string& name, double width, double height,
                                    const Vec3& position, const std::shared_ptr<SceneMaterial>& material)
{
    auto geometry = std::make_shared<platform::scene3d::SceneGeometry>();
    const double w = width / 2, h = height / 2;
    // Corners run counterclockwise from the lower left as seen from +z. The two triangles below
    // keep that order, so their front side agrees with the normals.
    geometry->positions = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    geometry->normals.assign(4, Vec3{0, 0, 1});
    // In the same order as the corners; the lower ones get v = 1, so a picture stands upright.
    geometry->uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    geometry->uv1 = geometry->uv0;
    geometry->elements.push_back({{0, 1, 2, 0, 2, 3}, material});
    geometry->verticesChanged();
    return addGeometryNode(parent, name, position, std::move(geometry));
}

platform::Result<void> writeGltf(const std::string& folder, const std::string& fileName, const SceneNode& root)
{
    return platform::scene3d::Gltf::writeFile((std::filesystem::path(folder) / fileName).string(), root);
}

} // namespace showroompack
