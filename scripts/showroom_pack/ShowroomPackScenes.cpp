/*
 * Builds each scene as a node tree in memory, checks its names against the scene's description and
 * then writes it as glTF. writeScenes walks a table of identifiers and build functions and hands
 * each function a fresh SceneFile to fill. The build functions work in scene coordinates: parts
 * become nodes of their own through block, cylinder and panel, or are merged into one node through
 * group and appendBox. The check before writing covers names, not positions, and many anchor
 * heights are typed in by hand, so moving or resizing a piece of furniture means adjusting its
 * anchor as well.
 */
#include "scripts/showroom_pack/ShowroomPackScenes.h"

#include "core/showroom/lightings/MNShowroomCatalogueLighting.h"
#include "core/showroom/scenes/MNShowroomScenes.h"

#include <functional>
#include <numbers>

// The thirteen scene files: rooms, tables, walls and plinths from boxes, cylinders and planes, in
// metres with y up, every anchor node the scene's model locations name (on the file's top level,
// so their position is the scene's) and every node its lighting changes by name.

namespace showroompack {

namespace {

using platform::scene3d::SceneGeometry;
using platform::scene3d::SceneMeshes;
using Material = std::shared_ptr<SceneMaterial>;

constexpr double pi = std::numbers::pi;

// Boxes added to one geometry, so a node that a lighting changes by name carries them all.
void appendBox(SceneGeometry& geometry, const Vec3& size, const Vec3& centre, const Material& material)
{
    // The box is built in a geometry of its own around the origin, then copied over with `centre`
    // added to its positions. Normals and texture coordinates don't change when a box is moved, so
    // they are copied as they are.
    SceneGeometry box;
    SceneMeshes::addBox(box, size, material);
    // Must be read before the positions are appended: it is the number of vertices already present
    // and so the offset for the new indices. With 24 vertices in place, the box's index 0 becomes
    // 24; without the offset its triangles would use the corners of the first box.
    const auto base = std::uint32_t(geometry.positions.size());
    for (const auto& p : box.positions)
        geometry.positions.push_back(p + centre);
    geometry.normals.insert(geometry.normals.end(), box.normals.begin(), box.normals.end());
    geometry.uv0.insert(geometry.uv0.end(), box.uv0.begin(), box.uv0.end());
    geometry.uv1.insert(geometry.uv1.end(), box.uv1.begin(), box.uv1.end());
    // Taken by value, so that its indices can be shifted and the element moved away. Each element
    // keeps its own material, which lets one node mix several, as the garage's room does.
    for (auto element : box.elements) {
        for (auto& index : element.indices)
            index += base;
        geometry.elements.push_back(std::move(element));
    }
    geometry.verticesChanged();
}

// One scene file being put together.
class SceneFile {
public:
    // Holds the nodes made by the methods below as direct children. It owns them, so callers may
    // drop the pointers they get back.
    std::shared_ptr<SceneNode> root = SceneNode::create("scene");

    std::shared_ptr<SceneNode> box(const std::string& name, const Vec3& size, const Vec3& centre, const Material& material)
    {
        return addBox(*root, name, size, centre, material);
    }
    // A box standing on y = bottom.
    std::shared_ptr<SceneNode> block(const std::string& name, const Vec3& size, double x, double bottom, double z,
                                     const Material& material)
    {
        // Lifts the centre by half the height: a counter 0.9 high with bottom 0 is centred at y =
        // 0.45. Ground slabs use the same sum the other way, with 0.1 of thickness and bottom
        // -0.1, which puts their upper face at y = 0.
        return box(name, size, {x, bottom + size.y / 2, z}, material);
    }
    // Starts a node with an empty geometry that appendBox can fill. The node stays at the origin,
    // so the centres given to appendBox are scene coordinates, and geometry() can be dereferenced
    // at once.
    std::shared_ptr<SceneNode> group(const std::string& name)
    {
        auto node = SceneNode::create(name);
        node->setGeometry(std::make_shared<SceneGeometry>());
        root->addChildNode(node);
        return node;
    }
    std::shared_ptr<SceneNode> cylinder(const std::string& name, double radius, double height, const Vec3& foot,
                                        const Material& material)
    {
        // 64 segments instead of the helper's default 48, for a rounder outline on wide discs such
        // as the stage with its radius of 5.
        return addCylinder(*root, name, radius, height, foot, material, 64);
    }
    // A picture-like rectangle on a wall, turned by `turn` about y (0 faces +z).
    std::shared_ptr<SceneNode> panel(const std::string& name, double width, double height, const Vec3& centre, double turn,
                                     const Material& material)
    {
        auto node = addPlane(*root, name, width, height, centre, material);
        // A turn of pi / 2 makes the panel face +x, for a wall on the low x side, and pi makes it
        // face -z, for a wall at the far z end. The turn is about the panel's own centre, so
        // `centre` holds whatever the turn.
        node->setEulerAngles({0, turn, 0});
        return node;
    }
    // Adds a node with a position and no geometry. It has to sit directly under the root, because
    // writeScenes looks for anchors without descending into children.
    void anchor(const std::string& name, const Vec3& position)
    {
        auto node = SceneNode::create(name);
        node->setPosition(position);
        root->addChildNode(node);
    }
    // A table: a top of the size at `topHeight` on four legs; returns the top's centre on its surface.
    Vec3 table(const std::string& name, double x, double z, const Vec3& top, double topHeight, const Material& wood,
               const Material& legs)
    {
        auto node = group(name);
        auto& g = *node->geometry();
        // The top hangs down from `topHeight`, so the surface lies exactly at that height. For the
        // coffee table (0.05 thick at 0.42) the centre is at 0.395 and the legs are 0.37 long,
        // ending at the underside.
        appendBox(g, top, {x, topHeight - top.y / 2, z}, wood);
        // Leg centres sit 0.06 in from the edges; with legs 0.05 wide this leaves 0.035 of
        // overhang. A top narrower than 0.12 would turn the offsets negative and swap the legs'
        // sides.
        const double lx = top.x / 2 - 0.06, lz = top.z / 2 - 0.06, legHeight = topHeight - top.y;
        for (double sx : {-1.0, 1.0})
            for (double sz : {-1.0, 1.0})
                appendBox(g, {0.05, legHeight, 0.05}, {x + sx * lx, legHeight / 2, z + sz * lz}, legs);
        // Callers pass this point straight to anchor() or offset it, so such anchors follow when
        // the table is moved or its height changes.
        return {x, topHeight, z};
    }
};

// Floor, four walls and a ceiling around x in [x0, x1], z in [z0, z1], into the nodes given (the
// same node may take several parts).
struct RoomParts {
    // Borrowed pointers: the scene's nodes own the geometries, which must outlive the appendRoom
    // call. Floor and walls are dereferenced without a check.
    SceneGeometry* floor;
    SceneGeometry* walls;
    // May be null, which leaves the room open above; the ceiling material is then not used.
    SceneGeometry* ceiling;
};
void appendRoom(const RoomParts& parts, double x0, double x1, double z0, double z1, double height, const Material& floor,
                const Material& walls, const Material& ceiling)
{
    // The thickness goes outwards, so the inner faces lie exactly on the given limits. In the
    // garage x0 = -8 puts the wall's centre at -8.05 and its inner face at -8, while the floor's
    // upper face is at y = 0.
    constexpr double t = 0.1;
    const double w = x1 - x0, d = z1 - z0, cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    appendBox(*parts.floor, {w, t, d}, {cx, -t / 2, cz}, floor);
    appendBox(*parts.walls, {w, height, t}, {cx, height / 2, z0 - t / 2}, walls);
    appendBox(*parts.walls, {w, height, t}, {cx, height / 2, z1 + t / 2}, walls);
    appendBox(*parts.walls, {t, height, d}, {x0 - t / 2, height / 2, cz}, walls);
    appendBox(*parts.walls, {t, height, d}, {x1 + t / 2, height / 2, cz}, walls);
    if (parts.ceiling)
        appendBox(*parts.ceiling, {w, t, d}, {cx, height + t / 2, cz}, ceiling);
}

// A room of two named nodes ("Floor", "Walls"), open above: the points of view look down into
// it, and the sun comes in over the walls.
void plainRoom(SceneFile& file, double x0, double x1, double z0, double z1, double height, const Material& floor,
               const Material& walls)
{
    // The raw pointers stay valid because each group already hangs under the file's root. The
    // braces are evaluated left to right, so "Floor" is added before "Walls".
    appendRoom({file.group("Floor")->geometry().get(), file.group("Walls")->geometry().get(), nullptr}, x0, x1, z0, z1,
               height, floor, walls, nullptr);
}

// A hall's ceiling ("CeilingNode") and its rows of light panels ("CeilingLightsNode").
void hallCeiling(SceneFile& file, double half, double height, const Material& ceiling, const Material& panels)
{
    auto& c = *file.group("CeilingNode")->geometry();
    // Centred half its thickness above `height`, so the underside is exactly at `height`.
    appendBox(c, {2 * half, 0.1, 2 * half}, {0, height + 0.05, 0}, ceiling);
    auto& l = *file.group("CeilingLightsNode")->geometry();
    // Panels stand 4 m apart and start 2 m in from the edges. With half = 14 the centres run from
    // -12 to 12, seven in a row and 49 in total; half = 26 gives 13 x 13 = 169, all merged into
    // one geometry.
    for (double x = -half + 2; x <= half - 2; x += 4)
        for (double z = -half + 2; z <= half - 2; z += 4)
            appendBox(l, {1.2, 0.05, 0.3}, {x, height - 0.03, z}, panels);
}

// Makes a new material per call, even for a name used before. Parts that are to share one must be
// given the same pointer, as the tables' tops and legs are. The default roughness here is 0.6, not
// colorMaterial's 0.5.
Material mat(const std::string& name, double r, double g, double b, double roughness = 0.6, double metal = 0)
{
    return colorMaterial(name, r, g, b, roughness, metal);
}

// --- The scenes

void livingRoom(SceneFile& f)
{
    plainRoom(f, -6, 5, -5, 5, 2.8, mat("Parquet", 0.55, 0.38, 0.24), mat("Plaster", 0.86, 0.84, 0.8));
    const auto wood = mat("Oak", 0.62, 0.45, 0.3, 0.5), steel = mat("Steel", 0.3, 0.3, 0.32, 0.3, 0.8);
    const auto fabric = mat("SofaFabric", 0.32, 0.4, 0.48, 0.9), curtain = mat("Linen", 0.9, 0.86, 0.76, 0.95);
    // The sofa faces the coffee table.
    auto sofa = f.group("Sofa");
    // The seat is 0.42 high; the back and both arms start at 0.415, sunk 5 mm into it so that no
    // gap shows. The back lies on the low z side, which turns the sofa towards +z. The arms end
    // flush with the seat at x = -0.5 and 1.7.
    appendBox(*sofa->geometry(), {2.2, 0.42, 0.9}, {0.6, 0.21, -1.2}, fabric);
    appendBox(*sofa->geometry(), {2.2, 0.45, 0.2}, {0.6, 0.64, -1.6}, fabric);
    appendBox(*sofa->geometry(), {0.2, 0.25, 0.9}, {-0.4, 0.54, -1.2}, fabric);
    appendBox(*sofa->geometry(), {0.2, 0.25, 0.9}, {1.6, 0.54, -1.2}, fabric);
    f.block("Rug", {2.6, 0.01, 1.8}, 0.6, 0, 0.1, mat("Rug", 0.7, 0.62, 0.5, 1));
    f.anchor("TableAnker1", f.table("CoffeeTable", 0.6, 0.1, {1.1, 0.05, 0.6}, 0.42, wood, steel));
    f.anchor("TableAnker2", f.table("SideTable", 2.8, -2.6, {1.2, 0.04, 0.7}, 0.75, wood, steel));
    f.anchor("TableAnker3", f.table("KitchenTable", -3.68, 0.38, {1.4, 0.04, 0.9}, 0.76, wood, wood));
    f.block("KitchenCounter", {3, 0.9, 0.6}, -3.6, 0, -4.6, mat("Counter", 0.9, 0.9, 0.88, 0.3));
    f.block("Shelf", {1.6, 1.9, 0.35}, 4.6, 0, 1.5, wood);
    // Three curtains along the window wall.
    for (int i = 1; i <= 3; ++i)
        f.block("Curtains" + std::to_string(i), {1.1, 2.5, 0.06}, -4 + i * 2.2, 0.2, 4.85, curtain);
    // Stands 7 cm in front of the wall's inner face at z = 5 and is turned by pi to look back into
    // the room.
    f.panel("Window", 6.6, 1.8, {0.4, 1.5, 4.93}, pi, mat("WindowGlass", 0.75, 0.85, 0.95, 0.1));
}

void diningRoom(SceneFile& f)
{
    plainRoom(f, -5, 5, -4, 5, 2.8, mat("Tiles", 0.72, 0.7, 0.66, 0.4), mat("Plaster", 0.9, 0.86, 0.78));
    const auto wood = mat("Walnut", 0.42, 0.28, 0.18, 0.45), chairs = mat("Chairs", 0.2, 0.2, 0.22, 0.6);
    const Vec3 top = f.table("DiningTable", 0.31, 0.39, {1.9, 0.05, 1.0}, 0.76, wood, wood);
    // Two anchors share this table, each offset from the centre of its surface. The offsets must
    // stay below half the top's size, 0.95 in x and 0.5 in z, or the model would stand over the
    // edge.
    f.anchor("TableAnker1", {top.x - 0.35, top.y, top.z + 0.2});
    f.anchor("TableAnker2", {top.x + 0.4, top.y, top.z - 0.15});
    // Makes six nodes with the same name, three on each long side. A search by name can't tell
    // them apart, so a node that has to be found needs a name of its own.
    for (double x : {-0.4, 0.31, 1.0})
        for (double z : {-0.45, 1.25})
            f.block("Chair", {0.45, 0.45, 0.45}, x, 0, z, chairs);
    f.block("Cabinet", {1.6, 0.9, 0.5}, 1.4, 0, -3.6, wood);
    // The y value is the cabinet's height, 0.9, written out; change both together.
    f.anchor("CabinetAnker1", {1.4, 0.9, -3.55});
    // 6 cm in front of the wall's face at z = -4. A panel lying in the wall's own plane would
    // compete with it for the same depth.
    f.panel("Painting", 1.4, 0.9, {1.4, 1.7, -3.94}, 0, mat("Painting", 0.75, 0.45, 0.25, 0.8));
}

void diningRoom2(SceneFile& f)
{
    plainRoom(f, -9, 4, -5, 5, 2.8, mat("Floorboards", 0.6, 0.48, 0.36), mat("Plaster", 0.82, 0.86, 0.84));
    const auto wood = mat("Ash", 0.74, 0.62, 0.48, 0.5), black = mat("Lamps", 0.08, 0.08, 0.08, 0.4, 0.6);
    f.anchor("TableAnker", f.table("Table", -1.42, 0.09, {1.0, 0.05, 1.6}, 0.76, wood, wood));
    // Three pendant lamps above the table, where the lighting's three spots hang.
    for (double z : {-0.30613, 0.090949, 0.48815})
        f.cylinder("Pendant", 0.12, 0.16, {-1.42, 1.69, z}, black);
    f.block("Bench", {0.4, 0.45, 1.6}, -2.2, 0, 0.09, wood);
    f.block("Sideboard", {2.2, 0.85, 0.5}, -1.4, 0, -4.7, wood);
    // On the wall at x = -9, so it is turned by pi / 2 to face +x, into the room.
    f.panel("Window", 3.4, 1.6, {-8.94, 1.4, 0}, pi / 2, mat("WindowGlass", 0.75, 0.85, 0.95, 0.1));
}

void garage(SceneFile& f)
{
    // The whole room is one node: the lighting takes its shadows while it is applied.
    auto room = f.group("Room");
    auto& g = *room->geometry();
    // The same geometry takes floor, walls and ceiling, which makes "Room" a single node with
    // three materials. A ceiling is given here, so this room is closed, unlike those from
    // plainRoom.
    appendRoom({&g, &g, &g}, -8, 8, -8, 8, 4.5, mat("Concrete", 0.5, 0.5, 0.5, 0.9), mat("Brick", 0.55, 0.32, 0.25, 0.9),
               mat("GarageCeiling", 0.4, 0.4, 0.42));
    auto lights = f.group("CeilingLights");
    // The tubes reach from 4.41 to 4.49, just under the ceiling at 4.5. They share one node, so
    // they can be addressed together as "CeilingLights".
    for (double x : {-3.0, 0.0, 3.0})
        appendBox(*lights->geometry(), {0.2, 0.08, 3}, {x, 4.45, 0}, mat("Tubes", 1, 1, 0.97, 0.2));
    const auto steel = mat("Workbench", 0.35, 0.38, 0.4, 0.4, 0.7);
    f.block("Workbench", {3, 0.9, 0.8}, -4, 0, -7.5, steel);
    f.block("ToolWall", {3, 1.5, 0.05}, -4, 1.2, -7.95, mat("Pegboard", 0.75, 0.6, 0.4));
    f.block("Tyres", {0.7, 1.2, 0.7}, 6.5, 0, -6.5, mat("Rubber", 0.05, 0.05, 0.05, 0.9));
    // The two stripes at x = -1.8 and 1.8 leave 3.45 m between their inner edges, with the anchor
    // in the middle. They rise 5 mm above the floor so that they don't lie in its plane.
    f.block("Stripe", {0.15, 0.005, 6}, -1.8, 0, 0, mat("Paint", 0.95, 0.8, 0.1));
    f.block("Stripe", {0.15, 0.005, 6}, 1.8, 0, 0, mat("Paint", 0.95, 0.8, 0.1));
    f.anchor("Anker1", {0, 0, 0});
}

void artGallery(SceneFile& f)
{
    plainRoom(f, -8, 8, -6.5, 5, 4.2, mat("GalleryFloor", 0.78, 0.76, 0.72, 0.3), mat("GalleryWall", 0.96, 0.96, 0.95, 0.9));
    const auto bench = mat("BenchWood", 0.5, 0.36, 0.24, 0.5);
    const double benches[3] = {-3, 0, 3};
    // Names count from 1 while the array counts from 0: i = 0 gives "Bench1" and "BenchAnker1" at
    // x = -3. The anchor's 0.45 is the bench's height.
    for (int i = 0; i < 3; ++i) {
        f.block("Bench" + std::to_string(i + 1), {1.4, 0.45, 0.45}, benches[i], 0, 0, bench);
        f.anchor("BenchAnker" + std::to_string(i + 1), {benches[i], 0.45, 0});
    }
    // The wall's frame hangs between two paintings.
    f.anchor("WallAnker1", {-1, 1.3, -6.45});
    f.panel("PaintingLeft", 1.6, 1.1, {-5, 2, -6.48}, 0, mat("PaintingBlue", 0.2, 0.35, 0.7, 0.8));
    f.panel("PaintingRight", 1.2, 1.6, {3, 2.1, -6.48}, 0, mat("PaintingOchre", 0.8, 0.6, 0.2, 0.8));
    f.panel("PaintingSide", 2.0, 1.3, {-7.98, 2, -1}, pi / 2, mat("PaintingRed", 0.7, 0.2, 0.2, 0.8));
    f.block("Plinth", {0.5, 1.0, 0.5}, 6, 0, -3, mat("PlinthWhite", 0.92, 0.92, 0.9));
}

void showroomFloor(SceneFile& f)
{
    f.block("Floor", {30, 0.1, 30}, 0, -0.1, 0, mat("PolishedFloor", 0.62, 0.62, 0.64, 0.15, 0.1));
    // The ceiling's height of 6 equals the back wall's, so the wall closes up to it.
    hallCeiling(f, 14, 6, mat("HallCeiling", 0.3, 0.3, 0.32), mat("Panels", 1, 1, 0.96, 0.2));
    f.cylinder("Turntable", 3.2, 0.04, {0, 0, 0}, mat("Turntable", 0.2, 0.2, 0.22, 0.3, 0.5));
    f.block("BackWall", {30, 6, 0.2}, 0, 0, -12, mat("HallWall", 0.8, 0.8, 0.82));
    // On top of the turntable, whose height is 0.04; at y = 0 the model would sink into the disc.
    f.anchor("Anker1", {0, 0.04, 0});
}

void podiumOnPlane(SceneFile& f)
{
    f.block("Ground", {40, 0.1, 40}, 0, -0.1, 0, mat("Ground", 0.35, 0.35, 0.37, 0.7));
    f.cylinder("Podium", 0.55, 0.6, {0, 0, 0}, mat("PodiumWhite", 0.92, 0.92, 0.9, 0.4));
    // Matches the podium's height of 0.6 and has to change with it.
    f.anchor("PodiumAnker1", {0, 0.6, 0});
}

void plane(SceneFile& f)
{
    f.block("Ground", {60, 0.1, 60}, 0, -0.1, 0, mat("Ground", 0.4, 0.4, 0.42, 0.6));
    // The bay the vehicle stands in, painted on the ground.
    auto lines = f.group("BayLines");
    const auto paint = mat("LinePaint", 0.92, 0.92, 0.88, 0.7);
    // Side lines are centred at x = -2 and 2 and are 4 mm thick, with their undersides on the
    // ground at y = 0.
    for (double x : {-2.0, 2.0})
        appendBox(*lines->geometry(), {0.12, 0.004, 14}, {x, 0.002, 0}, paint);
    // The end line is 4.12 long: the 4 m between the side lines' centres plus one line width, so
    // it reaches their outer edges. The other end, at z = 7, stays open.
    appendBox(*lines->geometry(), {4.12, 0.004, 0.12}, {0, 0.002, -7}, paint);
    f.anchor("Anker1", {0, 0, 0});
}

void stage(SceneFile& f)
{
    // The hall's floor lies a step below the stage's round top, on which the vehicle stands.
    f.block("Floor", {40, 0.1, 40}, 0, -0.35, 0, mat("HallFloor", 0.25, 0.25, 0.27, 0.6));
    hallCeiling(f, 18, 8, mat("HallCeiling", 0.2, 0.2, 0.22), mat("Panels", 1, 1, 0.96, 0.2));
    // The disc reaches from y = -0.25, where the hall floor's upper face lies (-0.35 + 0.1), up to
    // y = 0. The vehicle's anchor can therefore stay at the origin; another disc height means
    // moving the foot and the floor with it.
    f.cylinder("StageDisc", 5, 0.25, {0, -0.25, 0}, mat("StageTop", 0.1, 0.1, 0.12, 0.3));
    f.block("Backdrop", {14, 6, 0.2}, 0, 0, -7, mat("Backdrop", 0.15, 0.18, 0.3, 0.8));
    f.anchor("Anker1", {0, 0, 0});
}

// Serves two scenes, chosen by `podium`. Both get an anchor called "Anker1": on the podium's top
// at 0.5, or on the floor.
void studio(SceneFile& f, bool podium)
{
    const auto white = mat("Cyclorama", 0.93, 0.93, 0.93, 0.7);
    f.block("Floor", {24, 0.1, 24}, 0, -0.1, 0, white);
    // The cyclorama's back and left walls, with a rounded cove where they meet the floor.
    f.block("BackWall", {24, 8, 0.1}, 0, 0, -8, white);
    f.block("SideWall", {0.1, 8, 24}, -8, 0, 0, white);
    f.block("Softbox", {1.2, 1.2, 0.1}, 6.2, 2.5, 0, mat("Softbox", 1, 1, 1, 0.9));
    if (podium) {
        f.cylinder("Podium", 0.5, 0.5, {0, 0, 0}, mat("PodiumGrey", 0.55, 0.55, 0.57, 0.4));
        f.anchor("Anker1", {0, 0.5, 0});
    } else {
        f.anchor("Anker1", {0, 0, 0});
    }
}

void building(SceneFile& f)
{
    // Centred at z = 20, so the street runs from -40 to 80 and most of it lies in front of the
    // facade.
    f.block("Street", {120, 0.1, 120}, 0, -0.1, 20, mat("Asphalt", 0.22, 0.22, 0.23, 0.9));
    f.block("Pavement", {40, 0.12, 4}, 0, 0, 2, mat("Pavement", 0.6, 0.58, 0.55, 0.8));
    // The shop: a box of 14 x 8 m behind the facade at z = 0, whose front has a wide window.
    const auto facade = mat("Facade", 0.78, 0.74, 0.66, 0.8), inner = mat("ShopWall", 0.92, 0.92, 0.9);
    auto front = f.group("Facade");
    auto& g = *front->geometry();
    // This box and the next three frame the window: the upper part covers y 4 to 7, the sill 0 to
    // 0.5 and the posts 0.5 to 4 outside x = -6 and 6. The opening left is 12 x 3.5 m.
    appendBox(g, {14, 3, 0.3}, {0, 5.5, -0.15}, facade);          // above the window, where the signs hang
    appendBox(g, {14, 0.5, 0.3}, {0, 0.25, -0.15}, facade);       // the sill
    appendBox(g, {1, 3.5, 0.3}, {-6.5, 2.25, -0.15}, facade);
    appendBox(g, {1, 3.5, 0.3}, {6.5, 2.25, -0.15}, facade);
    appendBox(g, {14, 0.3, 8.3}, {0, 7.15, -4.15}, facade);       // the roof
    appendBox(g, {0.3, 7, 8}, {-7.15, 3.5, -4.15}, facade);
    appendBox(g, {0.3, 7, 8}, {7.15, 3.5, -4.15}, facade);
    appendBox(g, {14, 7, 0.3}, {0, 3.5, -8.15}, inner);
    f.block("ShopFloor", {14, 0.1, 8}, 0, -0.05, -4.15, mat("ShopFloor", 0.7, 0.66, 0.6, 0.3));
    // Fills the opening exactly, at 12 x 3.5 around y = 2.25, and is set 5 cm back from the
    // facade's front. If the frame's boxes change, these numbers must follow.
    f.panel("Glass", 12, 3.5, {0, 2.25, -0.05}, 0, mat("ShopWindow", 0.6, 0.7, 0.75, 0.05));
    // Both signs sit 5 cm in front of the facade and above the window, whose upper edge is at y =
    // 4.
    f.anchor("AnkerOutside1", {-3.5, 4.6, 0.05});
    f.anchor("AnkerOutside2", {3.5, 4.6, 0.05});
    const auto wood = mat("ShopWood", 0.55, 0.4, 0.28, 0.5);
    f.anchor("AnkerTable", f.table("DisplayTable", 3.5, -2.5, {1.4, 0.05, 0.8}, 0.8, wood, wood));
    f.cylinder("CarPlinth", 2.6, 0.05, {-1.5, 0, -4.5}, mat("PlinthGrey", 0.5, 0.5, 0.52, 0.3));
    f.anchor("AnkerFloor", {-1.5, 0.05, -4.5});
    f.block("Counter", {2.4, 1.05, 0.7}, 4.5, 0, -6.6, wood);
    f.anchor("AnkerCounter", {4.5, 1.05, -6.6});
}

void exhibitionStand(SceneFile& f)
{
    f.block("HallFloor", {60, 0.1, 60}, 0, -0.1, 0, mat("HallFloor", 0.35, 0.35, 0.37, 0.7));
    hallCeiling(f, 26, 7, mat("HallCeiling", 0.15, 0.15, 0.17), mat("Panels", 1, 1, 0.96, 0.2));
    const auto carpet = mat("StandCarpet", 0.55, 0.1, 0.12, 0.95), white = mat("StandWhite", 0.94, 0.94, 0.92, 0.5);
    f.block("StandFloor", {6.5, 0.06, 6.5}, 0.25, 0, 0.25, carpet);
    f.block("BackWall", {6.5, 3.2, 0.12}, 0.25, 0, -3.0, white);
    f.block("SideWall", {0.12, 3.2, 6.5}, -3.0, 0, 0.25, white);
    // A light rig above the stand carries the small spots.
    auto rig = f.group("LightRig");
    appendBox(*rig->geometry(), {4.2, 0.08, 0.08}, {0.8, 4.3, 3.53}, mat("Truss", 0.6, 0.6, 0.62, 0.3, 0.8));
    appendBox(*rig->geometry(), {0.08, 0.08, 4.2}, {3.2, 4.3, 0.9}, mat("Truss", 0.6, 0.6, 0.62, 0.3, 0.8));
    // The back wall is 0.12 thick around z = -3, so its face is at -2.94 and the anchor 1 cm in
    // front of it.
    f.anchor("WallAnker", {0.25, 1.0, -2.93});
    // The y value of 0.06 is the carpet's upper face, on which these models stand.
    f.anchor("BigLogoLeftAnker", {-2.3, 0.06, 2.6});
    f.anchor("BigLogoRightAnker", {2.8, 0.06, -2.3});
    f.block("FrontDesk", {1.6, 1.05, 0.6}, 1.0, 0.06, 2.4, white);
    // 1.11 is the carpet's 0.06 plus the desk's 1.05; the bar table's anchor adds up the same way,
    // 0.06 + 1.0 = 1.06.
    f.anchor("FrontDeskAnker", {1.0, 1.11, 2.4});
    f.cylinder("BarTable", 0.35, 1.0, {-1.2, 0.06, -0.6}, white);
    f.anchor("TableAnker", {-1.2, 1.06, -0.6});
}

// One row of the table in writeScenes: the identifier used to look up the scene's description, and
// the function that fills its tree. std::function is used so that lambdas binding studio's flag
// fit beside plain functions.
struct Writer {
    const char* identifier;
    std::function<void(SceneFile&)> build;
};

} // namespace

// Stops at the first error: files written before it stay on disk, but their names are not
// returned. The error code tells the cause: 1 for an unknown identifier, 2 for an absent anchor, 3
// for an absent lighting node; a failed write passes on its own error.
platform::Result<std::vector<std::string>> writeScenes(const PackFolders& folders)
{
    const std::vector<Writer> writers = {
        {"LivingRoom", livingRoom},        {"DiningRoom", diningRoom},
        {"DiningRoom2", diningRoom2},      {"Garage", garage},
        {"ArtGallery", artGallery},        {"Floor", showroomFloor},
        {"PodiumOnPlane", podiumOnPlane},  {"Plane", plane},
        {"Stage", stage},                  {"Studio", [](SceneFile& f) { studio(f, false); }},
        {"StudioWithPodium", [](SceneFile& f) { studio(f, true); }},
        {"Building", building},            {"ExhibitionStand", exhibitionStand},
    };
    std::vector<std::string> written;
    for (const auto& writer : writers) {
        const MNShowroomSceneDescription* description = MNShowroomSceneDescriptionForIdentifier(writer.identifier);
        if (!description)
            return platform::Error{"MondrelShowroomPack", 1, std::string("no scene ") + writer.identifier, {}};
        // A new tree per scene, so names such as "Floor" or "Anker1" can recur from one scene to
        // the next.
        SceneFile file;
        writer.build(file);
        // The file must carry every anchor its scene's model locations look for.
        for (const auto& location : description->modelLocations)
            if (!file.root->childNodeWithName(location.identifier, false))
                return platform::Error{"MondrelShowroomPack", 2,
                                       description->sceneFile + " lacks the anchor " + location.identifier, {}};
        // ... and every node its lighting changes by name.
        if (description->makeLighting) {
            // The lighting is created just to read its node names. The cast gives null for another
            // kind of lighting, and then the list is empty and nothing is checked.
            auto lighting = std::dynamic_pointer_cast<MNShowroomCatalogueLighting>(description->makeLighting());
            // A copy, so the names remain usable after the teardown below.
            const std::vector<std::string> names = lighting ? lighting->lightingDescription().shadowlessNodes : std::vector<std::string>{};
            if (lighting)
                lighting->teardown();
            for (const auto& name : names)
                if (!file.root->childNodeWithName(name, true))
                    return platform::Error{"MondrelShowroomPack", 3, description->sceneFile + " lacks the node " + name, {}};
        }
        // Reached after both checks have passed, so a tree lacking a required name is not written.
        if (auto result = writeGltf(folders.scenes, description->sceneFile, *file.root); !result)
            return result.error();
        written.push_back(description->sceneFile);
    }
    return written;
}

} // namespace showroompack
