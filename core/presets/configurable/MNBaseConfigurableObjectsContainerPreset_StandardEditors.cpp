// The standard editors of a configurable preset: each edits one aspect of one named object of the
// preset document (its text, opacity, fill colour, the hue of a gradient, a glow or a blur)
// through a value the preset keeps. From the registered editors come the values written into the
// document at every regeneration, one point of interest per edited object, and the property
// descriptions of that point's widget.
//
// Every editor keeps a current and an initial value in the preset's two dictionaries, under the
// entry "Values_<type>___<object id>___<canvas id>". The colour editors hold the document's own
// colour handles (the widget's colour editor changes the colour in place), the dictionary types
// a dictionary whose entries the widget's sliders change one by one, the hue types the shift in
// degrees with the gradient's own colours as initial value, so successive shifts never
// accumulate.

#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"

#include "core/helpers/HVKeyPathHelper.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

#include <string>
#include <unordered_set>

using Preset = MNBaseConfigurableObjectsContainerPreset;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

namespace {

constexpr const char* kTypeKey = "type";
constexpr const char* kKeyPathKey = "keyPath";
constexpr const char* kAnchorPointKey = "anchorPoint";

// Short name for the public mapping, so that the helpers here and the checks of a preset document
// use the same table.
const char* filterClassForType(std::int32_t type)
{
    return Preset::filterClassNameForStandardEditorType(type);
}

} // namespace

// Ties an editor type to the class of the filter it edits. Null means that the type works without
// a filter, as text and opacity do, or is unknown. A new filter type needs an entry here as well
// as a case in storeValuesOfNewEditor, applyEditor and appendDescriptionsOfEditor.
const char* Preset::filterClassNameForStandardEditorType(std::int32_t type)
{
    switch (type) {
    case Preset::kFillColorEditor:
        return "MNFillWithColorFilter";
    case Preset::kLinearGradientHueEditor:
        return "MNFillWithGradientFilter";
    case Preset::kRadialGradientHueEditor:
        return "MNFillWithRadialGradientFilter";
    case Preset::kColorReplaceGradientHueEditor:
        return "MNColorReplaceGradientFilter";
    case Preset::kGradientGlowHueEditor:
        return "MNGradientGlowFilter";
    case Preset::kHDRGlowEditor:
        return "MNHDRGlowFilter";
    case Preset::kBlurGlowEditor:
        return "MNBlurGlowFilter";
    case Preset::kBackgroundBlurEditor:
        return "MNGaussianBlurBackgroundFilter";
    case Preset::kColorExtrudeEditor:
        return "MNColorExtrudeFilter";
    case Preset::kGlowEditor:
        return "MNGlowFilter";
    case Preset::kBlurEditor:
        return "MNGaussianBlurFilter";
    case Preset::kHueAdjustEditor:
        return "MNHueAdjustFilter";
    default:
        return nullptr;
    }
}

namespace {

// For kGlowEditor this gives "filterCollection.filters[**className=MNGlowFilter]", to which
// callers append a property such as ".radius". A type without a filter gives an empty string,
// which filterOfType turns into a null filter.
std::string filterKeyPath(std::int32_t type)
{
    const char* filterClass = filterClassForType(type);
    return filterClass ? std::string("filterCollection.filters[**className=") + filterClass + "]" : std::string();
}

// The first filter of the object's style whose class name is the type's, found as every key
// path of the presets finds it.
std::shared_ptr<MNBaseFilter> filterOfType(const MNBaseObject& object, std::int32_t type)
{
    const std::string path = filterKeyPath(type);
    return path.empty() ? nullptr : HVKeyPathHelper::valueForComplexKeyPath(object, path).objectAs<MNBaseFilter>();
}

// Brings any number down to a float value, so that the preset's entries and the filters'
// properties are written in one numeric form.
Value floatOf(const Value& value)
{
    return Value(value.floatValue());
}

// A missing key gives an empty Value instead of an exception, so callers test the type of the
// result and need no separate lookup check.
Value entryOf(const ValueDictionary& dictionary, std::string_view key)
{
    auto it = dictionary.find(key);
    return it == dictionary.end() ? Value() : it->second;
}

// The key is the path of the value that the slider changes in the preset. The limits bind the
// slider only: applyEditor writes whatever number is stored, without clamping.
ValueDictionary slider(const std::string& key, float minimum, float maximum, const char* label)
{
    return {{Keys::kPropertyEditorClassName, Value(Editors::kSliderValueEditor)},
            {Keys::kValueTargetKey, Value(key)},
            {Keys::kMinValue, Value(minimum)},
            {Keys::kMaxValue, Value(maximum)},
            {Keys::kTextDescription, Value(Preset::localizedPresetString(label))}};
}

ValueDictionary colorEditor(const std::string& key, const char* label)
{
    return {{Keys::kPropertyEditorClassName, Value(Editors::kColorHandleValueEditor)},
            {Keys::kValueTargetKey, Value(key)},
            {Keys::kTextDescription, Value(Preset::localizedPresetString(label))},
            {Keys::kDisableColorsFromCanvas, Value(true)}};
}

ValueDictionary textEditor(const std::string& key, const char* label)
{
    return {{Keys::kPropertyEditorClassName, Value(Editors::kTextValueEditor)},
            {Keys::kValueTargetKey, Value(key)},
            {Keys::kTextDescription, Value(Preset::localizedPresetString(label))}};
}

} // namespace

// Tells whether an object has what the editor type needs, and names the first thing it lacks. No
// value means that nothing is missing, which is also the answer for opacity and for unknown types,
// as neither has a requirement here.
std::optional<std::string> Preset::problemOfObjectForStandardEditorType(const MNBaseObject& object, std::int32_t type)
{
    if (type == kTextEditor && !HVKeyPathHelper::valueForComplexKeyPath(object, "textContainer.text").asString())
        return std::string("no text object");
    if (const char* filterClass = filterClassForType(type)) {
        const auto filter = filterOfType(object, type);
        if (!filter)
            return std::string("no ") + filterClass;
        if (type == kFillColorEditor && !filter->valueForKey("colorHandle").objectAs<MNColorHandle>())
            return std::string("a colour fill without colour");
        // Compares by number, so the four gradient hue types must stay together in their
        // numbering; a type placed between them would also be required to have a gradient.
        if (type >= kLinearGradientHueEditor && type <= kGradientGlowHueEditor &&
            !filter->valueForKey("gradient").objectAs<MNGradient>())
            return std::string("a gradient filter without gradient");
    }
    return std::nullopt;
}

// Result of resolving a description. The object is held by a shared pointer, so it stays alive
// while an editor is stored or applied, even if the document lets go of it meanwhile.
struct MNBaseConfigurableObjectsContainerPreset::EditorTarget {
    std::shared_ptr<MNBaseObject> object;
    // The dictionary entry of the editor's values ("Values_1___<object>___<canvas>"); empty
    // without an object.
    std::string entry;
};

// Follows the description's key path to the object and derives the entry from what it finds. The
// entry is not kept in the description, so registering, applying and the widget must all come
// through here to reach the same values.
Preset::EditorTarget Preset::resolveEditorTarget(const ValueDictionary& description)
{
    EditorTarget target;
    const Value keyPath = entryOf(description, kKeyPathKey);
    // A description without a textual key path is treated like one whose object is missing.
    if (!keyPath.asString())
        return target;
    target.object = objectForComplexKeyPath(*keyPath.asString());
    if (!target.object)
        return target;
    const auto container = target.object->objectsContainer();
    // Type 3 on object "A" in canvas "B" gives "Values_3___A___B"; without a canvas the text ends
    // after the last underscores, "Values_3___A___". The type keeps several editors of one object
    // apart, and the canvas does so for equal object identifiers on different canvases. Two
    // editors of the same type on the same object share one entry.
    target.entry = "Values_" + std::to_string(entryOf(description, kTypeKey).int32Value()) + "___" +
                   target.object->uniqueIdentifier() + "___" + (container ? container->uniqueIdentifier() : std::string());
    return target;
}

// Path of the editor's current value, the one the widget edits. If the object cannot be found,
// only the prefix with its dot is returned, which names no editor's entry.
std::string Preset::standardValuesKeyForEditorDict(const ValueDictionary& description)
{
    return "standardEditorValues." + resolveEditorTarget(description).entry;
}

// Path of the value taken from the document at registration, under the same entry as the current
// one.
std::string Preset::originalStandardValuesKeyForEditorDict(const ValueDictionary& description)
{
    return "originalStandardEditorValues." + resolveEditorTarget(description).entry;
}

// --- Registering ----------------------------------------------------------------------------------

void Preset::addStandardEditorWithTypeForComplexKeyPathWithAnchorPointOnObject(std::int32_t type, const std::string& keyPath,
                                                                               platform::Point anchor)
{
    ValueDictionary description{{kTypeKey, Value(type)}, {kKeyPathKey, Value(keyPath)}};
    // An anchor of (0, 0) is not recorded; pointsOfInterestFromStandardEditors then uses the
    // centre, (0.5, 0.5).
    if (anchor.x != 0 || anchor.y != 0)
        description.insert_or_assign(kAnchorPointKey, Value(anchor));
    // The order of registration is kept and counts later: the first editor of an object places its
    // marker, and the widget shows the editors in this order. Repeated registrations are not
    // merged.
    m_standardEditorDescriptions.push_back(Value(description));
    const EditorTarget target = resolveEditorTarget(description);
    // An editor whose object is missing stays registered and yields nothing.
    if (target.object)
        storeValuesOfNewEditor(type, target, description);
}

// Reads the object's present state as the starting value of the editor. It overwrites an entry
// that already exists, so an object and type registered again start from what the document holds
// at that time. The shape stored for a type (number, text, handle, array or dictionary) must be
// the one that applyEditor expects.
void Preset::storeValuesOfNewEditor(std::int32_t type, const EditorTarget& target, const ValueDictionary&)
{
    const std::string current = "standardEditorValues." + target.entry;
    const std::string initial = "originalStandardEditorValues." + target.entry;
    // Stored through the keyed setter, as every value is; a regeneration is running, so this
    // regenerates nothing.
    auto storeBoth = [&](const Value& value) {
        setValueForKeyPath(value, current);
        setValueForKeyPath(value, initial);
    };
    const MNBaseObject& object = *target.object;
    const auto filter = filterOfType(object, type);
    // Without the filter the value is 0, so the widget's sliders still have a number to show;
    // applying it later changes nothing, as there is no filter to write to.
    auto filterFloat = [&](const char* key) { return filter ? floatOf(filter->valueForKey(key)) : Value(0.0f); };
    switch (type) {
    case kOpacityEditor:
        storeBoth(object.valueForKeyPath("opacity"));
        break;
    case kTextEditor:
        storeBoth(HVKeyPathHelper::valueForComplexKeyPath(object, "textContainer.text"));
        break;
    case kFillColorEditor:
        // Only a real colour handle is stored; otherwise the editor has no entry at all, rather
        // than an empty one.
        if (filter)
            if (const Value handle = filter->valueForKey("colorHandle"); handle.objectAs<MNColorHandle>())
                storeBoth(handle);
        break;
    case kLinearGradientHueEditor:
    case kRadialGradientHueEditor:
    case kColorReplaceGradientHueEditor:
    case kGradientGlowHueEditor: {
        // The current value is a shift and not a colour, so it starts at 0 degrees whatever hues
        // the gradient has.
        setValueForKeyPath(Value(0.0f), current);
        if (!filter)
            break;
        ValueArray colors;
        if (const auto gradient = filter->valueForKey("gradient").objectAs<MNGradient>())
            for (const auto& step : gradient->gradientSteps())
                if (step && step->colorHandle() && step->colorHandle()->color())
                    colors.push_back(Value(step->colorHandle()->color()->copy()));
        setValueForKeyPath(Value(std::move(colors)), initial);
        break;
    }
    case kHDRGlowEditor:
    case kBlurGlowEditor:
    case kColorExtrudeEditor:
    case kGlowEditor: {
        // The keys put in here are the ones that applyEditor reads and that
        // appendDescriptionsOfEditor appends to its paths, so a renamed key must change in those
        // places too.
        ValueDictionary values;
        if (type == kHDRGlowEditor) {
            values.insert_or_assign("strength", filterFloat("strength"));
            values.insert_or_assign("focusPercentage", filterFloat("focusPercentage"));
            values.insert_or_assign("radius", filterFloat("radius"));
        } else if (type == kBlurGlowEditor) {
            values.insert_or_assign("opacity", filterFloat("opacity"));
            values.insert_or_assign("radius", filterFloat("radius"));
        } else if (type == kColorExtrudeEditor) {
            if (filter) {
                values.insert_or_assign("highlightColor", filter->valueForKey("highlightColorHandle"));
                values.insert_or_assign("shadowColor", filter->valueForKey("shadowColorHandle"));
            }
        } else {
            if (filter)
                values.insert_or_assign("color", filter->valueForKey("colorHandle"));
            values.insert_or_assign("radius", filterFloat("radius"));
        }
        // The current dictionary is a copy of its own, so the widget's sliders change single
        // entries of it and never the initial one.
        setValueForKeyPath(Value(values), initial);
        // Must come second, as it moves the dictionary away; the initial entry would otherwise be
        // stored from an emptied one.
        setValueForKeyPath(Value(std::move(values)), current);
        break;
    }
    case kBackgroundBlurEditor:
    case kBlurEditor:
        // One number is enough for a blur, so it is stored directly and its slider uses the entry
        // itself as target, with no key behind it.
        storeBoth(filterFloat("radius"));
        break;
    case kHueAdjustEditor:
        storeBoth(floatOf(HVKeyPathHelper::valueForComplexKeyPath(object, filterKeyPath(type) + ".angle")));
        break;
    default:
        // An unknown type stays registered and produces no editor and no change.
        break;
    }
}

// --- Assigning ------------------------------------------------------------------------------------

void Preset::assignValuesFromStandardEditors()
{
    // A copy: applying a value may announce changes that observers answer by reading the list.
    const ValueArray descriptions = m_standardEditorDescriptions;
    for (const Value& entry : descriptions) {
        const ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        // Resolved anew at each run, because a regeneration may have put another object at the key
        // path. If that object has a different identifier, its entry differs too, and values
        // stored for the former object are not applied to it.
        const EditorTarget target = resolveEditorTarget(*description);
        if (target.object)
            applyEditor(entryOf(*description, kTypeKey).int32Value(), target, *description);
    }
}

// Writes one editor's current value into its object. Where the value is missing or has the wrong
// type, the document keeps what it has, so an editor without a stored entry does no harm to the
// object.
void Preset::applyEditor(std::int32_t type, const EditorTarget& target, const ValueDictionary&)
{
    const Value current = entryOf(m_standardEditorValues, target.entry);
    MNBaseObject& object = *target.object;
    switch (type) {
    case kOpacityEditor:
        // Nothing is written for a missing entry, so the object's own opacity remains.
        if (current.isNumber())
            object.setValueForKeyPath(current, "opacity");
        break;
    case kTextEditor:
        if (current.asString())
            HVKeyPathHelper::setValueForComplexKeyPath(object, current, "textContainer.text");
        break;
    case kFillColorEditor:
    case kColorExtrudeEditor:
        // The editors change the document's own colour handles in place.
        break;
    case kLinearGradientHueEditor:
    case kRadialGradientHueEditor:
    case kColorReplaceGradientHueEditor:
    case kGradientGlowHueEditor: {
        // Filter and gradient are fetched from the object at this point, not remembered from
        // registration, so the colours changed are those of the filter now in place.
        const auto filter = filterOfType(object, type);
        const auto gradient = filter ? filter->valueForKey("gradient").objectAs<MNGradient>() : nullptr;
        const ValueArray* initialColors = entryOf(m_originalStandardEditorValues, target.entry).asArray();
        if (!gradient || !initialColors)
            break;
        // The slider works in degrees and the colour shift in parts of a full turn: 90 degrees
        // become 0.25, and 360 become 1, which is the starting hue again.
        const float shift = current.floatValue() / 360.0f;
        const auto& steps = gradient->gradientSteps();
        // Always from the initial colours, so shifts never add up. A gradient whose step count
        // differs from the colours kept (no shipped document does that) leaves its extra steps
        // alone and ignores extra colours.
        for (std::size_t i = 0; i < steps.size() && i < initialColors->size(); ++i) {
            const auto initial = (*initialColors)[i].objectAs<MNColor>();
            const auto handle = steps[i] ? steps[i]->colorHandle() : nullptr;
            if (!initial || !handle || !handle->color())
                continue;
            // The kept colour must stay as it was, since the next regeneration starts from it
            // again; only the copy is shifted.
            const auto shifted = platform::copyAs<MNColor>(*initial);
            if (!shifted)
                continue;
            // Only the hue gets a shift; saturation and value receive 0. The copy belongs to no
            // handle yet, hence the null pointer.
            shifted->shiftHueAndSaturationAndValueFromColorHandle(shift, 0, 0, nullptr);
            const auto& color = handle->color();
            // The same shift from the same initial colour gives the same components, so a
            // regeneration that leaves the slider alone writes no colour. The exact comparison of
            // the components is enough for that.
            if (color->r() != shifted->r() || color->g() != shifted->g() || color->b() != shifted->b() ||
                color->a() != shifted->a())
                color->setRAndGAndBAndAFromColorHandle(shifted->r(), shifted->g(), shifted->b(), shifted->a(), handle);
        }
        break;
    }
    case kHDRGlowEditor: {
        const ValueDictionary* values = current.asDictionary();
        if (!values)
            break;
        // Radius, focus and strength, in this order.
        for (const char* key : {"radius", "focusPercentage", "strength"}) {
            const Value value = entryOf(*values, key);
            // Entries are checked one at a time, so one that is missing leaves its own property
            // alone and does not hold back the others.
            if (value.isNumber())
                HVKeyPathHelper::setValueForComplexKeyPath(object, floatOf(value), filterKeyPath(type) + "." + key);
        }
        break;
    }
    case kBlurGlowEditor:
    case kGlowEditor: {
        const auto filter = filterOfType(object, type);
        const ValueDictionary* values = current.asDictionary();
        if (!filter || !values)
            break;
        // Both glow types have a radius. The colour in a glow's dictionary is not written here,
        // because it is the filter's own handle and already carries the change.
        if (const Value radius = entryOf(*values, "radius"); radius.isNumber())
            filter->setValueForKey(floatOf(radius), "radius");
        // Opacity is stored for the blur glow alone; a plain glow has no such entry and no slider
        // for it.
        if (type == kBlurGlowEditor)
            if (const Value opacity = entryOf(*values, "opacity"); opacity.isNumber())
                filter->setValueForKey(floatOf(opacity), "opacity");
        break;
    }
    case kBackgroundBlurEditor:
    case kBlurEditor:
        // Both the filter and a number are needed: the 0 stored for an object without the filter
        // ends here unused.
        if (const auto filter = filterOfType(object, type); filter && current.isNumber())
            filter->setValueForKey(floatOf(current), "radius");
        break;
    case kHueAdjustEditor:
        if (current.isNumber())
            HVKeyPathHelper::setValueForComplexKeyPath(object, floatOf(current), filterKeyPath(type) + ".angle");
        break;
    default:
        break;
    }
}

// --- Points of interest ---------------------------------------------------------------------------

Preset::PointOfInterestList Preset::pointsOfInterestFromStandardEditors()
{
    PointOfInterestList points;
    // The addresses serve only to tell objects apart and are not followed. Objects on different
    // canvases stay separate even if their identifiers are equal.
    std::unordered_set<const MNBaseObject*> seen;
    for (const Value& entry : m_standardEditorDescriptions) {
        const ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        const auto object = resolveEditorTarget(*description).object;
        // insert reports false for an object already seen, so a text with a text, an opacity and a
        // glow editor gets one marker, not three.
        if (!object || !seen.insert(object.get()).second)
            continue;
        // Placed by the anchor of the object's first editor; later anchors are not used.
        const Value anchor = entryOf(*description, kAnchorPointKey);
        // The object's identifier becomes the point's, and the factory adds the object's canvas;
        // propertyEditDictionariesForPointOfInterestFromStandardEditors needs both to find the
        // editors again.
        points.push_back(PointOfInterest::pointOfInterestWithPointOnObjectWithAnchorPointOnObjectAndIdentifier(
            object, anchor.asPoint() ? *anchor.asPoint() : platform::Point(0.5, 0.5), object->uniqueIdentifier()));
    }
    return points;
}

// --- The widget's editors -------------------------------------------------------------------------

void Preset::appendDescriptionsOfEditor(std::int32_t type, const std::string& key, ValueArray& descriptions) const
{
    // Takes the dictionary by value and moves it into the list, so the ones built in the calls
    // below are not copied again.
    auto add = [&](ValueDictionary description) { descriptions.push_back(Value(std::move(description))); };
    switch (type) {
    case kOpacityEditor:
        add(slider(key, 0, 1, "_Opacity"));
        break;
    case kTextEditor:
        add(textEditor(key, "_Text"));
        break;
    case kFillColorEditor:
        add(colorEditor(key, "_Color"));
        break;
    case kLinearGradientHueEditor:
    case kRadialGradientHueEditor:
    case kColorReplaceGradientHueEditor:
    case kGradientGlowHueEditor:
        // One full turn, matching the division by 360 in applyEditor. The slider starts at 0, the
        // unshifted gradient.
        add(slider(key, 0, 360, "_Hue"));
        break;
    case kHDRGlowEditor:
        // Three sliders share one dictionary entry: each target is the entry's path with the name
        // of the single value behind it, so moving one leaves the other two as they are.
        add(slider(key + ".focusPercentage", 0, 1, "_Focus"));
        add(slider(key + ".radius", 1, 30, "_Radius"));
        // The lower limits of 1 for the radius and 0.1 for the strength keep the widget from
        // setting either to 0; a value that comes from the document is not held to them.
        add(slider(key + ".strength", 0.1f, 20, "_Strength"));
        break;
    case kBlurGlowEditor:
        add(slider(key + ".radius", 0, 30, "_Radius"));
        add(slider(key + ".opacity", 0, 5, "_Opacity"));
        break;
    case kBackgroundBlurEditor:
    case kBlurEditor:
        add(slider(key, 0, 30, "_Radius"));
        break;
    case kColorExtrudeEditor:
        add(colorEditor(key + ".highlightColor", "_HighlightColor"));
        add(colorEditor(key + ".shadowColor", "_ShadowColor"));
        break;
    case kGlowEditor:
        // The target is the colour handle inside the dictionary, while the radius below is a plain
        // number beside it.
        add(colorEditor(key + ".color", "_GlowColor"));
        add(slider(key + ".radius", 0, 30, "_GlowRadius"));
        break;
    case kHueAdjustEditor:
        // Runs in both directions, unlike the gradient hue: the value is the filter's own angle,
        // written as it stands and not as a shift from an initial colour.
        add(slider(key, -180, 180, "_Hue"));
        break;
    default:
        break;
    }
}

// Collects the widget's editors for one marker by going back from the point to the registered
// editors. A point that bears a slot name of the preset's own matches no object identifier here
// and gets an empty list, as does a null point.
ValueArray Preset::propertyEditDictionariesForPointOfInterestFromStandardEditors(const PointOfInterestPointer& point)
{
    ValueArray descriptions;
    if (!point)
        return descriptions;
    for (const Value& entry : m_standardEditorDescriptions) {
        const ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        const EditorTarget target = resolveEditorTarget(*description);
        // The identifier alone is not enough, since objects on two canvases may share one; the
        // canvas decides between them. Canvases are compared by pointer, so the point must come
        // from the document now in use, not from one that has since been replaced.
        if (!target.object || target.object->uniqueIdentifier() != point->identifier() ||
            target.object->objectsContainer() != point->objectsContainer())
            continue;
        // The widget is given the path of the current value, never the initial one, so its edits
        // cannot disturb the colours from which the hue shifts start.
        appendDescriptionsOfEditor(entryOf(*description, kTypeKey).int32Value(), "standardEditorValues." + target.entry,
                                   descriptions);
    }
    return descriptions;
}
