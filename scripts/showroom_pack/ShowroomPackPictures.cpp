#include "scripts/showroom_pack/ShowroomPackPictures.h"

namespace showroompack {

platform::Result<std::vector<std::string>> writePictures(const PackFolders&)
{
    return std::vector<std::string>{};
}

} // namespace showroompack
