#include "scripts/showroom_pack/ShowroomPackModels.h"

namespace showroompack {

platform::Result<std::vector<std::string>> writeModels(const PackFolders&)
{
    return std::vector<std::string>{};
}

} // namespace showroompack
