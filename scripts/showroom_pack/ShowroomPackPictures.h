#pragma once

// The pack's pictures: the environment maps (flat Radiance files), the black and white textures
// the logo locations use, and the logo shader.

#include "scripts/showroom_pack/ShowroomPackSupport.h"

namespace showroompack {

// Writes the environment maps, textures and shader; returns the file names written, or the first error.
platform::Result<std::vector<std::string>> writePictures(const PackFolders& folders);

} // namespace showroompack
