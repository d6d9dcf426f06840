/*
 * Draws star sprites by handing a square frame, a point count and an inner width to the shared
 * path helper. The two numbers go from their setters into the members, and fillSpriteValues puts
 * them, held within range, into the render values that the outline is built from. The archive list
 * repeats the same ranges, 3 to 20 and 0 to 1, so a change to one has to be made in both.
 */
#include "core/paint/MNStarsGeneratedPattern.h"

#include "core/helpers/HVPathsHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using O = MNStarsGeneratedPattern;

const platform::ClassInfo& MNStarsGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNStarsGeneratedPattern", MNBasePathBasedGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("sides", &O::sides, &O::setSides)
            .property("innerWidth", &O::innerWidth, &O::setInnerWidth)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNStarsGeneratedPattern)

void MNStarsGeneratedPattern::initDefaults()
{
    // Runs first, so that the size, spacing and blur set below are the ones that stay.
    MNBasePathBasedGeneratedPattern::initDefaults();
    // Before anyone can see them: no undo manager, no host yet.
    setSize(20);
    setSpacing(0.9f);
    setBlur(0);
}

void MNStarsGeneratedPattern::setSides(std::int64_t sides) { changeNumber(m_sides, sides, "sides", &O::setSides); }
void MNStarsGeneratedPattern::setInnerWidth(float width) { changeNumber(m_innerWidth, width, "innerWidth", &O::setInnerWidth); }

std::vector<MNBaseGeneratedPattern::StoredValue> MNStarsGeneratedPattern::storedValues() const
{
    auto values = MNBasePathBasedGeneratedPattern::storedValues();
    values.insert(values.end(), {{"innerWidth", "innerWidth", StoredValue::Type::Float, 0, 1},
                                 {"sides", "sides", StoredValue::Type::Int64, 3, 20}});
    return values;
}

platform::ValueArray MNStarsGeneratedPattern::propertyEditDictionaries() const
{
    auto rows = MNBasePathBasedGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("sides", "_Sides"));
    rows.push_back(sliderDescription("innerWidth", "_InnerWidth"));
    return rows;
}

void MNStarsGeneratedPattern::fillSpriteValues(SpriteValues& values) const
{
    MNBasePathBasedGeneratedPattern::fillSpriteValues(values);
    auto& v = static_cast<StarsValues&>(values);
    // Held within 3 and 20 while still 64 bits wide: 2 gives 3 and 25 gives 20, and a huge count
    // cannot wrap into a small one when narrowed.
    v.sides = std::int32_t(m_sides < 3 ? 3 : (m_sides > 20 ? 20 : m_sides));
    v.innerWidth = clamped(m_innerWidth, 0, 1);
}

std::optional<platform::Path> MNStarsGeneratedPattern::pathWithSizeForRender(float x, SpriteRender& render) const
{
    const auto& v = static_cast<const StarsValues&>(render.values);
    // The frame is centred on the origin, so x = 50 gives a square from -50 to 50 with side 100.
    return HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
        platform::Rect(-x, -x, 2 * x, 2 * x), v.innerWidth, v.sides, 0, 0);
}
