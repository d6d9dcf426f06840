/*
 * Declares one lighting class per scene through a macro, each a direct subclass of
 * MNShowroomCatalogueLighting that adds nothing but a default constructor. The constructors are
 * only declared here, so what sets one lighting apart from another is what its constructor
 * definition does.
 */
#pragma once

// The one lighting of each of the thirteen pack scenes ("DefaultLighting"), named after its scene.

#include "core/showroom/lightings/MNShowroomCatalogueLighting.h"

// Each use needs exactly one matching constructor definition in a source file, or linking fails
// once something creates the class. The macro is undefined after the last use, so its name doesn't
// leak into including files.
#define MN_SHOWROOM_DEFAULT_LIGHTING(ClassName)                                                                    \
    class ClassName : public MNShowroomCatalogueLighting {                                                          \
    public:                                                                                                         \
        ClassName();                                                                                                \
    };

MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomLivingRoomDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomDiningRoomDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomDiningRoom2DefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomGarageDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomArtGalleryDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomFloorDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomPodiumOnPlaneDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomPlaneDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomStageDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomStudioDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomStudioWithPodiumDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomBuildingDefaultLighting)
MN_SHOWROOM_DEFAULT_LIGHTING(MNShowroomExhibitionStandDefaultLighting)

#undef MN_SHOWROOM_DEFAULT_LIGHTING
