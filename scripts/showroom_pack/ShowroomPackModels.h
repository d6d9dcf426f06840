#pragma once

// The pack's product model files.

#include "scripts/showroom_pack/ShowroomPackSupport.h"

namespace showroompack {

// Writes every model file into folders.models; returns the file names written, or the first error.
platform::Result<std::vector<std::string>> writeModels(const PackFolders& folders);

} // namespace showroompack
