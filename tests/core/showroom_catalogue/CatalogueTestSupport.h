#pragma once

// The pack's scene files written by the pack's own program into the test's home, and product
// models for every identifier the scenes name: boxes made in code whose width the test chooses, so
// a swap can show the camera backing off a wider product.

#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"

#include <memory>
#include <string>
#include <vector>

namespace cataloguetest {

// Writes the thirteen scene files (once per process) and registers the box models. Returns the
// file names the pack's program wrote.
const std::vector<std::string>& installCataloguePack();

// Writes the scene files again, as a test that spoiled one leaves them for the next.
struct SceneFilesRestorer {
    ~SceneFilesRestorer();
};

// The width of the box every later model of that identifier gets (metres; 0.2 unless set).
void setBoxWidth(const std::string& modelIdentifier, double width);

// What a point of view shows: horizontal and vertical rotation in degrees, distance, field of
// view and the point it orbits.
struct ViewState {
    double horizontal = 0, vertical = 0, distance = 0, fieldOfView = 0;
    platform::scene3d::Vec3 center;
};
ViewState viewState(const MNShowroomCameraPointOfView& pointOfView);

} // namespace cataloguetest
