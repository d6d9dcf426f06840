/*
 * Places rows of shrinking squares along an outline, leaving the shape drawn in each square to
 * addGeometryToPathInRectWithTangentDelta, whose body here is empty. For each stop, the angle
 * between the edge and the smear direction gives a factor that shortens and shrinks the row or
 * drops it. Square n of a row goes into bucket n, so the number of buckets also limits how long a
 * row can get. The angle limit is the one value added to those of the base class, and it has its
 * own default, slider row and archive entry.
 */
#include "core/filters/paths/MNSimpleGeometryEdgeSmearPathGenerationFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

using Simple = MNSimpleGeometryEdgeSmearPathGenerationFilter;
using platform::Point;
using platform::Rect;

const platform::ClassInfo& Simple::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Simple>("MNSimpleGeometryEdgeSmearPathGenerationFilter",
                                       MNBaseEdgeSmearPathGenerationFilter::classInfo())
            .supportsSecureCoding()
            .factory({})
            .property("angleSize", &Simple::angleSize, &Simple::setAngleSize)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSimpleGeometryEdgeSmearPathGenerationFilter)

void Simple::setAngleSize(double angleSize)
{
    setNumber("angleSize", &Values::angleSize, angleSize);
}

void Simple::defaultValuesForObject(Values& v, const MNBaseObject* object) const
{
    // The base defaults come first, so the angle set below is the one that stays.
    MNBaseEdgeSmearPathGenerationFilter::defaultValuesForObject(v, object);
    v.angleSize = 90;
}

platform::ValueArray Simple::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseEdgeSmearPathGenerationFilter::propertyEditDictionaries();
    auto row = MNFilterParameterSupport::sliderRow("angleSize", 0, 360, "_AngleSize");
    // The order entry is added to a copy of the row's dictionary, which then replaces the row. A
    // row that holds no dictionary is appended as it came.
    if (auto* dictionary = row.asDictionary()) {
        platform::ValueDictionary copy = *dictionary;
        copy.emplace(Keys::kOrder, platform::Value(std::int64_t(990)));
        row = platform::Value(std::move(copy));
    }
    rows.push_back(std::move(row));
    return rows;
}

Rect Simple::rectForPathPlanesForRectOfSourcePlanes(const Rect& rect, const Pass& pass) const
{
    // Clipped planes cannot leave the source rectangle, so no extra room is needed.
    if (pass.values.clipInnerPlanesToOuterPath)
        return rect;
    const double size = pass.values.smearSize * double(pass.effectsScaling);
    const double length = pass.values.smearLength * double(pass.effectsScaling);
    // The far end of the smear is the source rectangle shifted by the scaled length along the
    // direction. Uniting both positions, each grown by the shape size, covers the rows from start
    // to end.
    const Rect moved(rect.origin.x + length * pass.u.x, rect.origin.y + length * pass.u.y, rect.size.width,
                     rect.size.height);
    return platform::rectUnion(MNFilterParameterSupport::grownBy(rect, size), MNFilterParameterSupport::grownBy(moved, size));
}

void Simple::addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(Buckets& buckets, Point p, Point t,
                                                                      std::int64_t, const Pass& pass) const
{
    const double angleSize = pass.values.angleSize;
    // Written as a negated comparison so that NaN is turned away too; a zero would otherwise be
    // the divisor below.
    if (!(angleSize > 0))
        return;
    // The factor is 1 at a facing angle of 90 degrees and falls evenly to 0 at angleSize degrees
    // away from it. With an angleSize of 90, an angle of 45 gives 1 - 45 / 90 = 0.5, which halves
    // both the row's length and its shapes.
    const double f = std::max(0.0, 1.0 - std::abs(facingAngle(pass, p, t) - 90.0) / angleSize);
    if (f <= 0)
        return;
    const double es = double(pass.effectsScaling);
    const double length = pass.values.smearLength * f * es;
    const double size = f * pass.values.smearSize * es;
    if (size <= 1 || length <= 0)
        return;
    // Squares start 1.1 sizes apart and shrink towards the far end. With size 10 and length 50
    // they sit at 0, 11, 22, 33 and 44, with sides of about 10, 7.8, 5.7, 3.5 and 1.4. The next
    // would start at 55, past the length, so the loop ends there.
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const double s = double(i) * 1.1 * size;
        const double side = (1.0 - s / (length + 1.0)) * size;
        if (side > 1) {
            const Point centre(p.x + s * pass.u.x, p.y + s * pass.u.y);
            addGeometryToPathInRectWithTangentDelta(buckets[i], Rect(centre.x - side / 2, centre.y - side / 2, side, side), t);
        }
        if (s + 1.1 * size >= length)
            break;
    }
}

void Simple::encodeMemberValues(platform::KeyedArchiver& coder, const Values& v) const
{
    coder.encodeDouble(v.angleSize, "angleSize");
}

void Simple::decodeMemberValues(platform::KeyedUnarchiver& coder, Values& v)
{
    // Must read the same key that encodeMemberValues writes, or a saved angle is lost.
    v.angleSize = coder.decodeDouble("angleSize");
}
