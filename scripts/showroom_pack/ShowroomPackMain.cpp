// Authors the showroom's resource pack: writes the pack folder "ShowroomResources_1" with its
// scene files, model files, environment maps, textures and the logo shader into the folder given.
// scripts/make-showroom-pack runs it and zips the result.
// Usage: MondrelMakeShowroomPack OUTPUT_FOLDER [--zip ZIP_FOLDER]
// With --zip the pack is also zipped into ZIP_FOLDER/ShowroomResources_1.zip with its ".sha256".

#include "scripts/showroom_pack/ShowroomPackModels.h"
#include "scripts/showroom_pack/ShowroomPackPictures.h"
#include "scripts/showroom_pack/ShowroomPackScenes.h"
#include "scripts/showroom_pack/ShowroomPackZip.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const bool zip = argc == 4 && std::string(argv[2]) == "--zip";
    if (argc != 2 && !zip) {
        std::cerr << "usage: MondrelMakeShowroomPack OUTPUT_FOLDER [--zip ZIP_FOLDER]\n";
        return 2;
    }
    showroompack::PackFolders folders;
    folders.root = (fs::path(argv[1]) / "ShowroomResources_1").string();
    folders.scenes = (fs::path(folders.root) / "Scenes").string();
    folders.models = (fs::path(folders.root) / "Models").string();
    folders.textures = (fs::path(folders.root) / "Textures").string();
    folders.environmentMaps = (fs::path(folders.root) / "EnvironmentMaps").string();
    std::error_code error;
    fs::remove_all(folders.root, error);
    for (const auto& folder : {folders.scenes, folders.models, folders.textures, folders.environmentMaps}) {
        fs::create_directories(folder, error);
        if (error) {
            std::cerr << "cannot create " << folder << ": " << error.message() << "\n";
            return 1;
        }
    }
    const auto report = [](const char* what, const auto& written) {
        if (!written) {
            std::cerr << what << ": " << written.error().description() << "\n";
            return false;
        }
        std::cout << what << ": " << written.value().size() << " files\n";
        return true;
    };
    if (!report("pictures", showroompack::writePictures(folders)))
        return 1;
    if (!report("models", showroompack::writeModels(folders)))
        return 1;
    if (!report("scenes", showroompack::writeScenes(folders)))
        return 1;
    if (zip) {
        const std::string zipPath = (fs::path(argv[3]) / "ShowroomResources_1.zip").string();
        fs::create_directories(argv[3], error);
        if (auto zipped = showroompack::writePackZip(folders.root, zipPath); !zipped) {
            std::cerr << "zip: " << zipped.error().description() << "\n";
            return 1;
        }
        std::cout << "zip: " << zipPath << " (" << fs::file_size(zipPath, error) << " bytes)\n";
    }
    return 0;
}
