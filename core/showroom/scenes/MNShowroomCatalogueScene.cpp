/*
 * Turns a scene description into live objects: exchangeable model locations, camera points of view
 * and a lighting. Each override calls the base class first and then appends the description's rows
 * to the scene's lists. The point-of-view step finds model locations by identifier, so
 * setupModelLocations has to run before it. That step may be called again, because it looks for an
 * existing point of view first; the other two append on each call.
 */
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
        // A size mask takes precedence: if a row has both a mask and a model list, the list is
        // ignored.
        const std::set<std::string> allowed =
            row.sizes ? MNShowroomModelRegistry::showroomModelIdentifiersForSizes(row.sizes) : row.models;
        auto location = MNShowroomModelLocation::initWithShowroomScene(self, row.identifier, row.identifier,
                                                                       row.localizationKey, allowed, row.defaultModel);
        if (row.turns) {
            // Only axis 1 is opened for turning. The limits are in place before the initial turn;
            // without one, the location keeps its own starting angle.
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
        // Configuring only a newly made point of view keeps a later call from putting its limits
        // and effect switches back to the description's values.
        if (!pointOfView) {
            pointOfView = getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene(row.identifier);
            configurePointOfView(*pointOfView, row);
            cameraPointOfViews().push_back(pointOfView);
        }
        // configurePointOfView sets no centre for a row linked to a model, so this call has to
        // follow it, also for a point of view made just now.
        if (!row.modelLocation.empty())
            pointOfView->updatePropertiesForModelLocation(modelLocationWithIdentifier(row.modelLocation));
    }
}

void MNShowroomCatalogueScene::setupLightings()
{
    MNShowroomBaseScene::setupLightings();
    // Without a factory the scene keeps whatever lighting the base class set up.
    if (!m_description.makeLighting)
        return;
    auto lighting = m_description.makeLighting();
    sceneLightings().push_back(lighting);
    setCurrentSceneLightingIdentifier(lighting->identifier());
}

void MNShowroomCatalogueScene::configurePointOfView(MNShowroomCameraPointOfView& pointOfView,
                                                    const MNShowroomPointOfViewDescription& row)
{
    using View = MNShowroomCameraPointOfView;
    // Limits first: the default setters set the live values, which are clamped to them.
    if (row.modelLocation.empty())
        pointOfView.setCenterLocationToRotateAround(row.center);
    // This tests for presence, not for zero: a row with a minimum of 0 does set 0, while an empty
    // one leaves the point of view's value alone. The optional effect values below work the same
    // way.
    if (row.minimumDistance)
        pointOfView.setMinCameraDistanceToCenter(*row.minimumDistance);
    pointOfView.setMaxCameraDistanceToCenter(row.maximumDistance);
    // Pairs are horizontal, then vertical: limits of -150 to -10 and 5 to 30 become a minimum of
    // (-150, 5) and a maximum of (-10, 30).
    pointOfView.setMinCameraRotationAroundCenter(
        {row.horizontalLimits ? row.horizontalLimits->first : View::kUnsetMinimumRotation, row.verticalLimits.first});
    pointOfView.setMaxCameraRotationAroundCenter(
        {row.horizontalLimits ? row.horizontalLimits->second : View::kUnsetMaximumRotation, row.verticalLimits.second});
    pointOfView.setDefaultCameraDistanceToCenter(row.distance);
    pointOfView.setDefaultCameraRotationAroundCenter({row.rotation.first, row.rotation.second});
    pointOfView.setDefaultFieldOfView(row.fieldOfView);

    pointOfView.setDofSupported(row.depthOfField.supported);
    pointOfView.setDefaultDofEnabled(row.depthOfField.on);
    if (row.fStop)
        pointOfView.setDefaultFStop(*row.fStop);
    pointOfView.setBloomSupported(row.bloom.supported);
    pointOfView.setDefaultBloomEnabled(row.bloom.on);
    if (row.bloomIntensity)
        pointOfView.setDefaultBloomIntensity(*row.bloomIntensity);
    if (row.bloomRadius)
        pointOfView.setDefaultBloomBlurRadius(*row.bloomRadius);
    if (row.bloomThreshold)
        pointOfView.setDefaultBloomThreshold(*row.bloomThreshold);
    pointOfView.setVignetteSupported(row.vignette.supported);
    pointOfView.setDefaultVignetteEnabled(row.vignette.on);
    if (row.vignettePower)
        pointOfView.setDefaultVignettePower(*row.vignettePower);
    pointOfView.setScreenSpaceAmbientOcclusionSupported(row.ambientOcclusion.supported);
    pointOfView.setDefaultScreenSpaceAmbientOcclusionEnabled(row.ambientOcclusion.on);
    // Reflections have no default: the starting value is the user's until they change it.
    pointOfView.setScreenSpaceReflectionsSupported(row.reflections.supported);
    pointOfView.setScreenSpaceReflectionsEnabled(row.reflections.on);
}
