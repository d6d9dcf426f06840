#pragma once

// The thirteen scenes of the resource pack, registered with the scene registry when the library
// loads. The art gallery's class ends in "Model"; it is a scene all the same.

#include "core/showroom/scenes/MNShowroomCatalogueScene.h"

#define MN_SHOWROOM_SCENE(ClassName)                                                                               \
    class ClassName : public MNShowroomCatalogueScene {                                                             \
    public:                                                                                                         \
        ClassName();                                                                                                \
    };

MN_SHOWROOM_SCENE(MNShowroomLivingRoomScene)
MN_SHOWROOM_SCENE(MNShowroomDiningRoomScene)
MN_SHOWROOM_SCENE(MNShowroomDiningRoom2Scene)
MN_SHOWROOM_SCENE(MNShowroomGarageScene)
MN_SHOWROOM_SCENE(MNShowroomArtGalleryModel)
MN_SHOWROOM_SCENE(MNShowroomFloorScene)
MN_SHOWROOM_SCENE(MNShowroomPodiumOnPlaneScene)
MN_SHOWROOM_SCENE(MNShowroomPlaneScene)
MN_SHOWROOM_SCENE(MNShowroomStageScene)
MN_SHOWROOM_SCENE(MNShowroomStudioScene)
MN_SHOWROOM_SCENE(MNShowroomStudioWithPodiumScene)
MN_SHOWROOM_SCENE(MNShowroomBuildingScene)
MN_SHOWROOM_SCENE(MNShowroomExhibitionStandScene)

#undef MN_SHOWROOM_SCENE

// The descriptions behind the classes, by scene identifier (the pack's authoring program writes
// the scene files after them); none for another identifier.
const MNShowroomSceneDescription* MNShowroomSceneDescriptionForIdentifier(const std::string& identifier);
