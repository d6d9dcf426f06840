/*
 * Turns one catalogue row into a working model: the overrides read the row behind m_row, add what
 * it asks for and leave the rest to the base model. Colours from the property system and from a
 * save state take the same path, ending in setBodyColor() or setSecondColor(), which tint the
 * materials the row names. A model made without a row has no colours, returns empty strings for
 * its names and otherwise falls back on the base behaviour.
 */
#include "core/showroom/models/MNShowroomCatalogueModel.h"

#include "core/helpers/HVColorHelper.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/ClassBuilder.h"

#include <cstring>

using platform::Color;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

namespace {

Value boxed(const std::optional<Color>& color)
{
    return color ? Value(*color) : Value();
}

// Anything that isn't a colour, an empty Value included, becomes none, so a property write of the
// wrong type reaches the setters as none.
std::optional<Color> unboxed(const Value& value)
{
    if (const Color* color = value.asColor())
        return *color;
    return std::nullopt;
}

// The T-shirt's yellow, on all four of its colour materials from the start.
constexpr Color kTShirtStartColor = Color::rgb(0.998, 0.975, 0.224, 1);

} // namespace

const platform::ClassInfo& MNShowroomCatalogueModel::classInfo()
{
    using M = MNShowroomCatalogueModel;
    // Built and registered once, on the first call. The property names must stay equal to the
    // editor keys in propertyEditDictionaries() and to the names in the rows' second colours.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<M>("MNShowroomCatalogueModel", MNShowroomBaseModel::classInfo())
            .property("bodyColor", [](const M& m) { return boxed(m.bodyColor()); },
                      [](M& m, const Value& value) { m.setBodyColor(unboxed(value)); })
            .property("ripColor", [](const M& m) { return boxed(m.ripColor()); },
                      [](M& m, const Value& value) { m.setRipColor(unboxed(value)); })
            .property("borderColor", [](const M& m) { return boxed(m.borderColor()); },
                      [](M& m, const Value& value) { m.setBorderColor(unboxed(value)); })
            .registerClass();
    return info;
}

std::shared_ptr<MNShowroomCatalogueModel> MNShowroomCatalogueModel::create(const MNShowroomModelRow& row)
{
    // The model keeps the row's address, not a copy, so the row must outlive it; rows of the
    // static catalogue table do.
    return std::make_shared<MNShowroomCatalogueModel>(&row);
}

void MNShowroomCatalogueModel::initWithShowroomModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location)
{
    MNShowroomBaseModel::initWithShowroomModelLocation(location);
    // Set after the base initialisation; a colour restored later from a save state replaces this
    // yellow.
    if (m_row && std::strcmp(m_row->identifier, "ShowroomTShirtModel") == 0)
        setBodyColor(kTShirtStartColor);
}

std::string MNShowroomCatalogueModel::modelFileName() const
{
    return m_row ? m_row->fileName : std::string();
}

std::string MNShowroomCatalogueModel::showroomModelIdentifier() const
{
    return m_row ? m_row->identifier : std::string();
}

std::string MNShowroomCatalogueModel::showroomModelNameLocalizationKey() const
{
    return m_row ? m_row->nameKey : std::string();
}

void MNShowroomCatalogueModel::setupLogoLocations()
{
    if (!m_row)
        return;
    // Needs the model to be owned by a shared_ptr already, which create() sees to.
    auto self = std::static_pointer_cast<MNShowroomBaseModel>(shared_from_this());
    std::vector<std::shared_ptr<MNShowroomModelLogoLocation>> locations;
    // The row holds plain material names, so they get the model's prefix before a location
    // receives them. Row order is kept: the Sprinter's list starts with Bonnet and ends with
    // BackDoor.
    for (const auto& logo : m_row->logoLocations) {
        auto location = MNShowroomModelLogoLocation::createLogoLocationForModel(
            self, logo.identifier, logo.localizationKey, prefixedMaterialNamesFromMaterialNames(logo.materialNames),
            logo.materialPropertyType, logo.mappingChannel, logo.aspectRatio);
        location->setDefaultObjectsContainer();
        locations.push_back(std::move(location));
    }
    setLogoLocations(std::move(locations));
}

std::optional<Color> MNShowroomCatalogueModel::bodyColor() const
{
    if (!m_row || !m_row->hasBodyColor())
        return std::nullopt;
    // Reads one material although the setter tints several. This works because each coloured row
    // also lists its read material among the tinted ones: the cup reads MaterialCup and tints
    // MaterialCup and MaterialSaucer.
    return tintColorFromMaterialWithName(m_row->colorReadFrom);
}

void MNShowroomCatalogueModel::setBodyColor(const std::optional<Color>& color)
{
    if (m_row && m_row->hasBodyColor())
        applyTintColorToMaterialsWithNames(color, m_row->colorAppliedTo);
}

bool MNShowroomCatalogueModel::isSecondColor(const char* property) const
{
    // Both named colours share the one second-colour slot, and the row's property name decides
    // which of them is live. On the hoodie "ripColor" matches, so borderColor() gives none and
    // setBorderColor() does nothing.
    return m_row && m_row->secondColor && std::strcmp(m_row->secondColor->property, property) == 0;
}

std::optional<Color> MNShowroomCatalogueModel::secondColor() const
{
    if (!m_row || !m_row->secondColor)
        return std::nullopt;
    return tintColorFromMaterialWithName(m_row->secondColor->materialName);
}

void MNShowroomCatalogueModel::setSecondColor(const std::optional<Color>& color)
{
    if (m_row && m_row->secondColor)
        applyTintColorToMaterialsWithNames(color, {m_row->secondColor->materialName});
}

void MNShowroomCatalogueModel::setRipColor(const std::optional<Color>& color)
{
    if (isSecondColor("ripColor"))
        setSecondColor(color);
}

void MNShowroomCatalogueModel::setBorderColor(const std::optional<Color>& color)
{
    if (isSecondColor("borderColor"))
        setSecondColor(color);
}

ValueArray MNShowroomCatalogueModel::propertyEditDictionaries()
{
    // The second colour is only looked at past this check, here and when saving and restoring, so
    // a row with a second colour needs a body colour too.
    if (!m_row || !m_row->hasBodyColor())
        return MNShowroomBaseModel::propertyEditDictionaries();
    auto self = shared_from_this();
    const auto colorEditor = [&](const char* key, const char* labelKey) {
        return ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kColorValueEditor},
                               {Keys::kValueTargetKey, key},
                               {Keys::kValueTarget, self},
                               {Keys::kTextDescription, MNShowroomSupport::localized(labelKey)},
                               {Keys::kOrder, std::int64_t(999999)}};
    };
    // Both colour editors carry the same order value, so that value doesn't rank them; the body
    // colour is simply put first, and the base model's entries follow.
    ValueArray descriptions{colorEditor("bodyColor", "_MNShowroom_Model_Color")};
    if (m_row->secondColor)
        descriptions.push_back(colorEditor(m_row->secondColor->property, m_row->secondColor->labelKey));
    for (auto& description : MNShowroomBaseModel::propertyEditDictionaries())
        descriptions.push_back(std::move(description));
    return descriptions;
}

std::optional<ValueDictionary> MNShowroomCatalogueModel::saveState() const
{
    auto base = MNShowroomBaseModel::saveState();
    if (!m_row || !m_row->hasBodyColor())
        return base;
    // A model with a body colour returns a dictionary even when the base has nothing to save.
    ValueDictionary state = base.value_or(ValueDictionary{});
    const auto store = [&](const std::optional<Color>& color, const char* key) {
        // A missing colour or empty text leaves its key out, which restoring reads as none. A
        // hoodie with both colours stores "bodyColorString" and "ripColorString".
        if (!color)
            return;
        const std::string text = HVColorHelper::stringFromPlatformColor(*color);
        if (!text.empty())
            state[key] = text;
    };
    store(bodyColor(), "bodyColorString");
    if (m_row->secondColor)
        store(secondColor(), m_row->secondColor->saveStateKey);
    return state;
}

void MNShowroomCatalogueModel::restoreFromSaveState(const ValueDictionary& state)
{
    MNShowroomBaseModel::restoreFromSaveState(state);
    if (!m_row || !m_row->hasBodyColor())
        return;
    const auto read = [&](const char* key) -> std::optional<Color> {
        const auto text = MNShowroomSupport::string(state, key);
        // A missing or empty entry gives none, which leaves the current colour alone, so a T-shirt
        // state without "bodyColorString" keeps the starting yellow.
        if (!text || text->empty())
            return std::nullopt;
        return HVColorHelper::platformColorFromString(*text);
    };
    setBodyColor(read("bodyColorString"));
    if (m_row->secondColor)
        setSecondColor(read(m_row->secondColor->saveStateKey));
}
