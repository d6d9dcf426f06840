#pragma once

// A product model made from its row of the model catalogue: the row gives its identifier, file,
// colour materials and logo locations; the base model does the loading, prefixing, tinting and
// logo drawing. Models with a body colour offer it to the colour editor (key "bodyColor") and keep
// it in their save state; the hoodie and the bordered frame have a second colour beside it. The
// T-shirt starts yellow.

#include "core/showroom/MNShowroomBaseModel.h"
#include "core/showroom/models/MNShowroomModelCatalogue.h"

class MNShowroomCatalogueModel : public MNShowroomBaseModel {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNShowroomCatalogueModel> create(const MNShowroomModelRow& row);
    explicit MNShowroomCatalogueModel(const MNShowroomModelRow* row = nullptr) : m_row(row) {}

    void initWithShowroomModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location) override;
    std::string modelFileName() const override;
    std::string showroomModelIdentifier() const override;
    std::string showroomModelNameLocalizationKey() const override;
    void setupLogoLocations() override;
    const MNShowroomModelRow* row() const { return m_row; }

    // None for models without a body colour, or when the file's colour material holds no colour.
    std::optional<platform::Color> bodyColor() const;
    // None changes nothing.
    void setBodyColor(const std::optional<platform::Color>& color);
    // The hoodie's rib colour and the bordered frame's border colour; none for the others.
    std::optional<platform::Color> secondColor() const;
    void setSecondColor(const std::optional<platform::Color>& color);
    std::optional<platform::Color> ripColor() const { return isSecondColor("ripColor") ? secondColor() : std::nullopt; }
    void setRipColor(const std::optional<platform::Color>& color);
    std::optional<platform::Color> borderColor() const { return isSecondColor("borderColor") ? secondColor() : std::nullopt; }
    void setBorderColor(const std::optional<platform::Color>& color);

    platform::ValueArray propertyEditDictionaries() override;
    std::optional<platform::ValueDictionary> saveState() const override;
    void restoreFromSaveState(const platform::ValueDictionary& state) override;

private:
    bool isSecondColor(const char* property) const;

    const MNShowroomModelRow* m_row;
};
