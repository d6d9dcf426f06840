#include "core/io/MNSVGImporter.h"

MNSVGImporter::MNSVGImporter(platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto)
    : m_data(std::move(data)), m_objectsContainer(std::move(objectsContainerToImportInto))
{
}

std::unique_ptr<MNSVGImporter> MNSVGImporter::initWithDataAndObjectsContainerToImportInto(
    platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto)
{
    return std::make_unique<MNSVGImporter>(std::move(data), std::move(objectsContainerToImportInto));
}

std::optional<platform::Error> MNSVGImporter::import()
{
    return platform::Error{kErrorDomain, 1, "SVG files cannot be opened yet.",
                           "This version of Mondrel does not import SVG images yet."};
}

void MNSVGImporter::teardown()
{
    m_data.clear();
    m_objectsContainer.reset();
}
