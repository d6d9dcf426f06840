#include "scripts/showroom_pack/ShowroomPackScenes.h"

namespace showroompack {

platform::Result<std::vector<std::string>> writeScenes(const PackFolders&)
{
    // The scene files come with the scene catalogue.
    return std::vector<std::string>{};
}

} // namespace showroompack
