/*
 * Builds meshes by appending vertices and one new element to a geometry that may already hold
 * others. Both builders note the vertex count first and offset their indices by it, then finish
 * with verticesChanged() so that the geometry's revision moves on. Positions, normals and both
 * coordinate sets grow in step, because one index addresses all four arrays.
 */
#include "platform/scene3d/SceneMeshes.h"

#include <cmath>

namespace platform::scene3d {

void SceneMeshes::addLathe(SceneGeometry& g, const std::vector<ProfilePoint>& profile, int segments,
                           const std::shared_ptr<SceneMaterial>& material, double startAngle, double endAngle)
{
    // A profile needs two points to span a surface; with fewer, or with under three segments, the
    // geometry and its revision stay untouched.
    if (profile.size() < 2 || segments < 3)
        return;
    // Length along the profile, for v.
    std::vector<double> along(profile.size(), 0.0);
    for (std::size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].height - profile[i - 1].height);
    // A profile whose points all coincide has length 0; dividing by 1 instead keeps v finite.
    const double total = along.back() > 0 ? along.back() : 1.0;
    const std::uint32_t first = std::uint32_t(g.positions.size());
    const std::size_t rows = profile.size();
    // Runs to segments inclusive, so a full turn has two columns of vertices at the seam: same
    // place, but u is 0 on one and 1 on the other. Sharing them would squeeze the whole picture
    // backwards into the last step.
    for (int s = 0; s <= segments; ++s) {
        const double angle = startAngle + (endAngle - startAngle) * s / segments;
        const double sx = std::sin(angle), cz = std::cos(angle);
        for (std::size_t i = 0; i < rows; ++i) {
            // The normal of the profile's slope here, turned outwards.
            const ProfilePoint& a = profile[i == 0 ? 0 : i - 1];
            // Inner points take the slope between both neighbours, which smooths the shading; the
            // two ends use their single segment. Listing a point twice gives each copy the slope
            // of its own side, and so a hard edge.
            const ProfilePoint& b = profile[i + 1 < rows ? i + 1 : i];
            // The slope turned a quarter to the right: a wall going up (radius +0, height +1)
            // gives (1, 0), outwards, and a floor going out (radius +1, height +0) gives (0, -1),
            // downwards.
            double nr = b.height - a.height, ny = -(b.radius - a.radius);
            const double length = std::hypot(nr, ny);
            if (length > 0) {
                nr /= length;
                ny /= length;
            }
            g.positions.push_back({profile[i].radius * sx, profile[i].height, profile[i].radius * cz});
            g.normals.push_back({nr * sx, ny, nr * cz});
            const std::array<float, 2> uv{float(double(s) / segments), float(1.0 - along[i] / total)};
            g.uv0.push_back(uv);
            g.uv1.push_back(uv);
        }
    }
    GeometryElement element;
    element.material = material;
    for (int s = 0; s < segments; ++s)
        for (std::size_t i = 0; i + 1 < rows; ++i) {
            // Vertices lie column by column, so the same profile point one step on is `rows`
            // further. With two points and first 0, the first quad is a = 0, b = 2, giving
            // triangles 0 2 1 and 2 3 1, counter-clockwise seen from outside.
            const std::uint32_t a = first + std::uint32_t(std::size_t(s) * rows + i);
            const std::uint32_t b = first + std::uint32_t(std::size_t(s + 1) * rows + i);
            element.indices.insert(element.indices.end(), {a, b, a + 1, b, b + 1, a + 1});
        }
    g.elements.push_back(std::move(element));
    g.verticesChanged();
}

void SceneMeshes::addBox(SceneGeometry& g, const Vec3& size, const std::shared_ptr<SceneMaterial>& material)
{
    const Vec3 h = size * 0.5;
    const std::uint32_t first = std::uint32_t(g.positions.size());
    GeometryElement element;
    element.material = material;
    // Six faces: normal, and the two axes spanning it.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    // Each face gets its own four vertices, 24 in all, since a corner shared by three faces would
    // need three normals. In each table row u cross v equals the normal, which makes the winding
    // below counter-clockwise from outside.
    for (int f = 0; f < 6; ++f) {
        const Vec3& n = faces[f][0];
        const Vec3& u = faces[f][1];
        const Vec3& v = faces[f][2];
        const std::uint32_t base = first + std::uint32_t(f * 4);
        for (int corner = 0; corner < 4; ++corner) {
            // Corners go (-1,-1), (1,-1), (1,1), (-1,1) in (u, v), once around the face.
            const double su = corner == 1 || corner == 2 ? 1 : -1;
            const double sv = corner >= 2 ? 1 : -1;
            // For size {2, 4, 6}, h is {1, 2, 3}; corner 0 of the +x face has signs (1, -1, 1) and
            // lands at {1, -2, 3}.
            const Vec3 p{(n.x + u.x * su + v.x * sv) * h.x, (n.y + u.y * su + v.y * sv) * h.y, (n.z + u.z * su + v.z * sv) * h.z};
            g.positions.push_back(p);
            g.normals.push_back(n);
            const std::array<float, 2> uv{float((su + 1) / 2), float((1 - sv) / 2)};
            g.uv0.push_back(uv);
            g.uv1.push_back(uv);
        }
        element.indices.insert(element.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    g.elements.push_back(std::move(element));
    g.verticesChanged();
}

} // namespace platform::scene3d
