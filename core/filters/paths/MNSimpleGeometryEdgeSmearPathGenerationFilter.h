#pragma once

// The edge smears that put a row of shrinking shapes at every stop where the outline faces the
// smear direction: the row runs from the edge into the shape along the direction, shape n of
// every row in bucket n, so the colour runs from the primary colour at the edge to the secondary
// one at the rows' far end. How far an edge may turn away from facing the direction and still
// carry a (shorter, smaller) row is `angleSize`. The members choose the shape: dots or squares.

#include "core/filters/paths/MNBaseEdgeSmearPathGenerationFilter.h"

class MNSimpleGeometryEdgeSmearPathGenerationFilter : public MNBaseEdgeSmearPathGenerationFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string categoryNameKey() const override { return "_Generator_Ornaments"; }

    // Degrees, 0 ... 360; undoable and reported.
    double angleSize() const { return values()->angleSize; }
    void setAngleSize(double angleSize);

    platform::ValueArray propertyEditDictionaries() const override;
    // Unclipped, the planes reach the size beyond the outline and the length along the direction.
    platform::Rect rectForPathPlanesForRectOfSourcePlanes(const platform::Rect& rect, const Pass& pass) const override;
    void addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(Buckets& buckets, platform::Point point,
                                                                  platform::Point tangentDelta,
                                                                  std::int64_t geometryIndex,
                                                                  const Pass& pass) const override;
    // The shape inscribed in the square.
    virtual void addGeometryToPathInRectWithTangentDelta(platform::MutablePath& path, const platform::Rect& square,
                                                         platform::Point tangentDelta) const
    {
    }

protected:
    void defaultValuesForObject(Values& values, const MNBaseObject* object) const override;
    void encodeMemberValues(platform::KeyedArchiver& coder, const Values& values) const override;
    void decodeMemberValues(platform::KeyedUnarchiver& coder, Values& values) override;
};
