/*
 * Keeps one text for two objects of a logo document: it is taken from "Text" when the file is
 * loaded and written to "Text" and "SubText" whenever the objects are generated. Edits arrive
 * through the keyed property `text`, whose setter announces the change. The table supplies the
 * category, file name, standard editors and one mirrored clipart slot, while the text and clipart
 * points are added by hand.
 */
#include "core/presets/configurable/MNCircleClipartLogoConfigurableObjectsContainerPreset.h"

#include "core/helpers/HVKeyPathHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/presets/configurable/MNConfigurablePresetClassRegistration.h"

#include <utility>

using namespace MNConfigurablePresetTableEntries;
using CircleLogo = MNCircleClipartLogoConfigurableObjectsContainerPreset;
using platform::Value;
using platform::ValueDictionary;

namespace {

// The filter matches on user name and covers nested objects, so renaming an object in the document
// breaks the link to the text.
constexpr const char* kTextKeyPath = "document.allObjectsFromObjectsContainersIncludingSubObjects[userName=Text].textContainer.text";
constexpr const char* kSubTextKeyPath =
    "document.allObjectsFromObjectsContainersIncludingSubObjects[userName=SubText].textContainer.text";

} // namespace

const MNConfigurablePresetTable& CircleLogo::table()
{
    // A local static is built at first use, so classInfo() can read the table during load-time
    // registration. "Background" gets its point at (0.9, 0.75), while "Logo" keeps the default (0,
    // 0), which means no anchor.
    static const MNConfigurablePresetTable presetTable{
        {"Logo", "_ConfigurablePresets_LogosCategory"},
        "_ConfigurablePresets_ClipartCategory",
        "Circle Clipart Logo",
        {gradientHue("Background", 0.9, 0.75), color("Logo")},
        {mirroredClipart("selectClipart:", "Clipart", "SubClipart")}};
    return presetTable;
}

const platform::ClassInfo& CircleLogo::classInfo()
{
    // Both zeros below must mean the same slot: entry 0 gives the name "selectClipart:" and
    // performSlotAction(0) handles it. The property name "text" is the key used by the text editor
    // and by the change notices.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<CircleLogo>("MNCircleClipartLogoConfigurableObjectsContainerPreset",
                                           MNBaseFileConfigurableObjectsContainerPreset::classInfo())
            .property("text", &CircleLogo::text, &CircleLogo::setText)
            // The slot's action, taken from the table like every table preset's.
            .action(table().slotEntries[0].action, [](CircleLogo& logo, const Value&) { logo.performSlotAction(0); })
            .registerClass();
    return info;
}
MONDREL_REGISTER_CLASS_AT_LOAD(MNCircleClipartLogoConfigurableObjectsContainerPreset)

void CircleLogo::setText(std::string text)
{
    // The assignment has to stay between the two notices, so that observers are told before and
    // after the value changes.
    willChangeValueForKey("text");
    m_text = std::move(text);
    didChangeValueForKey("text");
}

void CircleLogo::objectsContainerHasBeenLoadedFromFile()
{
    MNBaseFileConfigurableObjectsContainerPreset::objectsContainerHasBeenLoadedFromFile();
    // Straight into the field: the document is being read, nothing is to regenerate.
    const Value text = HVKeyPathHelper::valueForComplexKeyPath(*this, kTextKeyPath);
    // If the lookup gives no string, m_text stays as it is, which is empty on a new preset.
    if (const auto* string = text.asString())
        m_text = *string;
}

void CircleLogo::generateObjectsInDocument(const std::shared_ptr<MNDocument>& document)
{
    // The base runs first, so the text written below is the last word on both objects.
    MNBaseFileConfigurableObjectsContainerPreset::generateObjectsInDocument(document);
    // A missing object is skipped by the key path.
    HVKeyPathHelper::setValueForComplexKeyPath(*this, Value(m_text), kTextKeyPath);
    HVKeyPathHelper::setValueForComplexKeyPath(*this, Value(m_text), kSubTextKeyPath);
}

CircleLogo::PointOfInterestList CircleLogo::pointsOfInterest()
{
    // Skips the direct parent on purpose: its version would add a point for the clipart slot,
    // which has hasOwnPoint set, and "Clipart" would then appear twice.
    PointOfInterestList points = MNBaseConfigurableObjectsContainerPreset::pointsOfInterest();
    points.push_back(PointOfInterest::pointOfInterestWithPointOnObjectAndIdentifier(
        objectForComplexKeyPath(keyPathForObjectWithUserName("Text")), kTextPointIdentifier));
    // The identifier must equal the slot's user name, because the parent matches on it when it
    // attaches the clipart button.
    points.push_back(PointOfInterest::pointOfInterestWithPointOnObjectAndIdentifier(
        objectForComplexKeyPath(keyPathForObjectWithUserName("Clipart")), kClipartPointIdentifier));
    return points;
}

platform::ValueArray CircleLogo::propertyEditDictionariesForPointOfInterest(const PointOfInterestPointer& point)
{
    // The base adds the clipart button to the point "Clipart" (the slot's own point).
    platform::ValueArray descriptions = MNBaseFileConfigurableObjectsContainerPreset::propertyEditDictionariesForPointOfInterest(point);
    if (point && point->identifier() == kTextPointIdentifier) {
        namespace Keys = MNPropertyDescriptionKeys;
        // No target is given, only the key "text", which names the property registered in
        // classInfo().
        descriptions.push_back(Value(ValueDictionary{
            {Keys::kPropertyEditorClassName, Value(MNPropertyEditorClassNames::kTextValueEditor)},
            {Keys::kValueTargetKey, Value("text")},
            {Keys::kTextDescription, Value(localizedPresetString("_Text"))},
        }));
    }
    return descriptions;
}
