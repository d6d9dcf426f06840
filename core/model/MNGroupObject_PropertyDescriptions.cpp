// The group's inspector rows and the computed position, scale and rotation they edit. A group
// has no transform of its own, so each value is worked out from the members and every edit
// reaches them as a move, scale or turn.

#include "core/model/MNGroupObject.h"

#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"

#include <cmath>
#include <cstdint>

namespace {
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

std::string localized(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// The position, scale and rotation keys handed in here are the same strings that moveByDelta,
// rotateByDelta and scaleByDeltaWithReferencePoint announce as changed. Renaming one on either
// side means renaming it on the other.
ValueDictionary editor(const char* editorClass, const char* targetKey, const char* textKey)
{
    return ValueDictionary{{Keys::kPropertyEditorClassName, editorClass},
                           {Keys::kValueTargetKey, targetKey},
                           {Keys::kTextDescription, localized(textKey)}};
}
} // namespace

// Starts from the base class rows, adds the three transform rows to the section identified as
// "GeneralGroup" and appends the anti-aliasing section. If the base list has no such section, the
// transform rows are left out and the rest is still returned.
platform::ValueArray MNGroupObject::propertyEditDictionaries() const
{
    ValueArray list = MNBaseObject::propertyEditDictionaries();
    for (Value& entry : list) {
        const ValueDictionary* description = entry.asDictionary();
        if (!description || description->find(Keys::kIdentifier) == description->end() ||
            description->at(Keys::kIdentifier).stringValue() != "GeneralGroup")
            continue;
        // The entry gives only const access, so the section is copied, extended and written back
        // as a new value below.
        ValueDictionary general = *description;
        ValueArray editors;
        // Editors already in the section are kept and stay ahead of the added ones.
        if (const ValueArray* existing = general[Keys::kGroupValueDescriptionProperties].asArray())
            editors = *existing;
        ValueDictionary position = editor(Editors::kPointValueEditor, "positionForProperties", "_Position");
        position[Keys::kUsageIdentifier] = "Position";
        position[Keys::kHasAdditionalSpacingToPrevious] = true;
        editors.emplace_back(std::move(position));
        ValueDictionary scale = editor(Editors::kPointValueEditor, "scaleForProperties", "_Scale");
        scale[Keys::kUsageIdentifier] = "Scale";
        editors.emplace_back(std::move(scale));
        editors.emplace_back(editor(Editors::kNumberValueEditor, "rotationForProperties", "_Rotation"));
        general[Keys::kGroupValueDescriptionProperties] = Value(std::move(editors));
        entry = Value(std::move(general));
        break;
    }
    ValueArray antiAliasing{editor(Editors::kBoolValueEditor, "isAntiAliasingGroup", "_IsAntiAliasingGroup"),
                            ValueDictionary{{Keys::kPropertyEditorClassName, "HelpLabelValueEditor"},
                                            {"LabelString", localized("_MNGroupObject_AntiAliasingGroupHelp")}}};
    list.emplace_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                                      {Keys::kTitle, localized("_AntiAliasingHeadline")},
                                      {Keys::kGroupValueDescriptionProperties, Value(std::move(antiAliasing))},
                                      {Keys::kIdentifier, "AntiAliasingGroup"},
                                      {Keys::kOrder, std::int64_t(-100)}});
    return list;
}

double MNGroupObject::rotationForProperties() const
{
    return rotationForHandles();
}

// Works as a turn from the current angle. With the handles at 30 and 90 wanted, the delta is -60,
// and rotateByDelta stores 30 - (-60) = 90. Infinite input has to stop here, because rotateByDelta
// itself turns away only NaN.
void MNGroupObject::setRotationForProperties(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    // rotationForHandles counts clockwise and rotateByDelta turns counter-clockwise, so the
    // turn that brings the handles to `degrees` is the current value minus the wanted one.
    rotateByDelta(static_cast<float>(rotationForHandles() - degrees));
    // The delta went through a float, so the angle rotateByDelta derived from it can be slightly
    // off. This stores the requested number itself.
    setRotationForHandles(degrees);
}

namespace {
// Without a container the height is 0. The getter and the setter below both use this value, so
// reading and writing a position still agree with each other.
double canvasHeightOf(const MNGroupObject& group)
{
    auto container = group.objectsContainer();
    return container ? container->height() : 0.0;
}
} // namespace

// The y value is measured from the opposite canvas edge to the model's. On a canvas 600 high, a
// centre at (100, 450) reads as (100, 150).
platform::Point MNGroupObject::positionForProperties() const
{
    const platform::Point center = pointToUseAsCenterForRotation();
    return platform::Point(center.x, canvasHeightOf(*this) - center.y);
}

void MNGroupObject::setPositionForProperties(platform::Point position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    const platform::Point center = pointToUseAsCenterForRotation();
    // Moves the centre to the canvas height minus the wanted y. With height 600, centre y 450 and
    // a wanted 200, dy is 600 - 650 = -50, which puts the centre at 400 and reads back as 200.
    moveByDelta(position.x - center.x, canvasHeightOf(*this) - (center.y + position.y));
}

// The "scale" is a size in canvas units, not a factor: width and height of the members' extent
// measured along the handle frame.
platform::Point MNGroupObject::scaleForProperties() const
{
    if (!hasValidMaskRect())
        return platform::Point(0, 0);
    const platform::Rect rect = unrotatedRectOfSubObjectsWithCenter(pointToUseAsCenterForRotation());
    return platform::Point(rect.size.width, rect.size.height);
}

// A zero side would flatten the members, and the size check below would then refuse every later
// edit. Negative values pass and mirror the group: -50 on a width of 100 becomes a factor of -0.5.
void MNGroupObject::setScaleForProperties(platform::Point scale)
{
    if (scale.x == 0 || scale.y == 0 || !std::isfinite(scale.x) || !std::isfinite(scale.y))
        return;
    const platform::Point center = pointToUseAsCenterForRotation();
    const platform::Size current = unrotatedRectOfSubObjectsWithCenter(center).size;
    // A flat group (a lone line) has no size to scale from along that side.
    if (!(current.width > 0) || !(current.height > 0))
        return;
    // Turns the wanted size into a factor: 300 entered for a width of 200 gives 1.5. The centre is
    // the reference point, so it stays where it is.
    scaleByDeltaWithReferencePoint(scale.x / current.width, scale.y / current.height, center);
}
