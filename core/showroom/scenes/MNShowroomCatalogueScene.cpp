#include "core/showroom/scenes/MNShowroomCatalogueScene.h"

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"

#include <numbers>

void MNShowroomCatalogueScene::setupModelLocations()
{
    MNShowroomBaseScene::setupModelLocations();
    auto self = std::static_pointer_cast<MNShowroomBaseScene>(shared_from_this());
    for (const auto& row : m_description.modelLocations) {
        const std::set<std::string> allowed =
            row.sizes ? MNShowroomModelRegistry::showroomModelIdentifiersForSizes(row.sizes) : row.models;
        auto location = MNShowroomModelLocation::initWithShowroomScene(self, row.identifier, row.identifier,
                                                                       row.localizationKey, allowed, row.defaultModel);
        if (row.turns) {
            location->setModelRotationSupported(1, true);
            location->setModelRotationLimits(1, -std::numbers::pi, std::numbers::pi);
            if (row.initialTurn)
                location->setModelRotationComponent(1, *row.initialTurn);
        }
        modelLocations().push_back(location);
    }
}

void MNShowroomCatalogueScene::updateCameraPointOfViewsAnimated(bool animated)
{
    MNShowroomBaseScene::updateCameraPointOfViewsAnimated(animated);
    for (const auto& row : m_description.pointsOfView) {
        auto pointOfView = showroomCameraPointOfViewWithIdentifier(row.identifier);
        if (!pointOfView) {
            pointOfView = getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene(row.identifier);
            configurePointOfView(*pointOfView, row);
            cameraPointOfViews().push_back(pointOfView);
        }
        if (!row.modelLocation.empty()) {
            pointOfView->updatePropertiesForModelLocation(modelLocationWithIdentifier(row.modelLocation));
            if (pointOfView == currentCameraPointOfView())
                pointOfView->updateSceneKitCameraAnimated(animated);
        }
    }
}

void MNShowroomCatalogueScene::setupLightings()
{
    MNShowroomBaseScene::setupLightings();
    if (!m_description.makeLighting)
        return;
    auto lighting = m_description.makeLighting();
    sceneLightings().push_back(lighting);
    setCurrentSceneLightingIdentifier(lighting->identifier());
}

void MNShowroomCatalogueScene::configurePointOfView(MNShowroomCameraPointOfView& pointOfView,
                                                    const MNShowroomPointOfViewDescription& row)
{
    constexpr double degrees = std::numbers::pi / 180.0;
    MNShowroomCameraPointOfView::Orbit orbit;
    orbit.target = row.center;
    orbit.azimuth = row.rotation.first * degrees;
    orbit.elevation = row.rotation.second * degrees;
    orbit.distance = row.distance;
    orbit.fieldOfView = row.fieldOfView;
    pointOfView.setDefaultOrbit(orbit);
    pointOfView.setOrbit(orbit);
}
