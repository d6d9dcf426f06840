#include "tests/core/showroom_catalogue/CatalogueTestSupport.h"

#include "core/showroom/MNShowroomController.h"
#include "scripts/showroom_pack/ShowroomPackScenes.h"

#include <gtest/gtest.h>

#include <numbers>

namespace cataloguetest {

SceneFilesRestorer::~SceneFilesRestorer()
{
    EXPECT_TRUE(showroompack::writeScenes({{}, MNShowroomController::showroomScenesURL(), MNShowroomController::showroomModelsURL(),
                                           MNShowroomController::showroomTexturesURL(),
                                           MNShowroomController::showroomEnvironmentMapsURL()})
                    .ok());
}

ViewState viewState(const MNShowroomCameraPointOfView& pointOfView)
{
    constexpr double degrees = 180.0 / std::numbers::pi;
    const auto& orbit = pointOfView.orbit();
    return {orbit.azimuth * degrees, orbit.elevation * degrees, orbit.distance, orbit.fieldOfView, orbit.target};
}

} // namespace cataloguetest
