#pragma once

// Builds one product model's node tree for its catalogue row: named materials (one material per
// node, so a material's nodes are easy to find), boxes, turned shapes and cylinders, and the logo
// areas. A logo area is a rectangle of the location's target proportions laid flat over the
// surfaces of one material that face a direction: those vertices get texture coordinates 0...1
// across the rectangle in the location's channel. Every other coordinate is (-1, -1), outside the
// logo, so a logo read through the wrong channel, or on the wrong side, does not show.

#include "core/showroom/models/MNShowroomModelCatalogue.h"
#include "scripts/showroom_pack/ShowroomPackSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace showroompack {

class ModelBuilder {
public:
    explicit ModelBuilder(const MNShowroomModelRow& row);

    const MNShowroomModelRow& row() const { return m_row; }
    const std::shared_ptr<SceneNode>& root() const { return m_root; }

    // The material of that name, made with the colour the first time it is asked for.
    std::shared_ptr<SceneMaterial> material(const std::string& name, double red, double green, double blue,
                                            double roughness = 0.5, double metalness = 0.0);
    // The material already made under that name (made grey when it was not).
    std::shared_ptr<SceneMaterial> material(const std::string& name);

    // Shapes under `parent` (the root when none), in its coordinates.
    std::shared_ptr<SceneNode> box(const std::string& material, const Vec3& size, const Vec3& centre,
                                   const std::shared_ptr<SceneNode>& parent = nullptr);
    std::shared_ptr<SceneNode> lathe(const std::string& material, const std::vector<ProfilePoint>& profile,
                                     const Vec3& position, const std::shared_ptr<SceneNode>& parent = nullptr,
                                     double startAngle = 0, double endAngle = 2 * 3.14159265358979323846, int segments = 48);
    std::shared_ptr<SceneNode> cylinder(const std::string& material, double radius, double height, const Vec3& base,
                                        const std::shared_ptr<SceneNode>& parent = nullptr, int segments = 40);
    // A sphere of the radius centred at `centre`.
    std::shared_ptr<SceneNode> sphere(const std::string& material, double radius, const Vec3& centre,
                                      const std::shared_ptr<SceneNode>& parent = nullptr);
    // A ring (torus) around the y axis of `parent`: its centre line's radius and the tube's.
    std::shared_ptr<SceneNode> ring(const std::string& material, double radius, double tube, const Vec3& centre,
                                    const std::shared_ptr<SceneNode>& parent = nullptr, double startAngle = 0,
                                    double endAngle = 2 * 3.14159265358979323846);
    // An empty group node, moved and turned (Euler angles in radians).
    std::shared_ptr<SceneNode> group(const std::string& name, const Vec3& position, const Vec3& euler = {},
                                     const std::shared_ptr<SceneNode>& parent = nullptr);

    // The logo area of the row's location `identifier` on `material` (one of the location's
    // materials): centred at `centre`, on the surfaces facing `facing` (both in the coordinates of
    // `frame`, the root when none), `width` wide and as high as the location's proportions ask.
    // Surfaces more than `depth` behind the centre are left out (a cup's far inside).
    void logo(const std::string& identifier, const std::string& material, const Vec3& centre, const Vec3& facing,
              double width, const std::shared_ptr<SceneNode>& frame = nullptr, double depth = 0.03);

    // Sets every texture coordinate: the logo areas in their channels, (-1, -1) elsewhere.
    // Fails when a logo area covers no vertex or a row's material is missing.
    platform::Result<void> finish();

private:
    struct LogoArea {
        int channel;
        std::string material;
        Vec3 centre, facing, uAxis, vAxis;
        double width, height, depth;
    };
    std::shared_ptr<SceneNode> attach(const std::string& name, std::shared_ptr<platform::scene3d::SceneGeometry> geometry,
                                      const Vec3& position, const std::shared_ptr<SceneNode>& parent);

    const MNShowroomModelRow& m_row;
    std::shared_ptr<SceneNode> m_root;
    std::map<std::string, std::shared_ptr<SceneMaterial>> m_materials;
    std::vector<LogoArea> m_logos;
    int m_count = 0;
};

} // namespace showroompack
