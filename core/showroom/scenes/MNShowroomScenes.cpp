/*
 * Holds the ready-made scenes as constant descriptions and enters them in the scene registry while
 * the program's globals are initialised. Small helpers turn compact table rows into point-of-view
 * descriptions, and the entry list ties each description to its class name and a factory. When the
 * registry's factory makes a scene, the scene's constructor hands its description by reference to
 * the catalogue base, which builds the locations, cameras and lighting from it. The descriptions
 * are therefore shared by all scene objects of a class and have to outlive them, which their
 * static storage ensures.
 */
#include "core/showroom/scenes/MNShowroomScenes.h"

#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "core/showroom/lightings/MNShowroomDefaultLightings.h"

#include <map>

using Location = MNShowroomModelLocationDescription;
using PointOfView = MNShowroomPointOfViewDescription;
using Effect = PointOfView::Effect;
using Sizes = MNShowroomModelRegistry::Sizes;

namespace {

// Size groups are bits, so they can be joined with "or". A mask must not be 0, since 0 makes the
// scene read the row's explicit model list instead.
constexpr int smallAndMedium = Sizes::kSmall | Sizes::kMedium;
constexpr int large = Sizes::kLarge;
constexpr int small = Sizes::kSmall;
// The two flags are "supported" and "starts switched on". So "off" still supports the effect but
// starts without it, while "none" does not support it at all.
constexpr Effect on{true, true};
constexpr Effect off{true, false};
constexpr Effect none{false, false};

// A point of view around a location's model, or around a fixed point.
struct Around {
    // An empty name is what marks a fixed point; configurePointOfView reads the point only in that
    // case.
    std::string modelLocation;
    platform::scene3d::Vec3 point;
};
// The zero point left here is never used as a centre, because the location's name is not empty.
Around model(const char* location)
{
    return {location, {}};
}
// With point(0, 1.7, 0) the camera orbits a spot 1.7 units up the vertical axis, whichever model
// stands in the scene.
Around point(double x, double y, double z)
{
    return {{}, {x, y, z}};
}

// The effects: depth of field, bloom, vignette, ambient occlusion and reflections (a point of
// view without the switch has none), then the values the scene sets.
struct Effects {
    Effect depthOfField, bloom, vignette, ambientOcclusion, reflections;
    std::optional<double> bloomIntensity, bloomRadius, bloomThreshold, fStop, vignettePower;
    // Writes all three values, so an argument left out clears what an earlier call set. Passing {}
    // skips a value: bloomValues({}, {}, 0.4) sets the threshold alone and leaves intensity and
    // radius to the point of view. The result refers to the object it was called on, so a chain
    // that starts from effects() must be used up within the same expression, as the tables do by
    // passing it straight to view().
    Effects& bloomValues(std::optional<double> intensity, std::optional<double> radius = {},
                         std::optional<double> threshold = {})
    {
        bloomIntensity = intensity;
        bloomRadius = radius;
        bloomThreshold = threshold;
        return *this;
    }
    // Sets the depth-of-field value only; whether the effect is on is decided by its own switch.
    Effects& withFStop(double value)
    {
        fStop = value;
        return *this;
    }
    Effects& withVignettePower(double value)
    {
        vignettePower = value;
        return *this;
    }
};
// The five switches are positional and share one type, so swapped arguments would still compile.
// The five values start empty and are filled by the chained setters.
Effects effects(Effect depthOfField, Effect bloom, Effect vignette, Effect ambientOcclusion, Effect reflections)
{
    return {depthOfField, bloom, vignette, ambientOcclusion, reflections, {}, {}, {}, {}, {}};
}

// Copies everything into a row, so the temporary arguments may end with the call. The distances
// come in the order start, minimum, maximum: 3.5, 1.5, 3.6 starts at 3.5 and lets the camera move
// between 1.5 and 3.6. Rotations and limits are in degrees, and the starting rotation should lie
// inside the limits, to which the live values are clamped.
PointOfView view(const char* identifier, const Around& around, double distance, std::optional<double> minimum,
                 double maximum, std::pair<double, double> rotation, std::optional<std::pair<double, double>> horizontal,
                 std::pair<double, double> vertical, double fieldOfView, const Effects& effects)
{
    PointOfView row;
    row.identifier = identifier;
    row.modelLocation = around.modelLocation;
    row.center = around.point;
    row.distance = distance;
    row.minimumDistance = minimum;
    row.maximumDistance = maximum;
    row.rotation = rotation;
    row.horizontalLimits = horizontal;
    row.verticalLimits = vertical;
    row.fieldOfView = fieldOfView;
    row.depthOfField = effects.depthOfField;
    // Values are copied even when their effect starts off, so they are already in place if it is
    // switched on later.
    row.fStop = effects.fStop;
    row.bloom = effects.bloom;
    row.bloomIntensity = effects.bloomIntensity;
    row.bloomRadius = effects.bloomRadius;
    row.bloomThreshold = effects.bloomThreshold;
    row.vignette = effects.vignette;
    row.vignettePower = effects.vignettePower;
    row.ambientOcclusion = effects.ambientOcclusion;
    row.reflections = effects.reflections;
    return row;
}

// In the tables this goes with model() centres; rows around a fixed point give a number, as they
// have no model to take a distance from.
constexpr std::nullopt_t modelsOwn = std::nullopt; // the minimum distance comes from the model
constexpr std::nullopt_t allRound = std::nullopt;  // no horizontal limits

// Returns a factory and makes no lighting yet. The scene calls it in setupLightings, so nothing is
// built while the globals are initialised and each scene object gets a lighting of its own.
template <class Lighting>
std::function<std::shared_ptr<MNShowroomSceneBaseLighting>()> lighting()
{
    return [] { return MNShowroomSceneBaseLighting::make<Lighting>("DefaultLighting"); };
}

// clang-format off
const MNShowroomSceneDescription livingRoom{
    "LivingRoom", "_MNShowroom_LivingRoom_Scene", "LivingRoom.gltf",
    {
        {"TableAnker1", "_MNShowroom_Scene_Model_Location_CoffeeTable", smallAndMedium, {}, "ShowroomDrinkingBottleModel", true, {}},
        {"TableAnker2", "_MNShowroom_Scene_Model_Location_Table", smallAndMedium, {}, "ShowroomNotebookModel", true, {}},
        {"TableAnker3", "_MNShowroom_Scene_Model_Location_KitchenTable", smallAndMedium, {}, "ShowroomMugModel", true, {}},
    },
    {
        view("CoffeeTableCloseup", model("TableAnker1"), 1.03, modelsOwn, 1.03, {-42, 11.49}, allRound, {10, 80}, 35,
             effects(on, off, on, on, none).bloomValues(0.3)),
        view("FullRoom", point(0, 1.1, 0), 1.7, 0, 1.7, {138, 12.6}, allRound, {5, 30}, 60,
             effects(off, off, off, on, none).bloomValues(0.2)),
        view("TableCloseup", model("TableAnker2"), 1.07, modelsOwn, 1.3, {38.05, 38.99}, allRound, {10, 80}, 35,
             effects(on, off, on, on, none).bloomValues(0.1)),
        view("KitchenTableCloseup", model("TableAnker3"), 1.35, modelsOwn, 1.35, {-37.56, 10.1}, allRound, {10, 80}, 35,
             effects(on, on, on, off, none).bloomValues(0.1)),
    },
    lighting<MNShowroomLivingRoomDefaultLighting>(),
};

// The last number of a location is its initial turn in radians, unlike the camera angles, which
// are in degrees: -0.76 is about -44 degrees and -2.54 about -146, both inside the limits of -pi
// to pi. The left close-up follows TableAnker2 and the right one TableAnker1, so the numbers do
// not run from left to right. The left one starts at -149, one degree from its limit of -150.
const MNShowroomSceneDescription diningRoom{
    "DiningRoom", "_MNShowroom_DiningRoom_Scene", "DiningRoom.gltf",
    {
        {"TableAnker1", "_MNShowroom_Scene_Model_Location_Table1", smallAndMedium, {}, "ShowroomMugModel", true, -0.76},
        {"TableAnker2", "_MNShowroom_Scene_Model_Location_Table2", smallAndMedium, {}, "ShowroomPlateModel", true, -2.54},
        {"CabinetAnker1", "_MNShowroom_Scene_Model_Location_Cabinet1", smallAndMedium, {}, "ShowroomDrinkingBottleModel", true, -1},
    },
    {
        view("FullRoom", point(0.31, 0.96, 0.39), 3.5, 1.5, 3.6, {-60, 13}, {{-150, -10}}, {5, 30}, 60,
             effects(off, off, off, off, none).bloomValues(0.2)),
        view("TableCloseupLeft", model("TableAnker2"), 0.97, modelsOwn, 2.3, {-149, 41}, {{-150, -1}}, {10, 80}, 35,
             effects(on, off, on, off, none).bloomValues(0.3)),
        view("TableCloseupRight", model("TableAnker1"), 0.57, modelsOwn, 2.3, {-71.1, 12.8}, {{-150, -10}}, {10, 80}, 35,
             effects(on, off, on, none, none).bloomValues(0.1)),
        view("CabinetCloseup", model("CabinetAnker1"), 1.07, modelsOwn, 2.3, {-37.56, 10.1}, {{-150, -10}}, {10, 80}, 35,
             effects(on, on, on, off, none).bloomValues(0.1)),
    },
    lighting<MNShowroomDiningRoomDefaultLighting>(),
};

// The double braces of the horizontal limits build the optional and the pair inside it. FullRoom
// may turn only from -120 to -60 degrees and starts at -114.
const MNShowroomSceneDescription diningRoom2{
    "DiningRoom2", "_MNShowroom_DiningRoom2_Scene", "DiningRoom2.gltf",
    {
        {"TableAnker", "_MNShowroom_Scene_Model_Location_Table", smallAndMedium, {}, "ShowroomNotebookModel", true, {}},
    },
    {
        view("FullRoom", point(-1.6, 1.27, -0.25), 2.5, 1.5, 3.5, {-114, 13}, {{-120, -60}}, {-4, 18}, 60,
             effects(off, off, off, on, none).bloomValues(0.2)),
        view("TableCloseup", model("TableAnker"), 1.03, modelsOwn, 2.3, {-63, 24}, {{-150, -10}}, {10, 80}, 35,
             effects(on, off, on, on, none).bloomValues(0.3)),
    },
    lighting<MNShowroomDiningRoom2DefaultLighting>(),
};

// Both views orbit a fixed point although the scene has a model location. Exchanging the vehicle
// therefore moves neither the centre nor the minimum distance of 2.
const MNShowroomSceneDescription garage{
    "Garage", "_MNShowroom_Garage_Scene", "Garage.gltf",
    {
        {"Anker1", "_MNShowroom_Scene_Model_Location_Center", large, {}, "ShowroomPickupTruck2Model", false, {}},
    },
    {
        view("RightSide", point(0, 1.7, 0), 5.77, 2, 6.5, {52, 0.4}, allRound, {-1.1, 38}, 70,
             effects(off, on, off, off, on).bloomValues(0.4, 25, 1)),
        view("LeftSide", point(0, 1.7, 0), 5.2, 2, 6.5, {-60, 13}, allRound, {-1.1, 38}, 70,
             effects(off, on, off, off, on).bloomValues(0.4, 25, 1)),
    },
    lighting<MNShowroomGarageDefaultLighting>(),
};

// The wall location has size mask 0 and so takes just the two frames it names. The Wall view
// orbits its own fixed point rather than that location, and it starts at its maximum distance of
// 10, so the user can only move closer. The bench views set just a bloom threshold and an f-stop.
const MNShowroomSceneDescription artGallery{
    "ArtGallery", "_MNShowroom_Art_Gallery_Scene", "ArtGallery.gltf",
    {
        {"BenchAnker1", "_MNShowroom_Scene_Model_Location_Bench1", smallAndMedium, {}, "ShowroomDrinkingBottleModel", false, {}},
        {"BenchAnker2", "_MNShowroom_Scene_Model_Location_Bench2", smallAndMedium, {}, "ShowroomBallModel", false, {}},
        {"BenchAnker3", "_MNShowroom_Scene_Model_Location_Bench3", smallAndMedium, {}, "ShowroomLaptopModel", false, {}},
        {"WallAnker1", "_MNShowroom_Scene_Model_Location_Wall", 0, {"ShowroomFrameModel", "ShowroomFrameWithBorderModel"}, "ShowroomFrameWithBorderModel", false, {}},
    },
    {
        view("Bench1", model("BenchAnker1"), 0.43, modelsOwn, 2.15, {28.43, 5.12}, allRound, {-1.3, 90}, 60,
             effects(on, on, off, none, none).bloomValues({}, {}, 0.4).withFStop(2.5)),
        view("Bench2", model("BenchAnker2"), 0.43, modelsOwn, 2.3, {29, 3}, allRound, {-1.3, 90}, 60,
             effects(on, on, off, none, none).bloomValues({}, {}, 0.4).withFStop(2.5)),
        view("Bench3", model("BenchAnker3"), 0.43, modelsOwn, 2.15, {29, 3}, allRound, {-1.3, 90}, 60,
             effects(on, on, off, none, none).bloomValues({}, {}, 0.4).withFStop(2.5)),
        view("Wall", point(-1, 2, -6), 10, 4, 10, {14, -5}, {{-26, 26}}, {-8, 20}, 60,
             effects(off, on, off, none, none).bloomValues(2.2, {}, 0.52)),
    },
    lighting<MNShowroomArtGalleryDefaultLighting>(),
};

// View names do not fix the sign of the angle: LeftSide starts at 62 degrees here, but at -60 in
// the garage.
const MNShowroomSceneDescription floorScene{
    "Floor", "_MNShowroom_Floor_Scene", "Floor.gltf",
    {
        {"Anker1", "_MNShowroom_Scene_Model_Location_Center", large, {}, "ShowroomSprinterModel", false, {}},
    },
    {
        view("LeftSide", point(0, 1.7, 0), 4.5, 2, 7, {62, 2}, allRound, {-12, 12}, 70,
             effects(off, on, on, none, on).bloomValues(0.4, 25, 0.3)),
        view("RightSide", point(0, 1.7, 0), 4.5, 2, 7, {-62, 2}, allRound, {-1.1, 12}, 70,
             effects(off, on, on, none, on).bloomValues(0.4, 25, 0.3)),
    },
    lighting<MNShowroomFloorDefaultLighting>(),
};

// Both views orbit the same podium model; their starting angles, -20 and 160, are 180 degrees
// apart, so they show opposite sides.
const MNShowroomSceneDescription podiumOnPlane{
    "PodiumOnPlane", "_MNShowroom_PodiumOnPlane_Scene", "PodiumOnPlane.gltf",
    {
        {"PodiumAnker1", "_MNShowroom_Scene_Model_Location_Podium", smallAndMedium, {}, "ShowroomTShirtModel", true, {}},
    },
    {
        view("Front", model("PodiumAnker1"), 1.2, modelsOwn, 2.2, {-20, 13}, allRound, {-1.1, 45}, 70,
             effects(off, off, off, off, none).bloomValues(0.1, 25, 0.47)),
        view("Back", model("PodiumAnker1"), 1.2, modelsOwn, 2.2, {160, 13}, allRound, {-1.1, 45}, 70,
             effects(off, off, off, off, none).bloomValues(0.1, 25, 0.47)),
    },
    lighting<MNShowroomPodiumOnPlaneDefaultLighting>(),
};

// The location turns as well, so the model's own rotation and the camera's orbit are separate
// settings here.
const MNShowroomSceneDescription plane{
    "Plane", "_MNShowroom_Plane_Scene", "Plane.gltf",
    {
        {"Anker1", "_MNShowroom_Scene_Model_Location_Center", large, {}, "ShowroomBusModel", true, {}},
    },
    {
        view("Front", model("Anker1"), 8.4, modelsOwn, 10, {-50.42, 6.39}, allRound, {-1.1, 38}, 70,
             effects(off, off, off, off, none).bloomValues(0.1, 25, 0.47)),
        view("Back", model("Anker1"), 6, modelsOwn, 10, {160, 13}, allRound, {-1.1, 38}, 70,
             effects(off, off, off, off, none).bloomValues(0.1, 25, 0.47)),
    },
    lighting<MNShowroomPlaneDefaultLighting>(),
};

// The views start at 60 and -60 degrees, mirrored about zero. They start at 19 degrees of height
// with a limit of 21, which leaves little room upwards.
const MNShowroomSceneDescription stage{
    "Stage", "_MNShowroom_Stage_Scene", "Stage.gltf",
    {
        {"Anker1", "_MNShowroom_Scene_Model_Location_Center", large, {}, "ShowroomVanModel", false, {}},
    },
    {
        view("RightSide", model("Anker1"), 8, modelsOwn, 10, {60, 19}, allRound, {-1.1, 21}, 50,
             effects(off, off, off, none, on).bloomValues(0.9, 25, 0.3)),
        view("LeftSide", model("Anker1"), 8, modelsOwn, 10, {-60, 19}, allRound, {-1.1, 21}, 50,
             effects(off, off, off, none, on).bloomValues(0.9, 25, 0.3)),
    },
    lighting<MNShowroomStageDefaultLighting>(),
};

// Start and maximum distance are both 4.15, so from the starting position the camera can only move
// closer.
const MNShowroomSceneDescription studio{
    "Studio", "_MNShowroom_Studio_Scene", "Studio.gltf",
    {
        {"Anker1", "_MNShowroom_Scene_Model_Location_Center", large, {}, "ShowroomCarModel", false, {}},
    },
    {
        view("LeftSide", model("Anker1"), 4.15, modelsOwn, 4.15, {60, 10}, allRound, {-1.1, 60}, 70,
             effects(off, off, off, none, on).bloomValues(0.9, 25, 0.3)),
        view("RightSide", model("Anker1"), 4.15, modelsOwn, 4.15, {125.4, 6.62}, allRound, {-1.1, 60}, 70,
             effects(off, off, off, none, on).bloomValues(0.9, 25, 0.3)),
    },
    lighting<MNShowroomStudioDefaultLighting>(),
};

// The views match those of the studio except that LeftSide supports ambient occlusion, switched
// off at first. The podium takes small and medium models instead of large ones.
const MNShowroomSceneDescription studioWithPodium{
    "StudioWithPodium", "_MNShowroom_StudioWithPodium_Scene", "StudioWithPodium.gltf",
    {
        {"Anker1", "_MNShowroom_Scene_Model_Location_Podium", smallAndMedium, {}, "ShowroomTShirtModel", false, {}},
    },
    {
        view("LeftSide", model("Anker1"), 4.15, modelsOwn, 4.15, {60, 10}, allRound, {-1.1, 60}, 70,
             effects(off, off, off, off, on).bloomValues(0.9, 25, 0.3)),
        view("RightSide", model("Anker1"), 4.15, modelsOwn, 4.15, {125.4, 6.62}, allRound, {-1.1, 60}, 70,
             effects(off, off, off, none, on).bloomValues(0.9, 25, 0.3)),
    },
    lighting<MNShowroomStudioWithPodiumDefaultLighting>(),
};

// Each of the five locations has one view that follows it. The two outside locations list a single
// model, so there is nothing to exchange it for.
const MNShowroomSceneDescription building{
    "Building", "_MNShowroom_Building_Scene", "Building.gltf",
    {
        {"AnkerOutside1", "_MNShowroom_Scene_Model_Location_Left", 0, {"ShowroomCompanySignModel"}, "ShowroomCompanySignModel", false, {}},
        {"AnkerOutside2", "_MNShowroom_Scene_Model_Location_Right", 0, {"ShowroomCompanySignModel"}, "ShowroomCompanySignModel", false, {}},
        {"AnkerTable", "_MNShowroom_Scene_Model_Location_Table", smallAndMedium, {}, "ShowroomTShirtModel", true, {}},
        {"AnkerFloor", "_MNShowroom_Scene_Model_Location_Center", large, {}, "ShowroomCarModel", true, {}},
        {"AnkerCounter", "_MNShowroom_Scene_Model_Location_Counter", smallAndMedium, {}, "ShowroomBaseballCapModel", true, {}},
    },
    {
        view("Front", model("AnkerOutside1"), 10, modelsOwn, 30, {13, 7}, allRound, {-1.1, 38}, 70,
             effects(off, off, on, on, none).bloomValues(0.1, 25, 0.47)),
        view("Side", model("AnkerOutside2"), 10, modelsOwn, 30, {65, 7}, allRound, {-1.1, 38}, 70,
             effects(off, off, on, on, none).bloomValues(0.1, 25, 0.47)),
        view("TableCloseupRight", model("AnkerTable"), 1, modelsOwn, 2, {30, 7}, allRound, {-1.1, 38}, 70,
             effects(off, off, on, on, none).bloomValues(0.1, 25, 0.47)),
        view("Inside", model("AnkerFloor"), 4.4, modelsOwn, 6, {-46, 20}, allRound, {-1.1, 38}, 70,
             effects(off, off, on, on, none).bloomValues(0.1, 25, 0.47)),
        view("Counter", model("AnkerCounter"), 1, modelsOwn, 2, {-45, 5}, allRound, {-1.1, 38}, 70,
             effects(off, off, on, on, none).bloomValues(0.1, 25, 0.47)),
    },
    lighting<MNShowroomBuildingDefaultLighting>(),
};

// Both side views share the horizontal limits of -20 to 115 degrees. LeftSide starts exactly at
// -20 and so can turn only towards larger angles, while RightSide starts at 60 with room both
// ways. The desk and the table take small models only.
const MNShowroomSceneDescription exhibitionStand{
    "ExhibitionStand", "_MNShowroom_ExhibitionStand_Scene", "ExhibitionStand.gltf",
    {
        {"BigLogoLeftAnker", "_MNShowroom_Scene_Model_Location_Left", 0, {"ShowroomExhibitionStandBigLogoModel"}, "ShowroomExhibitionStandBigLogoModel", false, {}},
        {"BigLogoRightAnker", "_MNShowroom_Scene_Model_Location_Right", 0, {"ShowroomExhibitionStandBigLogoModel"}, "ShowroomExhibitionStandBigLogoModel", false, {}},
        {"WallAnker", "_MNShowroom_Scene_Model_Location_Wall", 0, {"ShowroomExhibitionStandWallLogoModel"}, "ShowroomExhibitionStandWallLogoModel", false, {}},
        {"FrontDeskAnker", "_MNShowroom_Scene_Model_Location_FrontDesk", small, {}, "ShowroomLaptopModel", true, {}},
        {"TableAnker", "_MNShowroom_Scene_Model_Location_Table", small, {}, "ShowroomPaperCoffeeCupModel", false, {}},
    },
    {
        view("RightSide", point(0, 1.7, 0), 10, 2, 20, {60, 9.83}, {{-20, 115}}, {-1.1, 21}, 50,
             effects(off, off, off, none, on).bloomValues(0.9, 25, 0.3)),
        view("LeftSide", point(0, 1.7, 0), 10, 2, 20, {-20, 0.5}, {{-20, 115}}, {-1.1, 21}, 50,
             effects(off, off, off, none, on).bloomValues(0.9, 25, 0.3)),
        view("FrontDesk", model("FrontDeskAnker"), 1, modelsOwn, 2, {69.3, 32.89}, allRound, {-1.1, 50}, 70,
             effects(off, off, off, off, none).bloomValues(0.1, 25, 0.47)),
        view("TableCloseup", model("TableAnker"), 1, modelsOwn, 2, {69.3, 32.89}, allRound, {-1.1, 50}, 70,
             effects(off, off, on, off, none).bloomValues(0.1, 25, 0.47).withVignettePower(1)),
    },
    lighting<MNShowroomExhibitionStandDefaultLighting>(),
};

// clang-format on

struct Entry {
    const char* className;
    // Points at the shared constant instead of copying it, so the list and the scenes read the
    // same data.
    const MNShowroomSceneDescription* description;
    std::function<std::shared_ptr<MNShowroomBaseScene>()> make;
};

// The scene has to be owned by a shared pointer, because setupModelLocations calls
// shared_from_this; an object made on the stack would fail there.
template <class Scene>
std::function<std::shared_ptr<MNShowroomBaseScene>()> maker()
{
    return [] { return std::make_shared<Scene>(); };
}

// The list is built on the first call, which comes from the registration below. A new scene needs
// a description above, a row here and a constructor further down. The class name is text, so the
// compiler does not check it against the type given to maker().
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> list = {
        {"MNShowroomLivingRoomScene", &livingRoom, maker<MNShowroomLivingRoomScene>()},
        {"MNShowroomDiningRoomScene", &diningRoom, maker<MNShowroomDiningRoomScene>()},
        {"MNShowroomDiningRoom2Scene", &diningRoom2, maker<MNShowroomDiningRoom2Scene>()},
        {"MNShowroomGarageScene", &garage, maker<MNShowroomGarageScene>()},
        {"MNShowroomArtGalleryModel", &artGallery, maker<MNShowroomArtGalleryModel>()},
        {"MNShowroomFloorScene", &floorScene, maker<MNShowroomFloorScene>()},
        {"MNShowroomPodiumOnPlaneScene", &podiumOnPlane, maker<MNShowroomPodiumOnPlaneScene>()},
        {"MNShowroomPlaneScene", &plane, maker<MNShowroomPlaneScene>()},
        {"MNShowroomStageScene", &stage, maker<MNShowroomStageScene>()},
        {"MNShowroomStudioScene", &studio, maker<MNShowroomStudioScene>()},
        {"MNShowroomStudioWithPodiumScene", &studioWithPodium, maker<MNShowroomStudioWithPodiumScene>()},
        {"MNShowroomBuildingScene", &building, maker<MNShowroomBuildingScene>()},
        {"MNShowroomExhibitionStandScene", &exhibitionStand, maker<MNShowroomExhibitionStandScene>()},
    };
    return list;
}

// The pack's scenes are in the registry whenever the showroom is.
const bool registered = [] {
    // This runs during the initialisation of globals and reads the identifiers, so the
    // descriptions have to be defined above it: globals in one source file are initialised from
    // top to bottom.
    for (const auto& entry : entries())
        MNShowroomSceneRegistry::registerSceneClass({entry.className, entry.description->identifier,
                                                     entry.description->nameLocalizationKey, entry.make});
    return true;
}();

} // namespace

// The base keeps a reference, so a constructor must pass one of the constants above and not a
// temporary description.
MNShowroomLivingRoomScene::MNShowroomLivingRoomScene() : MNShowroomCatalogueScene(livingRoom) {}
MNShowroomDiningRoomScene::MNShowroomDiningRoomScene() : MNShowroomCatalogueScene(diningRoom) {}
MNShowroomDiningRoom2Scene::MNShowroomDiningRoom2Scene() : MNShowroomCatalogueScene(diningRoom2) {}
MNShowroomGarageScene::MNShowroomGarageScene() : MNShowroomCatalogueScene(garage) {}
MNShowroomArtGalleryModel::MNShowroomArtGalleryModel() : MNShowroomCatalogueScene(artGallery) {}
MNShowroomFloorScene::MNShowroomFloorScene() : MNShowroomCatalogueScene(floorScene) {}
MNShowroomPodiumOnPlaneScene::MNShowroomPodiumOnPlaneScene() : MNShowroomCatalogueScene(podiumOnPlane) {}
MNShowroomPlaneScene::MNShowroomPlaneScene() : MNShowroomCatalogueScene(plane) {}
MNShowroomStageScene::MNShowroomStageScene() : MNShowroomCatalogueScene(stage) {}
MNShowroomStudioScene::MNShowroomStudioScene() : MNShowroomCatalogueScene(studio) {}
MNShowroomStudioWithPodiumScene::MNShowroomStudioWithPodiumScene() : MNShowroomCatalogueScene(studioWithPodium) {}
MNShowroomBuildingScene::MNShowroomBuildingScene() : MNShowroomCatalogueScene(building) {}
MNShowroomExhibitionStandScene::MNShowroomExhibitionStandScene() : MNShowroomCatalogueScene(exhibitionStand) {}

// Gives the constant itself, which the caller must not delete, or null for an unknown identifier.
// The text has to match exactly, including case: "Garage" finds the garage, "garage" and the class
// name do not.
const MNShowroomSceneDescription* MNShowroomSceneDescriptionForIdentifier(const std::string& identifier)
{
    (void)registered;
    for (const auto& entry : entries())
        if (entry.description->identifier == identifier)
            return entry.description;
    return nullptr;
}
