/*
 * Draws rounded squares as pattern sprites and carries their one extra number, the corner radius,
 * from its setter to the archive list, the inspector row and the outline. fillSpriteValues copies
 * the radius into the render values, as 0 when it is not finite or not above 0. The outline reads
 * that copy and not the member, so the values must be filled before a path is asked for.
 */
#include "core/paint/MNRectsGeneratedPattern.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using O = MNRectsGeneratedPattern;

const platform::ClassInfo& MNRectsGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNRectsGeneratedPattern", MNBasePathBasedGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("cornerRadius", &O::cornerRadius, &O::setCornerRadius)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRectsGeneratedPattern)

void MNRectsGeneratedPattern::setCornerRadius(float radius)
{
    changeNumber(m_cornerRadius, radius, "cornerRadius", &O::setCornerRadius);
}

std::vector<MNBaseGeneratedPattern::StoredValue> MNRectsGeneratedPattern::storedValues() const
{
    auto values = MNBasePathBasedGeneratedPattern::storedValues();
    values.push_back({"cornerRadius", "cornerRadius", StoredValue::Type::Float, 0, 40});
    return values;
}

platform::ValueArray MNRectsGeneratedPattern::propertyEditDictionaries() const
{
    auto rows = MNBasePathBasedGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("cornerRadius", "_CornerRadius"));
    return rows;
}

void MNRectsGeneratedPattern::fillSpriteValues(SpriteValues& values) const
{
    // newSpriteValues made this object as a RectsValues, which is what lets the cast below hold.
    MNBasePathBasedGeneratedPattern::fillSpriteValues(values);
    // Any radius a setter gave; the outline itself holds it within the half-extent.
    static_cast<RectsValues&>(values).cornerRadius = m_cornerRadius > 0 && std::isfinite(m_cornerRadius) ? m_cornerRadius : 0;
}

std::optional<platform::Path> MNRectsGeneratedPattern::pathWithSizeForRender(float x, SpriteRender& render) const
{
    const float corner = static_cast<const RectsValues&>(render.values).cornerRadius;
    // In a sprite of half-extent 100 a radius of 40 stays 40, while 150 is cut to 100, which puts
    // all four arc centres at the origin and gives a circle.
    const double r = corner < x ? corner : x;
    platform::MutablePath path;
    // With x = 100 and r = 40 the path starts at (-60, -100) and the first arc runs from (60,
    // -100) to (100, -60); the last one ends back at the start.
    path.moveTo(platform::Point(-x + r, -x));
    path.addArc(platform::Point(x - r, -x + r), r, 3 * M_PI / 2, 2 * M_PI, false);
    path.addArc(platform::Point(x - r, x - r), r, 0, M_PI / 2, false);
    path.addArc(platform::Point(-x + r, x - r), r, M_PI / 2, M_PI, false);
    path.addArc(platform::Point(-x + r, -x + r), r, M_PI, 3 * M_PI / 2, false);
    path.close();
    return path.path();
}
