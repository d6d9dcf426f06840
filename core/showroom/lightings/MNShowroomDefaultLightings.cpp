/*
 * Holds the fixed tables of lights, environment, fog and node changes for the ready-made
 * lightings, and binds each lighting class to its table. The constructors at the end hand a table
 * to MNShowroomCatalogueLighting, which keeps a reference and reads it when lights are set up,
 * applied or removed. The tables live as long as the program, so those references stay valid, and
 * lightings of one class share one table. Light rows are positional: name, type, intensity, outer
 * angle, shadows, position, Euler angles.
 */
#include "core/showroom/lightings/MNShowroomDefaultLightings.h"

#include <numbers>

using platform::scene3d::LightType;
using Shadows = MNShowroomLightDescription::Shadows;
using Light = MNShowroomLightDescription;
using Lighting = MNShowroomLightingDescription;

namespace {

constexpr double pi = std::numbers::pi;
// Must stay above the tables that copy it: the constants of one file are initialised from top to
// bottom.
const platform::Color black = platform::Color::black();

// In a row, double braces fill an optional vector and empty braces leave it unset. The sun needs
// no position, because a directional light shines the same way from everywhere. Angles are in
// radians, so -1.57 is about -90 degrees, while the cone's 100 is in degrees.
const Lighting livingRoom{
    .lights = {{"KitchenTableLight", LightType::Spot, 10, 100, Shadows::Fine, {{-3.68, 1.78, 0.38}}, {{-1.57, 0, 0}}},
               {"SunLight", LightType::Directional, 2000, {}, Shadows::Fine, {}, {{-1.73, 0, -1.12}}}},
    .environmentMap = "metro_noord_1k.hdr",
    .environmentIntensity = 0.9,
    // The curtains stay without shadows even when the lighting goes: they never had a use for them.
    .shadowlessNodes = {"Curtains1", "Curtains2", "Curtains3"},
};

// No node names are listed, so applying this lighting changes no node's shadows.
const Lighting diningRoom{
    .lights = {{"Sun", LightType::Directional, 2000, {}, Shadows::Default, {{0, 0, 0}}, {{-2.71, 0.49, -1.13}}},
               {"SpotMain", LightType::Spot, 40, 60, Shadows::Default, {{-0.38, 2.67, 2.78}}, {{0.5, -0.46, -1.77}}}},
    .environmentMap = "bambanani_sunset_1k.hdr",
    .environmentIntensity = 0.4,
};

// The three weak spots form an even row at height 1.6704, about 0.397 apart in z (-0.30613,
// 0.090949, 0.48815). Only the strong main spot gets the fine shadow settings.
const Lighting diningRoom2{
    .lights = {{"SpotMain", LightType::Spot, 80, 60, Shadows::Fine, {{-8, 2.6, 0}}, {{-0.25, -1.57, 0}}},
               {"Spot1", LightType::Spot, 3, 55, Shadows::Default, {{-1.4502, 1.6704, -0.30613}}, {{-1.57, 0, 0}}},
               {"Spot2", LightType::Spot, 3, 55, Shadows::Default, {{-1.4213, 1.6704, 0.090949}}, {{-1.57, 0, 0}}},
               {"Spot3", LightType::Spot, 3, 55, Shadows::Default, {{-1.3925, 1.6704, 0.48815}}, {{-1.57, 0, 0}}}},
    .environmentMap = "bambanani_sunset_1k.hdr",
    .environmentIntensity = 0.4,
};

// A node that casts no shadow does not block the sun for what lies behind it. Both nodes cast
// shadows again on removal, even if one of them cast none before.
const Lighting garage{
    .lights = {{"Sun", LightType::Directional, 1000, {}, Shadows::Default, {{0, 0, 0}}, {{-1.49, 0.08, -0.8}}}},
    .environmentMap = "metro_noord_1k.hdr",
    .environmentIntensity = 0.4,
    .backgroundColor = black,
    .shadowlessNodes = {"CeilingLights", "Room"},
    .restoresShadows = true,
};

// Lit by its environment alone.
const Lighting artGallery{
    .environmentMap = "metro_noord_1k.hdr",
    .environmentIntensity = 0.7,
};

// The sun is turned by exactly a quarter circle about x, and its zero position has no effect on a
// directional light.
const Lighting floorLighting{
    .lights = {{"Sun", LightType::Directional, 800, {}, Shadows::Fine, {{0, 0, 0}}, {{-pi / 2, 0, 0}}}},
    .environmentMap = "leisure-boardwalk-at-night.hdr",
    .environmentIntensity = 1,
    .shadowlessNodes = {"CeilingLightsNode", "CeilingNode"},
    .restoresShadows = true,
};

// Ambient light has neither place nor direction, so both stay unset. The spots give no outer angle
// and keep the layer's default. Fog and background share one colour, so distant surfaces fade into
// the background instead of ending at a visible edge.
const Lighting podiumOnPlane{
    .lights = {{"Ambient", LightType::Ambient, 20, {}, Shadows::None, {}, {}},
               {"SpotFront", LightType::Spot, 20, {}, Shadows::Fine, {{0, 2.472, 2.344}}, {{-0.32, 0, 0}}},
               {"SpotBack", LightType::Spot, 20, {}, Shadows::Fine, {{0, 2.66, -1.65}}, {{-2.5, 0, 0}}}},
    .environmentMap = "canary_wharf_1k.hdr",
    .environmentIntensity = 0.3,
    .backgroundColor = black,
    .fogColor = black,
    .fogStart = 6,
    .fogEnd = 12,
    .fogExponent = 2,
};

// The four spots stand at the corners of a square, x and z at 5 or -5, all at height 5.5. The
// front pair mirrors its yaw, 45 and -45 degrees. The back pair is written differently, pitch -135
// with yaw -45 and pitch -45 with yaw 225, so flipping one sign does not turn one back spot into
// the other.
const Lighting planeLighting{
    .lights = {{"Ambient", LightType::Ambient, 20, {}, Shadows::None, {}, {}},
               {"SpotFrontLeft", LightType::Spot, 200, {}, Shadows::Fine, {{5, 5.5, 5}}, {{-pi / 4, pi / 4, 0}}},
               {"SpotFrontRight", LightType::Spot, 200, {}, Shadows::Fine, {{-5, 5.5, 5}}, {{-pi / 4, -pi / 4, 0}}},
               {"SpotBackLeft", LightType::Spot, 200, {}, Shadows::Fine, {{5, 5.5, -5}}, {{-3 * pi / 4, -pi / 4, 0}}},
               {"SpotBackRight", LightType::Spot, 200, {}, Shadows::Fine, {{-5, 5.5, -5}}, {{-pi / 4, 5 * pi / 4, 0}}}},
    .environmentMap = "bambanani_sunset_1k.hdr",
    .environmentIntensity = 0.3,
    .backgroundColor = black,
    .fogColor = black,
    .fogStart = 6,
    .fogEnd = 12,
    .fogExponent = 2,
};

// The black background is written straight to the scene on applying and emptied on removal; no
// background colour is set on the lighting itself.
const Lighting stage{
    .lights = {{"Sun", LightType::Directional, 1600, {}, Shadows::Default, {{0, 0, 0}}, {{-1.03, 0, 0}}}},
    .environmentMap = "metro_noord_1k.hdr",
    .environmentIntensity = 0.2,
    .shadowlessNodes = {"CeilingLightsNode", "CeilingNode"},
    .restoresShadows = true,
    .blackBackgroundWhileApplied = true,
};

// The studio and the studio with podium share their lights; the podium's side spots keep the
// default shadows.
std::vector<Light> studioLights(Shadows sideShadows)
{
    // Spot0 has fine shadows in both studios; the argument reaches only Spot1 and Spot2, which
    // stand at mirrored depths, z 0.45 and -0.45. Changing a number here changes both lightings.
    return {{"Spot0", LightType::Spot, 100, 120, Shadows::Fine, {{3, 5, 0}}, {{-1.56, 0.03, -1.31}}},
            {"Spot1", LightType::Spot, 100, {}, sideShadows, {{6.16, 3.01, 0.45}}, {{3.14, 0.84, 3.14}}},
            {"Spot2", LightType::Spot, 100, {}, sideShadows, {{6.16, 3.01, -0.45}}, {{0, 0.91, 0}}}};
}

const Lighting studio{
    .lights = studioLights(Shadows::Fine),
    .environmentMap = "bambanani_sunset_1k.hdr",
    .environmentIntensity = 0.6,
};

// Differs from the plain studio only in the shadow settings of the two side spots.
const Lighting studioWithPodium{
    .lights = studioLights(Shadows::Default),
    .environmentMap = "bambanani_sunset_1k.hdr",
    .environmentIntensity = 0.6,
};

// Fog runs from 60 to 80 here, against 6 to 12 for the podium and the plane: the inner light alone
// stands more than 14 units from the origin, where the shorter range would already have ended.
const Lighting building{
    .lights = {{"Ambient", LightType::Ambient, 20, {}, Shadows::None, {}, {}},
               {"Sun", LightType::Directional, 2000, {}, Shadows::Fine, {{0, 0, 0}}, {{-1.77, 0, 0.41}}},
               {"InnerLight", LightType::Spot, 100, {}, Shadows::Fine, {{14.25, 6.05, 5.58}}, {{-0.64, 0.5, 0.02}}}},
    .environmentMap = "bambanani_sunset_1k.hdr",
    .environmentIntensity = 1,
    .backgroundColor = platform::Color::rgb(0, 0, 0, 1),
    .fogColor = platform::Color::rgb(0, 0, 0, 1),
    .fogStart = 60,
    .fogEnd = 80,
    .fogExponent = 2,
};

// The centre spot lights the stand with shadows; the six small spots above the front and the
// side only brighten it.
Light smallStandSpot(const char* name, platform::scene3d::Vec3 position)
{
    // Only the name and the position vary. With Shadows::None the light casts no shadow, so six
    // more spots add no shadow maps.
    return {name, LightType::Spot, 4, 140, Shadows::None, position, {{-1.57, 0, 0}}};
}

// Both rows of small spots hang at height 4.2687 with a step of about 0.642, the front row along x
// (0.12152, 0.76371, 1.4059) and the side row along z. Black is set twice: as the lighting's own
// background colour, and directly on the scene while the lighting is applied.
const Lighting exhibitionStand{
    .lights = {{"CenterSpot", LightType::Spot, 100, 145, Shadows::Fine, {{-0.25, 3.73, 0.02}}, {{-1.57, 0, 0}}},
               smallStandSpot("SpotFront1", {0.12152, 4.2687, 3.5321}),
               smallStandSpot("SpotFront2", {0.76371, 4.2687, 3.5321}),
               smallStandSpot("SpotFront3", {1.4059, 4.2687, 3.5321}),
               smallStandSpot("SpotSide1", {3.2034, 4.2687, 1.5376}),
               smallStandSpot("SpotSide2", {3.2034, 4.2687, 0.89538}),
               smallStandSpot("SpotSide3", {3.2034, 4.2687, 0.25318})},
    .environmentMap = "dikhololo_night_1k.hdr",
    .environmentIntensity = 1,
    .backgroundColor = black,
    .fogColor = black,
    .fogStart = 25,
    .fogEnd = 35,
    .fogExponent = 2,
    .shadowlessNodes = {"CeilingLightsNode", "CeilingNode"},
    .restoresShadows = true,
    .blackBackgroundWhileApplied = true,
};

} // namespace

// The base keeps a reference, so each constructor must pass a named table from above; a temporary
// description would be gone once the constructor returned.
MNShowroomLivingRoomDefaultLighting::MNShowroomLivingRoomDefaultLighting() : MNShowroomCatalogueLighting(livingRoom) {}
MNShowroomDiningRoomDefaultLighting::MNShowroomDiningRoomDefaultLighting() : MNShowroomCatalogueLighting(diningRoom) {}
MNShowroomDiningRoom2DefaultLighting::MNShowroomDiningRoom2DefaultLighting() : MNShowroomCatalogueLighting(diningRoom2) {}
MNShowroomGarageDefaultLighting::MNShowroomGarageDefaultLighting() : MNShowroomCatalogueLighting(garage) {}
MNShowroomArtGalleryDefaultLighting::MNShowroomArtGalleryDefaultLighting() : MNShowroomCatalogueLighting(artGallery) {}
MNShowroomFloorDefaultLighting::MNShowroomFloorDefaultLighting() : MNShowroomCatalogueLighting(floorLighting) {}
MNShowroomPodiumOnPlaneDefaultLighting::MNShowroomPodiumOnPlaneDefaultLighting() : MNShowroomCatalogueLighting(podiumOnPlane) {}
MNShowroomPlaneDefaultLighting::MNShowroomPlaneDefaultLighting() : MNShowroomCatalogueLighting(planeLighting) {}
MNShowroomStageDefaultLighting::MNShowroomStageDefaultLighting() : MNShowroomCatalogueLighting(stage) {}
MNShowroomStudioDefaultLighting::MNShowroomStudioDefaultLighting() : MNShowroomCatalogueLighting(studio) {}
MNShowroomStudioWithPodiumDefaultLighting::MNShowroomStudioWithPodiumDefaultLighting()
    : MNShowroomCatalogueLighting(studioWithPodium)
{
}
MNShowroomBuildingDefaultLighting::MNShowroomBuildingDefaultLighting() : MNShowroomCatalogueLighting(building) {}
MNShowroomExhibitionStandDefaultLighting::MNShowroomExhibitionStandDefaultLighting()
    : MNShowroomCatalogueLighting(exhibitionStand)
{
}
