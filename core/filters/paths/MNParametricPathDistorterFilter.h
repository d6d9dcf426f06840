#pragma once

// What the distorters with a few numeric parameters share. A member lists its parameters once
// in a table (key, kind, how a change is reported, its inspector editor); the table drives the
// undoable setters, the archive, decoding, copying and the editors. The values live in one
// immutable snapshot that the render hook takes once per call.
//
// A member maps points with one of HVPathsHelper's mappings: it names the mapping and fills
// the info with its parameters (sizes times the object's effects scaling, some clamped).
//
// Values from outside: a float that is not finite reads 0, and every slider's value is held to
// the slider's range (a crafted strength or length otherwise bends the outline into more lines
// than memory holds); a pop-up choice outside its titles reads the member's default for a new
// filter (formulas only ever see a listed choice). Renders hold the values to the same ranges.

#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/paths/MNBasePathDistorterFilter.h"

#include "platform/foundation/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Every member's parameters, each member using its own few.
struct MNPathDistorterValues
{
    float strength = 0;
    float length = 0;
    float phase = 0;
    float angle = 0;
    float width = 0;
    float verticalStrength = 0;
    float horizontalStrength = 0;
    std::int32_t direction = 0;
    std::int32_t side = 0;
    std::int32_t edge = 0;
    std::int32_t pathJoinMode = 0;
    bool inverted = false;
};

class MNParametricPathDistorterFilter : public MNBasePathDistorterFilter
{
public:
    using Values = MNPathDistorterValues;

    // How a change is told to the change manager (which lets the timeline animate it).
    enum class Report
    {
        AsFloat,
        AsInteger,
        BoolAsFloat,
        NotReported
    };
    enum class Editor
    {
        Slider,
        PopUp,
        CheckBox
    };

    struct Parameter
    {
        const char* key;
        float Values::*floatField = nullptr;
        std::int32_t Values::*integerField = nullptr;
        bool Values::*boolField = nullptr;
        Report report = Report::AsFloat;
        Editor editor = Editor::Slider;
        const char* textKey = nullptr;
        float minimum = 0;
        float maximum = 1;
        // A size in points (the inspector shows the unit).
        bool length = false;
        // Pop-up titles, in value order; nullptr ends the list.
        std::array<const char*, 4> titles{};
        // What a choice outside the titles reads.
        std::int32_t defaultChoice = 0;
        // What an absent key reads (integers only).
        std::int32_t missingInteger = 0;

        std::int32_t choiceCount() const;
    };

    // --- What a member answers
    // Its parameters, in archive and editor order.
    virtual std::span<const Parameter> parameters() const = 0;
    // The name of its HVPathsHelper mapping for the values.
    virtual std::string_view callbackName(const Values& values) const = 0;
    // Its info entries (without "bounds") for the values and the object's effects scaling.
    virtual platform::ValueDictionary
    distortionInfoWithValuesAndEffectsScaling(const Values& values, float effectsScaling) const = 0;

    // Dense outlines: one line per point of length.
    double subdivisionLengthThreshold() const override { return 1.0; }
    // The outline walked through the member's mapping in the given frame.
    PathPointer alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer& plane, const platform::Rect& bounds,
        std::int32_t renderingMode, const MNBaseObject* object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The values a render reads, taken once.
    std::shared_ptr<const Values> parameterSnapshot() const { return m_values.current(); }

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // A render value: not finite reads 0.
    static float finite(float value) { return value == value && value - value == 0 ? value : 0.0f; }
    // A choice outside 0 ... count - 1 reads `fallback`.
    static std::int32_t choice(std::int32_t value, std::int32_t count, std::int32_t fallback)
    {
        return value >= 0 && value < count ? value : fallback;
    }

protected:
    float floatValue(float Values::*field) const { return m_values.current().get()->*field; }
    std::int32_t integerValue(std::int32_t Values::*field) const { return m_values.current().get()->*field; }
    bool boolValue(bool Values::*field) const { return m_values.current().get()->*field; }

    // Undoable setters of the parameter named `key` (which the member lists): an equal value
    // (two values that are not numbers count as equal) does nothing; otherwise the old value is
    // registered for undo, the change is reported as the table says, stored and the users of
    // the style are marked dirty. Choices outside the titles store the default choice.
    void setFloatParameter(std::string_view key, float value);
    void setIntegerParameter(std::string_view key, std::int32_t value);
    void setBoolParameter(std::string_view key, bool value);
    // The values with every slider's value held to the slider's range.
    Values valuesWithinEditorRanges(Values values) const;
    // Stores without undo or report (a new filter's defaults).
    template <class Edit> void storeValues(Edit&& edit) { m_values.edit(std::forward<Edit>(edit)); }

private:
    const Parameter* parameterNamed(std::string_view key) const;
    void changeValue(const Parameter& parameter, const platform::Value& oldValue,
                     const platform::Value& newValue, const platform::Value& reportedOld,
                     const platform::Value& reportedNew, const std::function<void(Values&)>& store);

    MNFilterParameterSnapshot<Values> m_values;
};
