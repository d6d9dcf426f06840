#pragma once

// One keyframe of an animated property: a time, the value at that time, the easing curve
// towards the next keyframe and, for points and rectangles, an optional spline through the
// neighbouring keyframes. Every edit is undoable on the canvas's undo manager and announced
// through the timeline manager, which then writes the current time's values back.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNObjectsTimelineProperty;
class MNObjectsTimelineManager;
namespace platform {
class UndoManager;
}

class MNObjectsTimelinePropertyChange : public platform::Object {
public:
    enum Interpolation : std::int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
    enum ValueInterpolation : std::int32_t { ComponentWise = 0, Spline = 1 };

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNObjectsTimelinePropertyChange>
    create(const std::shared_ptr<MNObjectsTimelineProperty>& property);
    void initWithTimelineProperty(const std::shared_ptr<MNObjectsTimelineProperty>& property);

    std::shared_ptr<MNObjectsTimelineProperty> timelineProperty() const { return m_timelineProperty.lock(); }
    void setTimelineProperty(const std::shared_ptr<MNObjectsTimelineProperty>& property)
    {
        m_timelineProperty = property;
    }

    float time() const { return m_time; }
    // A negative time (or one that is not a number) stores 0.
    void setTime(float time);
    const platform::Value& value() const { return m_value; }
    void setValue(const platform::Value& value);
    std::int32_t interpolation() const { return m_interpolation; }
    void setInterpolation(std::int32_t interpolation);
    std::int32_t valueInterpolation() const { return m_valueInterpolation; }
    void setValueInterpolation(std::int32_t valueInterpolation);
    bool isSplineBasedValueInterpolation() const { return m_valueInterpolation == Spline; }
    float valueInterpolationTension() const { return m_valueInterpolationTension; }
    void setValueInterpolationTension(float tension);

    platform::ValueArray propertyEditDictionaries() const { return {}; }

    // Time, value and curves; no property.
    std::shared_ptr<platform::Object> copy() const override;

    // --- Interpolation (MNObjectsTimelinePropertyChange_Interpolation.cpp) ---
    // From a to b at strength s along the easing curve; an unknown curve gives a.
    static float interpolateFloat1AndFloat2WithStrengthAndInterpolation(float a, float b, float s,
                                                                        std::int32_t interpolation);
    // The value between this keyframe and `next` at strength s; `allChanges` is the property's
    // keyframes in time order (for the spline's neighbours). Null when the kind does not
    // interpolate: the object then keeps its value.
    platform::Value interpolateOtherChangeWithStrengthAndAllChanges(
        const MNObjectsTimelinePropertyChange& next, float s,
        const std::vector<std::shared_ptr<MNObjectsTimelinePropertyChange>>& allChanges) const;

    // Whether a keyframe may hold `value` in a document: numbers, points, sizes, rectangles,
    // transforms, colours, unit vectors and colour handles.
    static bool isAllowedValue(const platform::Value& value);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<MNObjectsTimelineManager> manager() const;
    std::shared_ptr<platform::UndoManager> undoManager() const;
    void announceChanged();
    void announceTimeChanged();
    float splineComponent(float p1, float p2, float before, bool hasBefore, float after, bool hasAfter, float s,
                          bool extrapolateLikeRect) const;

    std::weak_ptr<MNObjectsTimelineProperty> m_timelineProperty;
    float m_time = 0.0f;
    platform::Value m_value;
    std::int32_t m_interpolation = EaseInOut;
    std::int32_t m_valueInterpolation = ComponentWise;
    float m_valueInterpolationTension = 0.0f;
};
