#pragma once

// The table of preset documents the writer builds: each design names its document file, the
// preset class that reads it, and the function that draws it with the kit
// (ConfigurablePresetDocumentKit.h). A family of presets lives in a file of its own that answers
// its part of the table (businessCardDesigns() in BusinessCardDesigns.cpp); adding a family is
// one such file and one line in allConfigurablePresetDesigns().

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MNDocument;

struct ConfigurablePresetDesign {
    const char* documentName;     // "Business Card 1", without extension
    const char* presetClassName;  // the class whose table names the document's objects
    std::function<std::shared_ptr<MNDocument>()> build;
};

std::vector<ConfigurablePresetDesign> businessCardDesigns();
std::vector<ConfigurablePresetDesign> logoPresetDesigns();
std::vector<ConfigurablePresetDesign> photoPresetDesigns();
std::vector<ConfigurablePresetDesign> holidayCardDesigns();
std::vector<ConfigurablePresetDesign> occasionCardDesigns();

inline std::vector<ConfigurablePresetDesign> allConfigurablePresetDesigns()
{
    std::vector<ConfigurablePresetDesign> designs;
    for (auto&& family : {businessCardDesigns(), logoPresetDesigns(), photoPresetDesigns(), holidayCardDesigns(),
                          occasionCardDesigns()})
        designs.insert(designs.end(), family.begin(), family.end());
    return designs;
}
