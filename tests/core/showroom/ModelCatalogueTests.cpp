// The catalogue's 37 products as the shipped pack holds them, on a stage of the tests' own: every
// row's materials, colours and logo locations, the body and second colours in the colour editor
// and in saved states, the T-shirt's yellow, the car's doors and the Sprinter's shared door logo.

#include "tests/core/showroom/CatalogueTestSupport.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/models/MNShowroomCatalogueModel.h"
#include "core/showroom/models/MNShowroomModelCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace showroomtest;
using platform::Color;
using platform::ValueDictionary;

namespace {

// Shows real products from the shipped pack on a one-place stage and compares the loaded models
// with the catalogue table, the editors they offer and the states they save. Every test goes
// through show(), which swaps the stage's model, waits for loading and hands back the catalogue
// model. The tests share no showroom: the fixture is built anew for each one, but within a test a
// later show() replaces the product on the stage. A test that needs an untouched model of the same
// product therefore shows another one in between.
class ModelCatalogue : public ::testing::Test {
protected:
    // The showroom member is already constructed when this runs, so the pack and the stage must be
    // in place before the first show(), not before the constructor.
    void SetUp() override { installShippedPackAndStage(); }
    // Null means either that the stage gave no location or that its model is not a catalogue
    // model, so callers assert on the result before using it.
    std::shared_ptr<MNShowroomCatalogueModel> show(const std::string& identifier)
    {
        auto location = showOnStage(showroom, identifier);
        // An ASSERT macro returns without a value and cannot stand in a function that returns a
        // pointer, so the failure is recorded here and null is returned below.
        EXPECT_TRUE(location);
        if (!location)
            return nullptr;
        return std::dynamic_pointer_cast<MNShowroomCatalogueModel>(location->model());
    }
    Showroom showroom;
};

// A missing colour counts as not near, so a true result also proves that the material or property
// has a colour. Alpha is not compared. The tolerance is finer than 8-bit steps: 0.1 stored as
// 26/255 is about 0.102, off by 0.002, and would fail.
bool near(const std::optional<Color>& color, double r, double g, double b)
{
    return color && std::abs(color->red() - r) < 1e-3 && std::abs(color->green() - g) < 1e-3 && std::abs(color->blue() - b) < 1e-3;
}

// Whether the material's logo area lies on its surfaces in the channel: the coordinates of its
// vertices that are not the pack's "off the area" marks (v = -1) reach across the centre of 0...1.
bool hasLogoCoordinates(const MNShowroomBaseModel& model, const std::string& prefixedName, int channel)
{
    // The bounds start inverted, so if no vertex counts, lowU stays 9 and the final test gives
    // false: an absent material or an empty channel reads as having no logo area.
    double lowU = 9, highU = -9, lowV = 9, highV = -9;
    model.rootNode()->enumerateDescendants([&](platform::scene3d::SceneNode& node) {
        if (!node.geometry() || !node.geometry()->materialNamed(prefixedName))
            return;
        // The coordinates are those of the whole geometry once it holds the material, and the
        // bounds grow over all such nodes together. Any channel other than 0 reads uv1.
        for (const auto& c : channel == 0 ? node.geometry()->uv0 : node.geometry()->uv1) {
            // The exact comparison works because -1 has an exact float form. Other values outside
            // 0...1 are kept and widen the bounds.
            if (c[1] == -1.f)
                continue;
            lowU = std::min(lowU, double(c[0])), highU = std::max(highU, double(c[0]));
            lowV = std::min(lowV, double(c[1])), highV = std::max(highV, double(c[1]));
        }
    });
    // U from 0.1 to 0.9 with v from 0.2 to 0.8 passes; u from 0.6 to 0.9 fails, since 0.6 lies
    // beyond the centre. Just the outer bounds count, not whether a vertex sits near the centre.
    return lowU <= 0.5 && highU >= 0.5 && lowV <= 0.5 && highV >= 0.5;
}

TEST_F(ModelCatalogue, EveryRowLoadsFromTheShippedPackWithItsMaterialsColoursAndLogoLocations)
{
    ASSERT_EQ(MNShowroomModelCatalogue::rows().size(), 37u);
    std::size_t logoLocations = 0;
    for (const auto& row : MNShowroomModelCatalogue::rows()) {
        // Names the product in every failure below. A failed ASSERT in the loop ends the whole
        // test, so the rows after it are then not visited.
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(std::string(row.className), std::string("MN") + row.identifier);
        auto model = show(row.identifier);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->showroomModelIdentifier(), row.identifier);
        EXPECT_FALSE(model->rootNode()->childNodes().empty()) << "the file did not load";
        // The size groups the scenes choose from hold exactly the rows of each group.
        for (int group : {MNShowroomModelRegistry::kSmall, MNShowroomModelRegistry::kMedium, MNShowroomModelRegistry::kLarge})
            EXPECT_EQ(MNShowroomModelRegistry::showroomModelIdentifiersForSizes(group).count(row.identifier),
                      std::size_t(row.sizeGroup == group));
        // The body colour is a plain colour read from its material and tints every listed one.
        EXPECT_EQ(model->bodyColor().has_value(), row.hasBodyColor());
        // The names in colorAppliedTo are the plain ones from the table; the tint functions take
        // them without the location's prefix, unlike findMaterialsWithName.
        if (row.hasBodyColor()) {
            model->setBodyColor(Color::rgb(0.2, 0.4, 0.6));
            for (const auto& name : row.colorAppliedTo)
                EXPECT_TRUE(near(model->tintColorFromMaterialWithName(name), 0.2, 0.4, 0.6)) << name;
        }
        // Each logo location in the row's order, on prefixed materials, with coordinates in its
        // channel and none in the other.
        const auto& logos = model->logoLocations();
        // Must stop the test on a mismatch, because the loop indexes the table's list with the
        // model's count.
        ASSERT_EQ(logos.size(), row.logoLocations.size());
        for (std::size_t i = 0; i < logos.size(); ++i) {
            const auto& expected = row.logoLocations[i];
            SCOPED_TRACE(expected.identifier);
            EXPECT_EQ(logos[i]->logoLocationIdentifier(), expected.identifier);
            EXPECT_EQ(logos[i]->logoLocationLocalizationKey(), expected.localizationKey);
            EXPECT_EQ(logos[i]->materialNames(), model->prefixedMaterialNamesFromMaterialNames(expected.materialNames));
            EXPECT_EQ(logos[i]->materialPropertyType(), expected.materialPropertyType);
            EXPECT_EQ(logos[i]->mappingChannel(), expected.mappingChannel);
            EXPECT_EQ(logos[i]->aspectRatio(), expected.aspectRatio);
            EXPECT_TRUE(logos[i]->selectedObjectsContainerFromDocument()) << "shows the default canvas from the start";
            // These names already carry the prefix, so they go to the geometry and material
            // lookups as they are.
            for (const auto& name : logos[i]->materialNames()) {
                EXPECT_TRUE(hasLogoCoordinates(*model, name, int(expected.mappingChannel))) << name;
                // Channels are 0 or 1, so 1 minus the channel is the other one. It passes when
                // that channel is empty, wholly marked as off the area, or does not reach across
                // the centre.
                EXPECT_FALSE(hasLogoCoordinates(*model, name, 1 - int(expected.mappingChannel))) << name;
                for (const auto& material : model->findMaterialsWithName(name))
                    EXPECT_TRUE(material->shaderInput("texture_logo")) << name << " carries no logo";
            }
        }
        logoLocations += logos.size();
    }
    // The loop compares models with the table itself and would not notice a location dropped from
    // both; the fixed total does.
    EXPECT_EQ(logoLocations, 51u);
}

TEST_F(ModelCatalogue, ColouredModelsOfferTheirColoursFirstAndSaveThem)
{
    // Both lists are compared with their order. The saved keys stand alphabetically, as the state
    // yields them, so a new key has to be added at its sorted place.
    struct Case {
        const char* identifier;
        std::vector<std::string> colourKeys;  // the editors' target keys, in order
        std::vector<std::string> savedKeys;
    };
    const std::vector<Case> cases = {
        {"ShowroomCupModel", {"bodyColor"}, {"bodyColorString", "modelLogoLocations"}},
        {"ShowroomHoodieModel", {"bodyColor", "ripColor"}, {"bodyColorString", "modelLogoLocations", "ripColorString"}},
        {"ShowroomFrameWithBorderModel", {"bodyColor", "borderColor"}, {"bodyColorString", "borderColorString", "modelLogoLocations"}},
        // Without a body colour only the base's editors and state.
        {"ShowroomLaptopModel", {}, {"modelLogoLocations"}},
        {"ShowroomPlateModel", {}, {"modelLogoLocations"}},
        {"ShowroomPaperCoffeeCupModel", {}, {"modelLogoLocations"}},
        {"ShowroomPowerbankModel", {}, {"modelLogoLocations"}},
        {"ShowroomMeterModel", {}, {"modelLogoLocations"}},
    };
    namespace Keys = MNPropertyDescriptionKeys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        auto model = show(c.identifier);
        ASSERT_TRUE(model);
        const auto editors = model->propertyEditDictionaries();
        // One editor per colour and one per logo location; a cup with one colour has one more
        // editor than logo locations. The indexing below relies on this count.
        ASSERT_EQ(editors.size(), c.colourKeys.size() + model->logoLocations().size());
        for (std::size_t i = 0; i < c.colourKeys.size(); ++i) {
            const auto* editor = editors[i].asDictionary();
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->at(Keys::kPropertyEditorClassName).stringValue(), "ColorValueEditor");
            EXPECT_EQ(editor->at(Keys::kValueTargetKey).stringValue(), c.colourKeys[i]);
            // Larger orders come first: 999999 puts the colours ahead of the location's turn
            // slider at 998000 and a logo group at 1000.
            EXPECT_EQ(editor->at(Keys::kOrder).int64Value(), 999999);
            EXPECT_FALSE(editor->at(Keys::kTextDescription).stringValue().empty());
            // The editor reaches the colour by its key.
            ASSERT_TRUE(model->setValueForKey(platform::Value(Color::rgb(0.1, 0.3, 0.5)), c.colourKeys[i]));
            const auto read = model->valueForKey(c.colourKeys[i]);
            ASSERT_TRUE(read.asColor());
            EXPECT_NEAR(read.asColor()->blue(), 0.5, 1e-6);
        }
        // Continues where the colours stopped, so a colour editor placed after a logo group would
        // fail here.
        for (std::size_t i = c.colourKeys.size(); i < editors.size(); ++i)
            EXPECT_EQ(editors[i].asDictionary()->at(Keys::kPropertyEditorClassName).stringValue(), "GroupValueEditor");
        // Taken after the loop has set every colour, so the colour strings have something to save;
        // models without colours still save their logo locations.
        const auto state = model->saveState();
        ASSERT_TRUE(state);
        std::vector<std::string> keys;
        for (const auto& [key, value] : *state)
            keys.push_back(key);
        EXPECT_EQ(keys, c.savedKeys);
    }
}

TEST_F(ModelCatalogue, TheTShirtStartsYellowOnAllFourMaterialsAndASavedColourReplacesIt)
{
    auto shirt = show("ShowroomTShirtModel");
    ASSERT_TRUE(shirt);
    // The logo materials are part of the shirt's surface and carry the body colour too, otherwise
    // the printed areas would stand out from the fabric.
    for (const char* name : {"Material", "MaterialWithoutFabric", "LogoFront", "LogoBack"})
        EXPECT_TRUE(near(shirt->tintColorFromMaterialWithName(name), 0.998, 0.975, 0.224)) << name;
    shirt->setBodyColor(Color::rgb(0.9, 0.1, 0.3));
    EXPECT_TRUE(near(shirt->tintColorFromMaterialWithName("LogoFront"), 0.9, 0.1, 0.3));
    EXPECT_TRUE(near(shirt->tintColorFromMaterialWithName("LogoBack"), 0.9, 0.1, 0.3));
    // A copy by value, so it outlasts this shirt, which leaves the stage in the loop below.
    const ValueDictionary saved = *shirt->saveState();

    // A new T-shirt is yellow again until the state is restored; a state without a colour, or
    // with one that does not parse, keeps the yellow.
    for (const auto& [name, state, r, g, b] :
         std::vector<std::tuple<const char*, ValueDictionary, double, double, double>>{
             {"saved", saved, 0.9, 0.1, 0.3},
             {"no colour", ValueDictionary{}, 0.998, 0.975, 0.224},
             {"empty colour", ValueDictionary{{"bodyColorString", ""}}, 0.998, 0.975, 0.224},
             {"not a colour", ValueDictionary{{"bodyColorString", "teal-ish"}}, 0.998, 0.975, 0.224},
             {"not a string", ValueDictionary{{"bodyColorString", 42.0}}, 0.998, 0.975, 0.224}}) {
        SCOPED_TRACE(name);
        // A location ignores a change to the model it already has, so without the cup in between
        // the next show could return the shirt already coloured by the previous pass.
        showOnStage(showroom, "ShowroomCupModel");
        auto fresh = show("ShowroomTShirtModel");
        ASSERT_TRUE(fresh);
        // Checked before restoring, so that in the first case the red can come from nothing but
        // the saved state.
        EXPECT_TRUE(near(fresh->bodyColor(), 0.998, 0.975, 0.224));
        fresh->restoreFromSaveState(state);
        // One fabric and one logo material stand for the four that share the colour.
        for (const char* material : {"Material", "LogoBack"})
            EXPECT_TRUE(near(fresh->tintColorFromMaterialWithName(material), r, g, b)) << material;
    }
    // setBodyColor with none changes nothing.
    auto shirtNow = show("ShowroomTShirtModel");
    // The last pass restored an unusable colour and left the shirt yellow, so yellow is still the
    // expected colour here.
    shirtNow->setBodyColor(std::nullopt);
    EXPECT_TRUE(near(shirtNow->bodyColor(), 0.998, 0.975, 0.224));
}

TEST_F(ModelCatalogue, TheHoodieKeepsItsRibColourApartAndBothSurviveSaveAndRestore)
{
    auto hoodie = show("ShowroomHoodieModel");
    ASSERT_TRUE(hoodie);
    for (const auto& logo : hoodie->logoLocations())
        EXPECT_EQ(logo->materialPropertyType(), 2) << "the hoodie's logos go through the emission";
    hoodie->setBodyColor(Color::rgb(0.1, 0.5, 0.2));
    // Set after the body colour, so the body check that follows also shows that the rib setter
    // left the body alone.
    hoodie->setRipColor(Color::rgb(0.8, 0.7, 0.1));
    EXPECT_TRUE(near(hoodie->bodyColor(), 0.1, 0.5, 0.2));
    EXPECT_TRUE(near(hoodie->ripColor(), 0.8, 0.7, 0.1));
    EXPECT_TRUE(near(hoodie->tintColorFromMaterialWithName("FleeceMaterialBack"), 0.1, 0.5, 0.2));
    // A hoodie has no border, so the property reads as unset instead of falling back to another
    // colour.
    EXPECT_FALSE(hoodie->borderColor().has_value());
    const ValueDictionary saved = *hoodie->saveState();

    showOnStage(showroom, "ShowroomCupModel");
    auto restored = show("ShowroomHoodieModel");
    ASSERT_TRUE(restored);
    // The new hoodie must not have this rib colour by itself, or the check after restoring would
    // prove nothing.
    EXPECT_FALSE(near(restored->ripColor(), 0.8, 0.7, 0.1));
    restored->restoreFromSaveState(saved);
    EXPECT_TRUE(near(restored->bodyColor(), 0.1, 0.5, 0.2));
    EXPECT_TRUE(near(restored->ripColor(), 0.8, 0.7, 0.1));
    // The bordered frame's border works the same way; a rib colour means nothing to it.
    auto frame = show("ShowroomFrameWithBorderModel");
    ASSERT_TRUE(frame);
    frame->setRipColor(Color::rgb(1, 0, 0));
    frame->setBorderColor(Color::rgb(0.3, 0.2, 0.1));
    EXPECT_TRUE(near(frame->tintColorFromMaterialWithName("MaterialBorder"), 0.3, 0.2, 0.1));
    // Pure red was offered as a rib colour; the body must not have taken it in place of the
    // missing rib.
    EXPECT_FALSE(near(frame->bodyColor(), 1, 0, 0));
}

TEST_F(ModelCatalogue, TheCarSavesEachDoorUnderItsOwnKeyAndTheSprinterSharesOneLogoOverBothDoors)
{
    auto car = show("ShowroomCarModel");
    ASSERT_TRUE(car);
    // Two different scales show a mix-up between locations. Both lie within the 0.05 to 20 that
    // restoring clamps to, so they come back unchanged.
    car->logoLocations()[0]->setLogoScale(0.5);
    car->logoLocations()[1]->setLogoScale(1.7);
    const ValueDictionary saved = *car->saveState();
    // Points into saved, which therefore has to stay alive while the keys are read.
    const auto* logos = saved.at("modelLogoLocations").asDictionary();
    ASSERT_TRUE(logos);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *logos)
        keys.push_back(key);
    // DoorRight precedes DoorsLeft because the capital R sorts before the small s. This is key
    // order, not the order of logoLocations().
    EXPECT_EQ(keys, (std::vector<std::string>{"Bonnet", "DoorRight", "DoorsLeft"}));

    showOnStage(showroom, "ShowroomCupModel");
    auto again = show("ShowroomCarModel");
    ASSERT_TRUE(again);
    again->restoreFromSaveState(saved);
    EXPECT_DOUBLE_EQ(again->logoLocations()[0]->logoScale(), 0.5);
    EXPECT_DOUBLE_EQ(again->logoLocations()[1]->logoScale(), 1.7);
    // The third location was never scaled, so 1.0 shows that neither of the other values spilled
    // over to it.
    EXPECT_DOUBLE_EQ(again->logoLocations()[2]->logoScale(), 1.0);

    // One location, two materials, one texture, one saved state.
    auto sprinter = show("ShowroomSprinterModel");
    ASSERT_TRUE(sprinter);
    // The index follows the row's order in the table; the identifier check below catches a
    // reordered row.
    auto door = sprinter->logoLocations()[1];
    ASSERT_EQ(door->logoLocationIdentifier(), "Door");
    ASSERT_EQ(door->materialNames().size(), 2u);
    const auto left = sprinter->findMaterialsWithName(door->materialNames()[0]);
    const auto right = sprinter->findMaterialsWithName(door->materialNames()[1]);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    const auto* leftLogo = left.front()->shaderInput("texture_logo");
    const auto* rightLogo = right.front()->shaderInput("texture_logo");
    // Both inputs are dereferenced next, so a door without a logo must end the test here.
    ASSERT_TRUE(leftLogo && rightLogo);
    // Compares the addresses of the pixels, not their content: two equal images drawn separately
    // would fail.
    EXPECT_EQ(std::get<platform::Image>(*leftLogo).data(), std::get<platform::Image>(*rightLogo).data());
    door->setLogoScale(0.8);
    const ValueDictionary sprinterState = *sprinter->saveState();
    const auto* sprinterLogos = sprinterState.at("modelLogoLocations").asDictionary();
    ASSERT_TRUE(sprinterLogos);
    // States are saved per location, not per material, so the two doors add a single entry to the
    // four.
    EXPECT_EQ(sprinterLogos->size(), 4u);
    EXPECT_EQ(sprinterLogos->count("Door"), 1u);
}

} // namespace
