/*
 * Registers a pattern class whose sprite shape is a circle around the origin.
 */
#include "core/paint/MNEllipseGeneratedPattern.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNEllipseGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNEllipseGeneratedPattern>("MNEllipseGeneratedPattern", MNBasePathBasedGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNEllipseGeneratedPattern)

std::optional<platform::Path> MNEllipseGeneratedPattern::pathWithSizeForRender(float x, SpriteRender&) const
{
    // The rectangle starts at -x and is 2x wide and high: x = 8 spans -8 to 8 on both axes.
    return platform::Path::fromEllipseInRect(platform::Rect(-x, -x, 2 * x, 2 * x));
}
