#pragma once

// Fills an object with randomly placed circles that do not overlap: a candidate of the largest
// diameter that meets placed circles shrinks to keep half the padding clear of each of them, and
// is rejected when it would shrink below the smallest diameter. Despite their names the two
// "radius" properties bound the diameters. Circles touching the outline are dropped.

#include "core/filters/paths/MNInnerRandomGeometryPathGenerationFilter.h"

class MNInnerCirclesGeometryPathGenerationFilter : public MNInnerRandomGeometryPathGenerationFilter
{
public:
    static constexpr double kMinimumDiameter = 1;
    static constexpr double kMaximumDiameter = 40;
    static constexpr double kMaximumPadding = 10;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string categoryNameKey() const override { return "_Generator_Masking"; }
    std::string displayNameKey() const override { return "_InnerCirlesPathGeneratorFilter"; }

    // Points; undoable and reported as 32-bit floats.
    double minimumRadius() const { return values()->minimumRadius; }
    void setMinimumRadius(double diameter);
    double maximumRadius() const { return values()->maximumRadius; }
    void setMaximumRadius(double diameter);
    double padding() const { return values()->padding; }
    void setPadding(double padding);

    std::optional<Record> newGeometryStructWithRandomnessCounter(std::int64_t counter, const Values& values) const override;
    void randomizePositionInGeometryStructWithGeometryIndexAndRandomnessCounterInBounds(
        Record& record, std::int64_t geometryIndex, std::int64_t counter, const platform::Rect& bounds,
        const Values& values) const override;
    bool sizeToFitGeometryStructToFitInBetweenOtherGeometryStruct(Record& record, const Record& other,
                                                                  const Values& values) const override;
    bool doesGeometryStructFitInCGPath(const Record& record, const platform::Path& path) const override;
    void addGeometryStructToPathRef(const Record& record, platform::MutablePath& path) const override;
    Values usableValues(const Values& values) const override;

    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

protected:
    void encodeMemberValues(platform::KeyedArchiver& coder, const Values& values) const override;
    void decodeMemberValues(platform::KeyedUnarchiver& coder, Values& values) override;
};
