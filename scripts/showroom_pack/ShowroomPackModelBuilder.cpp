/*
 * Assembles a product's node tree from simple meshes and then works the logo rectangles into its
 * texture coordinates. The shape methods fill a mesh and hand it to attach, which hangs it in the
 * tree; the materials they use come from one shared registry by name. The logo method merely
 * records a rectangle in root coordinates, and finish later goes over the vertices, so finish must
 * be called after the last shape and logo. An unknown logo location is also reported there, since
 * the earlier calls return no error.
 */
#include "scripts/showroom_pack/ShowroomPackModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace showroompack {

using platform::Error;
using platform::scene3d::SceneGeometry;
using platform::scene3d::SceneMeshes;

namespace {

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A vector of zero length comes back unchanged, which avoids a division by zero.
Vec3 normalized(const Vec3& v)
{
    const double length = v.length();
    return length > 0 ? v * (1.0 / length) : v;
}

// From `node`'s coordinates into `root`'s (the node's own transform included).
Vec3 toRoot(const SceneNode* node, const SceneNode* root, Vec3 point)
{
    // The walk stops on reaching the root, so the root's own transform is not applied and a point
    // already in root coordinates comes back as it is.
    for (; node && node != root; node = node->parent())
        point = node->convertToParent(point);
    return point;
}

// Moves the direction's tip and the origin, then subtracts, so translation cancels: under a node
// moved by (0, 5, 0), (0, 0, 1) gives (0, 5, 1) - (0, 5, 0) = (0, 0, 1). Normals go through here
// too, which suits the moves and turns this builder sets but would not suit a node scaled
// unevenly.
Vec3 directionToRoot(const SceneNode* node, const SceneNode* root, const Vec3& direction)
{
    return normalized(toRoot(node, root, direction) - toRoot(node, root, {}));
}

Error authoringError(const std::string& text)
{
    return Error{"MondrelShowroomPack", 1, text, {}};
}

} // namespace

// Keeps a reference to the row, so the row must outlive the builder.
ModelBuilder::ModelBuilder(const MNShowroomModelRow& row) : m_row(row), m_root(SceneNode::create(row.identifier)) {}

// The first call for a name fixes its colour; later numbers for the same name are ignored.
std::shared_ptr<SceneMaterial> ModelBuilder::material(const std::string& name, double red, double green, double blue,
                                                      double roughness, double metalness)
{
    auto& slot = m_materials[name];
    if (!slot)
        slot = colorMaterial(name, red, green, blue, roughness, metalness);
    return slot;
}

// The shape methods come through here, so the coloured call has to precede the first shape of that
// material. Otherwise the grey is stored and the later colour has no effect.
std::shared_ptr<SceneMaterial> ModelBuilder::material(const std::string& name)
{
    return material(name, 0.6, 0.6, 0.6);
}

std::shared_ptr<SceneNode> ModelBuilder::attach(const std::string& name, std::shared_ptr<SceneGeometry> geometry,
                                                const Vec3& position, const std::shared_ptr<SceneNode>& parent)
{
    // The count runs on through the model's shapes, giving names such as Tyre_1, Hub_2, Tyre_3.
    // Group nodes keep their plain name and are not counted.
    auto node = SceneNode::create(name + "_" + std::to_string(++m_count));
    node->setGeometry(std::move(geometry));
    node->setPosition(position);
    (parent ? parent : m_root)->addChildNode(node);
    return node;
}

std::shared_ptr<SceneNode> ModelBuilder::box(const std::string& name, const Vec3& size, const Vec3& centre,
                                             const std::shared_ptr<SceneNode>& parent)
{
    auto geometry = std::make_shared<SceneGeometry>();
    SceneMeshes::addBox(*geometry, size, material(name));
    return attach(name, std::move(geometry), centre, parent);
}

std::shared_ptr<SceneNode> ModelBuilder::lathe(const std::string& name, const std::vector<ProfilePoint>& profile,
                                               const Vec3& position, const std::shared_ptr<SceneNode>& parent,
                                               double startAngle, double endAngle, int segments)
{
    auto geometry = std::make_shared<SceneGeometry>();
    SceneMeshes::addLathe(*geometry, profile, segments, material(name), startAngle, endAngle);
    return attach(name, std::move(geometry), position, parent);
}

std::shared_ptr<SceneNode> ModelBuilder::cylinder(const std::string& name, double radius, double height, const Vec3& base,
                                                  const std::shared_ptr<SceneNode>& parent, int segments)
{
    // The profile leaves the axis at the bottom and returns to it at the top, which closes both
    // ends. It runs counter-clockwise, like the ring's, so the surface faces out.
    return lathe(name, {{0, 0}, {radius, 0}, {radius, height}, {0, height}}, base, parent, 0, 2 * std::numbers::pi, segments);
}

std::shared_ptr<SceneNode> ModelBuilder::sphere(const std::string& name, double radius, const Vec3& centre,
                                                const std::shared_ptr<SceneNode>& parent)
{
    std::vector<ProfilePoint> profile;
    const int steps = 24;
    // Half a circle from the bottom pole to the top: with radius 1, step 0 gives (0, -1), step 12
    // (1, 0) and step 24 (0, 1).
    for (int i = 0; i <= steps; ++i) {
        const double t = std::numbers::pi * i / steps;
        profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
    }
    return lathe(name, profile, centre, parent, 0, 2 * std::numbers::pi, 48);
}

std::shared_ptr<SceneNode> ModelBuilder::ring(const std::string& name, double radius, double tube, const Vec3& centre,
                                              const std::shared_ptr<SceneNode>& parent, double startAngle, double endAngle)
{
    std::vector<ProfilePoint> profile;
    const int steps = 16;
    // The last of the 17 points repeats the first, which closes the tube. Step 4 is at (radius,
    // tube) and step 8 at (radius - tube, 0).
    for (int i = 0; i <= steps; ++i) {
        // Counter-clockwise in the (radius, height) plane, so the tube faces out.
        const double t = 2 * std::numbers::pi * i / steps;
        profile.push_back({radius + tube * std::cos(t), tube * std::sin(t)});
    }
    return lathe(name, profile, centre, parent, startAngle, endAngle, 32);
}

std::shared_ptr<SceneNode> ModelBuilder::group(const std::string& name, const Vec3& position, const Vec3& euler,
                                               const std::shared_ptr<SceneNode>& parent)
{
    auto node = SceneNode::create(name);
    node->setPosition(position);
    node->setEulerAngles(euler);
    (parent ? parent : m_root)->addChildNode(node);
    return node;
}

void ModelBuilder::logo(const std::string& identifier, const std::string& materialName, const Vec3& centre,
                        const Vec3& facing, double width, const std::shared_ptr<SceneNode>& frame, double depth)
{
    const MNShowroomModelLogoLocationRow* location = nullptr;
    for (const auto& candidate : m_row.logoLocations)
        if (identifier == candidate.identifier)
            location = &candidate;
    if (!location) {
        // Channel -1 marks the failure, and the identifier goes into the material field, where
        // finish picks it up for its message.
        m_logos.push_back({-1, identifier, {}, {}, {}, {}, 0, 0, 0});
        return;
    }
    const SceneNode* from = frame ? frame.get() : m_root.get();
    LogoArea area;
    area.channel = int(location->mappingChannel);
    area.material = materialName;
    area.centre = toRoot(from, m_root.get(), centre);
    area.facing = directionToRoot(from, m_root.get(), normalized(facing));
    // The picture's right is the viewer's right looking against `facing`, its top is up (for an
    // area facing up: away from the viewer in front).
    const Vec3 up = std::abs(area.facing.y) > 0.9 ? Vec3{0, 0, area.facing.y > 0 ? -1.0 : 1.0} : Vec3{0, 1, 0};
    // For facing (0, 0, 1), up is (0, 1, 0), so u becomes (1, 0, 0) and v (0, 1, 0). For an area
    // facing straight up, that same up would be parallel to it and the cross product zero, hence
    // the z direction chosen above.
    area.uAxis = normalized(cross(area.facing * -1.0, up));
    area.vAxis = normalized(cross(area.facing, area.uAxis));
    area.width = width;
    // With proportions of 2 to 1, a width of 0.2 gives a height of 0.1.
    area.height = width * location->aspectRatio.height / location->aspectRatio.width;
    area.depth = depth;
    m_logos.push_back(area);
}

platform::Result<void> ModelBuilder::finish()
{
    std::vector<SceneNode*> nodes;
    m_root->enumerateDescendants([&](SceneNode& node) {
        if (node.geometry())
            nodes.push_back(&node);
    });
    for (SceneNode* node : nodes) {
        auto& g = *node->geometry();
        // Both channels get the length of positions, so the loops below can use one index for
        // positions and coordinates.
        g.uv0.assign(g.positions.size(), {-1.f, -1.f});
        g.uv1.assign(g.positions.size(), {-1.f, -1.f});
    }
    for (const auto& area : m_logos) {
        if (area.channel < 0)
            return authoringError(std::string(m_row.identifier) + ": no logo location " + area.material);
        // The mapped coordinates must reach across the rectangle's centre: the area lies on
        // the surface.
        double lowU = 1e9, highU = -1e9, lowV = 1e9, highV = -1e9;
        for (SceneNode* node : nodes) {
            auto& g = *node->geometry();
            if (!g.materialNamed(area.material))
                continue;
            // The loop writes to the vertices of a matching geometry whether they are on the area
            // or off it. Two areas on one material therefore need different channels; in the same
            // one the later would overwrite the earlier.
            auto& uv = area.channel == 0 ? g.uv0 : g.uv1;
            for (std::size_t i = 0; i < g.positions.size(); ++i) {
                const Vec3 p = toRoot(node, m_root.get(), g.positions[i]);
                const Vec3 n = directionToRoot(node, m_root.get(), g.normals[i]);
                const Vec3 d = p - area.centre;
                // On an area 0.2 by 0.1, a vertex 0.1 to the right of the centre and 0.05 above it
                // gets u = 1 and v = 0, so v grows downwards.
                const double u = d.dot(area.uAxis) / area.width + 0.5;
                const double v = 0.5 - d.dot(area.vAxis) / area.height;
                // A dot product under 0.3 means the normal leans more than about 73 degrees away
                // from the facing direction.
                if (n.dot(area.facing) < 0.3 || d.dot(area.facing) < -area.depth) {
                    // Off the area, on the side it lies on: a triangle between this vertex
                    // and one of the area stays outside 0...1 in u, one between two such
                    // vertices in v.
                    uv[i] = {u >= 0.5 ? 2.f : -1.f, -1.f};
                    continue;
                }
                uv[i] = {float(u), float(v)};
                lowU = std::min(lowU, u), highU = std::max(highU, u);
                lowV = std::min(lowV, v), highV = std::max(highV, v);
            }
            g.verticesChanged();
        }
        // The starting bounds of 1e9 and -1e9 fail this test too, so an area that met no vertex is
        // caught here as well.
        if (!(lowU <= 0.5 && highU >= 0.5 && lowV <= 0.5 && highV >= 0.5))
            return authoringError(std::string(m_row.identifier) + ": the logo on " + area.material + " covers no surface");
    }
    // Every material the catalogue names must be in the file, the colour ones with a colour.
    std::vector<std::string> names(m_row.colorAppliedTo);
    if (m_row.colorReadFrom)
        names.push_back(m_row.colorReadFrom);
    if (m_row.secondColor)
        names.push_back(m_row.secondColor->materialName);
    for (const auto& location : m_row.logoLocations)
        names.insert(names.end(), location.materialNames.begin(), location.materialNames.end());
    // The search goes through the nodes, not the material registry, so a material that was made
    // but put on no shape counts as missing.
    for (const auto& name : names) {
        bool used = false;
        for (SceneNode* node : nodes)
            if (auto found = node->geometry()->materialNamed(name))
                used = used || found->diffuse().color.has_value();
        if (!used)
            return authoringError(std::string(m_row.identifier) + ": material " + name + " is missing or has no colour");
    }
    return {};
}

} // namespace showroompack
