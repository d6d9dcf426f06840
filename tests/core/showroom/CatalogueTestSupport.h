#pragma once

// The shipped pack in the test's home and a stage to show the catalogue's products on: the pack
// is unpacked from resources/showroom through the download controller's default (file:) address,
// as a person's first showroom does; the stage scene is a floor with one location that takes all
// 37 products, watched by one point of view that frames whatever stands there.

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/showroom/MNShowroomModelLocation.h"

#include <string>

namespace showroomtest {

inline constexpr const char* kStageScene = "ShowroomCatalogueStageScene";
inline constexpr const char* kStageLocation = "Stage";

// Unpacks the shipped pack (once per process) and registers the catalogue's model classes: the
// showroom a person's first visit finds.
void installShippedPack();
// The shipped pack, then the test showroom and the stage.
void installShippedPackAndStage();

// Puts the product on the stage and waits until it is loaded; the location.
std::shared_ptr<MNShowroomModelLocation> showOnStage(Showroom& showroom, const std::string& identifier);

} // namespace showroomtest
