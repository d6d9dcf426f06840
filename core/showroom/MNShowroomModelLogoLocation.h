#pragma once

// One place on a product model where the logo shows: which canvas of the document is drawn as
// the logo, on which named materials and through which material property's coordinates, and the
// user's scale, offset and background choice. The canvas is drawn with the compositor and handed
// to the logo shader of those materials.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/scene3d/SceneMaterial.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNObjectsContainer;
class MNShowroomBaseModel;

class MNShowroomModelLogoLocation : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // `materialNames` are already prefixed (prefixedMaterialNamesFromMaterialNames of the model).
    static std::shared_ptr<MNShowroomModelLogoLocation> createLogoLocationForModel(
        const std::shared_ptr<MNShowroomBaseModel>& model, const std::string& locationIdentifier,
        const std::string& localizationKey, const std::vector<std::string>& materialNames, std::int32_t materialPropertyType,
        std::int64_t mappingChannel, platform::Size aspectRatio);

    // Selects the document's first canvas (drawing the logo at once).
    void setDefaultObjectsContainer();

    const std::shared_ptr<MNObjectsContainer>& selectedObjectsContainerFromDocument() const { return m_container; }
    void setSelectedObjectsContainerFromDocument(const std::shared_ptr<MNObjectsContainer>& container);
    bool hideBackgroundFromObjectsContainer() const { return m_hideBackground; }
    void setHideBackgroundFromObjectsContainer(bool hide);
    double logoScale() const { return m_logoScale; }
    void setLogoScale(double scale);
    const std::optional<double>& logoOffsetX() const { return m_logoOffsetX; }
    void setLogoOffsetX(const std::optional<double>& offset);
    const std::optional<double>& logoOffsetY() const { return m_logoOffsetY; }
    void setLogoOffsetY(const std::optional<double>& offset);

    const std::vector<std::string>& materialNames() const { return m_materialNames; }
    std::int32_t materialPropertyType() const { return m_materialPropertyType; }
    std::int64_t mappingChannel() const { return m_mappingChannel; }
    platform::Size aspectRatio() const { return m_aspectRatio; }
    const std::string& logoLocationIdentifier() const { return m_logoLocationIdentifier; }
    const std::string& logoLocationLocalizationKey() const { return m_logoLocationLocalizationKey; }

    void updateTextures();
    void updateMaterialWithLogoTextureLogoSize(const std::shared_ptr<platform::scene3d::SceneMaterial>& material,
                                               const platform::Image& texture, platform::Size logoSize);
    static std::optional<std::string> logoShaderStringForMaterialProperty(std::int32_t type);
    static std::optional<platform::scene3d::MaterialPropertyType> materialPropertyFromMaterialForMaterialPropertyType(
        std::int32_t type);

    // The last logo drawn and the scale it was drawn at (for checks and stills).
    const platform::Image& logoImage() const { return m_logoImage; }
    double lastImageScale() const { return m_lastImageScale; }

    platform::ValueArray propertyEditDictionaries();
    std::optional<platform::ValueDictionary> saveState() const;
    void restoreFromSaveState(const platform::ValueDictionary& state);

    void teardown() override;

private:
    std::weak_ptr<MNShowroomBaseModel> m_model;
    std::shared_ptr<MNObjectsContainer> m_container;
    bool m_hideBackground = true;
    double m_logoScale = 1.0;
    std::optional<double> m_logoOffsetX;
    std::optional<double> m_logoOffsetY;
    std::vector<std::string> m_materialNames;
    std::int32_t m_materialPropertyType = 0;
    std::int64_t m_mappingChannel = 0;
    platform::Size m_aspectRatio;
    std::string m_logoLocationIdentifier;
    std::string m_logoLocationLocalizationKey;
    platform::Image m_logoImage;
    double m_lastImageScale = 0;
};
