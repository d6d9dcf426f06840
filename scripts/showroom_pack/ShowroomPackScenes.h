#pragma once

// The pack's scene files.

#include "scripts/showroom_pack/ShowroomPackSupport.h"

namespace showroompack {

// Writes every scene file into folders.scenes (and the pictures the scenes need into
// folders.textures); returns the file names written, or the first error.
platform::Result<std::vector<std::string>> writeScenes(const PackFolders& folders);

} // namespace showroompack
