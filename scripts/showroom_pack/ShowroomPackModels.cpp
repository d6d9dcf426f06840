/*
 * Holds building recipes keyed by product and writes the catalogue's models to disk. writeModels
 * walks the catalogue rows, looks up the recipe by identifier, runs it on a fresh builder, has the
 * builder finish the texture coordinates and saves the tree as a glTF file. A recipe makes its
 * coloured materials first, then places shapes, then lays logo rectangles on them. The logo
 * positions are worked out from the shapes' numbers, so moving or resizing a shape usually means
 * changing its logo too.
 */
#include "scripts/showroom_pack/ShowroomPackModels.h"

#include "core/showroom/models/MNShowroomModelCatalogue.h"
#include "scripts/showroom_pack/ShowroomPackModelBuilder.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

// The products, in metres, standing on y = 0, centred on x and z, their front facing +z
// (vehicles drive towards +x, so their right side faces +z). Colours are the products' own; the
// body colour materials hold plain colours the user's colour replaces.

namespace showroompack {

namespace {

constexpr double pi = std::numbers::pi;
// kFront equals kRightSide and kBack equals kLeftSide. The side names are for vehicles, whose
// sides point where other products have their front and back.
const Vec3 kFront{0, 0, 1}, kBack{0, 0, -1}, kUp{0, 1, 0}, kLeftSide{0, 0, -1}, kRightSide{0, 0, 1};

using Build = std::function<void(ModelBuilder&)>;

// Four wheels (tyre and hub) at the axles' x positions, the track's half width apart.
void wheels(ModelBuilder& b, double frontX, double rearX, double halfTrack, double radius, double width)
{
    b.material("Tyre", 0.05, 0.05, 0.05, 0.9);
    b.material("Hub", 0.75, 0.75, 0.78, 0.3, 0.9);
    for (double x : {frontX, rearX})
        for (double side : {-1.0, 1.0}) {
            // A cylinder grows along its own y axis, so the quarter turn about x lays the axle
            // along z. Placing it one radius high sets the tyre on y = 0.
            auto axle = b.group("Wheel", {x, radius, side * halfTrack}, {pi / 2, 0, 0});
            // Starting half a width before the axle's origin centres the tyre on it: for the car,
            // half track 0.8 and width 0.24 put the right tyres at z 0.68 to 0.92.
            b.cylinder("Tyre", radius, width, {0, -width / 2, 0}, axle);
            // The hub is 0.02 wider and starts 0.01 earlier, so it stands out 0.01 on both faces
            // of the tyre instead of sharing their planes.
            b.cylinder("Hub", radius * 0.55, width + 0.02, {0, -width / 2 - 0.01, 0}, axle);
        }
}

// Dark glass on both sides of a cabin, and a windscreen facing +x.
void windows(ModelBuilder& b, double x0, double x1, double y0, double y1, double halfWidth, double windscreenX)
{
    b.material("Glass", 0.08, 0.1, 0.13, 0.1, 0.2);
    // The panes are 0.02 thick and centred 0.01 beyond halfWidth, so with the cabin's half width
    // their inner face lies on its wall: for the car, from z 0.8 to 0.82.
    for (double side : {-1.0, 1.0})
        b.box("Glass", {x1 - x0, y1 - y0, 0.02}, {(x0 + x1) / 2, (y0 + y1) / 2, side * (halfWidth + 0.01)});
    // The windscreen takes 0.9 of the width, which leaves a painted strip at either edge: 1.44 of
    // 1.6 on the car.
    b.box("Glass", {0.02, y1 - y0, 2 * halfWidth * 0.9}, {windscreenX + 0.01, (y0 + y1) / 2, 0});
}

// A baseball cap: a dome whose front panel is `front`, the rest `rest`, and a brim.
void cap(ModelBuilder& b, const std::string& front, const std::string& rest, const std::string& brim, double radius,
         double height, double frontAngle, double logoWidth)
{
    std::vector<ProfilePoint> dome;
    // A quarter ellipse from the rim (radius, 0) to the crown (0, height), thirteen points in
    // twelve steps.
    for (int i = 0; i <= 12; ++i) {
        const double t = pi / 2 * i / 12;
        dome.push_back({radius * std::cos(t), height * std::sin(t)});
    }
    // Angle 0 points to +z, so the front panel is centred there. The second lathe takes over at
    // frontAngle and runs round to where the first began: with 1.2, the front spans 2.4 radians
    // and the rest about 3.88, a full turn together.
    b.lathe(front, dome, {}, nullptr, -frontAngle, frontAngle);
    b.lathe(rest, dome, {}, nullptr, frontAngle, 2 * pi - frontAngle);
    // The bill: a flat crescent in front, from inside the dome's rim to well beyond it.
    b.lathe(brim, {{radius * 0.9, 0.004}, {radius * 1.8, 0.004}, {radius * 1.8, 0.01}, {radius * 0.9, 0.01}},
            {0, 0, -radius * 0.05}, nullptr, -0.85, 0.85);
    b.cylinder(rest, 0.008, 0.006, {0, height - 0.002, 0});
    // At half its height the ellipse is 0.866 of the radius wide, so 0.86 places the centre just
    // inside the dome: 0.0817 against 0.0823 for a radius of 0.095.
    b.logo("Front", front, {0, height * 0.5, radius * 0.86}, kFront, logoWidth);
}

// A shape turned about an axis lying along x (pens, torches, screwdrivers), `lift` above the floor.
std::shared_ptr<SceneNode> lyingAxis(ModelBuilder& b, double lift)
{
    // The turn takes the group's +y to +x, so profile heights read as x positions. The top of a
    // turned shape lies at lift plus its radius.
    return b.group("Axis", {0, lift, 0}, {0, 0, -pi / 2});
}

// The table is built on the first call and shared afterwards. Its keys must equal the catalogue's
// row identifiers letter for letter, or writeModels stops with an error.
const std::map<std::string, Build>& builders()
{
    static const std::map<std::string, Build> table = {
        {"ShowroomBaseballCapModel",
         [](ModelBuilder& b) {
             b.material("VisorMaterial", 0.12, 0.18, 0.42, 0.8);
             b.material("FABRIC_1", 0.12, 0.18, 0.42, 0.9);
             // The brim uses the front's material here, so its outer edge is mapped too. That edge
             // ends 0.04 below the logo's centre, so it stays out of the picture while the
             // rectangle is less than 0.08 high.
             cap(b, "VisorMaterial", "FABRIC_1", "VisorMaterial", 0.095, 0.1, 1.2, 0.09);
         }},
        {"ShowroomBaseballCap2Model",
         [](ModelBuilder& b) {
             b.material("FabricLogo", 0.78, 0.12, 0.1, 0.8);
             b.material("Fabric", 0.78, 0.12, 0.1, 0.9);
             cap(b, "FabricLogo", "Fabric", "Fabric", 0.1, 0.115, 1.1, 0.1);
         }},
        {"ShowroomCupModel",
         [](ModelBuilder& b) {
             b.material("MaterialCup", 0.95, 0.95, 0.93, 0.25);
             b.material("MaterialSaucer", 0.95, 0.95, 0.93, 0.25);
             b.lathe("MaterialSaucer", {{0, 0}, {0.07, 0}, {0.078, 0.01}, {0.072, 0.013}, {0.04, 0.008}, {0, 0.008}}, {});
             // The profile goes out along the base, up the outer wall, over the rim and down the
             // inner wall to the cup's floor, which makes the cup hollow.
             b.lathe("MaterialCup",
                     {{0, 0.008}, {0.03, 0.008}, {0.042, 0.02}, {0.045, 0.088}, {0.042, 0.088}, {0.039, 0.022}, {0, 0.016}}, {});
             auto handle = b.group("Handle", {0.046, 0.054, 0}, {pi / 2, 0, 0});
             b.ring("MaterialCup", 0.02, 0.0055, {}, handle, 0, pi);
             // The far inside wall also faces +z, near z = -0.04. That is about 0.084 behind the
             // centre, more than the default depth of 0.03, so it is left out.
             b.logo("Front", "MaterialCup", {0, 0.055, 0.044}, kFront, 0.05);
         }},
        {"ShowroomDrinkingBottleModel",
         [](ModelBuilder& b) {
             b.material("Acrylic_Opaque_Olive_Green", 0.42, 0.47, 0.16, 0.35);
             b.material("Cap", 0.7, 0.7, 0.72, 0.3, 0.9);
             b.lathe("Acrylic_Opaque_Olive_Green",
                     {{0, 0}, {0.033, 0}, {0.036, 0.005}, {0.036, 0.17}, {0.03, 0.2}, {0.015, 0.214}, {0.015, 0.224}, {0, 0.224}}, {});
             b.cylinder("Cap", 0.017, 0.026, {0, 0.218, 0});
             b.logo("Front", "Acrylic_Opaque_Olive_Green", {0, 0.09, 0.036}, kFront, 0.04);
         }},
        {"ShowroomPenModel",
         [](ModelBuilder& b) {
             b.material("Main_part_1", 0.1, 0.22, 0.7, 0.3);
             b.material("Main_part_2", 0.1, 0.22, 0.7, 0.3);
             b.material("Chrome", 0.8, 0.8, 0.82, 0.15, 1.0);
             auto axis = lyingAxis(b, 0.0055);
             // On the lying axis these heights are x positions: the barrel reaches from -0.055 to
             // 0.05, and the two Main_part_2 shapes take over at its ends.
             b.lathe("Main_part_1", {{0, -0.055}, {0.0055, -0.055}, {0.0055, 0.05}, {0, 0.05}}, {}, axis);
             b.lathe("Main_part_2", {{0, -0.075}, {0.0015, -0.074}, {0.005, -0.055}, {0, -0.055}}, {}, axis);
             b.lathe("Main_part_2", {{0, 0.05}, {0.0058, 0.05}, {0.0058, 0.072}, {0.003, 0.076}, {0, 0.076}}, {}, axis);
             b.box("Chrome", {0.045, 0.002, 0.003}, {0.045, 0.0125, 0});
             // 0.011 is the axis height plus the barrel's radius, 0.0055 each. Along x the logo
             // covers -0.04 to 0.03, inside the barrel.
             b.logo("Center", "Main_part_1", {-0.005, 0.011, 0}, kUp, 0.07);
         }},
        {"ShowroomPen2Model",
         [](ModelBuilder& b) {
             b.material("Material1", 0.08, 0.08, 0.1, 0.35);
             b.material("Material2", 0.93, 0.93, 0.93, 0.3);
             auto axis = lyingAxis(b, 0.007);
             b.lathe("Material1", {{0, -0.07}, {0.002, -0.069}, {0.006, -0.05}, {0.0065, -0.05}, {0.0065, 0.07}, {0, 0.07}}, {}, axis);
             b.lathe("Material2", {{0, -0.03}, {0.007, -0.03}, {0.007, 0.03}, {0, 0.03}}, {}, axis);
             b.logo("Center", "Material2", {0, 0.014, 0}, kUp, 0.04);
         }},
        {"ShowroomNotepadModel",
         [](ModelBuilder& b) {
             b.material("LogoMaterial", 0.55, 0.75, 0.9, 0.7);
             b.material("Pages", 0.97, 0.97, 0.94, 0.9);
             b.material("Binding", 0.2, 0.2, 0.22, 0.4, 0.6);
             b.box("Pages", {0.148, 0.014, 0.21}, {0, 0.007, 0});
             b.box("LogoMaterial", {0.148, 0.002, 0.21}, {0, 0.015, 0});
             for (int i = 0; i < 12; ++i) {
                 // The quarter turn about z lays the ring's axis along x, so the loops stand
                 // across the back edge at z = -0.105. They run from x = -0.066 to -0.066 + 11 *
                 // 0.012 = 0.066.
                 auto loop = b.group("Spiral", {-0.066 + i * 0.012, 0.008, -0.105}, {0, 0, pi / 2});
                 b.ring("Binding", 0.008, 0.0012, {}, loop, 0, 2 * pi);
             }
             b.logo("Center", "LogoMaterial", {0, 0.016, 0.005}, kUp, 0.1);
         }},
        {"ShowroomLaptopModel",
         [](ModelBuilder& b) {
             b.material("Aluminium", 0.75, 0.76, 0.78, 0.35, 0.8);
             b.material("Keys", 0.12, 0.12, 0.13, 0.6);
             b.material("screen", 0.04, 0.05, 0.07, 0.15);
             b.box("Aluminium", {0.32, 0.016, 0.22}, {0, 0.008, 0});
             b.box("Keys", {0.27, 0.002, 0.1}, {0, 0.017, -0.03});
             b.box("Keys", {0.1, 0.002, 0.06}, {0, 0.017, 0.07});
             // The group's origin is the hinge at the rear edge of the base, and the negative
             // angle leans the lid about 16 degrees back from upright.
             auto lid = b.group("Lid", {0, 0.016, -0.11}, {-0.28, 0, 0});
             b.box("Aluminium", {0.32, 0.215, 0.008}, {0, 0.1075, -0.004}, lid);
             b.box("screen", {0.3, 0.19, 0.002}, {0, 0.11, 0.001}, lid);
             // Centre and direction are given in the lid's frame and lean with it, so another lid
             // angle needs no change here. z = 0.002 is the front of the screen box, which is
             // centred at 0.001 and 0.002 thick.
             b.logo("Center", "screen", {0, 0.11, 0.002}, kFront, 0.28, lid);
         }},
        {"ShowroomMugModel",
         [](ModelBuilder& b) {
             b.material("Mug", 0.8, 0.16, 0.12, 0.3);
             b.lathe("Mug", {{0, 0}, {0.04, 0}, {0.042, 0.004}, {0.042, 0.096}, {0.038, 0.096}, {0.038, 0.008}, {0, 0.008}}, {});
             // The turn sets the ring upright, and its half from 0 to pi bulges towards +x from
             // the wall at radius 0.042.
             auto handle = b.group("Handle", {0.042, 0.05, 0}, {pi / 2, 0, 0});
             b.ring("Mug", 0.026, 0.007, {}, handle, 0, pi);
             // The handle has the logo's material too, but its vertices lie at x = 0.042 or
             // beyond. Mapped, they get u of at least 0.042 / 0.05 + 0.5 = 1.34, outside the
             // picture.
             b.logo("Front", "Mug", {0, 0.05, 0.042}, kFront, 0.05);
         }},
        {"ShowroomPlateModel",
         [](ModelBuilder& b) {
             b.material("Plate", 0.96, 0.96, 0.95, 0.2);
             b.lathe("Plate", {{0, 0}, {0.06, 0}, {0.09, 0.008}, {0.13, 0.02}, {0.132, 0.024}, {0.125, 0.024},
                               {0.085, 0.012}, {0.06, 0.005}, {0, 0.005}},
                     {});
             // The flat middle has a radius of 0.06 and the logo reaches 0.05 to the left and
             // right, so its sides end before the plate starts to rise.
             b.logo("Center", "Plate", {0, 0.005, 0}, kUp, 0.1);
         }},
        {"ShowroomPaperCoffeeCupModel",
         [](ModelBuilder& b) {
             b.material("Paper006", 0.93, 0.9, 0.84, 0.85);
             b.material("Lid", 0.15, 0.13, 0.12, 0.5);
             b.lathe("Paper006", {{0, 0}, {0.029, 0}, {0.031, 0.004}, {0.044, 0.118}, {0, 0.118}}, {});
             b.lathe("Lid", {{0, 0.116}, {0.047, 0.116}, {0.047, 0.124}, {0.04, 0.13}, {0, 0.131}}, {});
             // The wall widens from 0.031 at height 0.004 to 0.044 at 0.118, so at 0.062 its
             // radius is about 0.0376, which gives the logo's z.
             b.logo("Front", "Paper006", {0, 0.062, 0.0375}, kFront, 0.048);
         }},
        {"ShowroomFlashDriveModel",
         [](ModelBuilder& b) {
             b.material("MaterialLogo", 0.95, 0.45, 0.08, 0.4);
             b.material("Connector", 0.8, 0.8, 0.82, 0.25, 1.0);
             b.box("MaterialLogo", {0.05, 0.009, 0.019}, {-0.006, 0.0045, 0});
             // The connector starts at 0.0255 - 0.0065 = 0.019, where the body ends.
             b.box("Connector", {0.013, 0.0045, 0.012}, {0.0255, 0.0045, 0});
             b.logo("Center", "MaterialLogo", {-0.008, 0.009, 0}, kUp, 0.04);
         }},
        {"ShowroomBallModel",
         [](ModelBuilder& b) {
             b.material("white", 0.96, 0.96, 0.96, 0.4);
             b.material("Seam", 0.15, 0.15, 0.15, 0.5);
             b.sphere("white", 0.11, {0, 0.11, 0});
             // Turned into the plane z = 0, the band follows the ball's outline as seen from the
             // front and keeps clear of the logo. Its radius of 0.1102 sets it just above the
             // ball's surface.
             auto band = b.group("Band", {0, 0.11, 0}, {pi / 2, 0, 0});
             b.ring("Seam", 0.1102, 0.0025, {}, band);
             // The default depth of 0.03 keeps the part of the ball with z above 0.08, a circle
             // about 0.0755 in radius. That is wider than the logo's half width of 0.045, so the
             // curve does not cut the logo off at the sides.
             b.logo("Center", "white", {0, 0.11, 0.11}, kFront, 0.09);
         }},
        {"ShowroomMousePadModel",
         [](ModelBuilder& b) {
             b.material("MaterialLogo", 0.1, 0.16, 0.35, 0.85);
             b.material("Rubber", 0.08, 0.08, 0.08, 0.95);
             b.box("Rubber", {0.25, 0.002, 0.21}, {0, 0.001, 0});
             b.box("MaterialLogo", {0.25, 0.002, 0.21}, {0, 0.003, 0});
             b.logo("Center", "MaterialLogo", {0, 0.004, 0}, kUp, 0.2);
         }},
        {"ShowroomNotebookModel",
         [](ModelBuilder& b) {
             b.material("MaterialLogo", 0.15, 0.42, 0.3, 0.6);
             b.material("MaterialLogoBack", 0.15, 0.42, 0.3, 0.6);
             b.material("Pages", 0.97, 0.96, 0.9, 0.9);
             b.material("Elastic", 0.1, 0.1, 0.1, 0.7);
             b.box("MaterialLogoBack", {0.15, 0.003, 0.21}, {0, 0.0015, 0});
             b.box("Pages", {0.145, 0.016, 0.205}, {0.002, 0.011, 0});
             b.box("MaterialLogo", {0.15, 0.003, 0.21}, {0, 0.0205, 0});
             b.box("MaterialLogoBack", {0.004, 0.022, 0.21}, {-0.075, 0.011, 0});
             b.box("Elastic", {0.006, 0.0235, 0.212}, {0.06, 0.0112, 0});
             // The shift to -0.006 puts the logo's right edge at 0.044, short of the elastic,
             // which begins at 0.057. The height 0.022 is the cover's top, 0.0205 + 0.0015.
             b.logo("Center", "MaterialLogo", {-0.006, 0.022, 0}, kUp, 0.1);
         }},
        {"ShowroomKeychainModel",
         [](ModelBuilder& b) {
             b.material("leather", 0.45, 0.26, 0.13, 0.8);
             b.material("Metal", 0.78, 0.78, 0.8, 0.2, 1.0);
             b.box("leather", {0.06, 0.004, 0.032}, {0, 0.002, 0});
             // The ring lies flat, and its centre line reaches x = -0.043 + 0.013 = -0.03, the
             // edge of the leather.
             b.ring("Metal", 0.013, 0.0015, {-0.043, 0.002, 0});
             b.logo("Center", "leather", {0.002, 0.004, 0}, kUp, 0.046);
         }},
        {"ShowroomFlashlightModel",
         [](ModelBuilder& b) {
             b.material("MaterialLogo", 0.12, 0.12, 0.14, 0.4, 0.5);
             b.material("Head", 0.7, 0.7, 0.72, 0.25, 1.0);
             b.material("Lens", 0.95, 0.95, 0.85, 0.05);
             auto axis = lyingAxis(b, 0.02);
             b.lathe("MaterialLogo", {{0, -0.08}, {0.014, -0.08}, {0.014, 0.05}, {0, 0.05}}, {}, axis);
             // This profile starts at the body's radius rather than on the axis, because the body
             // already closes that end.
             b.lathe("Head", {{0.014, 0.05}, {0.02, 0.07}, {0.02, 0.09}, {0, 0.09}}, {}, axis);
             b.cylinder("Lens", 0.017, 0.001, {0, 0.09, 0}, axis);
             // The axis lies at 0.02, the radius of the head, so the thinner body has its top at
             // 0.02 + 0.014 = 0.034.
             b.logo("Center", "MaterialLogo", {-0.015, 0.034, 0}, kUp, 0.05);
         }},
        {"ShowroomPowerbankModel",
         [](ModelBuilder& b) {
             b.material("powerbank_base", 0.2, 0.21, 0.23, 0.45, 0.3);
             b.material("Port", 0.05, 0.05, 0.05, 0.6);
             b.box("powerbank_base", {0.075, 0.015, 0.14}, {0, 0.0075, 0});
             b.box("Port", {0.012, 0.005, 0.002}, {0, 0.0075, 0.0705});
             b.logo("Center", "powerbank_base", {0, 0.015, 0}, kUp, 0.05);
         }},
        {"ShowroomScrewdriverModel",
         [](ModelBuilder& b) {
             b.material("PlastikRot", 0.8, 0.08, 0.06, 0.35);
             b.material("Steel", 0.75, 0.75, 0.78, 0.2, 1.0);
             auto axis = lyingAxis(b, 0.015);
             b.lathe("PlastikRot", {{0, -0.11}, {0.012, -0.11}, {0.015, -0.095}, {0.015, -0.02}, {0.008, 0}, {0, 0}}, {}, axis);
             b.cylinder("Steel", 0.0035, 0.1, {0, 0, 0}, axis);
             b.box("Steel", {0.0015, 0.01, 0.006}, {0.103, 0.015, 0});
             // The handle has its full thickness from x = -0.095 to -0.02, and the logo takes
             // -0.083 to -0.033 of that. Further out the top falls below 0.03.
             b.logo("Center", "PlastikRot", {-0.058, 0.03, 0}, kUp, 0.05);
         }},
        {"ShowroomMeterModel",
         [](ModelBuilder& b) {
             b.material("Wood", 0.95, 0.8, 0.2, 0.6);
             b.material("Logo", 0.95, 0.8, 0.2, 0.6);
             b.material("Joint", 0.7, 0.7, 0.72, 0.3, 1.0);
             // Five plain slats, 0.0032 thick, are stacked every 0.0034. The sixth has its own
             // material so that the logo lands on it alone; its top is at 0.0186 + 0.0016 =
             // 0.0202.
             for (int i = 0; i < 5; ++i)
                 b.box("Wood", {0.23, 0.0032, 0.017}, {0, 0.0016 + i * 0.0034, 0});
             b.box("Logo", {0.23, 0.0032, 0.017}, {0, 0.0016 + 5 * 0.0034, 0});
             for (double x : {-0.11, 0.11})
                 b.cylinder("Joint", 0.004, 0.021, {x, 0, 0});
             b.logo("Center", "Logo", {0, 0.0202, 0}, kUp, 0.09);
         }},
        {"ShowroomTShirtModel",
         [](ModelBuilder& b) {
             for (const char* name : {"Material", "MaterialWithoutFabric", "LogoFront", "LogoBack"})
                 b.material(name, 0.95, 0.95, 0.95, 0.9);
             b.box("Material", {0.5, 0.62, 0.08}, {0, 0.31, 0});
             for (double side : {-1.0, 1.0}) {
                 // The sign of the angle swings both sleeves outwards: on the +x side, straight
                 // down becomes about (0.56, -0.83). The sleeve's box is placed in the group's
                 // coordinates, so it turns about the shoulder.
                 auto sleeve = b.group("Sleeve", {side * 0.25, 0.56, 0}, {0, 0, side * 0.6});
                 b.box("MaterialWithoutFabric", {0.14, 0.26, 0.07}, {side * 0.03, -0.11, 0}, sleeve);
             }
             b.ring("MaterialWithoutFabric", 0.085, 0.012, {0, 0.62, 0});
             // The print panels are separate thin boxes set against the body's faces at z = 0.04
             // and -0.04, so front and back logos have a material each.
             b.box("LogoFront", {0.3, 0.3, 0.004}, {0, 0.38, 0.042});
             b.box("LogoBack", {0.34, 0.34, 0.004}, {0, 0.36, -0.042});
             b.logo("Front", "LogoFront", {0, 0.38, 0.044}, kFront, 0.28);
             // Facing -z makes u point to -x, so the picture reads the right way round from
             // behind.
             b.logo("Back", "LogoBack", {0, 0.36, -0.044}, kBack, 0.32);
         }},
        {"ShowroomHoodieModel",
         [](ModelBuilder& b) {
             b.material("FleeceMaterial", 0.25, 0.27, 0.3, 0.95);
             b.material("FleeceMaterialBack", 0.25, 0.27, 0.3, 0.95);
             b.material("RipMaterial", 0.18, 0.19, 0.21, 0.95);
             b.material("Cord", 0.92, 0.92, 0.92, 0.8);
             // Front and back are two boxes that meet at z = 0, which gives each logo a material
             // of its own.
             b.box("FleeceMaterial", {0.54, 0.6, 0.05}, {0, 0.36, 0.025});
             b.box("FleeceMaterialBack", {0.54, 0.6, 0.05}, {0, 0.36, -0.025});
             b.box("RipMaterial", {0.54, 0.06, 0.105}, {0, 0.03, 0});
             for (double side : {-1.0, 1.0}) {
                 auto sleeve = b.group("Sleeve", {side * 0.27, 0.62, 0}, {0, 0, side * 0.35});
                 b.box("FleeceMaterial", {0.15, 0.5, 0.1}, {side * 0.05, -0.25, 0}, sleeve);
                 b.box("RipMaterial", {0.13, 0.06, 0.09}, {side * 0.05, -0.53, 0}, sleeve);
             }
             std::vector<ProfilePoint> hood;
             for (int i = 0; i <= 10; ++i) {
                 const double t = pi / 2 * i / 10;
                 hood.push_back({0.15 * std::cos(t), 0.2 * std::sin(t)});
             }
             // The range from pi / 2 to 3 * pi / 2 is the half turned towards -z, so the hood
             // stays open at the front.
             b.lathe("FleeceMaterialBack", hood, {0, 0.64, -0.04}, nullptr, pi / 2, 3 * pi / 2);
             for (double x : {-0.05, 0.05})
                 b.box("Cord", {0.008, 0.14, 0.008}, {x, 0.58, 0.055});
             // The sleeves share this material. Their vertices come no nearer the middle than
             // about x = 0.2465, where u is about 1.73, or -0.73 on the other side, so they stay
             // out of the picture.
             b.logo("Front", "FleeceMaterial", {0, 0.34, 0.05}, kFront, 0.2);
             b.logo("Back", "FleeceMaterialBack", {0, 0.38, -0.05}, kBack, 0.24);
         }},
        {"ShowroomPaperBagModel",
         [](ModelBuilder& b) {
             b.material("Carta_Sporta", 0.72, 0.55, 0.36, 0.9);
             b.material("Rope", 0.9, 0.88, 0.82, 0.9);
             b.box("Carta_Sporta", {0.32, 0.4, 0.12}, {0, 0.2, 0});
             for (double z : {-0.045, 0.045}) {
                 // Once the group is turned, this half of the ring arches upwards with its ends at
                 // the bag's top edge, y = 0.4. The range from 0 to pi would bulge sideways, as on
                 // the mug.
                 auto handle = b.group("Handle", {0, 0.4, z}, {pi / 2, 0, 0});
                 b.ring("Rope", 0.06, 0.004, {}, handle, pi / 2, 3 * pi / 2);
             }
             b.logo("Center", "Carta_Sporta", {0, 0.2, 0.06}, kFront, 0.22);
         }},
        {"ShowroomUmbrellaModel",
         [](ModelBuilder& b) {
             b.material("FabricMaterial", 0.1, 0.3, 0.75, 0.8);
             b.material("Shaft", 0.15, 0.15, 0.16, 0.3, 0.8);
             b.material("Handle", 0.35, 0.2, 0.1, 0.6);
             const std::vector<ProfilePoint> canopy = {{0.52, 0.74}, {0.45, 0.82}, {0.33, 0.9}, {0.18, 0.945}, {0, 0.96}};
             b.lathe("FabricMaterial", canopy, {});
             // The same sheet with its points reversed faces inwards and gives the canopy an
             // underside. Its normals point away from the logo's direction, so the picture does
             // not land on it.
             b.lathe("FabricMaterial", std::vector<ProfilePoint>(canopy.rbegin(), canopy.rend()), {});
             b.cylinder("Shaft", 0.007, 0.93, {0, 0.06, 0});
             // With its centre 0.03 to the side and a radius of 0.03, the hook has one end at x =
             // 0 and y = 0.06, where the shaft begins.
             auto hook = b.group("Hook", {0.03, 0.06, 0}, {pi / 2, 0, 0});
             b.ring("Handle", 0.03, 0.01, {}, hook, -pi / 2, pi / 2);
             // The direction roughly follows the canopy's slope. Its y of 0.8 is under the 0.9
             // limit in the logo method, so up is +y there and the picture's top points towards
             // the umbrella's tip.
             b.logo("Fabric", "FabricMaterial", {0, 0.895, 0.31}, {0, 0.8, 0.6}, 0.24);
         }},
        {"ShowroomBackpackModel",
         [](ModelBuilder& b) {
             b.material("MaterialLogo", 0.16, 0.4, 0.62, 0.85);
             b.material("Pocket", 0.1, 0.1, 0.12, 0.85);
             b.material("Straps", 0.08, 0.08, 0.09, 0.8);
             b.box("MaterialLogo", {0.3, 0.4, 0.16}, {0, 0.2, 0});
             auto top = b.group("Top", {0, 0.4, 0}, {0, 0, pi / 2});
             b.lathe("MaterialLogo", {{0, -0.15}, {0.08, -0.15}, {0.08, 0.15}, {0, 0.15}}, {}, top, 0, pi);
             b.box("Pocket", {0.24, 0.12, 0.04}, {0, 0.08, 0.1});
             for (double x : {-0.08, 0.08})
                 b.box("Straps", {0.05, 0.38, 0.02}, {x, 0.24, -0.09});
             // The pocket's top is at 0.14, so the logo stays above it while the rectangle is less
             // than 0.28 high.
             b.logo("Front", "MaterialLogo", {0, 0.28, 0.08}, kFront, 0.16);
         }},
        {"ShowroomCarModel",
         [](ModelBuilder& b) {
             // One colour goes under four names: doors and bonnet need materials of their own to
             // carry logos, yet look like one body with the rest.
             for (const char* name : {"CarPaint", "BonnetMaterial", "DoorsLeftMaterial", "DoorsRightMaterial"})
                 b.material(name, 0.78, 0.08, 0.08, 0.3, 0.4);
             b.material("Lights", 1.0, 0.95, 0.8, 0.1);
             b.box("CarPaint", {4.3, 0.62, 1.76}, {0, 0.62, 0});
             b.box("CarPaint", {2.3, 0.55, 1.6}, {-0.35, 1.2, 0});
             // The body's top is at 0.62 + 0.31 = 0.93, so a sheet 0.02 thick centred at 0.94 lies
             // on it and its upper face at 0.95 takes the logo. The door panels sit on the sides
             // at 0.88 in the same way.
             b.box("BonnetMaterial", {1.15, 0.02, 1.6}, {1.55, 0.94, 0});
             b.box("DoorsLeftMaterial", {1.9, 0.55, 0.02}, {-0.2, 0.64, -0.89});
             b.box("DoorsRightMaterial", {1.9, 0.55, 0.02}, {-0.2, 0.64, 0.89});
             windows(b, -1.35, 0.65, 1.0, 1.42, 0.8, 0.8);
             for (double z : {-0.6, 0.6})
                 b.box("Lights", {0.02, 0.12, 0.3}, {2.15, 0.78, z});
             wheels(b, 1.35, -1.35, 0.8, 0.33, 0.24);
             // The first argument must be spelled as the catalogue row spells it; an identifier
             // the row does not have makes finish fail.
             b.logo("DoorsLeft", "DoorsLeftMaterial", {-0.2, 0.64, -0.9}, kLeftSide, 1.5);
             b.logo("DoorRight", "DoorsRightMaterial", {-0.2, 0.64, 0.9}, kRightSide, 1.5);
             // On an area facing up u runs along +x, so the picture's right points to the car's
             // nose.
             b.logo("Bonnet", "BonnetMaterial", {1.55, 0.95, 0}, kUp, 0.8);
         }},
        {"ShowroomPickupTruckModel",
         [](ModelBuilder& b) {
             for (const char* name : {"BonnetMaterial", "carpaint", "DoorsLeftMaterial", "DoorsRightMaterial"})
                 b.material(name, 0.92, 0.92, 0.9, 0.3, 0.3);
             b.material("Bed", 0.12, 0.12, 0.12, 0.8);
             b.box("carpaint", {5.3, 0.75, 1.9}, {0, 0.82, 0});
             b.box("carpaint", {1.8, 0.7, 1.8}, {0.55, 1.55, 0});
             b.box("Bed", {2.0, 0.02, 1.7}, {-1.55, 1.2, 0});
             // The walls stand on the body's top at 0.82 + 0.375 = 1.195, so with a height of 0.45
             // their centre comes to 1.42.
             for (double z : {-0.9, 0.9})
                 b.box("carpaint", {2.1, 0.45, 0.1}, {-1.55, 1.42, z});
             b.box("carpaint", {0.1, 0.45, 1.9}, {-2.6, 1.42, 0});
             b.box("BonnetMaterial", {1.2, 0.02, 1.75}, {2.0, 1.2, 0});
             b.box("DoorsLeftMaterial", {1.7, 0.6, 0.02}, {0.55, 0.9, -0.96});
             b.box("DoorsRightMaterial", {1.7, 0.6, 0.02}, {0.55, 0.9, 0.96});
             windows(b, -0.25, 1.35, 1.3, 1.82, 0.9, 1.45);
             wheels(b, 1.75, -1.75, 0.9, 0.42, 0.3);
             b.logo("DoorLeft", "DoorsLeftMaterial", {0.55, 0.9, -0.97}, kLeftSide, 1.3);
             b.logo("DoorRight", "DoorsRightMaterial", {0.55, 0.9, 0.97}, kRightSide, 1.3);
             b.logo("Bonnet", "BonnetMaterial", {2.0, 1.21, 0}, kUp, 0.9);
         }},
        {"ShowroomPickupTruck2Model",
         [](ModelBuilder& b) {
             for (const char* name : {"Carpaint", "CarpaintLeftDoors", "CarpaintRightDoors", "CarpaintBonnet"})
                 b.material(name, 0.1, 0.12, 0.16, 0.3, 0.5);
             b.material("Bed", 0.3, 0.3, 0.3, 0.8);
             b.box("Carpaint", {5.6, 0.8, 2.0}, {0, 0.9, 0});
             b.box("Carpaint", {2.4, 0.72, 1.9}, {0.3, 1.66, 0});
             b.box("Bed", {1.8, 0.02, 1.8}, {-1.85, 1.3, 0});
             for (double z : {-0.95, 0.95})
                 b.box("Carpaint", {1.9, 0.4, 0.1}, {-1.85, 1.5, z});
             b.box("CarpaintBonnet", {1.3, 0.02, 1.85}, {2.1, 1.31, 0});
             b.box("CarpaintLeftDoors", {2.2, 0.62, 0.02}, {0.3, 0.98, -1.01});
             b.box("CarpaintRightDoors", {2.2, 0.62, 0.02}, {0.3, 0.98, 1.01});
             windows(b, -0.8, 1.4, 1.4, 1.95, 0.95, 1.5);
             wheels(b, 1.9, -1.9, 0.95, 0.45, 0.32);
             b.logo("DoorLeft", "CarpaintLeftDoors", {0.3, 0.98, -1.02}, kLeftSide, 1.5);
             b.logo("DoorRight", "CarpaintRightDoors", {0.3, 0.98, 1.02}, kRightSide, 1.5);
             b.logo("Bonnet", "CarpaintBonnet", {2.1, 1.32, 0}, kUp, 1.0);
         }},
        {"ShowroomSprinterModel",
         [](ModelBuilder& b) {
             for (const char* name : {"Carrosserie_Main", "Carrosserie_Left_Door", "Carrosserie_Right_Door",
                                      "Carrosserie_Back_Door", "Carrosserie_Bonnet"})
                 b.material(name, 0.95, 0.95, 0.95, 0.3, 0.2);
             b.box("Carrosserie_Main", {4.6, 2.1, 2.0}, {-0.6, 1.4, 0});
             b.box("Carrosserie_Main", {1.2, 0.9, 1.9}, {2.3, 0.85, 0});
             b.box("Carrosserie_Bonnet", {0.9, 0.02, 1.8}, {2.4, 1.31, 0});
             b.box("Carrosserie_Left_Door", {1.0, 1.25, 0.02}, {1.2, 1.15, -1.01});
             b.box("Carrosserie_Right_Door", {1.0, 1.25, 0.02}, {1.2, 1.15, 1.01});
             b.box("Carrosserie_Back_Door", {0.02, 1.8, 1.8}, {-2.91, 1.35, 0});
             windows(b, 0.75, 1.65, 1.85, 2.3, 0.99, 1.66);
             wheels(b, 2.0, -2.0, 0.92, 0.38, 0.26);
             b.logo("Bonnet", "Carrosserie_Bonnet", {2.4, 1.32, 0}, kUp, 0.8);
             // Both sides use the location "Door" and so the same channel. That works because the
             // two panels have different materials, and neither area overwrites the other.
             b.logo("Door", "Carrosserie_Left_Door", {1.2, 1.15, -1.02}, kLeftSide, 0.9);
             b.logo("Door", "Carrosserie_Right_Door", {1.2, 1.15, 1.02}, kRightSide, 0.9);
             // The front box shares this material, but its side is at z = 0.95, 0.05 behind the
             // logo's centre, so the default depth of 0.03 leaves it out.
             b.logo("Carrosserie_Main", "Carrosserie_Main", {-1.2, 1.5, 1.0}, kRightSide, 2.6);
             // Facing -x gives u along +z, which is to the right for a viewer looking at the rear.
             b.logo("BackDoor", "Carrosserie_Back_Door", {-2.92, 1.4, 0}, {-1, 0, 0}, 1.2);
         }},
        {"ShowroomVanModel",
         [](ModelBuilder& b) {
             for (const char* name : {"Carpaint", "CarpaintLeft", "CarpaintRight"})
                 b.material(name, 0.95, 0.78, 0.1, 0.35, 0.3);
             b.box("Carpaint", {4.8, 1.75, 1.9}, {0, 1.25, 0});
             b.box("Carpaint", {0.8, 0.8, 1.85}, {2.7, 0.8, 0});
             b.box("CarpaintLeft", {3.0, 1.1, 0.02}, {-0.7, 1.2, -0.96});
             b.box("CarpaintRight", {3.0, 1.1, 0.02}, {-0.7, 1.2, 0.96});
             windows(b, 1.3, 2.3, 1.5, 2.0, 0.95, 2.4);
             wheels(b, 2.0, -1.7, 0.9, 0.36, 0.25);
             // The panel is 3.0 long and the logo 2.2 wide, so the panel's ends get u of about
             // -0.18 and 1.18, which leaves a painted margin.
             b.logo("CarpaintLeft", "CarpaintLeft", {-0.7, 1.2, -0.97}, kLeftSide, 2.2);
             b.logo("CarpaintRight", "CarpaintRight", {-0.7, 1.2, 0.97}, kRightSide, 2.2);
         }},
        {"ShowroomBusModel",
         [](ModelBuilder& b) {
             for (const char* name : {"BODI", "BODILeft", "BODIRight"})
                 b.material(name, 0.2, 0.45, 0.78, 0.35, 0.3);
             b.box("BODI", {11.5, 2.85, 2.5}, {0, 1.8, 0});
             // The sides are not mirror images: this panel is 0.75 high with a logo 4.0 wide, the
             // right one 1.0 high with a logo 4.8 wide. Each has to be adjusted by itself.
             b.box("BODILeft", {8.0, 0.75, 0.02}, {-0.8, 0.95, -1.26});
             b.box("BODIRight", {8.0, 1.0, 0.02}, {-0.8, 1.0, 1.26});
             windows(b, -5.2, 5.2, 2.0, 2.95, 1.25, 5.75);
             wheels(b, 3.8, -3.6, 1.1, 0.5, 0.32);
             b.logo("Left", "BODILeft", {-0.8, 0.95, -1.27}, kLeftSide, 4.0);
             b.logo("Right", "BODIRight", {-0.8, 1.0, 1.27}, kRightSide, 4.8);
         }},
        {"ShowroomCargoContainerModel",
         [](ModelBuilder& b) {
             for (const char* name : {"ColorMaterial", "ColorMaterialLogoLeft", "ColorMaterialLogoRight"})
                 b.material(name, 0.1, 0.35, 0.55, 0.6, 0.3);
             b.material("Steel", 0.35, 0.35, 0.37, 0.4, 0.9);
             b.box("ColorMaterial", {6.06, 2.59, 2.4}, {0, 1.295, 0});
             b.box("ColorMaterialLogoLeft", {5.9, 2.4, 0.02}, {0, 1.3, -1.21});
             b.box("ColorMaterialLogoRight", {5.9, 2.4, 0.02}, {0, 1.3, 1.21});
             // Twelve ribs cross the roof from x = -2.8 to -2.8 + 11 * 0.51 = 2.81. Their lower
             // edge at 2.585 is just below the roof at 2.59, so they join it.
             for (int i = 0; i < 12; ++i)
                 b.box("ColorMaterial", {0.08, 0.03, 2.4}, {-2.8 + i * 0.51, 2.6, 0});
             for (double z : {-0.4, 0.4})
                 b.box("Steel", {0.03, 2.4, 0.05}, {-3.045, 1.3, z});
             b.logo("ColorMaterialLogoLeft", "ColorMaterialLogoLeft", {0, 1.3, -1.22}, kLeftSide, 4.6);
             b.logo("ColorMaterialLogoRight", "ColorMaterialLogoRight", {0, 1.3, 1.22}, kRightSide, 4.6);
         }},
        {"ShowroomCompanySignModel",
         [](ModelBuilder& b) {
             b.material("Material", 0.96, 0.96, 0.96, 0.4);
             b.material("Frame", 0.2, 0.2, 0.22, 0.4, 0.8);
             // The frame reaches 0.05 beyond the panel on its four sides, and its front at z =
             // -0.01 meets the panel's back, so it shows as a border.
             b.box("Frame", {3.1, 1.0, 0.1}, {0, 0.5, -0.06});
             b.box("Material", {3.0, 0.9, 0.04}, {0, 0.5, 0.01});
             b.logo("Center", "Material", {0, 0.5, 0.03}, kFront, 2.8);
         }},
        {"ShowroomExhibitionStandBigLogoModel",
         [](ModelBuilder& b) {
             b.material("Material", 0.97, 0.97, 0.97, 0.4);
             b.material("Frame", 0.7, 0.7, 0.72, 0.3, 0.9);
             b.box("Frame", {2.1, 0.7, 0.06}, {0, 0.35, -0.04});
             b.box("Material", {2.0, 0.6, 0.03}, {0, 0.35, 0.0});
             b.logo("Center", "Material", {0, 0.35, 0.015}, kFront, 1.9);
         }},
        {"ShowroomExhibitionStandWallLogoModel",
         [](ModelBuilder& b) {
             b.material("Material", 0.97, 0.97, 0.97, 0.5);
             b.box("Material", {2.5, 1.35, 0.03}, {0, 0.675, 0});
             b.logo("Center", "Material", {0, 0.675, 0.015}, kFront, 2.45);
         }},
        {"ShowroomFrameModel",
         [](ModelBuilder& b) {
             b.material("Material", 0.97, 0.97, 0.95, 0.6);
             b.box("Material", {1.2, 0.6, 0.035}, {0, 0.3, 0});
             // The logo is as wide as the panel, so the side edges get u = 0 and u = 1 and no
             // margin is left there.
             b.logo("Center", "Material", {0, 0.3, 0.0175}, kFront, 1.2);
         }},
        {"ShowroomFrameWithBorderModel",
         [](ModelBuilder& b) {
             b.material("Material", 0.97, 0.97, 0.95, 0.6);
             b.material("MaterialBorder", 0.12, 0.1, 0.08, 0.5);
             b.box("Material", {1.2, 0.6, 0.02}, {0, 0.4, 0});
             // The horizontal bars are 1.44 long and take in the corners; the uprights fill the
             // height from 0.1 to 0.7 between them.
             b.box("MaterialBorder", {1.44, 0.1, 0.05}, {0, 0.05, 0});
             b.box("MaterialBorder", {1.44, 0.1, 0.05}, {0, 0.75, 0});
             b.box("MaterialBorder", {0.1, 0.6, 0.05}, {-0.67, 0.4, 0});
             b.box("MaterialBorder", {0.1, 0.6, 0.05}, {0.67, 0.4, 0});
             b.logo("Center", "Material", {0, 0.4, 0.01}, kFront, 1.2);
         }},
    };
    return table;
}

} // namespace

platform::Result<std::vector<std::string>> writeModels(const PackFolders& folders)
{
    std::vector<std::string> written;
    // The catalogue drives the loop, not the table: a recipe without a row is not run, while a row
    // without a recipe ends the call with an error. Models saved before a failure stay on disk.
    for (const auto& row : MNShowroomModelCatalogue::rows()) {
        const auto found = builders().find(row.identifier);
        if (found == builders().end())
            return platform::Error{"MondrelShowroomPack", 2, std::string("no model is made for ") + row.identifier, {}};
        ModelBuilder builder(row);
        found->second(builder);
        // This must come before the save, since it fills in the texture coordinates and checks the
        // logos and materials.
        if (auto finished = builder.finish(); !finished)
            return finished.error();
        if (auto saved = writeGltf(folders.models, row.fileName, *builder.root()); !saved)
            return saved.error();
        written.push_back(row.fileName);
    }
    return written;
}

} // namespace showroompack
