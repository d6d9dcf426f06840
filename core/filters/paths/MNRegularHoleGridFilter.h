#pragma once

// What the round and the square hole grids share: their numbers (hole size, x and y distance),
// the switch that keeps only holes fully inside, their editors, archive and copy. `Filter` is
// the concrete class (the undo target); it answers whether its holes are round and reads its
// legacy archive keys.
//
// Values from outside: sizes and distances below 1 read 1, above their sliders' 50 read 50, and
// a value that is not a number reads 1 (at decoding and again when the grid is laid out).

#include "core/filters/MNParameterSnapshotFilter.h"
#include "core/filters/paths/MNBaseSubstractPathGeneratorFilter.h"
#include "core/filters/paths/MNRegularHoleGrid.h"

#include <algorithm>
#include <array>

struct MNRegularHoleGridValues
{
    float dotSize = 10;
    float xDotDistance = 5;
    float yDotDistance = 5;
    bool useOnlyFullyInsideHoles = false;
};

namespace MNRegularHoleGridSupport {

inline constexpr float kMinimum = 1;
inline constexpr float kMaximum = 50;
inline float bounded(float value)
{
    return value == value ? std::clamp(value, kMinimum, kMaximum) : kMinimum;
}
// The grid's holes for the values, the object's effects scaling and the outline (its own
// coordinates); none when the grid cannot be laid out or is too fine (logged by the caller).
std::optional<platform::Path> holePathForValues(const MNRegularHoleGridValues& values, float effectsScaling,
                                                const platform::Path& outline, const platform::Rect& bounds,
                                                bool round);
// The rows of the editors: x distance, y distance, size, switch.
platform::ValueArray editorRows(platform::ValueArray rows);
// The new filter's sizes for the object.
MNRegularHoleGridValues defaultValuesForObject(const MNBaseObject* object);
// The hook's answer: the hole path (round holes flattened with the compositor's flatness).
std::shared_ptr<MNPathDescriptor> holePathDescriptor(const platform::Object* filter, const MNRegularHoleGridValues& values,
                                                     const std::shared_ptr<MNPathDescriptor>& outline,
                                                     const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
                                                     const platform::Rect& bounds, bool round);

} // namespace MNRegularHoleGridSupport

template <class Filter>
class MNRegularHoleGridFilter
    : public MNParameterSnapshotFilter<Filter, MNRegularHoleGridValues, MNBaseSubstractPathGeneratorFilter>
{
    using Shared = MNParameterSnapshotFilter<Filter, MNRegularHoleGridValues, MNBaseSubstractPathGeneratorFilter>;

public:
    using Values = MNRegularHoleGridValues;
    using Number = typename Shared::template StoredNumber<float>;
    static constexpr std::array<Number, 3> kNumbers{
        {{"dotSize", &Values::dotSize}, {"xDotDistance", &Values::xDotDistance}, {"yDotDistance", &Values::yDotDistance}}};

    float dotSize() const { return this->parameterValue(&Values::dotSize); }
    float xDotDistance() const { return this->parameterValue(&Values::xDotDistance); }
    float yDotDistance() const { return this->parameterValue(&Values::yDotDistance); }
    bool useOnlyFullyInsideHoles() const { return this->parameterValue(&Values::useOnlyFullyInsideHoles); }
    // Undoable, reported under their names; the switch is reported as 0 or 1.
    void setDotSize(float value) { this->setParameter("dotSize", &Values::dotSize, value); }
    void setXDotDistance(float value) { this->setParameter("xDotDistance", &Values::xDotDistance, value); }
    void setYDotDistance(float value) { this->setParameter("yDotDistance", &Values::yDotDistance, value); }
    void setUseOnlyFullyInsideHoles(bool value)
    {
        const bool old = useOnlyFullyInsideHoles();
        if (old == value)
            return;
        this->template changeParameter<Filter>(
            "useOnlyFullyInsideHoles", platform::Value(old ? 1.0f : 0.0f), platform::Value(value ? 1.0f : 0.0f),
            [old](Filter& f) { f.setUseOnlyFullyInsideHoles(old); },
            [&] { this->storeParameters([&](Values& v) { v.useOnlyFullyInsideHoles = value; }); });
    }

    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override
    {
        MNBaseSubstractPathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
        const Values sized = MNRegularHoleGridSupport::defaultValuesForObject(object.get());
        this->storeParameters([&](Values& v) {
            v.dotSize = sized.dotSize;
            v.xDotDistance = sized.xDotDistance;
            v.yDotDistance = sized.yDotDistance;
        });
    }
    platform::ValueArray propertyEditDictionaries() const override
    {
        return MNRegularHoleGridSupport::editorRows(MNBaseSubstractPathGeneratorFilter::propertyEditDictionaries());
    }

    MNBasePathModifyingFilter::PathPointer
    pathDescriptorToSubstractWithCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingMode(
        const MNBasePathModifyingFilter::PathPointer& outline, const MNBasePathModifyingFilter::PlaneList&,
        const MNBasePathModifyingFilter::PlaneList&, const MNBasePathModifyingFilter::RepresentationPointer& representation,
        const platform::Rect& bounds, bool, bool, std::int32_t) const override
    {
        return MNRegularHoleGridSupport::holePathDescriptor(this, *this->parameters(), outline, representation, bounds,
                                                            Filter::kRoundHoles);
    }

    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(MNBaseSubstractPathGeneratorFilter::copy());
        if (made)
            this->copyParametersTo(*made);
        return made;
    }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseSubstractPathGeneratorFilter::encodeWithCoder(coder);
        this->encodeNumbers(coder, kNumbers);
        coder.encodeBool(useOnlyFullyInsideHoles(), "useOnlyFullyInsideHoles");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseSubstractPathGeneratorFilter::initWithCoder(coder);
        Values read;
        Shared::decodeNumbers(coder, read, kNumbers);
        static_cast<Filter&>(*this).readLegacyKeys(coder, read);
        read.dotSize = MNRegularHoleGridSupport::bounded(read.dotSize);
        read.xDotDistance = MNRegularHoleGridSupport::bounded(read.xDotDistance);
        read.yDotDistance = MNRegularHoleGridSupport::bounded(read.yDotDistance);
        read.useOnlyFullyInsideHoles = coder.decodeBool("useOnlyFullyInsideHoles");
        this->storeParameters([&](Values& v) { v = read; });
    }

protected:
    static float legacyNumber(platform::KeyedUnarchiver& coder, std::string_view key)
    {
        return MNFilterParameterSupport::decodedFloat(coder, key);
    }
};
