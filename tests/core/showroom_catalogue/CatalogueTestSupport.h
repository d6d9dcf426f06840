#pragma once

// What the catalogue's tests share beyond the showroom's test support: the pack's scene files
// written again after a test spoiled one, and what a point of view shows.

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "platform/scene3d/SceneMath.h"

namespace cataloguetest {

// Writes the scene files again when it goes, as a test that spoiled one leaves them for the next.
struct SceneFilesRestorer {
    ~SceneFilesRestorer();
};

// What a point of view shows: horizontal and vertical rotation in degrees, distance, field of
// view and the point it orbits.
struct ViewState {
    double horizontal = 0, vertical = 0, distance = 0, fieldOfView = 0;
    platform::scene3d::Vec3 center;
};
ViewState viewState(const MNShowroomCameraPointOfView& pointOfView);

} // namespace cataloguetest
