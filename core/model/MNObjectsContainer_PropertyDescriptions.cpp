// The rows the inspector shows for a canvas and for its snapping settings.

#include "core/model/MNObjectsContainer.h"

#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"

#include <cstdint>

namespace {
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// Builds nested dictionaries that describe inspector rows: which editor to use, which property key
// it edits, its label, and extras such as limits or menu entries. Small helpers create the common
// parts, and the two methods add what is special to a row. Canvas rows are mostly gathered in
// titled groups with an order number, while the snapping rows form a flat list generated from a
// table. Labels are looked up while the dictionaries are built, so these hold finished text and
// not keys.
constexpr const char* kValueTarget = "ValueTarget";

std::string localized(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// Supplies the three entries every row has. It sets no ValueTarget, so a row that must name the
// object it edits adds that afterwards.
ValueDictionary editor(const char* editorClass, const char* targetKey, const char* textKey)
{
    return ValueDictionary{{Keys::kPropertyEditorClassName, editorClass},
                           {Keys::kValueTargetKey, targetKey},
                           {Keys::kTextDescription, localized(textKey)}};
}

// Wraps finished rows in a titled section. The rows are taken by value and moved in, so a caller
// that no longer needs its array should move it.
ValueDictionary group(const char* titleKey, const char* identifier, std::int64_t order, ValueArray editors)
{
    return ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                           {Keys::kTitle, localized(titleKey)},
                           {Keys::kGroupValueDescriptionProperties, Value(std::move(editors))},
                           {Keys::kIdentifier, identifier},
                           {Keys::kOrder, order}};
}

// The limits are stored as floats, on top of the three common entries.
ValueDictionary slider(const char* targetKey, const char* textKey, float minimum, float maximum)
{
    ValueDictionary description = editor(Editors::kSliderValueEditor, targetKey, textKey);
    description[Keys::kMinValue] = minimum;
    description[Keys::kMaxValue] = maximum;
    return description;
}
} // namespace

// Without a document the measurement unit row is left out and the rest is unchanged. Sections are
// appended in falling order number, from 15000 for the unit down to 7000 for the guides, so a new
// section needs both a fitting place and a fitting number.
platform::ValueArray MNObjectsContainer::propertyEditDictionariesForDocument(const std::shared_ptr<MNDocument>& document)
{
    ValueArray list;
    if (document) {
        ValueDictionary unit = editor(Editors::kPopUpValueEditor, "measurementUnit", "_MeasurementUnites");
        // The unit belongs to the document and not to the canvas, so this row names its target
        // explicitly.
        unit[kValueTarget] = Value(document);
        ValueArray titles;
        ValueArray tags;
        for (const Value& number : MNMeasurementUnitManager::allAvailableMeasurementUnitEnumsAsNumbers()) {
            // Titles and tags are filled in the same pass and must stay equally long, since entry
            // i of one belongs to entry i of the other. A unit without a name still gets a title
            // entry for that reason.
            titles.emplace_back(MNMeasurementUnitManager::localizedNameForMeasurementUnit(number.int32Value()).value_or(""));
            tags.push_back(number);
        }
        unit[Keys::kPopUpMenuTitles] = Value(std::move(titles));
        unit[Keys::kPopUpMenuTags] = Value(std::move(tags));
        unit[Keys::kOrder] = std::int64_t(15000);
        list.emplace_back(std::move(unit));
    }
    {
        ValueArray editors;
        ValueDictionary width = editor(Editors::kNumberValueEditor, "width", "_Width");
        width[Keys::kUsageIdentifier] = "Length";
        editors.emplace_back(std::move(width));
        ValueDictionary height = editor(Editors::kNumberValueEditor, "height", "_Height");
        height[Keys::kUsageIdentifier] = "Length";
        editors.emplace_back(std::move(height));
        ValueDictionary geometry = group("_GeometryHeadline", "Geometry", 10000, std::move(editors));
        // The group helper has no parameter for spacing, so it is added to the finished
        // dictionary.
        geometry[Keys::kHasAdditionalSpacingToPrevious] = true;
        list.emplace_back(std::move(geometry));
    }
    list.emplace_back(group("_BackgroundHeadline", "Background", 9000,
                            ValueArray{editor("ColorValueEditor", "backgroundColor", "_BackgroundColor"),
                                       editor(Editors::kBoolValueEditor, "clipsToBounds", "_CropObjectsToCanvas")}));
    list.emplace_back(group("_RulersHeadline", "Rulers", 8000,
                            ValueArray{editor(Editors::kBoolValueEditor, "showRulers", "_ShowRulers"),
                                       slider("rulerOpacity", "_Opacity", 0.0f, 1.0f)}));
    list.emplace_back(group("_RulersGuidesHeadline", "RulerGuides", 7000,
                            ValueArray{editor("ColorValueEditor", "rulerGuideColor", "_Color")}));
    return list;
}

// The canvas must already be owned by a shared pointer, because shared_from_this throws otherwise.
platform::ValueArray MNObjectsContainer::propertyEditDictionaryForSnappingConfiguration()
{
    const Value canvas(std::static_pointer_cast<MNObjectsContainer>(shared_from_this()));
    // One table line per row. A null enabledKey leaves the row without an enabling condition,
    // targetsCanvas writes the canvas as the target, and spacing asks for a gap before the row.
    // Minimum and maximum matter only for sliders; other rows leave them at 0 and they are not
    // written.
    struct Row {
        const char* editorClass;
        const char* key;
        const char* text;
        const char* enabledKey;
        bool targetsCanvas;
        bool spacing;
        float minimum = 0;
        float maximum = 0;
    };
    // The key of the first row's own switch. Rows that carry it depend on that switch, while the
    // row for rotation snapping to other objects depends on rotationSnappingEnabled instead.
    constexpr const char* kEnabled = "snappingEnabled";
    const Row rows[] = {
        {Editors::kBoolValueEditor, "snappingEnabled", "_SnappingEnabled", nullptr, true, false},
        {Editors::kSliderValueEditor, "snappingThreshold", "_SnappingRadius", kEnabled, false, true, 1.0f, 20.0f},
        {Editors::kSliderValueEditor, "snappingAggressiveness", "_SnappingThreshold", kEnabled, false, true, 0.0f, 1.0f},
        {Editors::kPopUpValueEditor, "snappingGroupMode", "_SnappingGroupMode", kEnabled, true, false},
        {Editors::kBoolValueEditor, "snapToObjects", "_SnapToObjects", kEnabled, true, true},
        {Editors::kBoolValueEditor, "snapToGrid", "_SnapToGrid", kEnabled, true, false},
        {Editors::kBoolValueEditor, "snapToCanvasBorders", "_SnapToCanvasBorders", kEnabled, true, false},
        {Editors::kBoolValueEditor, "rotationSnappingEnabled", "_RotationSnappingEnabled", nullptr, true, true},
        {Editors::kBoolValueEditor, "rotationSnappingToOtherObjectsEnabled", "_RotationSnappingToOtherObjectsEnabled",
         "rotationSnappingEnabled", true, false},
        {Editors::kBoolValueEditor, "hideHandlesDuringObjectModifications", "_HideHandlesDuringObjectModifications",
         nullptr, true, true},
    };
    ValueArray list;
    for (const Row& row : rows) {
        ValueDictionary description = editor(row.editorClass, row.key, row.text);
        // This compares pointers, not text. A table line must therefore name its editor through
        // the Editors constant, or its limits would be left out.
        if (row.editorClass == Editors::kSliderValueEditor) {
            description[Keys::kMinValue] = row.minimum;
            description[Keys::kMaxValue] = row.maximum;
        }
        // The menu titles below belong to snappingGroupMode, the only pop-up in the table. A
        // second pop-up would receive the same titles unless this test also looked at the key.
        if (row.editorClass == Editors::kPopUpValueEditor) {
            // No tags: the item index is the group mode.
            description[Keys::kPopUpMenuTitles] =
                ValueArray{localized("_SnappingGroupMode_AllObjects"),
                           localized("_SnappingGroupMode_PriorizeObjectsInSameGroup"),
                           localized("_SnappingGroupMode_OnlyObjectsInSameGroup")};
        }
        // The entry is omitted entirely, not stored as null, when a row has no condition.
        if (row.enabledKey)
            description[Keys::kValueEnabledKey] = row.enabledKey;
        if (row.targetsCanvas)
            description[kValueTarget] = canvas;
        if (row.spacing)
            description[Keys::kHasAdditionalSpacingToPrevious] = true;
        list.emplace_back(std::move(description));
    }
    return list;
}
