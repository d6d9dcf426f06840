// The model catalogue from arbitrary bytes: building must neither crash nor hang, and every
// model that comes out names a folder and a package that stay inside the models folder, with a
// SHA-256 to check its package against.
//
//   build-fuzz/fuzz/fuzz_model_catalogue -max_total_time=600 corpus/ tests/fixtures/ml/seeds/catalogue
//
// The seeds are written by the catalogue tests (MONDREL_WRITE_CATALOGUE_SEEDS=<folder>).

#include "core/ml/catalogue/MNMLModelManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MNMLModelManager::Locations locations;
    locations.modelsFolder = "/nonexistent/mondrel-fuzz-models";
    locations.baseURL = "https://models.invalid/artprompt/encrypted/";
    MNMLModelManager manager(locations);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool built = manager.buildModelsFromJSONData(bytes, false);
    if (built == manager.allModels().empty())
        std::abort();
    for (const auto& model : manager.allModels()) {
        if (!MNMLModelManager::isSafeName(model->identifier()) || !MNMLModelManager::isSafeName(model->zipName()) ||
            model->sha256().size() != 64 || model->localModelURL().parent_path() != *locations.modelsFolder)
            std::abort();
        for (const auto& configuration : model->configurations()) {
            (void)configuration->modifiedPromptForUserPrompt(std::string("a fox"));
            for (const auto& example : configuration->examplePrompts())
                if (!example->prompt() && example->seed() != 0)
                    std::abort();
        }
    }
    (void)manager.allAvailableModels();
    return 0;
}
