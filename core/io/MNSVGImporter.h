#pragma once

// Stand-in for the SVG importer of the import subsystem, with the calls the application makes.
// Until the importer is built, every import answers an error that says so, and opening an SVG
// file shows that error and opens nothing.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>

class MNObjectsContainer;

class MNSVGImporter {
public:
    static constexpr const char* kErrorDomain = "MNSVGImporter";

    MNSVGImporter(platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto);
    static std::unique_ptr<MNSVGImporter> initWithDataAndObjectsContainerToImportInto(
        platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto);

    // The reason the import failed, or none.
    std::optional<platform::Error> import();
    void teardown();

private:
    platform::ValueData m_data;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
};
