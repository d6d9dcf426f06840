/*
 * Writes the pack's scene files again on the way out of a scope, and gathers the readings of a
 * point of view into one value.
 */
#include "tests/core/showroom_catalogue/CatalogueTestSupport.h"

#include "core/showroom/MNShowroomController.h"
#include "scripts/showroom_pack/ShowroomPackScenes.h"

#include <gtest/gtest.h>


namespace cataloguetest {

SceneFilesRestorer::~SceneFilesRestorer()
{
    // A destructor has no result to hand back, so a failed write is reported as a failure of the
    // running test.
    EXPECT_TRUE(showroompack::writeScenes({{}, MNShowroomController::showroomScenesURL(), MNShowroomController::showroomModelsURL(),
                                           MNShowroomController::showroomTexturesURL(),
                                           MNShowroomController::showroomEnvironmentMapsURL()})
                    .ok());
}

ViewState viewState(const MNShowroomCameraPointOfView& pointOfView)
{
    return {pointOfView.cameraRotationAroundCenter().x, pointOfView.cameraRotationAroundCenter().y,
            pointOfView.cameraDistanceToCenter(), pointOfView.fieldOfView(), pointOfView.centerLocationToRotateAround()};
}

} // namespace cataloguetest
