/*
 * Carries every parameter operation by walking or searching the member's table. A setter finds its
 * row, drops a change that changes nothing and passes the rest to changeValue, which registers the
 * undo before it stores. A render takes one snapshot, holds it to the slider ranges and gives it
 * to the member for the mapping's name and info. Decoding builds a complete set of values first
 * and stores it in one step, without undo.
 */
#include "core/filters/paths/MNParametricPathDistorterFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

using platform::Value;

std::int32_t MNParametricPathDistorterFilter::Parameter::choiceCount() const
{
    // Counts the titles before the first nullptr. The size test is needed because a row that fills
    // all four slots has no nullptr to stop at. A row without titles gives 0, which callers read
    // as "no list of choices to check against".
    std::int32_t count = 0;
    while (count < std::int32_t(titles.size()) && titles[std::size_t(count)])
        ++count;
    return count;
}

const MNParametricPathDistorterFilter::Parameter*
MNParametricPathDistorterFilter::parameterNamed(std::string_view key) const
{
    // Compares the text of the keys, not their addresses. The result points into the member's
    // table, so parameters() has to return storage that outlives the call, such as a static array.
    for (const Parameter& parameter : parameters())
        if (key == parameter.key)
            return &parameter;
    return nullptr;
}

// --- Setters -------------------------------------------------------------------------------------

void MNParametricPathDistorterFilter::changeValue(const Parameter& parameter, const Value& oldValue,
                                                  const Value& newValue, const Value& reportedOld,
                                                  const Value& reportedNew,
                                                  const std::function<void(Values&)>& store)
{
    // Registered before the store, with the old value and key pointer captured by copy; the key's
    // characters must therefore live as long as the undo entry, as a string literal's do. Undoing
    // goes through the ordinary setter, which comes back here and registers the value it replaces.
    if (auto manager = undoManager()) {
        const char* key = parameter.key;
        manager->registerUndo(*this, [key, oldValue](MNParametricPathDistorterFilter& filter) {
            // The type held by oldValue picks the setter, so each setter passes its old value in
            // the field's own type. The reported pair is separate because it may have another
            // type: a bool is reported as 0 or 1.
            if (const float* f = oldValue.asFloat())
                filter.setFloatParameter(key, *f);
            else if (const bool* b = oldValue.asBool())
                filter.setBoolParameter(key, *b);
            else
                filter.setIntegerParameter(key, oldValue.int32Value());
        });
    }
    // The setters' store callbacks refer to their local variables, so this has to run before
    // changeValue returns.
    const auto doStore = [&] { m_values.edit(store); };
    // Only NotReported is told apart here. How the other kinds differ is settled by the setter, in
    // the types of the reported values it passes.
    if (parameter.report != Report::NotReported) {
        reportParameterChange(parameter.key, reportedOld, reportedNew, doStore);
        return;
    }
    // A pop-up choice: announced and undoable, but not animated.
    {
        // The announcement's scope encloses the store, and it ends before the collection is told
        // below.
        platform::ChangeAnnouncement announce(this, parameter.key);
        doStore();
    }
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNParametricPathDistorterFilter::setFloatParameter(std::string_view key, float value)
{
    // An unknown key, or a key whose row is of another kind, is ignored without an effect. The
    // integer and bool setters do the same.
    const Parameter* parameter = parameterNamed(key);
    if (!parameter || !parameter->floatField)
        return;
    const auto field = parameter->floatField;
    const float old = floatValue(field);
    // A NaN is unequal to itself, so value != value turns it away before anything is registered or
    // stored. The slider's range is not applied here: the snapshot can hold a number beyond it,
    // and rendering and decoding do the limiting.
    if (MNFilterParameterSupport::sameFloat(old, value) || value != value || old != old)
        return;
    changeValue(*parameter, Value(old), Value(value), Value(old), Value(value),
                [&](Values& v) { v.*field = value; });
}

void MNParametricPathDistorterFilter::setIntegerParameter(std::string_view key, std::int32_t value)
{
    const Parameter* parameter = parameterNamed(key);
    if (!parameter || !parameter->integerField)
        return;
    // Replaced before the comparison below, so a bad choice that falls back to the current one
    // leaves no undo entry. With four titles, a default of 0 and a current value of 0, setting 7
    // becomes 0 and returns.
    if (const std::int32_t count = parameter->choiceCount())
        value = choice(value, count, parameter->defaultChoice);
    const auto field = parameter->integerField;
    const std::int32_t old = integerValue(field);
    if (old == value)
        return;
    // The undo pair stays 32-bit to match the field, while the reported pair is widened to 64
    // bits.
    changeValue(*parameter, Value(old), Value(value), Value(std::int64_t(old)), Value(std::int64_t(value)),
                [&](Values& v) { v.*field = value; });
}

void MNParametricPathDistorterFilter::setBoolParameter(std::string_view key, bool value)
{
    const Parameter* parameter = parameterNamed(key);
    if (!parameter || !parameter->boolField)
        return;
    const auto field = parameter->boolField;
    const bool old = boolValue(field);
    if (old == value)
        return;
    // The undo pair stays bool so that undoing finds setBoolParameter; the reported pair is the
    // same change as numbers, false to true being 0 to 1.
    changeValue(*parameter, Value(old), Value(value), Value(old ? 1.0f : 0.0f), Value(value ? 1.0f : 0.0f),
                [&](Values& v) { v.*field = value; });
}

// --- Render ----------------------------------------------------------------------------------------

MNParametricPathDistorterFilter::Values
MNParametricPathDistorterFilter::valuesWithinEditorRanges(Values values) const
{
    // Works on the by-value argument, so the shared snapshot is untouched. Integers and bools pass
    // through unchanged.
    for (const Parameter& parameter : parameters())
        if (parameter.floatField && parameter.editor == Editor::Slider)
            values.*(parameter.floatField) = MNFilterParameterSupport::numberWithinEditorRange(
                values.*(parameter.floatField), parameter.minimum, parameter.maximum);
    return values;
}

MNBasePathModifyingFilter::PathPointer MNParametricPathDistorterFilter::
    alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer&, const platform::Rect& bounds, std::int32_t,
        const MNBaseObject* object) const
{
    // Both the mapping's name and its info come from this one copy, so a setter running in between
    // cannot make them disagree. Scaling follows the range check, so a scaled number can exceed
    // the slider's maximum unless the member limits it again.
    const Values values = valuesWithinEditorRanges(*parameterSnapshot());
    const float scaling = MNFilterParameterSupport::effectsScalingOf(object);
    return distortedPathDescriptorWithCallbackAndInfo(
        path, callbackName(values), distortionInfoWithValuesAndEffectsScaling(values, scaling), bounds);
}

// --- Editors -------------------------------------------------------------------------------------

platform::ValueArray MNParametricPathDistorterFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using MNFilterParameterSupport::localized;
    // The base's rows come first, then one row per parameter in table order.
    auto rows = MNBasePathDistorterFilter::propertyEditDictionaries();
    for (const Parameter& parameter : parameters()) {
        switch (parameter.editor) {
        case Editor::Slider:
            rows.push_back(MNFilterParameterSupport::sliderRow(
                parameter.key, parameter.minimum, parameter.maximum, parameter.textKey, parameter.length));
            break;
        case Editor::PopUp: {
            platform::ValueArray titles;
            // A title's position is the stored value, so reordering titles changes what existing
            // archives mean.
            for (std::int32_t i = 0; i < parameter.choiceCount(); ++i)
                titles.push_back(Value(localized(parameter.titles[std::size_t(i)])));
            rows.push_back(Value(platform::ValueDictionary{
                {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                {Keys::kValueTargetKey, parameter.key},
                {Keys::kTextDescription, localized(parameter.textKey)},
                {Keys::kPopUpMenuTitles, Value(std::move(titles))},
                {Keys::kIsAnimateable, false},
            }));
            break;
        }
        case Editor::CheckBox:
            rows.push_back(Value(platform::ValueDictionary{
                {Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
                {Keys::kValueTargetKey, parameter.key},
                {Keys::kTextDescription, localized(parameter.textKey)},
            }));
            break;
        }
    }
    return rows;
}

// --- Copying and archiving -------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNParametricPathDistorterFilter::copy() const
{
    // A null result of the base copy or of the cast is returned as null. Otherwise the values are
    // copied whole, without undo or report, since filling a new object is not an edit.
    auto made = std::dynamic_pointer_cast<MNParametricPathDistorterFilter>(MNBasePathDistorterFilter::copy());
    if (made) {
        const auto values = parameterSnapshot();
        made->storeValues([&](Values& v) { v = *values; });
    }
    return made;
}

void MNParametricPathDistorterFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The base writes first, as it reads first in initWithCoder. Each value goes under its table
    // key as it is stored, so renaming a key cuts off older archives.
    MNBasePathDistorterFilter::encodeWithCoder(coder);
    const auto values = parameterSnapshot();
    for (const Parameter& parameter : parameters()) {
        if (parameter.floatField)
            coder.encodeFloat((*values).*(parameter.floatField), parameter.key);
        else if (parameter.integerField)
            coder.encodeInt32((*values).*(parameter.integerField), parameter.key);
        else if (parameter.boolField)
            coder.encodeBool((*values).*(parameter.boolField), parameter.key);
    }
}

void MNParametricPathDistorterFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBasePathDistorterFilter::initWithCoder(coder);
    // Every key is read: an absent number reads 0 (or the table's value), not a new filter's
    // default.
    Values read;
    for (const Parameter& parameter : parameters()) {
        if (parameter.floatField) {
            // Non-finite input is zeroed before the range check, because a NaN compares false with
            // both limits.
            read.*(parameter.floatField) = finite(coder.decodeFloat(parameter.key));
        } else if (parameter.integerField) {
            std::int32_t value = coder.containsValueForKey(parameter.key) ? coder.decodeInt32(parameter.key)
                                                                          : parameter.missingInteger;
            if (const std::int32_t count = parameter.choiceCount())
                value = choice(value, count, parameter.defaultChoice);
            read.*(parameter.integerField) = value;
        } else if (parameter.boolField) {
            read.*(parameter.boolField) = coder.decodeBool(parameter.key);
        }
    }
    read = valuesWithinEditorRanges(read);
    // Replaces the whole struct, including what a constructor stored. A field that no row names
    // ends at its initial value in Values.
    storeValues([&](Values& v) { v = read; });
}
