// Feeds bytes to a configurable preset as its document file: read through the document reader's
// checks, its editors registered and applied against whatever objects the bytes hold under the
// table's user names, every point's widget descriptions asked for, each editor's value edited
// (which regenerates), and the document checked against the table. The first byte picks which
// business card's table the preset answers. Seeds are the shipped documents in
// resources/core/ConfigurableObjectsContainerPresets.
//
//   build-fuzz/fuzz/fuzz_configurable_preset -max_total_time=600 corpus/ resources/core/ConfigurableObjectsContainerPresets

#include "core/presets/configurable/MNBaseFileConfigurableObjectsContainerPreset.h"
#include "core/presets/configurable/MNBusinessCardConfigurableObjectsContainerPresets.h"
#include "platform/foundation/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <unistd.h>

namespace {

const MNConfigurablePresetTable* tables[] = {
    &MNBusinessCard1FileConfigurableObjectsContainerPreset::table(),  &MNBusinessCard2FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard3FileConfigurableObjectsContainerPreset::table(),  &MNBusinessCard4FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard5FileConfigurableObjectsContainerPreset::table(),  &MNBusinessCard6FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard7FileConfigurableObjectsContainerPreset::table(),  &MNBusinessCard8FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard9FileConfigurableObjectsContainerPreset::table(),  &MNBusinessCard10FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard11FileConfigurableObjectsContainerPreset::table(), &MNBusinessCard12FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard13FileConfigurableObjectsContainerPreset::table(), &MNBusinessCard14FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard15FileConfigurableObjectsContainerPreset::table(), &MNBusinessCard16FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard17FileConfigurableObjectsContainerPreset::table(), &MNBusinessCard18FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard19FileConfigurableObjectsContainerPreset::table(), &MNBusinessCard20FileConfigurableObjectsContainerPreset::table(),
    &MNBusinessCard21FileConfigurableObjectsContainerPreset::table(),
};

// A card's table over a document of the fuzzer's folder.
class FuzzedPreset : public MNBaseFileConfigurableObjectsContainerPreset {
public:
    FuzzedPreset(std::string folder, const MNConfigurablePresetTable* table) : m_folder(std::move(folder)), m_table(table) {}
    const MNConfigurablePresetTable* presetTable() const override { return m_table; }
    std::optional<std::string> documentFileNameForPreset() const override { return std::string("Fuzzed"); }

protected:
    std::string presetDocumentsFolder() const override { return m_folder; }

private:
    std::string m_folder;
    const MNConfigurablePresetTable* m_table;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder of this process's own, its file written over for every input.
    static const std::string folder = [] {
        char pattern[] = "/tmp/mondrel-fuzz-preset-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    if (size < 1)
        return 0;
    const auto* table = tables[data[0] % (sizeof(tables) / sizeof(tables[0]))];
    if (!platform::FileSystem::writeFile(folder + "/Fuzzed.mondrel", data + 1, size - 1))
        return 0;
    auto preset = std::make_shared<FuzzedPreset>(folder, table);
    if (preset->document()) {
        for (const auto& point : preset->pointsOfInterest())
            (void)preset->propertyEditDictionariesForPointOfInterest(point);
        const auto descriptions = preset->standardEditorDescriptions();
        for (const auto& description : descriptions)
            if (const auto* dictionary = description.asDictionary()) {
                const std::string key = preset->standardValuesKeyForEditorDict(*dictionary);
                preset->setValueForKeyPath(platform::Value(std::string("Fuzz")), key);
                preset->setValueForKeyPath(platform::Value(90.0f), key);
            }
        (void)preset->problemsOfDocumentForTable();
    }
    preset->teardown();
    return 0;
}
